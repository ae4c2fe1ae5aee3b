// Matching: one left-to-right walk of an argument vector against a grammar, producing
// `Matches` — values by argument id and the chosen subcommands — or an `Error`.
//
//   zarn::cmdline::Result<zarn::cmdline::Matches> m = zarn::cmdline::match(root, argv);
//   if (m) { auto top = m->root(); if (auto sub = top.subcommand()) ... sub->text("id") ... }
//
// Matches hold views into the argument vector, which must outlive them. Matching allocates
// nothing on success.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

// Where a value came from: the line, the environment variable its argument declares, or its
// default.
enum class ValueSource : std::uint8_t { Absent, Default, CommandLine, Environment };

// Where values of arguments that declare an environment variable are looked up: the process's
// environment (`process_environment()`), or a test's own table. `lookup` answers the variable's
// value, which must outlive the matches as the argument vector does, or nothing when unset.
struct Environment {
  std::optional<std::string_view> (*lookup)(const void* context, std::string_view name);
  const void* context;
};
Environment process_environment();

// The values of a list: a run of consecutive words of the argument vector (a list that takes
// the rest of the line), or a chain of values gathered from words with others between them.
class ValueList {
 public:
  // One value of a gathered list and where the next one is; `none` ends the chain.
  struct Piece {
    std::string_view value;
    std::uint32_t next;
  };
  static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

  class iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const Argv* argv, const Piece* pieces, std::size_t i) : argv_(argv), pieces_(pieces), i_(i) {}
    std::string_view operator*() const { return pieces_ != nullptr ? pieces_[i_].value : (*argv_)[i_]; }
    iterator& operator++() {
      i_ = pieces_ != nullptr ? pieces_[i_].next : i_ + 1;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& other) const { return i_ == other.i_; }

   private:
    const Argv* argv_ = nullptr;
    const Piece* pieces_ = nullptr;
    std::size_t i_ = 0;
  };

  ValueList(const Argv* argv, std::size_t first, std::size_t count)
      : argv_(argv), first_(first), count_(count) {}
  ValueList(const Piece* pieces, std::size_t first, std::size_t count)
      : pieces_(pieces), first_(count == 0 ? none : first), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const {
    iterator it = begin();
    for (; i != 0; --i) ++it;
    return *it;
  }
  iterator begin() const { return {argv_, pieces_, first_}; }
  iterator end() const { return {argv_, pieces_, pieces_ != nullptr ? std::size_t{none} : first_ + count_}; }

 private:
  const Argv* argv_ = nullptr;
  const Piece* pieces_ = nullptr;
  std::size_t first_;
  std::size_t count_;
};

class Matches;

// The matches of one argument of one command: where its value came from and the value, read
// under the type the argument is declared with. A view into `Matches`, valid as long as they are.
class ArgMatches {
 public:
  const Arg& arg() const { return *arg_; }
  inline ValueSource source() const;

  // Typed reads. Each checks that the argument is declared with the type read: reading under
  // another type is a programming error and aborts with
  // "Mismatch between definition and access of `id`. ..." — a checked grammar never gets there.
  inline std::optional<std::string_view> text() const;  // ValueType::Text, single
  inline std::optional<std::string_view> path() const;  // ValueType::Path
  // ValueType::Custom: the word as given, which the kind's reader accepted.
  inline std::optional<std::string_view> custom() const;
  inline std::optional<std::uint64_t> u64() const;  // ValueType::U64
  inline std::optional<std::uint32_t> u32() const;  // ValueType::U32
  inline std::optional<std::int64_t> i64() const;   // ValueType::I64
  inline std::optional<std::int32_t> i32() const;   // ValueType::I32
  inline bool flag() const;                         // ValueType::Flag
  inline std::uint64_t count() const;               // ValueType::Flag: how often it was given
  // The value of a number of `type`, any of value_kinds, as its bits (a signed one as its
  // two's complement).
  inline std::optional<std::uint64_t> number(ValueType type) const;
  inline ValueList list() const;                // list of Text
  inline ValueList list(ValueType type) const;  // list of `type`, each value checked

