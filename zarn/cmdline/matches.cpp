#include "zarn/cmdline/matches.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "zarn/cmdline/internal/number.hpp"
#include "zarn/cmdline/internal/similar.hpp"
#include "zarn/cmdline/internal/walk.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// -- reading matches ---------------------------------------------------------------------------

namespace {

std::string_view type_name(ValueType t) {
  switch (t) {
    case ValueType::Flag: return "a flag (true or false)";
    case ValueType::Text: return "text";
    case ValueType::Path: return "a path";
    case ValueType::U64: return "an unsigned 64-bit integer";
    case ValueType::U32: return "an unsigned 32-bit integer";
  }
  return "?";
}

[[noreturn]] void type_guard_failure(std::string_view id, const std::string& explanation) {
  std::fprintf(stderr, "Mismatch between definition and access of `%.*s`. %s\n", static_cast<int>(id.size()),
               id.data(), explanation.c_str());
  std::abort();
}

}  // namespace

ArgMatches CommandMatches::arg(std::string_view id) const {
  const Matches::Level& l = all_->level(level_);
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (detail::same_word(c.args[i].id, id)) return ArgMatches(*all_, c.args[i], l.first_slot + i);
  }
  type_guard_failure(id, "The command `" + std::string(c.name) + "` declares no argument of that id.");
}

ValueSource CommandMatches::source(std::string_view id) const {
  const Matches::Level& l = all_->level(level_);
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (detail::same_word(c.args[i].id, id)) return all_->slot(l.first_slot + i).source;
  }
  return ValueSource::Absent;
}

void ArgMatches::mistyped(ValueType type, bool list) const {
  const Arg& a = *arg_;
  type_guard_failure(a.id, "It is declared as " + std::string(type_name(a.type)) +
                               (a.is_trailing ? " list" : "") + " but read as " +
                               std::string(type_name(type)) + (list ? " list" : "") + ".");
}

std::string command_path(const Matches& m, std::size_t depth) {
  std::string path(m.bin_name());
  for (std::size_t i = 1; i < depth && i < m.depth(); ++i) {
    path += ' ';
    path += m.level(i).command->name;
  }
  return path;
}

// -- matching ----------------------------------------------------------------------------------

namespace {

std::string_view basename_of(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A word shown inside quotes in an error: controls and invalid bytes escaped.
std::string shown(std::string_view word) {
  std::string out;
  append_escaped(out, word, false);
  return out;
}

std::string_view number_problem(NumberError e, ValueType t) {
  switch (e) {
    case NumberError::Empty: return "a number is required, but the value is empty";
    case NumberError::Negative: return "negative numbers are not allowed";
    case NumberError::NotDigits: return "expected a whole number in decimal digits";
    case NumberError::OutOfRange:
      return t == ValueType::U32 ? "the number must be from 0 to 4294967295"
                                 : "the number must be from 0 to 18446744073709551615";
    case NumberError::None: break;
  }
  return "";
}

}  // namespace

// Fills `Matches` where they will be returned from: they are a few kilobytes of mostly unused
// slots, and a copy would cost more than the walk. A strict reader of the walk: the first fault
// becomes the error and ends it.
class Matcher {
 public:
  Matcher(const Command& root, Matches& m) : m_(m) {
    const Argv& argv = m_.argv_;
    m_.levels_[0].command = &root;
    enter(root);
    m_.bin_name_ = root.name;
    if (!argv.empty()) {
      const std::string_view base = basename_of(argv[0]);
      if (!base.empty() && is_valid_utf8(base)) m_.bin_name_ = base;
    }
  }

  std::optional<Error> run(const Command& root) {
    Walk<Matcher> walk(root, m_.argv_, m_.argv_.size(), *this);
    if (!walk.run()) return std::move(error_);
    return finish();
  }

  // -- what the walk finds -----------------------------------------------------------------------

  void descend(std::size_t position) {
    const Command& sub = *cmd().subcommands[position];
    ++level().given;
    ++m_.depth_;
    level() = Matches::Level{&sub, 0, static_cast<std::uint32_t>(position), 0};
    enter(sub);
  }

  bool flag(const Arg& a, std::size_t at) {
    Matches::Slot& s = slot(a);
    if (s.source == ValueSource::CommandLine) return used_twice(a);
    s.source = ValueSource::CommandLine;
    s.word_index = static_cast<std::uint32_t>(at);
    ++level().given;
    return true;
  }

