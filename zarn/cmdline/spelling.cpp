/*
 * Builds the text that names an argument and its declared range for a reader, from the `Arg` alone
 * and with no state kept. Option and positional spellings both take their value name from
 * `value_name_of`. A bound comes as 64 raw bits, which the storage of the argument's kind says how
 * to read.
 */
#include "zarn/cmdline/spelling.hpp"

#include <array>
#include <bit>
#include <cstdio>

namespace zarn::cmdline {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only ASCII letters change, whatever the locale, so the bytes of a multi-byte UTF-8 character
    // pass through intact.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string value_name_of(const Arg& arg) {
  return arg.value_label.empty() ? upper(arg.id) : std::string(arg.value_label);
}

OptionSpelling spell_option(const Arg& arg) {
  OptionSpelling out;
  if (arg.short_name != '\0') out.short_form = {'-', arg.short_name};
  if (!arg.long_name.empty()) out.long_form = "--" + std::string(arg.long_name);
  if (!arg.is_flag()) out.value = "<" + value_name_of(arg) + ">";
  return out;
}

std::string arg_spec(const Arg& arg) {
  if (arg.is_positional()) {
    const std::string value = value_name_of(arg);
    std::string spec = arg.is_required ? "<" + value + ">" : "[" + value + "]";
    if (arg.is_trailing) spec += "...";
    return spec;
  }
  // An option is named by its long name where it has one.
  OptionSpelling s = spell_option(arg);
  // Only the chosen name is moved out of `s`; `s.value` is still whole for the next step.
  std::string spec = s.long_form.empty() ? std::move(s.short_form) : std::move(s.long_form);
  if (!s.value.empty()) spec += " " + s.value;
  return spec;
}

}  // namespace zarn::cmdline

namespace zarn::cmdline {

std::string spell_bound(const Arg& arg, bool high) {
  const ValueKind& kind = value_kind_of(arg.type);
  std::uint64_t bits = 0;
  static_cast<void>(arg.range_bound(high, bits));
  // The same bits read differently by storage: all ones is -1 here but 18446744073709551615 as
  // unsigned below.
  if (kind.storage == Storage::Signed) return std::to_string(static_cast<std::int64_t>(bits));
  if (kind.storage != Storage::Float) return std::to_string(bits);
  // printf's conversion is in every program already; a locale's decimal mark is put back to '.'.
  std::array<char, 40> digits{};
  const int n = std::snprintf(digits.data(), digits.size(), "%.15g", std::bit_cast<double>(bits));
  std::string out;
  bool mark = false;
  for (int i = 0; i < n && i < static_cast<int>(digits.size()); ++i) {
    const char c = digits[static_cast<std::size_t>(i)];
    const bool plain = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e';
    // A run of other bytes gives a single '.', since a locale's mark may take several: "0,25"
    // becomes "0.25".
    if (!plain && !mark) out += '.';
    if (plain) out += c;
    mark = !plain;
  }
  return out;
}

// Declared where the matcher calls it (matches.cpp).
bool outside_declared_range(const Arg& arg, std::uint64_t bits) { return arg.outside_range(bits); }

std::string spell_range(const Arg& arg) { return spell_bound(arg, false) + "..=" + spell_bound(arg, true); }

}  // namespace zarn::cmdline
