// `Error`: why a command line produced no result — a refusal, or a request for help or the
// version. It holds a kind and structured context; the text is made only when rendered.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/render_options.hpp"

namespace zarn::cmdline {

namespace internal {
class Styles;
}

enum class ErrorKind : std::uint8_t {
  InvalidValue,             // a missing value: an option that takes one was given none
  UnexpectedArgument,       // an undeclared option, or one positional word too many
  InvalidSubcommand,        // a word in command position that names no subcommand
  ValueValidation,          // the value type refuses the text
  TooManyValues,            // a value given to a flag (`--flag=x`)
  ArgumentConflict,         // two conflicting arguments, or one argument given twice
  MissingRequiredArgument,  // a required argument, or a required group, not given
  MissingSubcommand,        // a command that requires a subcommand was given none
  InvalidText,              // a text value that is not valid UTF-8
  DisplayHelp,              // -h, --help or the `help` command
  DisplayHelpOnMissing,     // a command that shows its help when given nothing got nothing
  DisplayVersion,           // -V or --version
};

// The kind's name in lower case with hyphens, e.g. "invalid-value".
std::string_view kind_name(ErrorKind kind);

// Why a line was refused, finer than its kind where the meaning differs: a kind names the class
// of fault a reader may already key on, a code the fault itself. Codes are never renamed; a new
// fault gets a new code. `error_codes` lists each with what it means and how to fix it.
enum class ErrorCode : std::uint8_t {
  MissingValue,
  ValueLooksLikeOption,
  UnknownOption,
  ExtraWord,
  UnknownSubcommand,
  InvalidChoice,
  EmptyValue,
  NegativeNumber,
  NotANumber,
  OutOfRange,
  ValueToFlag,
  GivenTwice,
  Conflict,
  MissingArgument,
  MissingSubcommand,
  InvalidUtf8,
  HelpOnEmpty,
  HelpRequested,
  VersionRequested,
};

struct ErrorCodeInfo {
  ErrorCode code;
  std::string_view name;  // the stable name, "given_twice"
  ErrorKind kind;         // the kind every error of this code has
  std::string_view means;
  std::string_view fix;
};

// The one table of codes, in the order of `ErrorCode`: what the description, the schema of the
// JSON output and the docs list.
inline constexpr std::array<ErrorCodeInfo, 19> error_codes{{
    {ErrorCode::MissingValue, "missing_value", ErrorKind::InvalidValue,
     "an option that takes a value ends the line",
     "give the value after the option, or leave the option out"},
    {ErrorCode::ValueLooksLikeOption, "value_looks_like_option", ErrorKind::InvalidValue,
     "an option that takes a value is followed by a word that begins with '-', which is read as an option",
     "attach the value with '=' (--name=-x), or give a value that is not an option"},
    {ErrorCode::UnknownOption, "unknown_option", ErrorKind::UnexpectedArgument,
     "a word that begins with '-' names no option of the command",
     "use an option the command lists; to give the word as a value, put '--' before it"},
    {ErrorCode::ExtraWord, "extra_word", ErrorKind::UnexpectedArgument,
     "a value word beyond the command's positional arguments",
     "leave the word out, or quote words that belong together"},
    {ErrorCode::UnknownSubcommand, "unknown_subcommand", ErrorKind::InvalidSubcommand,
     "a word in command position names no subcommand", "use one of the command's subcommands"},
    {ErrorCode::InvalidChoice, "invalid_choice", ErrorKind::ValueValidation,
     "a value that is not one of the argument's possible values", "give one of the possible values"},
    {ErrorCode::EmptyValue, "empty_value", ErrorKind::ValueValidation, "a number was given as an empty value",
     "give the number, in decimal digits"},
    {ErrorCode::NegativeNumber, "negative_number", ErrorKind::ValueValidation,
     "a negative number for an argument that takes none", "give a number of zero or more"},
    {ErrorCode::NotANumber, "not_a_number", ErrorKind::ValueValidation,
     "a value that is not a whole number in decimal digits",
     "give the number in decimal digits, without a unit"},
    {ErrorCode::OutOfRange, "out_of_range", ErrorKind::ValueValidation,
     "a number outside the range of its argument's type",
     "give a number within the range the message states"},
    {ErrorCode::ValueToFlag, "value_to_flag", ErrorKind::TooManyValues,
     "a value attached to a flag, which takes none", "give the flag alone, without '='"},
    {ErrorCode::GivenTwice, "given_twice", ErrorKind::ArgumentConflict,
     "an argument that may be given once was given twice", "give the argument once"},
    {ErrorCode::Conflict, "conflict", ErrorKind::ArgumentConflict,
     "two arguments that cannot be used together were both given", "leave one of the two out"},
    {ErrorCode::MissingArgument, "missing_argument", ErrorKind::MissingRequiredArgument,
     "a required argument, or one of a required group, was not given",
     "give the arguments that `missing` names"},
    {ErrorCode::MissingSubcommand, "missing_subcommand", ErrorKind::MissingSubcommand,
     "a command that requires a subcommand was given none", "add one of the command's subcommands"},
    {ErrorCode::InvalidUtf8, "invalid_utf8", ErrorKind::InvalidText, "a text value that is not valid UTF-8",
     "give the value as UTF-8"},
    {ErrorCode::HelpOnEmpty, "help_on_empty", ErrorKind::DisplayHelpOnMissing,
     "a command that shows its help when given nothing was given nothing", "add a subcommand or an option"},
    {ErrorCode::HelpRequested, "help_requested", ErrorKind::DisplayHelp, "help was asked for", ""},
    {ErrorCode::VersionRequested, "version_requested", ErrorKind::DisplayVersion, "the version was asked for",
     ""},
}};

constexpr const ErrorCodeInfo& code_info(ErrorCode code) {
  return error_codes[static_cast<std::size_t>(code)];
}

// The stable name of `code`, "given_twice": as `code_info(code).name`, without the table's
// explanations, which only the docs and the description need.
std::string_view code_name(ErrorCode code);

// A repair of a refused line, as edits of its argument vector (index 0 is the program), applied
// in order, each index counted in the line as it was given.
struct Edit {
  enum class Op : std::uint8_t { Replace, Insert, Remove };
  Op op;
  std::size_t index;  // Insert: the new word goes before the word at `index`
  std::string text;   // Replace and Insert: the new word
};
// Whether the edited line means what the refused one meant: `Exact`, it does (a flag given twice,
// given once); `ChangesMeaning`, it parses but drops or reads a word otherwise; `Unknown`, it
// depends on what was meant (a misspelling's nearest word).
enum class Applicability : std::uint8_t { Exact, ChangesMeaning, Unknown };
struct Fix {
  Applicability applicability;
  std::vector<Edit> edits;
};
std::string_view op_name(Edit::Op op);
std::string_view applicability_name(Applicability a);
// `line` with the fix applied.
std::vector<std::string> apply_fix(const Fix& fix, std::span<const std::string_view> line);

// An error keeps what is cheap to keep when it is raised — pointers into the grammar, which
// outlives it, and one copy of the word the line went wrong at — and makes its texts (the
// command's path, the argument as written, the suggestions, the missing items) only when they
// are read. A refusal then costs about what matching its words costs, and it never refers to
// the caller's argument vector once the parse has returned.
class Error {
 public:
  // An error of `kind` about `command`, reached by `command_path` ("zarn live start"), or by the
  // program's name alone and then each `within()` call.
  Error(ErrorKind kind, const Command& command, std::string command_path)
      : kind_(kind), command_(&command), path_head_(std::move(command_path)) {}