  bool value(const Arg& a, std::string_view value, std::size_t at) {
    Matches::Slot& s = slot(a);
    if (s.source == ValueSource::CommandLine) return used_twice(a);
    std::uint64_t number = 0;
    if (!check_value(a, value, number)) return false;
    s.number = number;
    s.source = ValueSource::CommandLine;
    s.set_text(value);
    s.word_index = static_cast<std::uint32_t>(at);
    ++level().given;
    return true;
  }

  bool list_begin(const Arg& a, std::size_t at) {
    const std::string_view w = m_.argv_[at];
    std::uint64_t unused = 0;
    if (!check_value(a, w, unused)) return false;
    Matches::Slot& s = slot(a);
    s.source = ValueSource::CommandLine;
    s.word_index = static_cast<std::uint32_t>(at);
    s.set_text(w);
    s.list_first = static_cast<std::uint32_t>(at);
    s.list_count = 1;
    ++level().given;
    list_ = &s;
    return true;
  }

  bool list_more(const Arg& a, std::size_t at) {
    std::uint64_t unused = 0;
    if (!check_value(a, m_.argv_[at], unused)) return false;
    ++list_->list_count;
    return true;
  }

  bool help_asked() { return fail(error(ErrorKind::DisplayHelp)); }
  bool version_asked() { return fail(error(ErrorKind::DisplayVersion)); }

  bool help_names(const Command& target) {
    if (help_path_.empty()) help_path_ = command_path(m_, m_.depth_);
    help_path_ += ' ';
    help_path_ += target.name;
    return true;
  }
  bool help_end(const Command& target) {
    return fail(Error(ErrorKind::DisplayHelp, target,
                      help_path_.empty() ? command_path(m_, m_.depth_) : std::move(help_path_)));
  }
  bool help_unknown(const Command& target, std::string_view w) {
    Error e(ErrorKind::InvalidSubcommand, target,
            help_path_.empty() ? command_path(m_, m_.depth_) : std::move(help_path_));
    e.word(w);
    return fail(std::move(e));
  }

  bool unknown_long(std::string_view w, const LongWord& l) {
    const std::string_view written = l.name.empty() || !l.has_value ? w : w.substr(0, l.name.size() + 2);
    Error e = unexpected(written);
    if (!l.name.empty()) {
      std::array<std::string_view, max_args + 2> names{};
      std::size_t n = 0;
      for (const Arg& x : cmd().args) {
        if (!x.long_name.empty()) names[n++] = x.long_name;
      }
      names[n++] = help_flag().long_name;
      if (!cmd().version.empty()) names[n++] = version_flag().long_name;
      suggest(e, "argument", "--", l.name, std::span(names.data(), n));
    }
    if (e.suggestions().empty() && has_positionals()) {
      e.tip("to pass '" + shown(w) + "' as a value, use '-- " + shown(w) + "'");
    }
    return fail(std::move(e));
  }

  bool builtin_value(std::string_view option, std::string_view value) {
    Error e = error(ErrorKind::TooManyValues);
    e.word(value).arg(std::string(option));
    return fail(std::move(e));
  }

  bool flag_value(const Arg& a, std::string_view value) {
    Error e = error(ErrorKind::TooManyValues);
    e.word(value).arg(arg_spec(a));
    return fail(std::move(e));
  }

  bool value_missing(const Arg& a) {
    Error e = error(ErrorKind::InvalidValue);
    e.arg(arg_spec(a));
    return fail(std::move(e));
  }

  bool value_is_option(const Arg& a, std::string_view dashes, std::string_view name, std::string_view next) {
    Error e = error(ErrorKind::InvalidValue);
    e.arg(arg_spec(a));
    e.tip("to pass '" + shown(next) + "' as the value, use '" + std::string(dashes) + std::string(name) +
          "=" + shown(next) + "'");
    return fail(std::move(e));
  }

  bool unknown_short(std::string_view w, std::size_t j) {
    std::size_t len = 1;
    while (j + len < w.size() && (static_cast<unsigned char>(w[j + len]) & 0xC0) == 0x80) ++len;
    Error e = unexpected("-" + std::string(w.substr(j, len)));
    if (j == 1 && has_positionals()) {
      e.tip("to pass '" + shown(w) + "' as a value, use '-- " + shown(w) + "'");
    }
    return fail(std::move(e));
  }

