// The text of an error: its message, and the whole of what a person sees when it is rendered.
#include <array>
#include <string>
#include <vector>

#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/internal/similar.hpp"
#include "zarn/cmdline/internal/style.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

namespace {

std::string shown(std::string_view word) {
  std::string out;
  append_escaped(out, word, false);
  return out;
}

// The message, styled for a terminal when `s` colours: the one place where an error's text is made.
std::string compose(const Error& e, const std::string& path, const Styles& s) {
  const std::string word = s.invalid(shown(e.offending_word()));
  const std::string arg = s.literal(e.argument());
  switch (e.kind()) {
    case ErrorKind::InvalidValue: return "a value is required for '" + arg + "' but none was supplied";
    case ErrorKind::UnexpectedArgument: return "unexpected argument '" + word + "' found";
    case ErrorKind::InvalidSubcommand:
      if (e.is_from_record()) return "the subcommand '" + word + "' wasn't recognized";
      return "unrecognized subcommand '" + word + "'";
    case ErrorKind::ValueValidation: return "invalid value '" + word + "' for '" + arg + "': " + e.detail();
    case ErrorKind::TooManyValues:
      return "unexpected value '" + word + "' for '" + arg + "' found; no more were expected";
    case ErrorKind::ArgumentConflict: {
      const std::string detail = e.detail();
      if (detail.empty()) return "the argument '" + arg + "' cannot be used multiple times";
      return "the argument '" + arg + "' cannot be used with '" + s.literal(detail) + "'";
    }
    case ErrorKind::MissingRequiredArgument: {
      const std::vector<std::string> items = e.items();
      if (items.size() == 1) return "the following required argument was not provided: " + s.valid(items[0]);
      std::string m = "the following required arguments were not provided:";
      for (const std::string& item : items) m += "\n  " + s.valid(item);
      return m;
    }
    case ErrorKind::MissingSubcommand: {
      if (e.is_from_record()) return "a subcommand is required but one was not provided";
      std::string m = "'";
      m += s.literal(path);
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
      return render_help(e.command(), path, RenderOptions{s.colored(), max_width});
    case ErrorKind::DisplayVersion:
      return std::string(e.command().name) + " " + std::string(e.command().version) + "\n";
  }
  return std::string(kind_name(e.kind()));
}

}  // namespace

Error& Error::within(const Command& sub) {
  if (path_depth_ == path_.size()) {
    // Deeper than matching ever goes: only a `help` naming commands below an unchecked grammar.
    path_head_ = command_path();
    path_depth_ = 0;
    path_head_ += ' ';
    path_head_ += sub.name;
    return *this;
  }
  path_[path_depth_++] = &sub;
  return *this;
}

std::string Error::command_path() const {
  std::string path = path_head_;
  for (std::size_t i = 0; i < path_depth_; ++i) {
    path += ' ';
    path += path_[i]->name;
  }
  return path;
}

std::string Error::argument() const { return arg_ != nullptr ? arg_spec(*arg_) : std::string(); }

std::string Error::detail() const { return other_ != nullptr ? arg_spec(*other_) : std::string(problem_); }

std::vector<std::string> Error::items() const {
  // Extraction names its items; matching leaves them to be read from the arguments' bits.
  if (kind_ != ErrorKind::MissingRequiredArgument || !items_.empty()) return items_;
  std::vector<std::string> out;
  const Command& c = *command_;
  const auto bit = [](std::uint32_t bits, std::size_t i) { return i < 32 && ((bits >> i) & 1U) != 0; };
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (bit(missing_, i)) out.push_back(arg_spec(c.args[i]));
  }
  for (const Group& g : c.groups) {
    if (!g.required) continue;
    bool any = false;
    std::string specs;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (!c.arg_named_by(i, g.name)) continue;
      any = any || bit(given_, i);
      specs += specs.empty() ? "<" : "|";
      specs += arg_spec(c.args[i]);
    }
    if (!any) out.push_back(specs + ">");
  }
  return out;
}

std::vector<std::string> Error::suggestions() const {
  std::vector<std::string> out;
  const Command& c = *command_;
  std::array<std::string_view, 8> best{};
  std::size_t n = 0;
  std::string_view dashes;
  switch (similar_) {
    case Similar::None: return out;
    case Similar::Subcommands: {
      std::array<std::string_view, 64> names{};
      std::size_t k = 0;
      for (const Command* sub : c.subcommands) {
        if (!sub->hidden && k < names.size() - 1) names[k++] = sub->name;
      }
      names[k++] = "help";
      n = closest(word_, std::span(names.data(), k), best);
      break;
    }
    case Similar::LongOptions: {
      std::array<std::string_view, max_args + 2> names{};
      std::size_t k = 0;
      for (const Arg& x : c.args) {
        if (!x.long_name.empty() && k < max_args) names[k++] = x.long_name;
      }
      names[k++] = help_flag().long_name;
      if (!c.version.empty()) names[k++] = version_flag().long_name;
      // The offending word is "--name": the name is what is compared.
      const std::string_view written = offending_word();
      if (written.size() <= 2) return out;
      n = closest(written.substr(2), std::span(names.data(), k), best);
      dashes = "--";
      break;
    }
  }
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string s(dashes);
    s += best[i];
    out.push_back(std::move(s));
  }
  return out;
}

namespace {

std::string tip_text(Error::Tip tip, const std::string& word, const Arg* arg, bool similar) {
  switch (tip) {
    case Error::Tip::None: return {};
    case Error::Tip::EscapeUnlessSimilar:
      if (similar) return {};
      [[fallthrough]];
    case Error::Tip::Escape: return "to pass '" + shown(word) + "' as a value, use '-- " + shown(word) + "'";
    case Error::Tip::AttachLong:
      return "to pass '" + shown(word) + "' as the value, use '--" + std::string(arg->long_name) + "=" +
             shown(word) + "'";
    case Error::Tip::AttachShort:
      return "to pass '" + shown(word) + "' as the value, use '-" + std::string(1, arg->short_name) + "=" +
             shown(word) + "'";
  }
  return {};
}

}  // namespace

std::string Error::message() const { return compose(*this, command_path(), Styles(false)); }

std::string Error::render(const RenderOptions& options) const {
  const Styles s(options.color);
  const std::string path = command_path();
  switch (kind_) {
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissing: return render_help(*command_, path, options);
    case ErrorKind::DisplayVersion: return compose(*this, path, s);
    default: break;
  }
  const std::vector<std::string> similar = suggestions();
  const std::string_view what = similar_ == Similar::Subcommands ? "subcommand" : "argument";
  std::string out = s.error("error:");
  out += ' ';
  out += compose(*this, path, s);
  out += '\n';
  if (!similar.empty()) {
    out += "\n  " + s.valid("tip:") +
           (similar.size() == 1 ? " a similar " + std::string(what) + " exists: "
                                : " some similar " + std::string(what) + "s exist: ");
    for (std::size_t i = 0; i < similar.size(); ++i) {
      out += (i == 0 ? "'" : ", '") + s.valid(similar[i]) + "'";
    }
    out += '\n';
  }
  const std::string tip = tip_text(tip_, word_, arg_, !similar.empty());
  if (!tip.empty()) out += "\n  " + s.valid("tip:") + " " + tip + "\n";
  out += '\n';
  out += s.header("Usage:");
  out += ' ';
  out += usage(*command_, path, options);
  out += "\n\nFor more information, try '" + s.literal("--help") + "'.\n";
  return out;
}

}  // namespace zarn::cmdline