 private:
  friend class CommandMatches;
  ArgMatches(const Matches& all, const Arg& arg, std::size_t slot) : all_(&all), arg_(&arg), slot_(slot) {}
  void expect(ValueType type, bool list) const {
    if (arg_->type != type || arg_->has_list() != list) [[unlikely]] {
      mistyped(type, list);
    }
  }
  [[noreturn]] void mistyped(ValueType type, bool list) const;
  inline std::optional<std::string_view> single_text() const;
  inline std::optional<std::uint64_t> number() const;
  const Matches* all_;
  const Arg* arg_;
  std::size_t slot_;
};

// The matches of one command: a view into `Matches`, valid as long as they are.
class CommandMatches {
 public:
  CommandMatches(const Matches& all, std::size_t level) : all_(&all), level_(level) {}

  inline const Command& command() const;
  std::size_t depth() const { return level_; }
  const Matches& all() const { return *all_; }

  // The chosen subcommand, under its own name (never an alias), with its matches.
  inline std::optional<CommandMatches> subcommand() const;
  // Where this command stands among its parent's subcommands; 0 for the root.
  inline std::size_t position() const;

  // The argument declared under `id`; an id the command does not declare is a programming
  // error and aborts as a mistyped read does. `expected_index` is where the caller expects the
  // argument among the command's declarations (a record knows it from its field order): when
  // the declaration there has that id no search is made.
  ArgMatches arg(std::string_view id) const;
  inline ArgMatches arg(std::size_t expected_index, std::string_view id) const;
  // The argument declared at `index`, unchecked: for a caller that knows the command's table,
  // as extraction does for a record read against its own.
  inline ArgMatches arg_at(std::size_t index) const;

  // Where the value of `id` came from; `Absent` also for an id the command does not declare.
  ValueSource source(std::string_view id) const;

  // Typed reads by id, as `arg(id)` and then the read of `ArgMatches`.
  std::optional<std::string_view> text(std::string_view id) const { return arg(id).text(); }
  std::optional<std::string_view> path(std::string_view id) const { return arg(id).path(); }
  std::optional<std::uint64_t> u64(std::string_view id) const { return arg(id).u64(); }
  std::optional<std::uint32_t> u32(std::string_view id) const { return arg(id).u32(); }
  bool flag(std::string_view id) const { return arg(id).flag(); }
  ValueList list(std::string_view id) const { return arg(id).list(); }

 private:
  const Matches* all_;
  std::size_t level_;
};

// What one walk over an argument vector found. Plain data: copying it copies views.
//
// The values of all levels share one array of slots, each level taking as many as its command
// declares arguments. Slots past those in use are never written nor read, and copies copy only
// the slots in use: a parse pays for the arguments of the commands it chose, not for the limits.
class Matches {
 public:
  // Trivially constructible (the text is not a `string_view`, whose constructor writes), so
  // that an array of unused slots costs nothing. Only `source` is set when a command is
  // entered; the rest is written when a value is, and read only then. A flag is true exactly
  // when it was given. A slot is never written for a default: an argument left out reads as
  // `Absent` here and as `Default` through `ArgMatches`, which knows its declaration.
  struct Slot {
    ValueSource source;
    std::uint32_t word_index;  // where it was given, for ordering conflicts
    const char* text_data;     // the single value, or the first of a list
    std::size_t text_size;
    std::uint64_t number;  // the parsed value of a number (a signed one as its bits)
    // A list that takes the rest, or a gathered list whose words were not interrupted (its
    // `number` is `in_a_row`): words [list_first, list_first + list_count). A gathered list
    // that options interrupted, or an option given again: the chain of `list_count` pieces from
    // piece `list_first`, its last piece `number`. A flag: `number` counts its givings.
    std::uint32_t list_first;
    std::uint32_t list_count;

