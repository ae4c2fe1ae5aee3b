// The table of the gate's findings: each code with its class, the promise it bears on, and what
// it means. docs/gate.md and the program's --help list it; a test holds the three alike.
#include "zarn/gen/compat.hpp"

namespace zarn::gen::compat {

// Looks up the fixed facts of a finding by its code in a constant table, and puts a row's class
// and contract into words. A row is found by position: the enumerator's number is its index, so
// info() searches nothing, and a compile-time check ties the order of the rows to that of the
// enumerators. codes() hands out the same table for walking in that order. Nothing here changes at
// run time, so calls may come in any order, and the views and references returned stay valid while
// the program runs.
std::string_view class_name(Class c) {
  switch (c) {
    case Class::Breaking: return "breaking";
    case Class::Additive: return "additive";
    // Spelled with a space, where contract_name() joins its two words with an underscore: the two
    // sets of names follow different spellings, and a comparison must use the exact word.
    case Class::TextOnly: return "text only";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators points here
  // when a class is added. A value outside the enum's names falls through to an empty view, not an
  // error.
  return {};
}

// Takes the second axis of a finding, independent of its class: a breaking finding may bear on the
// command line (command-removed) or on the records (record-renamed). The view returned points at a
// string literal, so a caller may keep it without copying.
std::string_view contract_name(Contract c) {
  switch (c) {
    case Contract::CommandLine: return "command_line";
    case Contract::Records: return "records";
    case Contract::Text: return "text";
  }
  // Reached for a value that is no named contract; the caller gets an empty view and has to treat
  // it as no name.
  return {};
}

namespace {

// One letter for each class keeps a row's head short. T is the class and Text, below, the
// contract; they are different enum types, so swapping them in a row does not compile if the
// fields keep those types.
constexpr Class B = Class::Breaking, A = Class::Additive, T = Class::TextOnly;
constexpr Contract Line = Contract::CommandLine, Rec = Contract::Records, Text = Contract::Text;

// The same change can differ in class by what the old line did. A default given to an optional
// argument is breaking, since a line without it parsed before and now yields another value; given
// to a required one it is additive, since that line was refused before. The env-added pair splits
// the same way. As the rows stand, those on Records are all breaking and those on Text all text
// only; CommandLine has both breaking and additive ones. A long meaning is two adjacent literals
// joined by the compiler, so the first must end with the space between the words.
constexpr CodeInfo table[] = {
    {Code::ProgramRenamed, "program-renamed", B, Line,
     "the program has another name: every line names the old one"},
    {Code::CommandRemoved, "command-removed", B, Line, "a command is gone, with the commands below it"},
    {Code::CommandAdded, "command-added", A, Line,
     "a new command (a visitor of every alternative of the parent's variant is a policy: additive)"},
    {Code::CommandHidden, "command-hidden", B, Line,
     "a shown command is hidden: it parses, but help and completion no longer offer it"},
    {Code::CommandShown, "command-shown", A, Line, "a hidden command is shown"},
    {Code::AliasRemoved, "alias-removed", B, Line, "a line that named a command by this alias is refused"},
    {Code::AliasHidden, "alias-hidden", B, Line,
     "a shown alias is hidden: help and completion no longer offer it"},
    {Code::AliasShown, "alias-shown", A, Line, "a hidden alias is shown"},
    {Code::AliasAdded, "alias-added", A, Line, "a new alias of a command"},
    {Code::HelpSubcommandRenamed, "help-subcommand-renamed", B, Line,
     "the built-in help subcommand has another word"},
    {Code::RecordRenamed, "record-renamed", B, Rec, "the record a command parses to has another name"},
    {Code::VersionOptionRemoved, "version-option-removed", B, Line,
     "the command no longer takes -V/--version"},
    {Code::VersionOptionAdded, "version-option-added", A, Line, "the command now takes -V/--version"},
    {Code::SubcommandRequired, "subcommand-required", B, Line,
     "a line that stops at the command is now refused"},
    {Code::SubcommandNoLongerRequired, "subcommand-no-longer-required", A, Line,
     "a line may now stop at the command"},
    {Code::SubcommandMemberChanged, "subcommand-member-changed", B, Rec,
     "the member holding the chosen subcommand changes type (optional or not)"},
    {Code::HelpOnEmptyAdded, "help-on-empty-added", B, Line,
     "given nothing, the command now refuses the line with its help"},
    {Code::HelpOnEmptyDropped, "help-on-empty-dropped", A, Line, "given nothing, the command now parses"},
    {Code::VariantOrderChanged, "variant-order-changed", B, Rec,
     "subcommands in another order, and the alternatives of the record's variant with them"},
    {Code::SubcommandOrderChanged, "subcommand-order-changed", T, Text,
     "subcommands listed in another order (no record holds them)"},
    {Code::ExitStatusRemoved, "exit-status-removed", B, Line,
     "the program no longer says it exits with this status"},
    {Code::ExitStatusAdded, "exit-status-added", A, Line, "a new documented exit status"},
    {Code::EnvironmentVariableRemoved, "environment-variable-removed", B, Line,
     "the program no longer reads this variable"},
    {Code::EnvironmentVariableAdded, "environment-variable-added", A, Line,
     "the program reads a new variable"},
    {Code::ArgumentRemoved, "argument-removed", B, Line, "a line that gave the argument is refused"},
    {Code::RequiredArgumentAdded, "required-argument-added", B, Line,
     "a line without the new argument is refused"},
    {Code::OptionalArgumentAdded, "optional-argument-added", A, Line,
     "a new optional argument (its new member is a policy: additive)"},
    {Code::OptionOrderChanged, "option-order-changed", T, Text, "options listed in another order in help"},
    {Code::ArgumentKindChanged, "argument-kind-changed", B, Line,
     "a positional value is now an option, or an option a positional value"},
    {Code::PositionMoved, "position-moved", B, Line,
     "a positional value takes another place: its word fills another argument"},
    {Code::OptionNameRemoved, "option-name-removed", B, Line,
     "a long or short option name is gone or renamed"},
    {Code::OptionNameAdded, "option-name-added", A, Line,
     "an argument takes a new long or short option name"},
    {Code::ValueKindChanged, "value-kind-changed", B, Line,
     "another reader: a value that was accepted is refused or read otherwise, or a flag takes a value or no "
     "longer does"},
    {Code::ValueKindReadAlike, "value-kind-read-alike", A, Line,
     "another reader that reads every value alike; the record's member type has its own finding"},
    {Code::ValueAccessorChanged, "value-accessor-changed", B, Rec,
     "another reader that reads every value alike, but no record holds the value: the matches' accessor of "
     "the old kind no longer reads it"},
    {Code::TrailingListChanged, "trailing-list-changed", B, Line,
     "an argument takes the rest of the line, or no longer does"},
    {Code::RepeatsDropped, "repeats-dropped", B, Line,
     "an option or flag may no longer be given again: a line that gave it twice is refused"},
    {Code::RepeatsAdded, "repeats-added", A, Line,
     "an option may be given again, each value kept, or a flag counts its givings"},
    {Code::ArgumentMadeRequired, "argument-made-required", B, Line, "a line without the argument is refused"},
    {Code::ArgumentNoLongerRequired, "argument-no-longer-required", A, Line,
     "a line may leave the argument out"},
    {Code::DefaultRemoved, "default-removed", B, Line,
     "a line that left the argument out no longer gets the default"},
    {Code::DefaultAdded, "default-added", B, Line,
     "a line that left an optional argument out now gets a value"},
    {Code::DefaultAddedToRequired, "default-added-to-required", A, Line,
     "a required argument gets a default: a line may leave it out"},
    {Code::DefaultChanged, "default-changed", B, Line,
     "a line that left the argument out gets another value"},
    {Code::DefaultRespelled, "default-respelled", T, Text,
     "the default is spelled otherwise and read to the same value"},
    {Code::ChoicesImposed, "choices-imposed", B, Line,
     "an argument that took any value takes only a fixed set"},
    {Code::ChoicesLifted, "choices-lifted", A, Line, "an argument takes any value, not only its choices"},
    {Code::ChoiceRemoved, "choice-removed", B, Line, "a line that gave this choice is refused"},
    {Code::ChoiceAdded, "choice-added", A, Line, "a new choice"},
    {Code::RangeNarrowed, "range-narrowed", B, Line,
     "a number is given a range, or a narrower one: a line that gave a value now outside is refused"},
    {Code::RangeWidened, "range-widened", A, Line, "a number's range is lifted or widened"},
    {Code::EnvRemoved, "env-removed", B, Line,
     "an argument no longer falls back to its environment variable: a line run with the variable set, "
     "leaving the argument out, parses otherwise"},
    {Code::EnvRenamed, "env-renamed", B, Line,
     "an argument falls back to another environment variable: a line run with the old one set parses "
     "otherwise"},
    {Code::EnvAdded, "env-added", B, Line,
     "an optional argument falls back to an environment variable: a line that left it out may now get the "
     "variable's value"},
    {Code::EnvAddedToRequired, "env-added-to-required", A, Line,
     "a required argument falls back to an environment variable: a line may leave it out when the variable "
     "is set"},
    {Code::GlobalDropped, "global-dropped", B, Line,
     "an option is no longer global: a line that gave it after a subcommand is refused"},
    {Code::GlobalAdded, "global-added", A, Line,
     "an option is global: the commands below its own accept it too"},
    {Code::CountMaxLowered, "count-max-lowered", B, Line,
     "a flag that counts holds a smaller count: a call asking more is refused (the member narrows, its own "
     "finding)"},
    {Code::CountMaxRaised, "count-max-raised", A, Line,
     "a flag that counts holds a larger count (the member widens, its own finding)"},
    {Code::ArgumentHidden, "argument-hidden", B, Line, "a shown argument is hidden from help and completion"},
    {Code::ArgumentShown, "argument-shown", A, Line, "a hidden argument is shown"},
    {Code::PathCompletionChanged, "path-completion-changed", T, Text,
     "completion offers file names for the value, or no longer does"},
    {Code::MemberTypeChanged, "member-type-changed", B, Rec, "a record's member changes type"},
    {Code::ConflictAdded, "conflict-added", B, Line, "two arguments can no longer be given together"},
    {Code::ConflictDropped, "conflict-dropped", A, Line, "two arguments may now be given together"},
    {Code::RequirementAdded, "requirement-added", B, Line, "a line must now give one of a group's members"},
    {Code::RequirementDropped, "requirement-dropped", A, Line,
     "a line need no longer give one of a group's members"},
    {Code::TextChanged, "text-changed", T, Text,
     "an about or help text, a value name or a meaning reads otherwise"},
};

// Runs the lambda while compiling, so a row out of place stops the build instead of making info()
// return another code's meaning. It compares positions alone: whether a row's class, contract and
// wording suit its code is left to whoever edits it.
static_assert([] {
  for (std::size_t i = 0; i < std::size(table); ++i) {
    // Row 0 must hold the enumerator numbered 0, ProgramRenamed, row 1 CommandRemoved, row 2
    // CommandAdded. Were the CommandRemoved row deleted, CommandAdded, numbered 2, would sit at
    // index 1 and the check would fail there. A duplicated row fails too, since one number cannot
    // equal two indexes.
    if (static_cast<std::size_t>(table[i].code) != i) return false;
  }
  // The loop proves the rows present are in order but not that the last ones exist; this ties the
  // row count to the last code. TextChanged must therefore stay the last enumerator: put a new
  // code before it, with its row at the same place in the table.
  return static_cast<std::size_t>(Code::TextChanged) + 1 == std::size(table);
}());

}  // namespace

// The span refers to the table itself, with no copy made, and its length follows the number of
// rows.
std::span<const CodeInfo> codes() { return table; }
// Indexes straight into the table, so CommandAdded, numbered 2, gives the third row. There is no
// range check: the code must be a named enumerator, not a number cast from elsewhere. The
// static_assert above is what makes this index right.
const CodeInfo& info(Code code) { return table[static_cast<std::size_t>(code)]; }

}  // namespace zarn::gen::compat