  bool extra_word(std::string_view w, bool command_position) {
    if (!command_position) return fail(unexpected(w));
    Error e = error(ErrorKind::InvalidSubcommand);
    e.word(w);
    std::array<std::string_view, 64> names{};
    std::size_t n = 0;
    for (const Command* sub : cmd().subcommands) {
      if (!sub->hidden && n < names.size() - 1) names[n++] = sub->name;
    }
    names[n++] = "help";
    suggest(e, "subcommand", "", w, std::span(names.data(), n));
    return fail(std::move(e));
  }

 private:
  Matches::Level& level() { return m_.levels_[m_.depth_ - 1]; }
  const Command& cmd() { return *level().command; }
  Matches::Slot& slot(const Arg& a) {
    return m_.slots_[level().first_slot + static_cast<std::size_t>(&a - cmd().args.data())];
  }
  Matches::Slot& slot_at(const Matches::Level& l, std::size_t i) { return m_.slots_[l.first_slot + i]; }

  // Gives the current level's command its slots, all absent.
  void enter(const Command& c) {
    Matches::Level& l = level();
    l.first_slot = static_cast<std::uint32_t>(m_.used_);
    // `check()` bounds every command by max_args and the nesting by max_depth, so an unchecked
    // grammar is the only way here.
    if (c.args.size() > m_.slots_.size() - m_.used_) {
      std::fputs("cmdline: a command has more than max_args arguments; see zarn::cmdline::check\n", stderr);
      std::abort();
    }
    for (std::size_t i = 0; i < c.args.size(); ++i) m_.slots_[m_.used_ + i].source = ValueSource::Absent;
    m_.used_ += c.args.size();
  }

  bool fail(Error e) {
    error_.emplace(std::move(e));
    return false;
  }

  Error error(ErrorKind kind) { return error_at(kind, m_.depth_); }
  Error error_at(ErrorKind kind, std::size_t depth) {
    return Error(kind, *m_.levels_[depth - 1].command, command_path(m_, depth));
  }

  bool has_positionals() {
    for (const Arg& a : cmd().args) {
      if (a.is_positional()) return true;
    }
    return false;
  }

  Error unexpected(std::string_view shown_word) {
    Error e = error(ErrorKind::UnexpectedArgument);
    e.word(shown_word);
    return e;
  }

  // Suggests each of `names` that is as close to `word` as the closest, spelled with `dashes`.
  static void suggest(Error& e, std::string_view what, std::string_view dashes, std::string_view word,
                      std::span<const std::string_view> names) {
    std::array<std::string_view, 8> best{};
    const std::size_t n = closest(word, names, best);
    for (std::size_t i = 0; i < n; ++i)
      e.suggest(std::string(what), std::string(dashes) + std::string(best[i]));
  }

  bool used_twice(const Arg& a) {
    Error e = error(ErrorKind::ArgumentConflict);
    e.arg(arg_spec(a));
    return fail(std::move(e));
  }

  // Refuses a value its type does not accept; sets `number` to the value of a number.
  bool check_value(const Arg& a, std::string_view value, std::uint64_t& number) {
    if (a.type != ValueType::Path && !is_valid_utf8(value)) {
      Error e = error(ErrorKind::InvalidText);
      e.arg(arg_spec(a)).word(value);
      return fail(std::move(e));
    }
    NumberError problem = NumberError::None;
    if (a.type == ValueType::U64) {
      problem = parse_u64(value, number);
    } else if (a.type == ValueType::U32) {
      std::uint32_t n = 0;
      problem = parse_u32(value, n);
      number = n;
    }
    if (problem == NumberError::None) return true;
    Error e = error(ErrorKind::ValueValidation);
    e.word(value).arg(arg_spec(a)).detail(std::string(number_problem(problem, a.type)));
    return fail(std::move(e));
  }