    static constexpr std::uint64_t in_a_row = ~std::uint64_t{0};

    std::string_view text() const { return {text_data, text_size}; }
    void set_text(std::string_view t) {
      text_data = t.data();
      text_size = t.size();
    }
  };
  // Levels past `depth()` are not initialised either.
  struct Level {
    const Command* command;
    std::uint32_t first_slot;      // its arguments' slots start here
    std::uint32_t position;        // among the parent's subcommands
    std::uint32_t given;           // arguments and subcommands matched at this level
    std::uint16_t required_given;  // required arguments among them
    bool conflicts_given;          // whether one of them declares a conflict
  };

  Matches(const Matches& other) : argv_(other.argv_), pieces_(other.pieces_) { copy_from(other); }
  Matches& operator=(const Matches& other) {
    if (this != &other) {
      pieces_ = other.pieces_;
      copy_from(other);
    }
    return *this;
  }
  ~Matches() = default;

  CommandMatches root() const { return {*this, 0}; }
  std::size_t depth() const { return depth_; }
  const Argv& argv() const { return argv_; }
  std::string_view bin_name() const { return bin_name_; }
  const Level& level(std::size_t i) const { return levels_[i]; }
  const Slot& slot(std::size_t i) const { return slots_[i]; }
  const ValueList::Piece* pieces() const { return pieces_.data(); }

 private:
  friend class Matcher;
  friend Result<Matches> match(const Command& root, Argv argv);
  friend Result<Matches> match(const Command& root, Argv argv, const Environment& env);
  explicit Matches(Argv argv) : argv_(argv) { levels_[0] = Level{nullptr, 0, 0, 0, 0, false}; }
  // Bytes, not members: a slot in use may still hold unset fields, which a member-wise copy
  // would read.
  void copy_from(const Matches& other) {
    argv_ = other.argv_;
    bin_name_ = other.bin_name_;
    depth_ = other.depth_;
    used_ = other.used_;
    std::memcpy(levels_.data(), other.levels_.data(), depth_ * sizeof(Level));
    std::memcpy(slots_.data(), other.slots_.data(), used_ * sizeof(Slot));
  }

  Argv argv_;
  // The values of gathered lists; empty, and never allocated, for a line without one.
  std::vector<ValueList::Piece> pieces_;
  std::string_view bin_name_;
  std::size_t depth_ = 1;
  std::size_t used_ = 0;
  // Left uninitialised on purpose: see the class comment.
  std::array<Level, max_depth> levels_;
  std::array<Slot, max_depth * max_args> slots_;
};

static_assert(std::is_trivially_default_constructible_v<Matches::Slot> &&
                  std::is_trivially_default_constructible_v<Matches::Level>,
              "unused slots and levels must cost nothing");

namespace detail {

// Equality of short words, with the cheap answers first: the same text (a record's field name
// and its argument's id are often one literal), another length or another first letter.
inline bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.data() == b.data() || a.empty()) return true;
  return a[0] == b[0] && a.compare(b) == 0;
}

}  // namespace detail

// The reads are inline: extraction makes one per field, and each is a few loads.

inline const Command& CommandMatches::command() const { return *all_->level(level_).command; }

inline std::optional<CommandMatches> CommandMatches::subcommand() const {
  if (level_ + 1 >= all_->depth()) return std::nullopt;
  return CommandMatches(*all_, level_ + 1);
}

inline std::size_t CommandMatches::position() const { return all_->level(level_).position; }

inline ArgMatches CommandMatches::arg(std::size_t expected_index, std::string_view id) const {
  const Matches::Level& l = all_->level(level_);
  const std::span<const Arg> args = l.command->args;
  if (expected_index < args.size() && detail::same_word(args[expected_index].id, id)) [[likely]] {
    return ArgMatches(*all_, args[expected_index], l.first_slot + expected_index);
  }
  return arg(id);
}

