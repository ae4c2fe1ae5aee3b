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

  ErrorKind kind() const { return kind_; }
  const Command& command() const { return *command_; }
  std::string command_path() const;
  // A view into this error: valid as long as it is.
  std::string_view offending_word() const { return std::string_view(word_).substr(0, shown_size_); }
  // The index in the argument vector of the word the offending word is, or is part of; none for
  // an error about no word of the line.
  std::optional<std::size_t> word_index() const {
    if (word_index_ == no_index) return std::nullopt;
    return word_index_;
  }
  std::string argument() const;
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
  static_assert(max_args <= 32, "the missing and given arguments are kept as bits");
  static constexpr std::uint32_t no_index = static_cast<std::uint32_t>(-1);

  ErrorKind kind_;
  Similar similar_ = Similar::None;
  Tip tip_ = Tip::None;
  bool from_record_ = false;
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
  std::string word_;
  std::vector<std::string> items_;
};

}  // namespace zarn::cmdline