  // Structured context, set by whoever raises the error.
  //
  // One more command on the path, below the ones before it.
  Error& within(const Command& sub);
  // How much of the head of the path is the program's name as it was invoked ("my zarn" of
  // "my zarn help"): all of it unless said, as when the commands follow through `within()`.
  Error& program_name_size(std::size_t size) {
    program_size_ = size;
    return *this;
  }
  // The commands above `command()`, the root first, whose global options its help lists.
  Error& above(std::span<const Command* const> commands) {
    above_size_ = 0;
    for (const Command* c : commands) {
      if (above_size_ < above_.size()) above_[above_size_++] = c;
    }
    return *this;
  }
  std::span<const Command* const> above() const { return {above_.data(), above_size_}; }
  // The word the line went wrong at. Only its first `shown` bytes are the offending word; the
  // whole of it is what a tip quotes ("--name=value", of which "--name" is unknown).
  // A word of which nothing is shown is kept only for a tip, and is not looked for in the line.
  // (Out of line: matching raises errors at many places, none of them on its way to a result.)
  Error& word(std::string_view w, std::size_t shown = std::string_view::npos);
  // The word of the line that the offending word was cut from, when it was made apart from it.
  Error& found_in(std::string_view whole) {
    word_source_ = whole.data();
    return *this;
  }
  // The offending word is the whole word of the line that `part` lies in (an option that lacks
  // its value): `locate` copies it from the line.
  Error& whole_word_of(std::string_view part) {
    word_source_ = part.data();
    whole_word_ = true;
    return *this;
  }
  // The word a tip quotes when it is not the offending word (the word after an option that
  // lacks its value).
  Error& quote(std::string_view w) {
    quoted_.assign(w.data(), w.size());
    return *this;
  }
  // Finds the word of `argv` that the offending word was read from, by where it lies in memory,
  // the nearest at or before `from` (where matching stopped), since words given as views may
  // share their storage; called by matching once the error is final.
  Error& locate(const Argv& argv, std::size_t from);
  // The argument the error is about, written as usage lines write it, or a built-in option.
  Error& arg(const Arg& a) {
    arg_ = &a;
    return *this;
  }
  // The argument that `arg` cannot be given with.
  Error& conflicts_with(const Arg& other) {
    other_ = &other;
    return *this;
  }
  // The finer reason, where the kind has several.
  Error& code(ErrorCode c) {
    code_ = static_cast<std::uint8_t>(c);
    return *this;
  }
  // Where the arguments of a conflict (or the two givings of one argument) stand: the index of
  // each one's first word and how many words it took (an option and its value: two), which the
  // fixes remove; `same` when removing the later giving leaves the line's meaning as it was.
  Error& given_at(std::size_t index, std::size_t span, std::size_t other_index, std::size_t other_span,
                  bool same) {
    word_index_ = static_cast<std::uint32_t>(index);
    span_ = static_cast<std::uint8_t>(span);
    other_index_ = static_cast<std::uint32_t>(other_index);
    other_span_ = static_cast<std::uint8_t>(other_span);
    same_ = same;
    whole_word_ = true;
    return *this;
  }
  // An unknown option that names the positional `p` (`--target x` for `<TARGET>`): its value is
  // `p`'s when given in its place, which means what was meant when `exact`.
  Error& names_positional(const Arg& p, bool exact) {
    as_positional_ = &p;
    same_ = exact;
    return *this;
  }
  // Why the value was refused: a text that lives as long as the program (a literal).
  Error& problem(std::string_view static_text) {
    problem_ = static_text;
    return *this;
  }
  // Which of its command's words may be what `word` meant: the suggestions are sought when read.
  enum class Similar : std::uint8_t { None, Subcommands, LongOptions, Choices };
  Error& similar_among(Similar s) {
    similar_ = s;
    return *this;
  }
  // How the word could have been given as a value: after `--` (unless a similar word is
  // suggested), or attached to the option `arg` with `=` in its long or short spelling.
  enum class Tip : std::uint8_t { None, Escape, EscapeUnlessSimilar, AttachLong, AttachShort };
  Error& tip(Tip t) {
    tip_ = t;
    return *this;
  }
  // A missing-required-argument error of matching: bit i of `missing` marks the command's
  // argument i as required and absent, bit i of `given` as given on the line, for its groups.
  Error& missing(std::uint32_t missing, std::uint32_t given) {
    missing_ = missing;
    given_ = given;
    return *this;
  }
  // A missing item named in the record's terms; each call adds one.
  Error& item(std::string i) {
    items_.push_back(std::move(i));
    return *this;
  }
  // Raised by extraction: the matches lack what the record needs, which the message puts in the
  // record's terms rather than in those of a word of the line.
  Error& from_record() {
    from_record_ = true;
    return *this;
  }
  // The refused value came from the environment variable the argument declares, not the line.
  Error& from_environment() {
    from_environment_ = true;
    return *this;
  }
  bool is_from_environment() const { return from_environment_; }

