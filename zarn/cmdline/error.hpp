// `Error`: why a command line produced no result — a refusal, or a request for help or the
// version. It holds a kind and structured context; the text is made only when rendered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

class Error {
 public:
  // An error of `kind` about `command`, which is reached by `command_path` ("zarn live start").
  Error(ErrorKind kind, const Command& command, std::string command_path)
      : kind_(kind), command_(&command), command_path_(std::move(command_path)) {}

  // Structured context, set by whoever raises the error.
  Error& word(std::string_view w) {
    word_.assign(w.data(), w.size());
    return *this;
  }
  Error& arg(std::string a) {
    arg_ = std::move(a);
    return *this;
  }
  Error& detail(std::string d) {
    detail_ = std::move(d);
    return *this;
  }
  // A word that may be what was meant, `what` naming its sort ("subcommand"); each call adds one.
  Error& suggest(std::string what, std::string s) {
    suggestion_kind_ = std::move(what);
    suggestions_.push_back(std::move(s));
    return *this;
  }
  Error& tip(std::string t) {
    tip_ = std::move(t);
    return *this;
  }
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
  const std::string& command_path() const { return command_path_; }
  const std::string& offending_word() const { return word_; }
  const std::string& argument() const { return arg_; }
  const std::vector<std::string>& suggestions() const { return suggestions_; }
  const std::string& detail() const { return detail_; }
  const std::vector<std::string>& items() const { return items_; }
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
  ErrorKind kind_;
  const Command* command_;
  std::string command_path_;
  std::string word_;
  std::string arg_;
  std::string detail_;
  std::string suggestion_kind_;
  std::vector<std::string> suggestions_;
  std::string tip_;
  std::vector<std::string> items_;
  bool from_record_ = false;
};

}  // namespace zarn::cmdline
