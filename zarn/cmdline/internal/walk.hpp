// The one reading of a command line against a grammar: which word ends the options, which is an
// option and which word is its value, how a cluster of short options splits, which word enters a
// subcommand, what `help` names, which positional a word fills and where a list begins (and,
// for one that takes the rest of the line, where options end). Matching reads a line through it
// strictly and completion leniently, so the two cannot read a line differently.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/internal/word.hpp"

namespace zarn::cmdline::internal {

// Conflicts: matching refuses them once the line is read, completion leaves out what they
// exclude. `given(k)` says whether argument `k` of `c` was given.
//
// The first argument that argument `i` names (or names the group of) as one it may not be given
// with and that was given, in the order of `i`'s conflicts; `c.args.size()` when none.
template <class Given>
constexpr std::size_t declared_conflict(const Command& c, std::size_t i, const Given& given) {
  for (std::string_view other : c.args[i].conflicts) {
    if (other.empty()) continue;
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      if (k != i && given(k) && c.arg_named_by(k, other)) return k;
    }
  }
  return c.args.size();
}
// The first member of `g`, a group that takes one member only, other than `i` that was given;
// `c.args.size()` when none.
template <class Given>
constexpr std::size_t exclusive_partner(const Command& c, const Group& g, std::size_t i, const Given& given) {
  for (std::size_t k = 0; k < c.args.size(); ++k) {
    if (k != i && given(k) && c.arg_named_by(k, g.name)) return k;
  }
  return c.args.size();
}

// What a `Walk` tells its reader at each step it finds. Every call but `descend` returns whether
// to read on: a strict reader stops at the first fault, a lenient one reads on past it, and the
// walk then goes on with the next word.
template <class R>
concept WalkReader = requires(R& r, const Arg& arg, const Command& target, std::size_t at,
                              std::string_view word, const LongWord& long_word, bool command_position) {
  r.descend(at);                                     // enters the parent's subcommand at position `at`
  { r.flag(arg, at) } -> std::same_as<bool>;         // a flag, given at word `at`
  { r.value(arg, word, at) } -> std::same_as<bool>;  // a single value
  { r.list_begin(arg, at) } -> std::same_as<bool>;   // the first word of a list
  { r.list_more(arg, at) } -> std::same_as<bool>;    // each later word of it
  { r.help_asked() } -> std::same_as<bool>;          // the built-in options
  { r.version_asked() } -> std::same_as<bool>;
  { r.help_names(target) } -> std::same_as<bool>;          // `help` then a word naming `target`
  { r.help_end(target) } -> std::same_as<bool>;            // `help` and the words after it, all read
  { r.help_unknown(target, word) } -> std::same_as<bool>;  // a word after `help` naming nothing
  { r.unknown_long(word, long_word) } -> std::same_as<bool>;
  { r.builtin_value(word, word) } -> std::same_as<bool>;  // "--help=x": the option, then the value
  { r.flag_value(arg, word) } -> std::same_as<bool>;      // "--flag=x"
  { r.value_missing(arg) } -> std::same_as<bool>;         // an option that ends the words
  // An option followed by another option: its dashes, its name, and the next word.
  { r.value_is_option(arg, word, word, word) } -> std::same_as<bool>;
  { r.unknown_short(word, at) } -> std::same_as<bool>;             // the word and the letter's position in it
  { r.extra_word(word, command_position) } -> std::same_as<bool>;  // no positional left
};

// Walks `words[1, end)` (the first word is the program) and tells a `WalkReader` what each step
// finds.
template <WalkReader Reader>
class Walk {
 public:
  Walk(const Command& root, Argv words, std::size_t end, Reader& reader)
      : words_(words), end_(end < words.size() ? end : words.size()), cmd_(&root), reader_(reader) {
    chain_[0] = &root;
    enter(root);
  }

  // Returns false when the reader stopped the walk.
  bool run() {
    while (i_ < end_) {
      if (list_ != nullptr) {
        if (!reader_.list_more(*list_, i_)) return false;
        ++i_;
        continue;
      }
      const std::string_view w = words_[i_];
      if (!escaped_) {
        switch (classify(w)) {
          case WordKind::Escape:
            escaped_ = true;
            ++i_;
            continue;
          case WordKind::Long:
            if (!long_option(w)) return false;
            continue;
          case WordKind::Short: {
            // "-5" is a value where the next positional is a signed number (the grammar check
            // keeps digits from short options there).
            const Arg* next = is_negative_number(w) ? next_positional() : nullptr;
            if (next != nullptr && is_signed(next->type)) break;
            if (!short_options(w)) return false;
            continue;
          }
          case WordKind::Value: break;
        }
        if (!cmd_->subcommands.empty()) {
          if (const std::size_t at = subcommand_position(*cmd_, w); at != npos) {
            if (depth_ == max_depth) beyond_limits("subcommands are nested deeper than max_depth");
            enter(*cmd_->subcommands[at]);
            reader_.descend(at);
            cmd_ = cmd_->subcommands[at];
            chain_[depth_] = cmd_;
            ++depth_;
            next_positional_ = 0;
            gathering_ = nullptr;
            ++i_;
            continue;
          }
          if (w == "help") return help_command();
        }
      }
      if (!positional(w)) return false;
    }
    return true;
  }