  // Checks that need the whole line, outer command first, and the defaults. One pass over each
  // level's arguments sets the defaults and notes what could fail; the checks that make the
  // errors run only then. (A default never hides a missing argument: the grammar check keeps
  // required arguments without one.)
  std::optional<Error> finish() {
    for (std::size_t d = 1; d <= m_.depth_; ++d) {
      Matches::Level& l = m_.levels_[d - 1];
      const Command& c = *l.command;
      if (d == m_.depth_ && !c.subcommands.empty()) {
        if (c.help_on_empty && l.given == 0) return error_at(ErrorKind::DisplayHelpOnMissing, d);
        if (c.subcommand_required) return error_at(ErrorKind::MissingSubcommand, d);
      }
      bool may_conflict = false;
      bool may_miss = false;
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        const Arg& a = c.args[i];
        Matches::Slot& s = slot_at(l, i);
        if (s.source == ValueSource::CommandLine) {
          for (std::string_view other : a.conflicts) may_conflict = may_conflict || !other.empty();
          continue;
        }
        if (a.is_required) may_miss = true;
        if (!a.has_default) continue;
        s.source = ValueSource::Default;
        s.set_text(a.default_text);
        if (a.type == ValueType::U64) {
          parse_u64(a.default_text, s.number);
        } else if (a.type == ValueType::U32) {
          std::uint32_t n = 0;
          parse_u32(a.default_text, n);
          s.number = n;
        }
      }
      for (const Group& g : c.groups) {
        may_conflict = may_conflict || !g.multiple;
        may_miss = may_miss || g.required;
      }
      if (may_conflict) {
        if (auto e = check_conflicts(l, d)) return e;
      }
      if (may_miss) {
        if (auto e = check_required(l, d)) return e;
      }
    }
    return std::nullopt;
  }

  std::optional<Error> check_conflicts(const Matches::Level& l, std::size_t d) {
    const Command& c = *l.command;
    const auto given = [&](std::size_t k) { return slot_at(l, k).source == ValueSource::CommandLine; };
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (!given(i)) continue;
      if (const std::size_t k = declared_conflict(c, i, given); k < c.args.size())
        return conflict(l, d, i, k);
    }
    for (const Group& g : c.groups) {
      // A group whose members may be given together constrains nothing here.
      if (g.multiple) continue;
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (!given(i) || !c.arg_named_by(i, g.name)) continue;
        // Second member first: when both came in one cluster, the first member is named.
        if (const std::size_t k = exclusive_partner(c, g, i, given); k < c.args.size())
          return conflict(l, d, k, i);
        break;
      }
    }
    return std::nullopt;
  }

  // Names the later of the two first: it is the one that broke the line.
  Error conflict(const Matches::Level& l, std::size_t d, std::size_t i, std::size_t k) {
    const Command& c = *l.command;
    const bool i_later = slot_at(l, i).word_index > slot_at(l, k).word_index;
    Error e = error_at(ErrorKind::ArgumentConflict, d);
    e.arg(arg_spec(c.args[i_later ? i : k])).detail(arg_spec(c.args[i_later ? k : i]));
    return e;
  }

  std::optional<Error> check_required(const Matches::Level& l, std::size_t d) {
    // Looked for before any error is made, so that a complete line builds nothing.
    if (!any_missing(l)) return std::nullopt;
    const Command& c = *l.command;
    std::optional<Error> e(error_at(ErrorKind::MissingRequiredArgument, d));
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (c.args[i].is_required && slot_at(l, i).source == ValueSource::Absent) e->item(arg_spec(c.args[i]));
    }
    for (const Group& g : c.groups) {
      if (!g.required) continue;
      bool any = false;
      std::string specs;
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (!c.arg_named_by(i, g.name)) continue;
        any = any || slot_at(l, i).source == ValueSource::CommandLine;
        specs += specs.empty() ? "<" : "|";
        specs += arg_spec(c.args[i]);
      }
      if (!any) e->item(specs + ">");
    }
    return e;
  }

  bool any_missing(const Matches::Level& l) {
    const Command& c = *l.command;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (c.args[i].is_required && slot_at(l, i).source == ValueSource::Absent) return true;
    }
    for (const Group& g : c.groups) {
      if (!g.required) continue;
      bool any = false;
      for (std::size_t i = 0; i < c.args.size() && !any; ++i) {
        any = c.arg_named_by(i, g.name) && slot_at(l, i).source == ValueSource::CommandLine;
      }
      if (!any) return true;
    }
    return false;
  }

  Matches& m_;
  Matches::Slot* list_ = nullptr;
  std::string help_path_;  // the command `help` names, once it names one
  std::optional<Error> error_;
};

Result<Matches> match(const Command& root, Argv argv) {
  Result<Matches> result(Matches{argv});
  if (std::optional<Error> error = Matcher(root, *result).run(root)) result = std::move(*error);
  return result;
}

}  // namespace zarn::cmdline
