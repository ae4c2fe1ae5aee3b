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

// A word is shown whole up to this many bytes, the longest path (PATH_MAX) included; beyond, its
// first bytes and how many more there are. An error's text then stays the size of a screen
// whatever the word (a caller of the library may hand it megabytes); the error keeps the word
// whole for whoever reads it as data.
constexpr std::size_t shown_at_most = 4096;

std::string shown(std::string_view word) {
  std::string out;
  if (word.size() <= shown_at_most) {
    append_escaped(out, word, false);
    return out;
  }
  // Not inside a character: a UTF-8 sequence has at most three bytes after its first.
  std::size_t cut = shown_at_most;
  for (int i = 0; i < 3 && (static_cast<unsigned char>(word[cut]) & 0xC0U) == 0x80U; ++i) --cut;
  append_escaped(out, word.substr(0, cut), false);
  const std::size_t more = word.size() - cut;
  out += "[... " + std::to_string(more) + (more == 1 ? " more byte]" : " more bytes]");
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
    case ErrorKind::ValueValidation: {
      // A value from the environment names its variable, which is where it must be mended.
      const std::string from =
          e.is_from_environment() && e.declared_arg() != nullptr
              ? " from the environment variable " + std::string(e.declared_arg()->env_name)
              : std::string();
      if (e.detail().empty())
        return "invalid value '" + word + "' for '" + arg + "'" + from + "\n  " +
               possible_values(e.declared_arg());
      return "invalid value '" + word + "' for '" + arg + "'" + from + ": " + e.detail();
    }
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
      m += s.literal(shown(path));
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

std::string Error::grammar_path(std::string_view root_name) const {
  std::string path(root_name);
  if (program_size_ < path_head_.size()) path += std::string_view(path_head_).substr(program_size_);
  for (std::size_t i = 0; i < path_depth_; ++i) {
    path += ' ';
    path += path_[i]->name;
  }
  return path;
}

std::string Error::argument() const { return arg_ != nullptr ? arg_spec(*arg_) : std::string(); }

std::string Error::detail() const {
  if (other_ != nullptr) return arg_spec(*other_);
  // A number beyond its declared range: the range is said from the declaration.
  if (problem_.empty() && arg_ != nullptr && arg_->has_range && code() == ErrorCode::OutOfRange)
    return "the number must be from " + spell_bound(*arg_, false) + " to " + spell_bound(*arg_, true);
  return std::string(problem_);
}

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

std::vector<std::string> Error::missing_ids() const {
  std::vector<std::string> out;
  if (kind_ != ErrorKind::MissingRequiredArgument) return out;
  const Command& c = *command_;
  if (!items_.empty()) {
    // Extraction names one field by its argument's spelling: its id is the argument's whose
    // spelling that is.
    for (const std::string& item : items_) {
      std::string id;
      for (const Arg& a : c.args) {
        if (arg_spec(a) == item) id = a.id;
      }
      out.push_back(std::move(id));
    }
    return out;
  }
  const auto bit = [](std::uint32_t bits, std::size_t i) { return i < 32 && ((bits >> i) & 1U) != 0; };
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (bit(missing_, i)) out.emplace_back(c.args[i].id);
  }
  for (const Group& g : c.groups) {
    if (!g.required) continue;
    bool any = false;
    for (std::size_t i = 0; i < c.args.size(); ++i)
      any = any || (c.arg_named_by(i, g.name) && bit(given_, i));
    if (!any) out.emplace_back(g.name);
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

std::string tip_text(Error::Tip tip, const std::string& word, const std::string& quoted, const Arg* arg,
                     bool similar) {
  switch (tip) {
    case Error::Tip::None: return {};
    case Error::Tip::EscapeUnlessSimilar:
      if (similar) return {};
      [[fallthrough]];
    case Error::Tip::Escape: return "to pass '" + shown(word) + "' as a value, use '-- " + shown(word) + "'";
    case Error::Tip::AttachLong:
      return "to pass '" + shown(quoted) + "' as the value, use '--" + std::string(arg->long_name) + "=" +
             shown(quoted) + "'";
    case Error::Tip::AttachShort:
      return "to pass '" + shown(quoted) + "' as the value, use '-" + std::string(1, arg->short_name) + "=" +
             shown(quoted) + "'";
  }
  return {};
}

}  // namespace

std::vector<std::string> Error::tips() const { return tips(internal::Styles(false)); }

std::vector<std::string> Error::tips(const internal::Styles& s) const {
  std::vector<std::string> out;
  const std::vector<std::string> similar = suggestions();
  if (!similar.empty()) {
    const std::string_view what = similar_ == Similar::Subcommands ? "subcommand"
                                  : similar_ == Similar::Choices   ? "value"
                                                                   : "argument";
    std::string line = similar.size() == 1 ? "a similar " + std::string(what) + " exists: "
                                           : "some similar " + std::string(what) + "s exist: ";
    for (std::size_t i = 0; i < similar.size(); ++i)
      line += (i == 0 ? "'" : ", '") + s.valid(similar[i]) + "'";
    out.push_back(std::move(line));
  }
  if (std::string tip = tip_text(tip_, word_, quoted_, arg_, !similar.empty()); !tip.empty())
    out.push_back(std::move(tip));
  return out;
}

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
  std::string out = s.error("error:");
  out += ' ';
  out += compose(*this, path, s);
  out += '\n';
  for (const std::string& tip : tips(s)) out += "\n  " + s.valid("tip:") + " " + tip + "\n";
  out += '\n';
  out += s.header("Usage:");
  out += ' ';
  out += usage(*command_, path, options);
  out += "\n\nFor more information, try '" + s.literal("--help") + "'.\n";
  return out;
}

