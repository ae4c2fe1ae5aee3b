// Matching: one left-to-right walk of an argument vector against a grammar, producing
// `Matches` — values by argument id and the chosen subcommands — or an `Error`.
//
//   cmdline::Result<cmdline::Matches> m = cmdline::match(root, argv);
//   if (m) { auto top = m->root(); if (auto sub = top.subcommand()) ... sub->text("id") ... }
//
// Matches hold views into the argument vector, which must outlive them. Matching allocates
// nothing on success.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cmdline/argv.hpp"
#include "cmdline/command.hpp"
#include "cmdline/result.hpp"

namespace cmdline {

enum class ValueSource : std::uint8_t { Absent, Default, CommandLine };

// The trailing list's values: a run of consecutive words of the argument vector.
class ValueList {
 public:
  class iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const Argv* argv, std::size_t i) : argv_(argv), i_(i) {}
    std::string_view operator*() const { return (*argv_)[i_]; }
    iterator& operator++() { ++i_; return *this; }
    iterator operator++(int) { iterator old = *this; ++i_; return old; }
    bool operator==(const iterator& other) const { return i_ == other.i_; }

   private:
    const Argv* argv_ = nullptr;
    std::size_t i_ = 0;
  };

  ValueList(const Argv* argv, std::size_t first, std::size_t count)
      : argv_(argv), first_(first), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const { return (*argv_)[first_ + i]; }
  iterator begin() const { return {argv_, first_}; }
  iterator end() const { return {argv_, first_ + count_}; }

 private:
  const Argv* argv_;
  std::size_t first_;
  std::size_t count_;
};

class Matches;

// The matches of one command: a view into `Matches`, valid as long as they are.
class CommandMatches {
 public:
  CommandMatches(const Matches& all, std::size_t level) : all_(&all), level_(level) {}

  const Command& command() const;
  std::size_t depth() const { return level_; }
  const Matches& all() const { return *all_; }

  // The chosen subcommand, under its own name (never an alias), with its matches.
  std::optional<CommandMatches> subcommand() const;

  // Where the value of `id` came from; `Absent` also for an id the command does not declare.
  ValueSource source(std::string_view id) const;

  // Typed reads. Each checks that `id` is declared with the type read: reading under another
  // type, or an undeclared id, is a programming error and aborts with
  // "Mismatch between definition and access of `id`. ..." — a checked grammar never gets there.
  std::optional<std::string_view> text(std::string_view id) const;   // ValueType::Text, single
  std::optional<std::string_view> path(std::string_view id) const;   // ValueType::Path
  std::optional<std::uint64_t> u64(std::string_view id) const;       // ValueType::U64
  std::optional<std::uint32_t> u32(std::string_view id) const;       // ValueType::U32
  bool flag(std::string_view id) const;                              // ValueType::Flag
  ValueList list(std::string_view id) const;                         // trailing Text list

 private:
  std::size_t slot_of(std::string_view id, ValueType type, bool list) const;
  const Matches* all_;
  std::size_t level_;
};

// What one walk over an argument vector found. Plain data: copying it copies views.
class Matches {
 public:
  struct Slot {
    ValueSource source = ValueSource::Absent;
    bool flag = false;
    std::uint32_t word_index = 0;  // where it was given, for ordering conflicts
    std::string_view text;         // the single value, or the first of a list
    std::uint64_t number = 0;      // the parsed value of U64 and U32 arguments
    std::uint32_t list_first = 0;  // trailing list: words [list_first, list_first + list_count)
    std::uint32_t list_count = 0;
  };
  struct Level {
    const Command* command = nullptr;
    std::array<Slot, max_args> slots{};
    std::uint32_t given = 0;  // arguments and subcommands matched at this level
  };

  CommandMatches root() const { return {*this, 0}; }
  std::size_t depth() const { return depth_; }
  const Argv& argv() const { return argv_; }
  std::string_view bin_name() const { return bin_name_; }
  const Level& level(std::size_t i) const { return levels_[i]; }

 private:
  friend class Matcher;
  explicit Matches(Argv argv) : argv_(argv) {}
  Argv argv_;
  std::string_view bin_name_;
  std::array<Level, max_depth> levels_{};
  std::size_t depth_ = 1;
};

// Matches `argv` against the grammar rooted at `root`. The first word is the program's name
// (or path) and is never matched: its last component names the program in usage lines.
Result<Matches> match(const Command& root, Argv argv);

// "zarn live start" for the first `depth` levels of `m`.
std::string command_path(const Matches& m, std::size_t depth);

}  // namespace cmdline
