// The text of an error: its message, and the whole of what a person sees when it is rendered.
#include <array>
#include <string>
#include <vector>

#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/internal/similar.hpp"
#include "zarn/cmdline/internal/style.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

namespace {

std::string shown(std::string_view word) {
  std::string out;
  append_escaped(out, word, false);
  return out;
}

// "[possible values: text, json]", for an argument with choices.
std::string possible_values(const Arg* a) {
  std::string out = "[possible values: ";
  for (std::size_t i = 0; a != nullptr && i < a->choices.size(); ++i)
    out += (i == 0 ? "" : ", ") + std::string(a->choices[i]);
  return out + "]";
}

// The message, styled for a terminal when `s` colours: the one place where an error's text is made.
std::string compose(const Error& e, const std::string& path, const internal::Styles& s) {
  const std::string word = s.invalid(shown(e.offending_word()));
  const std::string arg = s.literal(e.argument());
  switch (e.kind()) {
    case ErrorKind::InvalidValue: return "a value is required for '" + arg + "' but none was supplied";
    case ErrorKind::UnexpectedArgument: return "unexpected argument '" + word + "' found";
    case ErrorKind::InvalidSubcommand:
      if (e.is_from_record()) return "the subcommand '" + word + "' wasn't recognized";
      return "unrecognized subcommand '" + word + "'";
    case ErrorKind::ValueValidation:
      if (e.detail().empty())
        return "invalid value '" + word + "' for '" + arg + "'\n  " + possible_values(e.declared_arg());
      return "invalid value '" + word + "' for '" + arg + "': " + e.detail();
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
      Listing(e.command()).shown_subcommands([&](const Command& sub) {
        names += names.empty() ? "" : ", ";
        names += s.valid(sub.name);
      });
      if (!names.empty()) m += "\n  [subcommands: " + names + "]";
      return m;
    }
    case ErrorKind::InvalidText: return "invalid UTF-8 was detected in the value of '" + arg + "'";
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissing:
      return render_help(e.command(), e.above(), path, RenderOptions{s.colored(), max_width});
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
  if (similar_ == Similar::None) return out;
  // The words a person could have meant are the ones the command lists: its commands, or the
  // long names of its options, the built-in ones among them; or the argument's choices.
  const Listing listing(*command_);
  std::vector<std::string_view> names;
  std::string_view written = word_;
  std::string_view dashes;
  if (similar_ == Similar::Subcommands) {
    listing.commands([&](const Command& sub) { names.push_back(sub.name); });
  } else if (similar_ == Similar::Choices) {
    if (arg_ != nullptr) names.assign(arg_->choices.begin(), arg_->choices.end());
  } else {
    listing.options([&](const Arg& a) {
      if (!a.long_name.empty()) names.push_back(a.long_name);
    });
    // The offending word is "--name": the name is what is compared.
    written = offending_word();
    if (written.size() <= 2) return out;
    written.remove_prefix(2);
    dashes = "--";
  }
  std::array<std::string_view, 8> best{};
  const std::size_t n = internal::closest(written, names, best);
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

std::string Error::message() const { return compose(*this, command_path(), internal::Styles(false)); }

std::string Error::render(const RenderOptions& options) const {
  const internal::Styles s(options.color);
  const std::string path = command_path();
  switch (kind_) {
    case ErrorKind::DisplayHelp:
    case ErrorKind::DisplayHelpOnMissing: return render_help(*command_, above(), path, options);
    case ErrorKind::DisplayVersion: return compose(*this, path, s);
    default: break;
  }
  const std::vector<std::string> similar = suggestions();
  const std::string_view what = similar_ == Similar::Subcommands ? "subcommand"
                                : similar_ == Similar::Choices   ? "value"
                                                                 : "argument";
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
