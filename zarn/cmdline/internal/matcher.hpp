// The matcher: the reader of the walk that fills `Matches` and makes the error of a refused line.
// Its walk is in matches.cpp, built for speed; its refusals, which run once, in matcher_refusals.cpp.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/internal/walk.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// Whether the number `bits` lies outside the declared range of `arg`: `Arg::outside_range`, kept
// out of line in spelling.cpp, a unit built for size, since inlined here it grows the matcher.
bool outside_declared_range(const Arg& arg, std::uint64_t bits);

// The path of the command at `depth` ("zarn live start").
std::string command_path(const Matches& m, std::size_t depth);

namespace internal {

inline std::string_view basename_of(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace internal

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
      const std::string_view base = internal::basename_of(argv[0]);
      if (!base.empty() && is_valid_utf8(base)) m_.bin_name_ = base;
    }
  }

  // Values of arguments the line leaves out come from `env`, where they declare a variable.
  void environment(const Environment& env) { env_ = &env; }

  // False when the line is refused (or asks for help or the version): `error()` then says why.
  bool run(const Command& root) {
    internal::Walk<Matcher> walk(root, m_.argv_, m_.argv_.size(), *this);
    if (walk.run() && finish()) return true;
    if (error_) error_->locate(m_.argv_, walk.position());
    return false;
  }
  Error&& error() && { return std::move(*error_); }

  // -- what the walk finds -----------------------------------------------------------------------

  void descend(std::size_t position) {
    const Command& sub = *cmd().subcommands[position];
    ++level().given;
    ++m_.depth_;
    level() = Matches::Level{&sub, 0, static_cast<std::uint32_t>(position), 0, 0, false};
    enter(sub);
  }

  bool flag(const Arg& a, std::size_t at) {
    Matches::Slot& s = slot(a);
    if (s.source == ValueSource::CommandLine) {
      if (!a.repeats) return used_twice(a, at);
      ++s.number;
      return true;
    }
    s.source = ValueSource::CommandLine;
    s.number = 1;
    s.word_index = static_cast<std::uint32_t>(at);
    note_given(a);
    return true;
  }

  bool value(const Arg& a, std::string_view value, std::size_t at) {
    Matches::Slot& s = slot(a);
    if (s.source == ValueSource::CommandLine) {
      if (!a.repeats) return used_twice(a, at, value);
      std::uint64_t unused = 0;
      if (!check_value(a, value, unused)) return false;
      chain_piece(s, value);
      return true;
    }
    std::uint64_t number = 0;
    if (!check_value(a, value, number)) return false;
    s.number = number;
    s.source = ValueSource::CommandLine;
    s.set_text(value);
    s.word_index = static_cast<std::uint32_t>(at);
    note_given(a);
    // An option given again keeps its values as a gathered list does, from its first.
    if (a.repeats) first_piece(s, value);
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
    s.list_count = 1;
    note_given(a);
    // Its words stay where they are on the line for as long as they follow each other: only a
    // list that options interrupt is gathered into a chain, so a list alone allocates nothing.
    s.list_first = static_cast<std::uint32_t>(at);
    if (a.takes_rest) {
      list_ = &s;
    } else {
      s.number = Matches::Slot::in_a_row;
    }
    return true;
  }

  bool list_more(const Arg& a, std::size_t at) {
    std::uint64_t unused = 0;
    if (!check_value(a, m_.argv_[at], unused)) return false;
    if (a.takes_rest) {
      ++list_->list_count;
      return true;
    }
    Matches::Slot& s = slot(a);
    if (s.number == Matches::Slot::in_a_row) {
      if (at == s.list_first + s.list_count) {
        ++s.list_count;
        return true;
      }
      // Options came between: the words so far begin the chain the later ones join.
      const std::uint32_t first = s.list_first;
      const std::uint32_t count = s.list_count;
      first_piece(s, m_.argv_[first]);
      for (std::uint32_t k = 1; k < count; ++k) chain_piece(s, m_.argv_[first + k]);
    }
    chain_piece(s, m_.argv_[at]);
    return true;
  }

  // A chain of values, begun with the first and joined by each later one, whatever came between.
  void first_piece(Matches::Slot& s, std::string_view value) {
    s.list_first = static_cast<std::uint32_t>(m_.pieces_.size());
    s.list_count = 1;
    s.number = s.list_first;
    m_.pieces_.push_back({value, ValueList::none});
  }
  void chain_piece(Matches::Slot& s, std::string_view value) {
    const auto at_piece = static_cast<std::uint32_t>(m_.pieces_.size());
    m_.pieces_.push_back({value, ValueList::none});
    m_.pieces_[static_cast<std::size_t>(s.number)].next = at_piece;
    s.number = at_piece;
    ++s.list_count;
  }

  bool help_asked() {
    raise(ErrorKind::DisplayHelp);
    return false;
  }
  bool version_asked() {
    raise(ErrorKind::DisplayVersion);
    return false;
  }

  bool help_names(const Command& target) {
    if (help_path_.empty()) {
      help_path_ = command_path(m_, m_.depth_);
      for (std::size_t i = 0; i < m_.depth_; ++i) help_chain_[help_depth_++] = m_.levels_[i].command;
    }
    // The commands named before `target` are above it.
    if (help_named_ != nullptr && help_depth_ < help_chain_.size()) help_chain_[help_depth_++] = help_named_;
    help_named_ = &target;
    help_path_ += ' ';
    help_path_ += target.name;
    return true;
  }
  bool help_end(const Command& target) {
    error_
        .emplace(ErrorKind::DisplayHelp, target,
                 help_path_.empty() ? command_path(m_, m_.depth_) : std::move(help_path_))
        .program_name_size(m_.bin_name_.size());
    if (help_named_ != nullptr)
      error_->above(std::span<const Command* const>(help_chain_.data(), help_depth_));
    return false;
  }
  [[gnu::noinline, gnu::cold]] bool help_unknown(const Command& target, std::string_view w);

  // The suggestions and the tip are made when the error is read; the word is all that is kept.
  [[gnu::noinline, gnu::cold]] bool unknown_long(std::string_view w, const internal::LongWord& l);

  [[gnu::noinline, gnu::cold]] bool builtin_value(std::string_view option, std::string_view value);

  [[gnu::noinline, gnu::cold]] bool flag_value(const Arg& a, std::string_view value);

  // The option is the last word of the line: it is the offending word.
  [[gnu::noinline, gnu::cold]] bool value_missing(const Arg& a);

  // The offending word is the option, found from its name; the tip quotes the next word.
  [[gnu::noinline, gnu::cold]] bool value_is_option(const Arg& a, std::string_view dashes,
                                                    std::string_view name, std::string_view next);

  [[gnu::noinline, gnu::cold]] bool unknown_short(std::string_view w, std::size_t j);

  [[gnu::noinline, gnu::cold]] bool extra_word(std::string_view w, bool command_position);

 private:
  Matches::Level& level() { return m_.levels_[m_.depth_ - 1]; }
  const Command& cmd() { return *level().command; }
  // The level of the command that declares `a`: the current one, or for a global option one
  // above it, whose record holds its value.
  Matches::Level& owner(const Arg& a) {
    if (!a.is_global) [[likely]]
      return level();
    for (std::size_t d = m_.depth_; d-- > 0;) {
      const std::span<const Arg> args = m_.levels_[d].command->args;
      if (std::less_equal<>{}(args.data(), &a) && std::less<>{}(&a, args.data() + args.size()))
        return m_.levels_[d];
    }
    return level();
  }
  Matches::Slot& slot(const Arg& a) {
    Matches::Level& l = owner(a);
    return m_.slots_[l.first_slot + static_cast<std::size_t>(&a - l.command->args.data())];
  }
  Matches::Slot& slot_at(const Matches::Level& l, std::size_t i) { return m_.slots_[l.first_slot + i]; }

  // What `finish()` needs to know of the line without looking at every argument again.
  void note_given(const Arg& a) {
    Matches::Level& l = owner(a);
    ++l.given;
    if (a.is_required) ++l.required_given;
    for (std::string_view other : a.conflicts) l.conflicts_given = l.conflicts_given || !other.empty();
  }

  // Gives the current level's command its slots, all absent.
  void enter(const Command& c) {
    Matches::Level& l = level();
    l.first_slot = static_cast<std::uint32_t>(m_.used_);
    // `check()` bounds every command by max_args and the nesting by max_depth, so an unchecked
    // grammar is the only way here. (An error keeps the arguments it names as bits, one per
    // argument of a command, so the bound is per command.)
    if (c.args.size() > max_args || c.args.size() > m_.slots_.size() - m_.used_) {
      std::fputs("cmdline: a command has more than max_args arguments; see zarn::cmdline::check\n", stderr);
      std::abort();
    }
    for (std::size_t i = 0; i < c.args.size(); ++i) m_.slots_[m_.used_ + i].source = ValueSource::Absent;
    m_.used_ += c.args.size();
  }

  // The error of the line, made where it is kept: about the command at `depth`, on its path.
  Error& raise(ErrorKind kind) { return raise_at(kind, m_.depth_); }
  [[gnu::noinline, gnu::cold]] Error& raise_at(ErrorKind kind, std::size_t depth);

  bool has_positionals() {
    for (const Arg& a : cmd().args) {
      if (a.is_positional()) return true;
    }
    return false;
  }

  // The errors raised from several places in the walk stay out of line (gnu::noinline): inlined,
  // each copy would grow the walk's code for a path that runs once, at the end. Every refusal is
  // marked cold as well: compiled for size and laid apart from the walk, it leaves the hot loop
  // as small as the words it reads need.
  //
  // `at` is the later giving, `value` its value (none for a flag).
  [[gnu::noinline, gnu::cold]] bool used_twice(const Arg& a, std::size_t at, std::string_view value = {});

  // How many words from `at` an argument took: its value is the next word unless it lies in the
  // word at `at` ("--name=value", "-nvalue").
  std::size_t words_taken(const Arg& a, std::size_t at, const char* value) {
    if (a.is_flag() || a.is_positional() || at >= m_.argv_.size() || value == nullptr) return 1;
    const std::string_view w = m_.argv_[at];
    const std::less_equal<const char*> at_or_before;
    return at_or_before(w.data(), value) && at_or_before(value, w.data() + w.size()) ? 1 : 2;
  }

  // An unknown long option whose name is a positional's id or value name ("--target" for
  // <TARGET>) most likely gives that positional's value; in its place it means what was meant
  // when every positional before it is filled and it is not.
  [[gnu::noinline, gnu::cold]] void names_positional(Error& e, std::string_view w,
                                                     const internal::LongWord& l);
  static bool names(const Arg& p, std::string_view name);
  // Whether the word after `w` in the line is a value word.
  bool next_is_value(std::string_view w);

  // Refuses a value its type does not accept; sets `number` to the value of a number. Kept out
  // of line: inlined into each of the walk's places that take a value, it grows the program by
  // some 16 kB and makes no parse faster.
  [[gnu::noinline, gnu::cold]] bool check_value(const Arg& a, std::string_view value, std::uint64_t& number) {
    if (a.own_kind != nullptr) return own_kind_reads(a, value);
    const ValueKind& kind = value_kind_of(a.type);
    if (kind.utf8_only() && !is_valid_utf8(value)) {
      raise(ErrorKind::InvalidText).arg(a).word(value);
      return false;
    }
    const internal::NumberError problem =
        kind.is_number() ? kind.read(value, number) : internal::NumberError::None;
    if (!a.choices.empty() && !a.is_choice(value)) {
      raise(ErrorKind::ValueValidation).word(value).arg(a).similar_among(Error::Similar::Choices);
      return false;
    }
    if (problem == internal::NumberError::None) return !a.has_range || within_range(a, value, number);
    return refuse_number(a, value, problem);
  }
  // The refusal names the declared range when its message is read.
  [[gnu::noinline]] bool within_range(const Arg& a, std::string_view value, std::uint64_t number);
  // A value of a kind of the program's own: valid UTF-8, which its reader accepts or says why
  // not. (It takes no choices and no range.)
  [[gnu::noinline, gnu::cold]] bool own_kind_reads(const Arg& a, std::string_view value);
  [[gnu::noinline, gnu::cold]] bool refuse_number(const Arg& a, std::string_view value,
                                                  internal::NumberError problem);

  // Checks that need the whole line, outer command first. What was noted as each argument was
  // given says what could fail; the checks that make the errors run only then. Defaults are
  // not written: a slot left absent reads as its default (a default never hides a missing
  // argument: the grammar check keeps required arguments without one).
  bool finish() {
    for (std::size_t d = 1; d <= m_.depth_; ++d) {
      Matches::Level& l = m_.levels_[d - 1];
      const Command& c = *l.command;
      if (d == m_.depth_ && !c.subcommands.empty()) {
        if (c.help_on_empty && l.given == 0) {
          raise_at(ErrorKind::DisplayHelpOnMissing, d);
          return false;
        }
        if (c.subcommand_required) {
          raise_at(ErrorKind::MissingSubcommand, d);
          return false;
        }
      }
      if (env_ != nullptr && !fill_from_environment(l, d)) return false;
      bool may_conflict = l.conflicts_given;
      bool may_miss = l.required_given < c.required_args;
      if (c.groups_constrain) {
        for (const Group& g : c.groups) {
          may_conflict = may_conflict || !g.multiple;
          may_miss = may_miss || g.required;
        }
      }
      if (may_conflict && !check_conflicts(l, d)) return false;
      if (may_miss && !check_required(l, d)) return false;
    }
    return true;
  }

  // An argument the line left out takes its variable's value, checked as a typed one; it counts
  // as given for what is required, never for a conflict, which is between words of the line.
  [[gnu::noinline]] bool fill_from_environment(Matches::Level& l, std::size_t d);

  [[gnu::noinline]] bool check_conflicts(const Matches::Level& l, std::size_t d);

  // Names the later of the two first: it is the one that broke the line.
  [[gnu::noinline, gnu::cold]] bool conflict(const Matches::Level& l, std::size_t d, std::size_t i,
                                             std::size_t k);

  // The error names what is missing when it is read, from which arguments were given.
  [[gnu::noinline]] bool check_required(const Matches::Level& l, std::size_t d);

  [[gnu::noinline]] bool any_missing(const Matches::Level& l);

  Matches& m_;
  const Environment* env_ = nullptr;
  Matches::Slot* list_ = nullptr;
  std::string help_path_;  // the command `help` names, once it names one
  // The commands above the one `help` names, the root first.
  std::array<const Command*, max_depth> help_chain_{};
  std::size_t help_depth_ = 0;
  const Command* help_named_ = nullptr;
  std::optional<Error> error_;
};

}  // namespace zarn::cmdline
