#include "zarn/gen/compat_kinds.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/text.hpp"
#include "zarn/cmdline/value_kind.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::compat {

namespace cl = zarn::cmdline;

namespace {

// The engine's table of kinds, as the gate names them: a new kind is a row there, not here. Last,
// "custom": a kind of the program's own, which the description names (`Argument::own_kind`) but
// whose reader the gate cannot run.
constexpr auto kinds = [] {
  std::array<ValueKind, std::size(cl::value_kinds) + 1> out{};
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    const cl::ValueKind& k = cl::value_kinds[i];
    out[i] = {k.id, k.type, k.member, k.json == cl::JsonForm::String};
  }
  out.back() = {"custom", cl::ValueType::Custom, "the program's own type", true};
  return out;
}();
static_assert(static_cast<std::size_t>(cl::ValueType::Custom) == std::size(cl::value_kinds));

// The words every pair of readers is tried with, then each kind's own edges, the narrowest
// kind's first: the word a report shows for two readers that differ is then the smallest.
const std::vector<std::string_view> edges = [] {
  std::vector<std::string_view> out(std::begin(cl::common_edge_words), std::end(cl::common_edge_words));
  std::vector<const cl::ValueKind*> narrowest_first;
  for (const cl::ValueKind& k : cl::value_kinds) narrowest_first.push_back(&k);
  std::stable_sort(narrowest_first.begin(), narrowest_first.end(),
                   [](const cl::ValueKind* a, const cl::ValueKind* b) { return a->bits < b->bits; });
  for (const cl::ValueKind* k : narrowest_first) {
    for (const std::string_view word : k->edges) {
      if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    }
  }
  return out;
}();

}  // namespace

std::span<const ValueKind> value_kinds() { return kinds; }

const ValueKind* value_kind(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kinds), std::end(kinds), [&](const ValueKind& k) { return k.name == name; });
  return found == std::end(kinds) ? nullptr : found;
}

const ValueKind& value_kind(cl::ValueType type) { return kinds[static_cast<std::size_t>(type)]; }

std::span<const std::string_view> edge_words() { return edges; }

std::optional<std::string> read(cl::ValueType type, std::string_view word) {
  if (type == cl::ValueType::Flag || type == cl::ValueType::Custom) return std::nullopt;
  // One required positional value of the type, given after `--` so that no word is taken for
  // an option: what the matcher accepts there is what its reader accepts.
  cl::Arg value = cl::positional("value").required();
  value.type = type;
  const cl::Arg args[] = {value};
  const cl::Command probe = cl::command("probe", "").with_args(args);
  const std::string_view words[] = {"probe", "--", word};
  const cl::Result<cl::Matches> m = cl::match(probe, cl::Argv(std::span<const std::string_view>(words)));
  if (!m.ok()) return std::nullopt;
  const cl::CommandMatches root = m->root();
  // Written back as the record's value would be: a number in its own digits, a text as it is.
  if (type == cl::ValueType::Text) return std::string(*root.text("value"));
  if (type == cl::ValueType::Path) return std::string(*root.path("value"));
  const std::uint64_t bits = *root.arg("value").number(type);
  if (cl::value_kind_of(type).storage == cl::Storage::Float) {
    std::array<char, 32> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), std::bit_cast<double>(bits));
    return std::string(digits.data(), written.ptr);
  }
  return cl::value_kind_of(type).is_signed() ? std::to_string(static_cast<std::int64_t>(bits))
                                             : std::to_string(bits);
}

std::optional<cl::NumberBound> bound_of(std::string_view number) {
  std::uint64_t bits = 0;
  cl::NumberBound out{cl::Storage::Unsigned, 0};
  cl::internal::NumberError error = cl::internal::NumberError::None;
  if (number.find_first_of(".eE") != std::string_view::npos) {
    out.form = cl::Storage::Float;
    error = cl::internal::read_double(number, bits);
  } else if (!number.empty() && number[0] == '-') {
    out.form = cl::Storage::Signed;
    error = cl::internal::read_integer<std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max()>(number, bits);
  } else {
    error = cl::internal::read_u64(number, bits);
  }
  if (error != cl::internal::NumberError::None) return std::nullopt;
  out.bits = bits;
  return out;
}

std::optional<std::string_view> read_differently(cl::ValueType from, cl::ValueType to) {
  if (from == to) return std::nullopt;
  // A flag takes no value, and a kind of the program's own is read by the program alone.
  for (const cl::ValueType t : {from, to}) {
    if (t == cl::ValueType::Flag || t == cl::ValueType::Custom) return std::string_view();
  }
  for (std::string_view word : edges) {
    const std::optional<std::string> was = read(from, word);
    if (!was) continue;
    const std::optional<std::string> now = read(to, word);
    if (!now || *now != *was) return word;
  }
  return std::nullopt;
}

cl::FieldKind field_kind(cl::ValueType type, bool required, bool has_default, bool trailing_list) {
  // The converse of `Field::declared_arg()`: one value is required unless it has a default, so
  // an argument that is neither required nor defaulted is an optional member.
  if (type == cl::ValueType::Flag) return cl::FieldKind::Flag;
  if (trailing_list) return cl::FieldKind::List;
  if (required || has_default) return cl::FieldKind::Value;
  return cl::FieldKind::Optional;
}

std::string member_type(cl::ValueType type, cl::FieldKind kind, std::string_view own_kind) {
  const std::string one =
      own_kind.empty() ? std::string(value_kind(type).member) : "the " + std::string(own_kind) + " type";
  switch (kind) {
    case cl::FieldKind::Value:
    case cl::FieldKind::Flag: return one;
    case cl::FieldKind::Optional: return "std::optional<" + one + ">";
    case cl::FieldKind::List: return "std::vector<" + one + ">";
    case cl::FieldKind::Subcommand: break;
  }
  return {};
}

std::string shown(cl::ValueType type, std::string_view value) {
  if (!value_kind(type).quoted) return std::string(value);
  if (cl::is_valid_utf8(value)) return zarn::cmdline::json_string(value);
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      const std::string one = zarn::cmdline::json_string(std::string_view(&c, 1));
      out += one.substr(1, one.size() - 2);
    } else {
      constexpr char digits[] = "0123456789ABCDEF";
      out += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
    }
  }
  return out + "\"";
}

}  // namespace zarn::gen::compat
