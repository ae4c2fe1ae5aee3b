#include "zarn/cmdline/spelling.hpp"

namespace zarn::cmdline {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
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
  std::string spec = s.long_form.empty() ? std::move(s.short_form) : std::move(s.long_form);
  if (!s.value.empty()) spec += " " + s.value;
  return spec;
}

}  // namespace zarn::cmdline