  ErrorKind kind() const { return kind_; }
  const Command& command() const { return *command_; }
  std::string command_path() const;
  // The same path with the program named `root_name`, as the grammar declares it, whatever
  // name it was invoked by: what the JSON forms say, so that a path starts with one word.
  std::string grammar_path(std::string_view root_name) const;
  // A view into this error: valid as long as it is.
  std::string_view offending_word() const { return std::string_view(word_).substr(0, shown_size_); }
  // The index in the argument vector of the word the offending word is, or is part of; none for
  // an error about no word of the line.
  std::optional<std::size_t> word_index() const {
    if (word_index_ == no_index) return std::nullopt;
    return word_index_;
  }
  std::string argument() const;
  ErrorCode code() const;
  // The id of the argument the error is about, as the description and the record name it; empty
  // for none.
  std::string_view argument_id() const { return arg_ != nullptr ? arg_->id : std::string_view(); }
  // The other side of a conflict, or the first giving of an argument given twice; null for none.
  const Arg* other_arg() const {
    return other_ != nullptr ? other_ : code() == ErrorCode::GivenTwice ? arg_ : nullptr;
  }
  std::optional<std::size_t> other_index() const {
    if (other_index_ == no_index) return std::nullopt;
    return other_index_;
  }
  // The ids of what `items` names, in its order: an argument's id, or a group's name.
  std::vector<std::string> missing_ids() const;
  // The whole word of the line at `word_index()`, of which the offending word may be a part.
  std::string_view line_word() const { return line_word_.empty() ? std::string_view(word_) : line_word_; }
  // Repairs of the line, the likeliest first: a suggestion or a tip as edits, or the removal of
  // what broke the line. Empty when nothing on the line can be repaired without knowing a value.
  std::vector<Fix> fixes() const;
  // The argument the error is about as the grammar declares it (its choices, say); null for none.
  const Arg* declared_arg() const { return arg_; }
  // What the word may have meant, "--timeout" or "start", in the order of the command's words.
  std::vector<std::string> suggestions() const;
  std::string detail() const;
  std::vector<std::string> items() const;
  bool is_from_record() const { return from_record_; }

