// Declarations of a command-line grammar: commands, their arguments and groups. A grammar is
// constant data, checked at compile time; a grammar of records derives these tables from the
// records' declarations (cmdline/declare.hpp), and a grammar without records writes them out.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zarn/cmdline/value_kind.hpp"

namespace zarn::cmdline {

// Fixed limits of the engine, so that matching needs no heap. `check()` enforces them.
inline constexpr std::size_t max_args = 24;      // arguments of one command
inline constexpr std::size_t max_depth = 4;      // root plus nested subcommands
inline constexpr std::size_t max_conflicts = 4;  // conflicts declared on one argument
inline constexpr std::size_t max_aliases = 4;    // hidden aliases of one command

// One argument of a command. Built with `positional()`, `option()` or `flag()` and the chained
// setters below, e.g. `option("timeout", "timeout").u64().default_value("500").help("...")`.
struct Arg {
  std::string_view id;
  std::string_view long_name;  // without "--"; empty for a positional value
  char short_name = '\0';      // one ASCII letter or digit, or none
  // A declared range of a number: each bound as written, its form (`Storage::Unsigned`, `Signed`
  // or `Float`) here and its bits in `range_low`/`range_high`; read against the argument's kind
  // by `range_bound()`. (The small members sit beside `short_name`, in what would be padding.)
  bool has_range = false;
  Storage range_low_form = Storage::Unsigned;
  Storage range_high_form = Storage::Unsigned;
  // A flag that counts: the bits of the member that holds the count (0 for none declared).
  std::uint8_t count_bits = 0;
  std::string_view value_label;  // shown as <VALUE>; empty means the id in capitals
  ValueType type = ValueType::Text;
  bool is_required = false;
  bool is_trailing = false;  // a list of values, one per word (the last positional)
  // A list that takes every word after its first as a value, options and `--` included;
  // otherwise options and `--` are read between and after its words.
  bool takes_rest = false;
  // An option of this command that every command below it accepts too, its value kept here.
  bool is_global = false;
  // An option that may be given again, each value kept in order; a flag that may be given
  // again counts how often it was.
  bool repeats = false;
  bool has_default = false;
  std::string_view default_text;
  std::string_view help_text;
  // The only values a text argument takes, in the order help lists them; empty for any text.
  std::span<const std::string_view> choices;
  // Ids of arguments or groups; empty slots are "". (Spelled out: GCC 12 cannot copy the
  // elements of a value-initialised array of string_view in a constant expression.)
  std::array<std::string_view, max_conflicts> conflicts{"", "", "", ""};
  // The value of `default_text` for a number, derived with the declaration so that no parse
  // reads the text again (a signed one as its two's complement bits); 0 otherwise (and for a
  // default that `check()` refuses).
  std::uint64_t default_number = 0;
  std::uint64_t range_low = 0;
  std::uint64_t range_high = 0;
  // The environment variable whose value is used when the line gives none; empty for none.
  std::string_view env_name;
  // A kind of the program's own (`ValueType::Custom`); null for a kind of the table.
  const OwnKind* own_kind = nullptr;

  constexpr bool is_positional() const { return long_name.empty() && short_name == '\0'; }
  // Its kind's row: everything that reads, shows or describes its values asks here.
  constexpr const ValueKind& kind() const {
    return own_kind != nullptr ? own_kind->row : value_kind_of(type);
  }
  constexpr bool is_flag() const { return type == ValueType::Flag; }
  // Whether its values are read as a list: a positional list or an option given again.
  constexpr bool has_list() const { return is_trailing || (repeats && !is_flag()); }
  // A flag that counts how often it was given (`-vvv`).
  constexpr bool counts() const { return repeats && is_flag(); }
  // The largest count that a call given as data may ask of a flag that counts: its member's
  // largest value, and no more than 65535 whatever the member, since each giving is a word of
  // the line the call becomes.
  constexpr std::uint64_t count_max() const {
    constexpr std::uint64_t words = 65535;
    if (count_bits == 0 || count_bits >= 16) return words;
    return (std::uint64_t{1} << count_bits) - 1;
  }