namespace {

// `w` without the short option `letter`, last occurrence: "-av" without 'v' is "-a".
std::string without_letter(std::string_view w, char letter) {
  const std::size_t at = w.find_last_of(letter);
  std::string out(w);
  if (at != std::string_view::npos && at >= 1) out.erase(at, 1);
  return out;
}

}  // namespace

std::vector<Fix> Error::fixes() const {
  std::vector<Fix> out;
  if (word_index_ == no_index) return out;
  const std::size_t at = word_index_;
  const std::string_view line = line_word();
  const auto one = [&](Applicability a, Edit::Op op, std::size_t index, std::string text = {}) {
    out.push_back(Fix{a, {Edit{op, index, std::move(text)}}});
  };
  // Removes the argument given at `index` in `span` words; a flag in a cluster of them loses its
  // letter alone.
  const auto removal = [&](Applicability a, const Arg& arg, std::size_t index, std::size_t span,
                           std::string_view word) {
    if (arg.is_flag() && arg.short_name != '\0' && word.size() > 2 && word[0] == '-' && word[1] != '-') {
      one(a, Edit::Op::Replace, index, without_letter(word, arg.short_name));
      return;
    }
    Fix f{a, {}};
    for (std::size_t k = 0; k < span; ++k) f.edits.push_back(Edit{Edit::Op::Remove, index + k, {}});
    out.push_back(std::move(f));
  };
  const std::vector<std::string> similar = suggestions();
  switch (code()) {
    case ErrorCode::UnknownOption: {
      const std::string_view rest = std::string_view(word_).substr(shown_size_);
      if (as_positional_ != nullptr) {
        // "--target x" gives x as <TARGET>; "--target=x" becomes "x".
        const Applicability a = same_ ? Applicability::Exact : Applicability::Unknown;
        if (rest.empty())
          one(a, Edit::Op::Remove, at);
        else
          one(a, Edit::Op::Replace, at, std::string(rest.substr(1)));
      }
      for (const std::string& s : similar)
        one(Applicability::Unknown, Edit::Op::Replace, at, s + std::string(rest));
      const bool escape = tip_ == Tip::Escape || (tip_ == Tip::EscapeUnlessSimilar && similar.empty());
      if (escape)
        one(as_positional_ != nullptr ? Applicability::ChangesMeaning : Applicability::Unknown,
            Edit::Op::Insert, at, "--");
      if (line.size() > 2 && line[1] != '-' && line != std::string_view(word_) && word_.size() >= 2)
        one(Applicability::ChangesMeaning, Edit::Op::Replace, at, without_letter(line, word_[1]));
      else
        one(Applicability::ChangesMeaning, Edit::Op::Remove, at);
      break;
    }
    case ErrorCode::ExtraWord: one(Applicability::ChangesMeaning, Edit::Op::Remove, at); break;
    case ErrorCode::UnknownSubcommand:
      for (const std::string& s : similar) one(Applicability::Unknown, Edit::Op::Replace, at, s);
      break;
    case ErrorCode::InvalidChoice: {
      // The value may be attached to its option ("--format=jsn"): the option's part stays.
      const std::string prefix(line.substr(0, line.size() >= word_.size() ? line.size() - word_.size() : 0));
      if (!similar.empty()) {
        for (const std::string& s : similar) one(Applicability::Unknown, Edit::Op::Replace, at, prefix + s);
      } else if (arg_ != nullptr) {
        for (std::string_view c : arg_->choices)
          one(Applicability::Unknown, Edit::Op::Replace, at, prefix + std::string(c));
      }
      break;
    }
    case ErrorCode::MissingValue:
      if (arg_ != nullptr) removal(Applicability::ChangesMeaning, *arg_, at, 1, line);
      break;
    case ErrorCode::EmptyValue:
    case ErrorCode::NegativeNumber:
    case ErrorCode::NotANumber:
    case ErrorCode::OutOfRange:
    case ErrorCode::InvalidUtf8:
      // Left out, an option reads as its default; a value of its own is the user's to give.
      if (arg_ != nullptr && !arg_->is_positional()) {
        if (!line_word_.empty() || at < 2)
          one(Applicability::ChangesMeaning, Edit::Op::Remove, at);
        else
          out.push_back(Fix{Applicability::ChangesMeaning,
                            {Edit{Edit::Op::Remove, at - 1, {}}, Edit{Edit::Op::Remove, at, {}}}});
      }
      break;
    case ErrorCode::ValueLooksLikeOption:
      out.push_back(Fix{Applicability::Unknown,
                        {Edit{Edit::Op::Replace, at, std::string(line) + "=" + quoted_},
                         Edit{Edit::Op::Remove, at + 1, {}}}});
      if (arg_ != nullptr) removal(Applicability::ChangesMeaning, *arg_, at, 1, line);
      break;
    case ErrorCode::ValueToFlag:
      if (line.size() > 2 && line[1] == '-') {
        one(Applicability::Unknown, Edit::Op::Replace, at, std::string(line.substr(0, line.find('='))));
      }
      break;
    case ErrorCode::GivenTwice:
      if (arg_ != nullptr)
        removal(same_ ? Applicability::Exact : Applicability::ChangesMeaning, *arg_, at, span_, line);
      break;
    case ErrorCode::Conflict:
      if (arg_ != nullptr) removal(Applicability::ChangesMeaning, *arg_, at, span_, line);
      if (other_ != nullptr && other_index_ != no_index && other_index_ != at) {
        Fix f{Applicability::ChangesMeaning, {}};
        for (std::size_t k = 0; k < other_span_; ++k)
          f.edits.push_back(Edit{Edit::Op::Remove, other_index_ + k, {}});
        out.push_back(std::move(f));
      }
      break;
    default: break;
  }
  // The same edits reached two ways are offered once, at the first and likeliest.
  const auto same_edits = [](const Fix& a, const Fix& b) {
    if (a.edits.size() != b.edits.size()) return false;
    for (std::size_t i = 0; i < a.edits.size(); ++i) {
      const Edit& x = a.edits[i];
      const Edit& y = b.edits[i];
      if (x.op != y.op || x.index != y.index || x.text != y.text) return false;
    }
    return true;
  };
  std::vector<Fix> unique;
  for (Fix& f : out) {
    bool seen = false;
    for (const Fix& u : unique) seen = seen || same_edits(u, f);
    if (!seen) unique.push_back(std::move(f));
  }
  return unique;
}

}  // namespace zarn::cmdline
