// The text of an error: its message, and the whole of what a person sees when it is rendered.
#include <string>
#include <vector>

#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/internal/style.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

namespace {

std::string shown(std::string_view word) {
  std::string out;
  append_escaped(out, word, false);
  return out;
}

// The message, styled for a terminal when `s` colours: the one place where an error's text is made.
std::string compose(const Error& e, const Styles& s) {
  const std::string& detail = e.detail();
  const std::vector<std::string>& items = e.items();
  const std::string word = s.invalid(shown(e.offending_word()));
  const std::string arg = s.literal(e.argument());
  switch (e.kind()) {
    case ErrorKind::InvalidValue: return "a value is required for '" + arg + "' but none was supplied";
    case ErrorKind::UnexpectedArgument: return "unexpected argument '" + word + "' found";
    case ErrorKind::InvalidSubcommand:
      if (e.is_from_record()) return "the subcommand '" + word + "' wasn't recognized";
      return "unrecognized subcommand '" + word + "'";
    case ErrorKind::ValueValidation: return "invalid value '" + word + "' for '" + arg + "': " + detail;
    case ErrorKind::TooManyValues:
      return "unexpected value '" + word + "' for '" + arg + "' found; no more were expected";
    case ErrorKind::ArgumentConflict:
      if (detail.empty()) return "the argument '" + arg + "' cannot be used multiple times";
      return "the argument '" + arg + "' cannot be used with '" + s.literal(detail) + "'";
    case ErrorKind::MissingRequiredArgument: {
      if (items.size() == 1) return "the following required argument was not provided: " + s.valid(items[0]);
      std::string m = "the following required arguments were not provided:";
      for (const std::string& item : items) m += "\n  " + s.valid(item);
      return m;
    }
    case ErrorKind::MissingSubcommand: {
      if (e.is_from_record()) return "a subcommand is required but one was not provided";
      std::string m = "'";
      m += s.literal(e.command_path());
      m += "' requires a subcommand but one was not provided";
      std::string names;
      for (const Command* sub : e.command().subcommands) {
        if (sub->hidden) continue;
        names += names.empty() ? "" : ", ";
        names += s.valid(sub->name);
      }
      if (!names.empty()) m += "\n  [subcommands: " + names + "]";
      return m;
    }
    case ErrorKind::InvalidText: return "invalid UTF-8 was detected in the value of '" + arg + "'";
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissing:
      return render_help(e.command(), e.command_path(), RenderOptions{s.colored(), max_width});
    case ErrorKind::DisplayVersion:
      return std::string(e.command().name) + " " + std::string(e.command().version) + "\n";
  }
  return std::string(kind_name(e.kind()));
}

}  // namespace

std::string Error::message() const { return compose(*this, Styles(false)); }

std::string Error::render(const RenderOptions& options) const {
  const Styles s(options.color);
  switch (kind_) {
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissing: return render_help(*command_, command_path_, options);
    case ErrorKind::DisplayVersion: return compose(*this, s);
    default: break;
  }
  std::string out = s.error("error:");
  out += ' ';
  out += compose(*this, s);
  out += '\n';
  if (!suggestions_.empty()) {
    out += "\n  " + s.valid("tip:") +
           (suggestions_.size() == 1 ? " a similar " + suggestion_kind_ + " exists: "
                                     : " some similar " + suggestion_kind_ + "s exist: ");
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
      out += (i == 0 ? "'" : ", '") + s.valid(suggestions_[i]) + "'";
    }
    out += '\n';
  }
  if (!tip_.empty()) out += "\n  " + s.valid("tip:") + " " + tip_ + "\n";
  out += '\n';
  out += s.header("Usage:");
  out += ' ';
  out += usage(*command_, command_path_, options);
  out += "\n\nFor more information, try '" + s.literal("--help") + "'.\n";
  return out;
}

}  // namespace zarn::cmdline