  constexpr Arg u64() const {
    Arg c = *this;
    c.type = ValueType::U64;
    return c.with_default_number();
  }
  constexpr Arg u32() const {
    Arg c = *this;
    c.type = ValueType::U32;
    return c.with_default_number();
  }
  constexpr Arg i64() const {
    Arg c = *this;
    c.type = ValueType::I64;
    return c.with_default_number();
  }
  constexpr Arg i32() const {
    Arg c = *this;
    c.type = ValueType::I32;
    return c.with_default_number();
  }
  constexpr Arg path() const {
    Arg c = *this;
    c.type = ValueType::Path;
    return c.with_default_number();
  }
  // Any kind of value of `value_kinds`.
  constexpr Arg of_kind(ValueType t) const {
    Arg c = *this;
    c.type = t;
    return c.with_default_number();
  }
  constexpr Arg required() const {
    Arg c = *this;
    c.is_required = true;
    return c;
  }
  // A list that takes the rest of the line: every word after its first is one of its values.
  constexpr Arg trailing() const {
    Arg c = *this;
    c.is_trailing = true;
    c.takes_rest = true;
    return c;
  }
  // A list whose words may have options and `--` between and after them.
  constexpr Arg list() const {
    Arg c = *this;
    c.is_trailing = true;
    c.takes_rest = false;
    return c;
  }
  // An option that may be given again (each value kept), or a flag that counts.
  constexpr Arg repeated() const {
    Arg c = *this;
    c.repeats = true;
    return c;
  }
  constexpr Arg global() const {
    Arg c = *this;
    c.is_global = true;
    return c;
  }
  constexpr Arg one_of(std::span<const std::string_view> words) const {
    Arg c = *this;
    c.choices = words;
    return c;
  }
  constexpr bool is_choice(std::string_view word) const {
    for (std::string_view choice : choices) {
      if (choice == word) return true;
    }
    return false;
  }
  constexpr Arg short_option(char letter) const {
    Arg c = *this;
    c.short_name = letter;
    return c;
  }
  constexpr Arg value_name(std::string_view name) const {
    Arg c = *this;
    c.value_label = name;
    return c;
  }
  constexpr Arg help(std::string_view text) const {
    Arg c = *this;
    c.help_text = text;
    return c;
  }
  constexpr Arg default_value(std::string_view v) const {
    Arg c = *this;
    c.has_default = true;
    c.default_text = v;
    return c.with_default_number();
  }
  // The lowest and highest value a number takes, both included: `.u16().range(1, 65535)`.
  template <class Low, class High>
  constexpr Arg range(Low low, High high) const {
    return bounded(number_bound(low), number_bound(high));
  }
  constexpr Arg bounded(NumberBound low, NumberBound high) const {
    Arg c = *this;
    c.has_range = true;
    c.range_low_form = low.form;
    c.range_low = low.bits;
    c.range_high_form = high.form;
    c.range_high = high.bits;
    return c;
  }
  // A bound of the declared range as the bits of a value of the argument's kind (`high` or the
  // low one); false when it is none, which `check()` reports.
  constexpr bool range_bound(bool high, std::uint64_t& bits) const {
    const NumberBound b =
        high ? NumberBound{range_high_form, range_high} : NumberBound{range_low_form, range_low};
    return bound_of_kind(kind(), b, bits);
  }
  // The environment variable read when the line does not give the argument.
  constexpr Arg env(std::string_view variable) const {
    Arg c = *this;
    c.env_name = variable;
    return c;
  }
  // Brings `default_number` in line with the type and the default text, whichever was set last.
  constexpr Arg with_default_number() const {
    Arg c = *this;
    c.default_number = 0;
    const ValueKind& k = c.kind();
    if (c.has_default && k.is_number() &&
        k.read(c.default_text, c.default_number) != internal::NumberError::None)
      c.default_number = 0;
    return c;
  }
  // Whether the number `bits` lies outside the declared range.
  constexpr bool outside_range(std::uint64_t bits) const {
    if (!has_range) return false;
    const ValueKind& k = kind();
    std::uint64_t low = 0, high = 0;
    return !range_bound(false, low) || !range_bound(true, high) || number_below(k, bits, low) ||
           number_below(k, high, bits);
  }
  // Refuses a command line that gives both this argument and `other` (an argument or a group),
  // in either order. More than `max_conflicts` leaves a marker that `check()` reports.
  constexpr Arg conflicts_with(std::string_view other) const {
    Arg c = *this;
    for (auto& slot : c.conflicts) {
      if (slot.empty()) {
        slot = other;
        return c;
      }
    }
    c.conflicts[max_conflicts - 1] = "-";
    return c;
  }
};

// A positional value, numbered by its place among the command's positional arguments.
constexpr Arg positional(std::string_view id) {
  Arg a;
  a.id = id;
  return a;
}
// An option that takes one value: `--long value` or `--long=value`.
constexpr Arg option(std::string_view id, std::string_view long_name) {
  Arg a;
  a.id = id;
  a.long_name = long_name;
  return a;
}
// A flag: `--long` sets it to true; it takes no value.
constexpr Arg flag(std::string_view id, std::string_view long_name) {
  Arg a;
  a.id = id;
  a.long_name = long_name;
  a.type = ValueType::Flag;
  return a;
}

// A named set of argument ids. With `multiple` and without `required` it adds no constraint;
// a conflict may name a group to mean any of its members.
struct Group {
  std::string_view name;
  std::span<const std::string_view> members;
  bool required = false;  // at least one member must be given
  bool multiple = true;   // more than one member may be given
};

// A command: the root of a grammar or one of its subcommands.
struct Command {
  std::string_view name;
  std::string_view about;
  std::string_view version;  // non-empty gives the command -V/--version
  bool hidden = false;       // left out of help listings; parses like a shown command
  bool subcommand_required = false;
  bool help_on_empty = false;  // given nothing at all, the command answers with its help
  std::array<std::string_view, max_aliases> aliases{"", "", "", ""};  // hidden words; see Arg::conflicts
  std::span<const Arg> args;
  std::span<const Group> groups;
  std::span<const Command* const> subcommands;
  // How many of `args` are required, counted when they are set, so that a line that gives them
  // all is known complete without looking at each argument again.
  std::size_t required_args = 0;
  // Whether a group is required or takes one member only, noted when the groups are set.
  bool groups_constrain = false;

