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
//              (a new command or member is a policy: see compat_classify.cpp)
//   text only  what a person reads: about and help texts, value names, the order of listings
//
// A difference may make two findings, one per promise: text read as a path reads every value
// alike (additive on the line) but changes the member from std::string (breaking the record).
// Each finding has a stable code (`codes()`, docs/gate.md), which fixes its class and promise.
//
// The gate is split by job: the value kinds' rules (compat_kinds), the schema check and the
// reading of a description (compat_schema, compat_model), the classification (compat_classify*),
// the report in its formats (compat_report) and the program (compat_main).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/gen/compat_kinds.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::compat {

enum class Class : std::uint8_t { Breaking, Additive, TextOnly };

// "breaking", "additive", "text only".
std::string_view class_name(Class c);

// Which promise a finding bears on: the command line, the records, or only what a person reads.
enum class Contract : std::uint8_t { CommandLine, Records, Text };
// "command_line", "records", "text".
std::string_view contract_name(Contract c);

// Every kind of finding, one row of `codes()` each, in this order.
enum class Code : std::uint8_t {
  ProgramRenamed,
  CommandRemoved,
  CommandAdded,
  CommandHidden,
  CommandShown,
  AliasRemoved,
  AliasHidden,
  AliasShown,
  AliasAdded,
  HelpSubcommandRenamed,
  RecordRenamed,
  VersionOptionRemoved,
  VersionOptionAdded,
  SubcommandRequired,
  SubcommandNoLongerRequired,
  SubcommandMemberChanged,
  HelpOnEmptyAdded,
  HelpOnEmptyDropped,
  VariantOrderChanged,
  SubcommandOrderChanged,
  ExitStatusRemoved,
  ExitStatusAdded,
  EnvironmentVariableRemoved,
  EnvironmentVariableAdded,
  ArgumentRemoved,
  RequiredArgumentAdded,
  OptionalArgumentAdded,
  OptionOrderChanged,
  ArgumentKindChanged,
  PositionMoved,
  OptionNameRemoved,
  OptionNameAdded,
  ValueKindChanged,
  ValueKindReadAlike,
  ValueAccessorChanged,
  TrailingListChanged,
  RepeatsDropped,
  RepeatsAdded,
  ArgumentMadeRequired,
  ArgumentNoLongerRequired,
  DefaultRemoved,
  DefaultAdded,
  DefaultAddedToRequired,
  DefaultChanged,
  DefaultRespelled,
  ChoicesImposed,
  ChoicesLifted,
  ChoiceRemoved,
  ChoiceAdded,
  RangeNarrowed,
  RangeWidened,
  EnvRemoved,
  EnvRenamed,
  EnvAdded,
  EnvAddedToRequired,
  GlobalDropped,
  GlobalAdded,
  CountMaxLowered,
  CountMaxRaised,
  ArgumentHidden,
  ArgumentShown,
  PathCompletionChanged,
  MemberTypeChanged,
  ConflictAdded,
  ConflictDropped,
  RequirementAdded,
  RequirementDropped,
  TextChanged,
};

struct CodeInfo {
  Code code;
  std::string_view id;  // "alias-removed": stable; a code is never reused for another meaning
  Class kind;
  Contract contract;
  std::string_view meaning;  // one line: what changed, and what it does to a caller
};
std::span<const CodeInfo> codes();
const CodeInfo& info(Code code);

// Which description a finding's place is in: the released one for what it no longer holds, the
// current one for the rest.
enum class Side : std::uint8_t { Released, Current };

struct Difference {
  Class kind;
  std::string what;  // "zarn send: alias deliver removed"; a changed text follows on two lines
  Code code = Code::TextChanged;
  Side side = Side::Current;
  std::string pointer;  // the JSON pointer of what changed in that description: "/commands/3"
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

// Under the project's policy a release may break compatibility only with a new minor or major
// version: "1.11.0" may break "1.10.24", "1.10.25" may not. False when either is not a version
// MAJOR.MINOR.PATCH of decimal numbers below 2^64.
bool may_break(std::string_view released_version, std::string_view current_version);

// Exit statuses of grammar_compat.
inline constexpr int exit_compatible = 0;  // nothing breaks, or the new version allows it
inline constexpr int exit_breaking = 1;    // a breaking difference the version does not allow
inline constexpr int exit_unreadable = 2;  // a file cannot be read or is not a description; bad usage
inline constexpr int exit_unwritten = 3;   // the report could not be written in full

// The most a description file may hold: 64 MiB, some hundred times the largest grammar's.
inline constexpr std::size_t max_description_bytes = std::size_t{64} << 20;

// The checker's report: each difference with its class, a count, and the verdict.
//   grammar_compat [--format text|json|github] RELEASED.json CURRENT.json
int compat_main(int argc, const char* const* argv);

}  // namespace zarn::gen::compat
