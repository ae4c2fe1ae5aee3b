/*
 * Answers questions about the engine's value types by running its own matcher on sample words
 * instead of restating its rules. `read_differently` walks the edge words and calls `read` for the
 * old and the new type, so its answer follows what the engine accepts and the value it yields. The
 * kinds table ties each type to its name, C++ member type and quoting, which `member_type` and
 * `shown` look up. The only shared state is constant tables.
 */
#include "tools/compat_kinds.hpp"

#include <algorithm>

#include "tools/json.hpp"
#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/text.hpp"

namespace compat {

namespace cl = zarn::cmdline;

namespace {

// One row per kind. The order is the engine's enum's, which `value_kind(type)` relies on.
constexpr ValueKind kinds[] = {
    {"flag", cl::ValueType::Flag, "bool", false},
    {"text", cl::ValueType::Text, "std::string", true},
    {"path", cl::ValueType::Path, "std::filesystem::path", true},
    {"u64", cl::ValueType::U64, "std::uint64_t", false},
    {"u32", cl::ValueType::U32, "std::uint32_t", false},
    {"i64", cl::ValueType::I64, "std::int64_t", false},
    {"i32", cl::ValueType::I32, "std::int32_t", false},
};
// A row out of place would make the lookup by type return another type's row, so the build stops
// instead. Only existing rows are walked: a new enumerator needs its row added here as well.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    if (static_cast<std::size_t>(kinds[i].type) != i) return false;
  }
  return true;
}());

// Order matters: the first word that reads differently is the one reported. Number limits come in
// pairs, the last value that fits and the next one, such as 4294967295 and 4294967296 for u32.
constexpr std::string_view edges[] = {
    "",
    "0",
    "5",
    "+5",
    "007",
    "-0",
    "-1",
    "+",
    "-",
    "x",
    "5x",
    " 5",
    "4294967295",
    "4294967296",
    "18446744073709551615",
    "18446744073709551616",
    "-5",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "-9223372036854775809",
    "\xff",
    "\xc3\xa9",
};

}  // namespace

std::span<const ValueKind> value_kinds() { return kinds; }

// The match is exact, and an unknown name gives null.
const ValueKind* value_kind(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kinds), std::end(kinds), [&](const ValueKind& k) { return k.name == name; });
  return found == std::end(kinds) ? nullptr : found;
}

const ValueKind& value_kind(cl::ValueType type) { return kinds[static_cast<std::size_t>(type)]; }

std::span<const std::string_view> edge_words() { return edges; }

std::optional<std::string> read(cl::ValueType type, std::string_view word) {
  if (type == cl::ValueType::Flag) return std::nullopt;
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
  switch (type) {
    case cl::ValueType::Text: return std::string(*root.text("value"));
    case cl::ValueType::Path: return std::string(*root.path("value"));
    case cl::ValueType::U64: return std::to_string(*root.u64("value"));
    case cl::ValueType::U32: return std::to_string(*root.u32("value"));
    case cl::ValueType::I64: return std::to_string(*root.arg("value").i64());
    case cl::ValueType::I32: return std::to_string(*root.arg("value").i32());
    case cl::ValueType::Flag: break;
  }
  return std::nullopt;
}

// The comparison runs one way: a word that `from` refuses is skipped, so accepting more is no
// difference. From u64 to u32, 4294967296 is read by the first and refused by the second, so it is
// returned.
std::optional<std::string_view> read_differently(cl::ValueType from, cl::ValueType to) {
  if (from == to) return std::nullopt;
  // Present but empty: the types differ, with no word to show for it. Callers must test for
  // presence, not emptiness.
  if (from == cl::ValueType::Flag || to == cl::ValueType::Flag) return std::string_view();
  for (std::string_view word : edges) {
    const std::optional<std::string> was = read(from, word);
    if (!was) continue;
    const std::optional<std::string> now = read(to, word);
    // Acceptance alone is not enough: text keeps "007" as it is, while a number would come back as
    // "7".
    if (!now || *now != *was) return word;
  }
  return std::nullopt;
}

cl::FieldKind field_kind(cl::ValueType type, bool required, bool has_default, bool trailing_list) {
  // The converse of `Field::declared_arg()`: one value is required unless it has a default, so
  // an argument that is neither required nor defaulted is an optional member.
  if (type == cl::ValueType::Flag) return cl::FieldKind::Flag;
  // Tested before `required`, so a required trailing list is still a list.
  if (trailing_list) return cl::FieldKind::List;
  if (required || has_default) return cl::FieldKind::Value;
  return cl::FieldKind::Optional;
}

std::string member_type(cl::ValueType type, cl::FieldKind kind) {
  const std::string one(value_kind(type).member);
  switch (kind) {
    case cl::FieldKind::Value:
    case cl::FieldKind::Flag: return one;
    case cl::FieldKind::Optional: return "std::optional<" + one + ">";
    case cl::FieldKind::List: return "std::vector<" + one + ">";
    case cl::FieldKind::Subcommand: break;
  }
  return {};
}

// Bytes that are not UTF-8 cannot go through JSON quoting whole, so such a value is escaped byte
// by byte, and every byte from 0x80 up becomes \xNN, even within a valid character.
std::string shown(cl::ValueType type, std::string_view value) {
  if (!value_kind(type).quoted) return std::string(value);
  if (cl::is_valid_utf8(value)) return json::quote(value);
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      // Quoting one character and dropping the outer quotes leaves just its escape: a double quote
      // becomes backslash and quote.
      const std::string one = json::quote(std::string_view(&c, 1));
      out += one.substr(1, one.size() - 2);
    } else {
      constexpr char digits[] = "0123456789ABCDEF";
      out += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
    }
  }
  return out + "\"";
}

}  // namespace compat