  constexpr Command with_args(std::span<const Arg> a) const {
    Command c = *this;
    c.args = a;
    c.required_args = 0;
    for (const Arg& arg : a) c.required_args += arg.is_required ? 1 : 0;
    return c;
  }
  constexpr Command with_groups(std::span<const Group> g) const {
    Command c = *this;
    c.groups = g;
    c.groups_constrain = false;
    for (const Group& group : g) c.groups_constrain = c.groups_constrain || group.required || !group.multiple;
    return c;
  }
  constexpr Command with_subcommands(std::span<const Command* const> s) const {
    Command c = *this;
    c.subcommands = s;
    return c;
  }
  constexpr Command with_version(std::string_view v) const {
    Command c = *this;
    c.version = v;
    return c;
  }
  constexpr Command hide() const {
    Command c = *this;
    c.hidden = true;
    return c;
  }
  constexpr Command require_subcommand() const {
    Command c = *this;
    c.subcommand_required = true;
    return c;
  }
  constexpr Command help_when_empty() const {
    Command c = *this;
    c.help_on_empty = true;
    return c;
  }
  // A hidden alternative word. More than `max_aliases` leaves a marker that `check()` reports.
  constexpr Command alias(std::string_view word) const {
    Command c = *this;
    for (auto& slot : c.aliases) {
      if (slot.empty()) {
        slot = word;
        return c;
      }
    }
    c.aliases[max_aliases - 1] = "-";
    return c;
  }

  // The argument declared under `id`, or null.
  constexpr const Arg* find_arg(std::string_view arg_id) const {
    for (const Arg& a : args) {
      if (a.id == arg_id) return &a;
    }
    return nullptr;
  }
  constexpr const Group* find_group(std::string_view group_name) const {
    for (const Group& g : groups) {
      if (g.name == group_name) return &g;
    }
    return nullptr;
  }
  // The subcommand named or aliased by `word` (exact, case-sensitive), or null.
  constexpr const Command* find_subcommand(std::string_view word) const {
    for (const Command* sub : subcommands) {
      if (sub->name == word) return sub;
      for (const std::string_view& a : sub->aliases) {
        if (!a.empty() && a == word) return sub;
      }
    }
    return nullptr;
  }
  // Whether `word` is the primary word of a subcommand (exact, case-sensitive; aliases are not).
  constexpr bool has_subcommand_named(std::string_view word) const {
    for (const Command* sub : subcommands) {
      if (sub->name == word) return true;
    }
    return false;
  }
  // Whether argument `i` is `id` or a member of the group `id`, as a conflict names arguments.
  constexpr bool arg_named_by(std::size_t i, std::string_view id) const {
    if (args[i].id == id) return true;
    const Group* g = find_group(id);
    for (std::size_t k = 0; g != nullptr && k < g->members.size(); ++k) {
      if (g->members[k] == args[i].id) return true;
    }
    return false;
  }
  // Whether the built-in `help` subcommand exists: wherever there are subcommands.
  constexpr bool has_help_subcommand() const { return !subcommands.empty(); }
};

constexpr Command command(std::string_view name, std::string_view about) {
  Command c;
  c.name = name;
  c.about = about;
  return c;
}

// What every grammar has without declaring it: `-h, --help` on every command, `-V, --version`
// on a command with a version, and the `help` subcommand wherever there are subcommands.
namespace builtin {
inline constexpr Arg help_flag = flag("help", "help").short_option('h').help("Print help");
inline constexpr Arg version_flag = flag("version", "version").short_option('V').help("Print version");
inline constexpr Arg help_targets[] = {
    positional("command").value_name("COMMAND").trailing().help("Print help for the subcommand(s)"),
};
inline constexpr Command help_command =
    command("help", "Print this message or the help of the given subcommand(s)").with_args(help_targets);
}  // namespace builtin

constexpr const Command& help_subcommand() { return builtin::help_command; }
constexpr const Arg& help_flag() { return builtin::help_flag; }
constexpr const Arg& version_flag() { return builtin::version_flag; }

// A command of a grammar and the name of the record it is parsed to
// (a grammar of records lists them in `record_table<R>`, cmdline/derive.hpp).
struct RecordEntry {
  const Command* command;
  std::string_view name;
};

// The name of the record of `command` in `records`; empty for a command the table does not hold.
constexpr std::string_view record_name(std::span<const RecordEntry> records, const Command& command) {
  for (const RecordEntry& r : records) {
    if (r.command == &command) return r.name;
  }
  return {};
}

}  // namespace zarn::cmdline
