// A description of a command line read into the engine's own types (`zarn::cmdline::Arg` for an
// argument, `zarn::cmdline::Group` for a group), for the gate to compare: checked first against
// its schema (docs/commands.schema.json), then for what a schema cannot say (one command per
// path, subcommands that are described, a word that is its path's last, a version of three
// numbers). The engine has no place for some facts a description holds (a hidden argument or
// alias, whether a value completes file names, the record's name, more conflicts or aliases than
// it allows one argument or command): those sit beside the engine's types here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::compat {

// The one layout of a description this gate reads.
inline constexpr std::string_view known_format = "1";

struct Argument {
  zarn::cmdline::Arg arg;                    // its strings are views into the description's document
  std::optional<std::string_view> position;  // a positional value's place, as written
  double position_value = 0;                 // and its value, by which places compare ("-0" is 0)
  bool hidden = false;
  bool completes_paths = false;
  std::vector<std::string_view> conflicts;  // every one: the engine's Arg keeps at most four
  std::vector<std::string_view> choices;    // what `arg.choices` views
  std::string_view own_kind;                // a custom type's name: "duration"
  std::string_view accepts;                 // a custom type's values, in words, as help shows them
  // A declared range's bounds as written, read into `arg` only where each is a number the
  // engine holds (`bound_of`); whether they are values of the kind is checked after.
  std::optional<std::pair<std::string_view, std::string_view>> range;
  std::optional<double> count_max;  // a flag that counts: the largest count its member holds
  std::string pointer;              // its place: "/commands/1/arguments/2"

  // How a reader knows it, as usage spells it: "option --reply-to", "argument <TARGET>", "flag -f".
  std::string label() const;
  // The record's member type for it: "std::optional<std::uint64_t>"; for a flag that counts, the
  // unsigned integer its `count_max` tells.
  std::string member() const;
};

struct Alias {
  std::string_view word;
  bool hidden;
};

struct Group {
  zarn::cmdline::Group group;  // `members` views `member_ids`
  std::vector<std::string_view> member_ids;
};

struct Command {
  zarn::cmdline::Command command;  // its word, about text, version and settings
  std::string_view path;
  std::optional<std::string_view> record;  // the record it parses to: the records' contract holds
  bool has_version = false;
  std::vector<Alias> aliases;
  std::vector<std::string_view> subcommands;
  std::vector<Argument> arguments;
  std::vector<Group> groups;
  std::string pointer;  // "/commands/3"

  const Argument* argument(std::string_view id) const;
  const Group* group(std::string_view name) const;
};

// An entry of the program's own page: an exit status or an environment variable.
struct Listed {
  std::string key;  // the code or the name
  std::string_view meaning;
  std::string pointer;
};

struct Version {
  std::uint64_t major, minor, patch;
  auto operator<=>(const Version&) const = default;
};
// MAJOR.MINOR.PATCH, three decimal numbers each below 2^64; nothing for anything else.
std::optional<Version> parse_version(std::string_view text);

struct Description {
  std::string_view program;
  std::optional<std::string_view> version;  // as written; checked by `parse_version`
  Argument help_flag, version_flag;
  std::string_view help_word, help_about;
  std::vector<Command> commands;  // in the description's order
  std::map<std::string_view, std::size_t> by_path;
  std::optional<std::vector<Listed>> exit_statuses, environment;  // absent from older descriptions

  const Command* command(std::string_view path) const;
};

struct ReadResult {
  std::optional<Description> description;
  std::string error;  // "/commands/3/arguments/2/type: ..." when there is no description
};

// Reads `document` as a description. The result's texts are views into `document`, which must
// outlive it.
ReadResult read_description(const json::Value& document);

}  // namespace zarn::gen::compat