  // Where the words read leave the line, for what may come next.
  const Command& command() const { return *cmd_; }
  // The commands above it, the root first, whose global options it accepts too.
  std::span<const Command* const> above() const { return {chain_.data(), depth_ - 1}; }
  // The index of the next word to read: past the word the reader was called for, or at it.
  std::size_t position() const { return i_; }
  bool escaped() const { return escaped_; }
  const Arg* list() const { return list_; }
  // The option whose value is the word at `end`, when the last word read was it.
  const Arg* pending() const { return pending_; }
  // After `help`: the command its words name so far, or null when a word named none.
  bool naming() const { return naming_; }
  const Command* named() const { return named_; }

  // The positional argument that the next value word fills, or null.
  const Arg* next_positional() {
    const auto args = cmd_->args;
    while (next_positional_ < args.size() && !args[next_positional_].is_positional()) ++next_positional_;
    return next_positional_ < args.size() ? &args[next_positional_] : nullptr;
  }

  // The option whose value a word holds after its name, as "--name=value" or a cluster "-abvalue"
  // does, with the text before the value; null when the word holds none (or names no option).
  struct Attached {
    const Arg* arg = nullptr;
    std::string_view before;
  };
  Attached attached_value(std::string_view w) const {
    switch (classify(w)) {
      case WordKind::Long: {
        const LongWord l = split_long(w);
        const Arg* a = l.has_value ? find_long(l.name) : nullptr;
        if (a == nullptr || a->is_flag()) return {};
        return {a, w.substr(0, w.size() - l.value.size())};
      }
      case WordKind::Short:
        for (std::size_t j = 1; j < w.size(); ++j) {
          if (w[j] == help_flag().short_name || (w[j] == version_flag().short_name && !cmd_->version.empty()))
            return {};
          const Arg* a = find_short(w[j]);
          if (a == nullptr) return {};
          if (a->is_flag()) continue;
          if (j + 1 == w.size()) return {};
          const std::string_view value = attached_short_value(w.substr(j + 1));
          return {a, w.substr(0, w.size() - value.size())};
        }
        return {};
      case WordKind::Escape:
      case WordKind::Value: break;
    }
    return {};
  }

