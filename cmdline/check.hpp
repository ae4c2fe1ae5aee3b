// The definition check: faults of a grammar that no command line should ever be the one to
// find. `constexpr`, so a grammar declared as constant data is checked when it is compiled:
//
//   static_assert(cmdline::check(root).ok(), "the grammar has a fault");
//
// and a test can print what and where: `cmdline::check(root).what`, `.where`.
#pragma once

#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/number.hpp"

namespace cmdline {

// Holds the first fault met, since `check_command` returns at once; mending one may uncover
// another. Both members are views, and `where` points into the grammar's own text, so the grammar
// must outlive the fault.
struct Fault {
  std::string_view what = {};   // empty when the grammar is sound
  std::string_view where = {};  // the command, argument or group concerned
  constexpr bool ok() const { return what.empty(); }
};

namespace detail {

constexpr bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A dash is allowed inside a name but not in front: "gsd-setup" and "_echo-commune" pass, "-x" and
// the empty string do not.
constexpr bool is_name(std::string_view s) {
  if (s.empty() || s[0] == '-') return false;
  for (char c : s) {
    if (!is_word_char(c)) return false;
  }
  return true;
}

// Checks one command completely, then its subcommands depth first. The bounds on depth and
// argument count matter to matching, because `Matches` stores levels and slots in arrays of
// `max_depth` and `max_args` entries.
constexpr Fault check_command(const Command& c, std::size_t depth, bool is_root) {
  if (!is_name(c.name)) return {"a command name must be a non-empty word not starting with '-'", c.name};
  if (depth > max_depth) return {"subcommands are nested deeper than max_depth", c.name};
  if (!is_root && !c.version.empty()) return {"only the root command has a version", c.name};
  if (c.args.size() > max_args) return {"a command has more than max_args arguments", c.name};
  for (const std::string_view& a : c.aliases) {
    // Empty entries are skipped as unused places in the alias list.
    if (!a.empty() && !is_name(a)) return {"an alias must be a word (at most max_aliases of them)", c.name};
  }

  bool optional_seen = false;
  bool trailing_seen = false;
  bool any_positional = false;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    const Arg& a = c.args[i];
    if (!is_name(a.id)) return {"an argument id must be a word", c.name};
    // Comparing only with earlier arguments covers each pair once. An empty long name or a '\0'
    // short letter means none was given, so several positionals can lack both without clashing.
    for (std::size_t k = 0; k < i; ++k) {
      if (c.args[k].id == a.id) return {"two arguments share an id", a.id};
      if (!a.long_name.empty() && c.args[k].long_name == a.long_name)
        return {"two options share a long name", a.id};
      if (a.short_name != '\0' && c.args[k].short_name == a.short_name)
        return {"two options share a short letter", a.id};
    }
    // "help" is reserved in every command, "version" only where a version is set. As the test
    // above limits versions to the root, a subcommand may declare its own `--version`.
    if (!a.long_name.empty() && (!is_name(a.long_name) || a.long_name == "help" ||
                                 (a.long_name == "version" && !c.version.empty()))) {
      return {"a long name must be a word other than the built-in help and version", a.id};
    }
    if (a.short_name != '\0') {
      const char s = a.short_name;
      const bool alnum = (s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z') || (s >= '0' && s <= '9');
      if (!alnum || s == 'h' || (s == 'V' && !c.version.empty())) {
        return {"a short letter must be an ASCII letter or digit other than the built-in -h and -V", a.id};
      }
    }
    if (a.is_flag() && (a.is_required || a.has_default || a.is_trailing)) {
      return {"a flag cannot be required, defaulted or trailing", a.id};
    }
    if (a.is_required && a.has_default) return {"an argument cannot be both required and defaulted", a.id};
    if (a.has_default) {
      std::uint64_t n64 = 0;
      std::uint32_t n32 = 0;
      // Only the error code matters; the parsed numbers are dropped. Checking here means a
      // malformed numeric default is found without waiting for a command line that relies on it.
      if ((a.type == ValueType::U64 && parse_u64(a.default_text, n64) != NumberError::None) ||
          (a.type == ValueType::U32 && parse_u32(a.default_text, n32) != NumberError::None)) {
        return {"a default value is not valid for its value type", a.id};
      }
    }
    for (const std::string_view& other : a.conflicts) {
      if (other.empty()) continue;
      // The lookup covers the whole command, so a conflict may name an argument declared later.
      // Naming itself is refused, since such an argument would exclude its own use.
      if (other == a.id || (c.find_arg(other) == nullptr && c.find_group(other) == nullptr)) {
        return {"a conflict must name another argument or a group (at most max_conflicts)", a.id};
      }
    }
    if (a.is_trailing && (!a.is_positional() || a.type != ValueType::Text)) {
      return {"only a positional text argument can be a trailing list", a.id};
    }
    if (a.is_positional()) {
      any_positional = true;
      // Tested before this argument sets the flag, so the trailing list itself passes and the next
      // positional after it is refused.
      if (trailing_seen) return {"a trailing list must be the last positional argument", a.id};
      // For `id` required then `has_psyche` optional, the flag is still false at `id` and both
      // pass. Reversed, `has_psyche` sets it and `id` is refused. A positional with a default
      // counts as optional here.
      if (a.is_required && optional_seen)
        return {"a required positional cannot follow an optional one", a.id};
      if (!a.is_required) optional_seen = true;
      if (a.is_trailing) trailing_seen = true;
    }
  }
  for (std::size_t i = 0; i < c.groups.size(); ++i) {
    const Group& g = c.groups[i];
    // Arguments and groups share one set of names because a conflict may refer to either; a shared
    // name would be ambiguous.
    if (!is_name(g.name) || c.find_arg(g.name) != nullptr)
      return {"a group needs a name no argument has", g.name};
    for (std::size_t k = 0; k < i; ++k) {
      if (c.groups[k].name == g.name) return {"two groups share a name", g.name};
    }
    for (const std::string_view& m : g.members) {
      if (c.find_arg(m) == nullptr) return {"a group member must be an argument of its command", g.name};
    }
  }
  // With both, a bare word could be either a value or a subcommand. Flags and options beside
  // subcommands are still allowed.
  if (any_positional && !c.subcommands.empty()) {
    return {"a command cannot take both positional values and subcommands", c.name};
  }
  if (c.subcommand_required && c.subcommands.empty()) {
    return {"a command that requires a subcommand must have subcommands", c.name};
  }
  for (std::size_t i = 0; i < c.subcommands.size(); ++i) {
    const Command& sub = *c.subcommands[i];
    if (sub.name == "help") return {"`help` is a built-in subcommand", sub.name};
    // Only siblings are compared, so a word may recur under another parent, as `signoff` does at
    // the top level and under `live`.
    for (std::size_t k = 0; k < i; ++k) {
      // Every word (name or alias) of an earlier subcommand must differ from every word of this one.
      const Command& other = *c.subcommands[k];
      if (other.name == sub.name) return {"two subcommands share a word", sub.name};
      for (const std::string_view& b : other.aliases) {
        if (b == sub.name) return {"an alias repeats another subcommand's word", b};
      }
      for (const std::string_view& a : sub.aliases) {
        if (a.empty()) continue;
        if (a == other.name || a == "help") return {"an alias repeats another subcommand's word", a};
        for (const std::string_view& b : other.aliases) {
          if (a == b) return {"two subcommands share an alias", a};
        }
      }
    }
    // Passing false for `is_root` is what makes a version on any nested command a fault. The first
    // fault found below ends the whole check.
    if (Fault f = check_command(sub, depth + 1, false); !f.ok()) return f;
  }
  return Fault{};
}

}  // namespace detail

// The root counts as depth 1, so `max_depth` includes it: a limit of 3 would allow the root and
// two levels beneath.
constexpr Fault check(const Command& root) { return detail::check_command(root, 1, true); }

}  // namespace cmdline