  // The message alone, without prefix or usage: "unexpected argument '--x' found". For the
  // display kinds it is the help or version text itself.
  std::string message() const;

  // The tips the text form gives after the message, a line each without its "tip:": the
  // similar words that exist, and how to give a word as a value.
  std::vector<std::string> tips() const;

  // The whole text a person sees: the help or the version for the display kinds; otherwise
  // "error: ", the message, a tip or suggestion, the usage line and a hint to ask for help.
  std::string render(const RenderOptions& options = {}) const;

  // Help and version that were asked for go to stdout with success; everything else, the help
  // shown because nothing was given included, is a usage error on stderr.
  bool is_requested_output() const {
    return kind_ == ErrorKind::DisplayHelp || kind_ == ErrorKind::DisplayVersion;
  }
  int exit_code() const { return is_requested_output() ? 0 : 2; }

 private:
  std::vector<std::string> tips(const internal::Styles& s) const;

  static_assert(max_args <= 32, "the missing and given arguments are kept as bits");
  static constexpr std::uint32_t no_index = static_cast<std::uint32_t>(-1);
  static constexpr std::uint8_t no_code = 0xFF;

  ErrorKind kind_;
  Similar similar_ = Similar::None;
  Tip tip_ = Tip::None;
  bool from_record_ = false;
  bool from_environment_ = false;
  bool whole_word_ = false;
  bool same_ = false;
  std::uint8_t span_ = 1;
  std::uint8_t other_span_ = 1;
  std::uint8_t code_ = no_code;  // an ErrorCode, or the kind's first
  std::uint32_t other_index_ = no_index;
  const Arg* as_positional_ = nullptr;
  std::uint8_t path_depth_ = 0;
  std::size_t shown_size_ = 0;
  std::uint32_t missing_ = 0;
  std::uint32_t given_ = 0;
  std::uint32_t word_index_ = no_index;
  const char* word_source_ = nullptr;  // compared with the words' addresses, never read
  const Command* command_;
  const Arg* arg_ = nullptr;
  const Arg* other_ = nullptr;
  std::string_view problem_;
  std::array<const Command*, max_depth - 1> path_{};  // below the head, outermost first
  std::array<const Command*, max_depth> above_{};
  std::uint8_t above_size_ = 0;
  std::string path_head_;
  std::size_t program_size_ = std::string::npos;
  std::string word_;
  std::string line_word_;  // when the offending word is only part of the word at word_index_
  std::string quoted_;
  std::vector<std::string> items_;
};

}  // namespace zarn::cmdline