  // An empty name names no option. The command's own options first, then the global ones of
  // the commands above it, nearest first (the grammar check keeps their names apart).
  const Arg* find_long(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const Arg& a : cmd_->args) {
      if (same_text(a.long_name, name)) return &a;
    }
    for (std::size_t d = depth_ - 1; d-- > 0;) {
      for (const Arg& a : chain_[d]->args) {
        if (a.is_global && same_text(a.long_name, name)) return &a;
      }
    }
    return nullptr;
  }
  const Arg* find_short(char c) const {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') return nullptr;
    for (const Arg& a : cmd_->args) {
      if (a.short_name == c) return &a;
    }
    for (std::size_t d = depth_ - 1; d-- > 0;) {
      for (const Arg& a : chain_[d]->args) {
        if (a.is_global && a.short_name == c) return &a;
      }
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The engine's limits keep every reader's tables fixed in size. `check()` refuses a grammar
  // beyond them, so only an unchecked one gets here, and it is a fault of the program, not of
  // the line: however deep or wide it goes, the walk stops the program with a message at the
  // first command the line enters beyond a limit, as a mistyped read of a result does. (Reading
  // on past the limit would parse the words of a command deeper than the limit as its parent's,
  // and take a line the grammar refuses.)
  [[noreturn]] static void beyond_limits(const char* what) {
    std::fprintf(stderr, "cmdline: %s; see zarn::cmdline::check\n", what);
    std::abort();
  }
  static void enter(const Command& c) {
    if (c.args.size() > max_args) beyond_limits("a command has more than max_args arguments");
  }

  // As `Command::find_subcommand`, but keeps the position, which extraction then needs instead
  // of searching for the name again. Names first and aliases only then, since a word is far more
  // often a name; the grammar check keeps all the words of one command's subcommands distinct,
  // so the order finds the same.
  static std::size_t subcommand_position(const Command& c, std::string_view word) {
    for (std::size_t i = 0; i < c.subcommands.size(); ++i) {
      if (same_text(c.subcommands[i]->name, word)) return i;
    }
    for (std::size_t i = 0; i < c.subcommands.size(); ++i) {
      for (const std::string_view& a : c.subcommands[i]->aliases) {
        if (!a.empty() && same_text(a, word)) return i;
      }
    }
    return npos;
  }
  static bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a.compare(b) == 0));
  }

  bool long_option(std::string_view w) {
    const LongWord l = split_long(w);
    const Arg* a = l.name.empty() ? nullptr : find_long(l.name);
    ++i_;
    if (a == nullptr) {
      const bool help = l.name == help_flag().long_name;
      if (help || (l.name == version_flag().long_name && !cmd_->version.empty())) {
        if (l.has_value) return reader_.builtin_value(w.substr(0, l.name.size() + 2), l.value);
        return help ? reader_.help_asked() : reader_.version_asked();
      }
      return reader_.unknown_long(w, l);
    }
    if (a->is_flag()) {
      if (l.has_value) return reader_.flag_value(*a, l.value);
      return reader_.flag(*a, i_ - 1);
    }
    if (l.has_value) return reader_.value(*a, l.value, i_ - 1);
    return take_value(*a, "--", l.name);
  }

  // The value of an option given without an attached value is the next word, unless that word
  // is missing or is itself an option. `i_` is past the option.
  bool take_value(const Arg& a, std::string_view dashes, std::string_view name) {
    if (i_ >= end_) {
      pending_ = &a;
      return reader_.value_missing(a);
    }
    const std::string_view next = words_[i_];
    if (is_option_value(next)) {
      ++i_;
      return reader_.value(a, next, i_ - 2);
    }
    return reader_.value_is_option(a, dashes, name, next);
  }

  bool short_options(std::string_view w) {
    ++i_;
    for (std::size_t j = 1; j < w.size(); ++j) {
      const char c = w[j];
      if (c == help_flag().short_name) return reader_.help_asked();
      if (c == version_flag().short_name && !cmd_->version.empty()) return reader_.version_asked();
      const Arg* a = find_short(c);
      if (a == nullptr) return reader_.unknown_short(w, j);
      if (a->is_flag()) {
        if (!reader_.flag(*a, i_ - 1)) return false;
        continue;
      }
      if (j + 1 < w.size()) return reader_.value(*a, attached_short_value(w.substr(j + 1)), i_ - 1);
      return take_value(*a, "-", w.substr(j, 1));
    }
    return true;
  }

  bool positional(std::string_view w) {
    const Arg* a = next_positional();
    if (a == nullptr) {
      ++i_;
      return reader_.extra_word(w, !cmd_->subcommands.empty() && !escaped_);
    }
    ++i_;
    if (a->is_trailing) {
      if (a->takes_rest) {
        ++next_positional_;
        list_ = a;
        return reader_.list_begin(*a, i_ - 1);
      }
      // The list stays the next positional: later value words join it, options between them
      // are read as options.
      if (gathering_ == a) return reader_.list_more(*a, i_ - 1);
      gathering_ = a;
      return reader_.list_begin(*a, i_ - 1);
    }
    ++next_positional_;
    return reader_.value(*a, w, i_ - 1);
  }

  // `help [COMMAND]...`: every later word names a command, from this one down.
  bool help_command() {
    naming_ = true;
    named_ = cmd_;
    for (++i_; i_ < end_; ++i_) {
      const std::string_view w = words_[i_];
      // `help` lists -h and --help as its own options: they ask for its help, wherever they stand.
      if (w == "--help" || w == "-h") {
        i_ = end_;
        named_ = &help_subcommand();
        return reader_.help_names(*named_) && reader_.help_end(*named_);
      }
      const Command* sub = named_->find_subcommand(w);
      if (sub == nullptr && w == "help" && named_->has_help_subcommand()) sub = &help_subcommand();
      if (sub == nullptr) {
        const Command& target = *named_;
        named_ = nullptr;
        i_ = end_;  // nothing is named below a word that names nothing
        return reader_.help_unknown(target, w);
      }
      named_ = sub;
      if (!reader_.help_names(*sub)) return false;
    }
    return reader_.help_end(*named_);
  }

  Argv words_;
  std::size_t end_;
  std::size_t i_ = 1;
  const Command* cmd_;
  std::array<const Command*, max_depth> chain_{};  // the commands entered, the root first
  std::size_t depth_ = 1;
  std::size_t next_positional_ = 0;
  bool escaped_ = false;
  const Arg* list_ = nullptr;       // a list taking the rest of the line, once begun
  const Arg* gathering_ = nullptr;  // a list stopping at options, once begun
  const Arg* pending_ = nullptr;
  bool naming_ = false;
  const Command* named_ = nullptr;
  Reader& reader_;
};

}  // namespace zarn::cmdline::internal