// A defaulted argument left out of the line keeps its slot absent: its value is read from the
// declaration, which holds the text and the number already derived.
inline ArgMatches CommandMatches::arg_at(std::size_t index) const {
  const Matches::Level& l = all_->level(level_);
  return ArgMatches(*all_, l.command->args[index], l.first_slot + index);
}

inline ValueSource ArgMatches::source() const {
  const ValueSource s = all_->slot(slot_).source;
  return s == ValueSource::Absent && arg_->has_default ? ValueSource::Default : s;
}

inline std::optional<std::string_view> ArgMatches::single_text() const {
  const Matches::Slot& slot = all_->slot(slot_);
  if (slot.source != ValueSource::Absent) return slot.text();
  if (arg_->has_default) return arg_->default_text;
  return std::nullopt;
}

inline std::optional<std::uint64_t> ArgMatches::number() const {
  const Matches::Slot& slot = all_->slot(slot_);
  if (slot.source != ValueSource::Absent) return slot.number;
  if (arg_->has_default) return arg_->default_number;
  return std::nullopt;
}

inline std::optional<std::string_view> ArgMatches::text() const {
  expect(ValueType::Text, false);
  return single_text();
}

inline std::optional<std::string_view> ArgMatches::path() const {
  expect(ValueType::Path, false);
  return single_text();
}

inline std::optional<std::string_view> ArgMatches::custom() const {
  expect(ValueType::Custom, false);
  return single_text();
}

inline std::optional<std::uint64_t> ArgMatches::u64() const {
  expect(ValueType::U64, false);
  return number();
}

inline std::optional<std::uint32_t> ArgMatches::u32() const {
  expect(ValueType::U32, false);
  const std::optional<std::uint64_t> n = number();
  if (!n) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

inline std::optional<std::int64_t> ArgMatches::i64() const {
  expect(ValueType::I64, false);
  const std::optional<std::uint64_t> n = number();
  if (!n) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

inline std::optional<std::int32_t> ArgMatches::i32() const {
  expect(ValueType::I32, false);
  const std::optional<std::uint64_t> n = number();
  if (!n) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(*n));
}

inline std::optional<std::uint64_t> ArgMatches::number(ValueType type) const {
  expect(type, false);
  return number();
}

inline bool ArgMatches::flag() const {
  expect(ValueType::Flag, false);
  return all_->slot(slot_).source == ValueSource::CommandLine;
}

// A flag's slot counts its givings from its first, which sets the count to 1.
inline std::uint64_t ArgMatches::count() const {
  expect(ValueType::Flag, false);
  const Matches::Slot& slot = all_->slot(slot_);
  return slot.source == ValueSource::CommandLine ? slot.number : 0;
}

inline ValueList ArgMatches::list() const { return list(ValueType::Text); }

inline ValueList ArgMatches::list(ValueType type) const {
  expect(type, true);
  const Matches::Slot& slot = all_->slot(slot_);
  if (slot.source == ValueSource::Absent) return ValueList(&all_->argv(), 0, 0);
  if (arg_->takes_rest || slot.number == Matches::Slot::in_a_row)
    return ValueList(&all_->argv(), slot.list_first, slot.list_count);
  return ValueList(all_->pieces(), slot.list_first, slot.list_count);
}

// Matches `argv` against the grammar rooted at `root`. The first word is the program's name
// (or path) and is never matched: its last component names the program in usage lines.
Result<Matches> match(const Command& root, Argv argv);
// The same, an argument the line leaves out taking the value of the variable it declares in
// `env`: the line's own words always win, and a variable's value is checked as a typed one.
Result<Matches> match(const Command& root, Argv argv, const Environment& env);

// "zarn live start" for the first `depth` levels of `m`.
std::string command_path(const Matches& m, std::size_t depth);

}  // namespace zarn::cmdline
