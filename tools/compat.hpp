// Whether a command line stays compatible with one released before it: two JSON descriptions of
// a grammar (the generator's `description`) compared, and every difference classified by what
// it does to a caller. A grammar makes two promises, and a difference is judged against both:
//
//   the command line   which lines are accepted, and what each parses to (the record a line
//                      gives, as the dump shows it)
//   the records        the C++ types that consumers of the parsed records compile against: the
//                      type of each member, whether it is optional, the alternatives of a variant
//
// and falls in one of three classes:
//
//   breaking   a line that worked may now fail or mean something else, or a record's type
//              changes: a command, alias or option removed or renamed, a value read by another
//              reader, an optional argument made required or a required one optional, a
//              default removed or changed, a new conflict, a positional moved, a shown command
//              hidden, a subcommand no longer required
//   additive   every line that worked still works alike and every member keeps its type: a new
//              command, a new optional option, a new alias, a requirement or conflict dropped
//              (a new command or member is a policy: see compat.cpp)
//   text only  what a person reads: about and help texts, value names, the order of listings
//
// A difference may make two lines, one per promise: text read as a path reads every value alike
// (additive on the line) but changes the member from std::string (breaking the record).
//
// What a value type's reader accepts is read off the engine's own readers (`read`,
// `read_differently`), and what member type an argument gets off the engine's own rule
// (`field_kind`), so that the classifier follows the parser rather than a copy of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/json.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare.hpp"

namespace compat {

enum class Class : std::uint8_t { Breaking, Additive, TextOnly };

// "breaking", "additive", "text only".
std::string_view class_name(Class c);

struct Difference {
  Class kind;
  std::string what;  // "zarn send: alias deliver removed"; a changed text follows on two lines
};

struct Comparison {
  std::vector<Difference> differences;  // breaking first, then additive, then text only
  // A description that cannot be read as one: "NAME: /commands/3/arguments/2/type: ...", naming
  // the file and the place in it. Then there are no differences.
  std::string error;
};

// `released_name` and `current_name` name the two descriptions in an error (their files).
Comparison compare(const json::Value& released, const json::Value& current,
                   std::string_view released_name = "the released description",
                   std::string_view current_name = "the current description");

// -- the engine's rules, as the classifier reads them ------------------------------------------------

// A value type: its name in a description, and the member type of a field of one value.
struct ValueKind {
  std::string_view name;  // "u64"
  zarn::cmdline::ValueType type;
  std::string_view member;  // "std::uint64_t"; "bool" for a flag
  bool quoted;              // whether the dump writes a value in quotes, as a text
};
// Every value type the engine has. A new one is a row here and a case in compat.cpp's reader.
std::span<const ValueKind> value_kinds();
const ValueKind* value_kind(std::string_view name);

// What the engine's reader of `type` makes of `word` given as a value: the value written back
// as a word (`5` for "+5" read as a u64), or nothing when the reader refuses it. Runs the
// engine's own matcher; a flag, which takes no value, refuses every word.
std::optional<std::string> read(zarn::cmdline::ValueType type, std::string_view word);

// Words at the edges of the readers: signs, leading zeros, the limits of each integer type and
// one past them, the empty word, bytes that are not UTF-8. Two readers are judged alike when no
// word here tells them apart, so a new value type brings the words at its own edges.
std::span<const std::string_view> edge_words();

// Whether every value that `from`'s reader accepts is accepted by `to`'s and read to the same
// value: nothing when so, else a word of `edge_words()` that shows the difference. A flag takes
// no value, so it reads alike only to itself (the word shown is then empty).
std::optional<std::string_view> read_differently(zarn::cmdline::ValueType from, zarn::cmdline::ValueType to);

// How a record holds an argument, by the rule the record declarations follow (a field of one
// value is required unless it has a default; an optional one is neither; a flag; a list).
zarn::cmdline::FieldKind field_kind(zarn::cmdline::ValueType type, bool required, bool has_default,
                                    bool trailing_list);
// The member's type as consumers spell it: "std::optional<std::uint64_t>".
std::string member_type(zarn::cmdline::ValueType type, zarn::cmdline::FieldKind kind);

// -- the program ---------------------------------------------------------------------------------

// Under the project's policy a release may break compatibility only with a new minor or major
// version: "1.11.0" may break "1.10.24", "1.10.25" may not. False when either is not MAJOR.MINOR...
bool may_break(std::string_view released_version, std::string_view current_version);

// Exit statuses of grammar_compat.
inline constexpr int exit_compatible = 0;  // nothing breaks, or the new version allows it
inline constexpr int exit_breaking = 1;    // a breaking difference the version does not allow
inline constexpr int exit_unreadable = 2;  // a file cannot be read or is not a description; bad usage

// The checker's report: each difference with its class, a count, and the verdict.
//   grammar_compat RELEASED.json CURRENT.json
int compat_main(int argc, const char* const* argv);

}  // namespace compat
