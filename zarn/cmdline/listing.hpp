// What a command lists wherever a person or a shell reads about it: its commands, its arguments
// and its options, the built-in ones in their places. Help, manual pages, the Markdown reference,
// completion, suggestions and the fuzz dictionary all walk this one listing, so that none of
// them can list a command differently.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/internal/walk.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/value_kind.hpp"

namespace zarn::cmdline {

// A view of one command's listing; it allocates nothing and holds only the command's address.
//
//   Listing(c).options([&](const Arg& a) { ... });   // c's options, then -h, --help, ...
class Listing {
 public:
  constexpr explicit Listing(const Command& c) : command_(&c) {}
  // A command reached through `above` (the root first) lists their global options too.
  constexpr Listing(const Command& c, std::span<const Command* const> above) : command_(&c), above_(above) {}

  // Whether the command lists commands at all: wherever it has subcommands, shown or hidden,
  // since the built-in `help` is there too.
  constexpr bool has_commands() const { return command_->has_help_subcommand(); }
  // Whether it has positional arguments.
  constexpr bool has_arguments() const {
    for (const Arg& a : command_->args) {
      if (a.is_positional()) return true;
    }
    return false;
  }

  // Its shown subcommands, in declaration order: hidden ones parse but are never listed.
  template <class F>
  constexpr void shown_subcommands(F&& f) const {
    for (const Command* sub : command_->subcommands) {
      if (!sub->hidden) f(*sub);
    }
  }
  // Its shown subcommands, then the built-in `help` (`is_builtin` tells them apart).
  template <class F>
  constexpr void commands(F&& f) const {
    if (!has_commands()) return;
    shown_subcommands(f);
    f(help_subcommand());
  }
  // Its positional arguments, in declaration order.
  template <class F>
  constexpr void arguments(F&& f) const {
    for (const Arg& a : command_->args) {
      if (a.is_positional()) f(a);
    }
  }
  // Its options in declaration order, the global options of the commands above it (the
  // nearest first), then the built-in `-h, --help`, then `-V, --version` where the command has a
  // version (`is_builtin` tells them apart).
  template <class F>
  constexpr void options(F&& f) const {
    for (const Arg& a : command_->args) {
      if (!a.is_positional()) f(a);
    }
    for (std::size_t d = above_.size(); d-- > 0;) {
      for (const Arg& a : above_[d]->args) {
        if (a.is_global) f(a);
      }
    }
    f(help_flag());
    if (!command_->version.empty()) f(version_flag());
  }

 private:
  const Command* command_;
  std::span<const Command* const> above_;
};

// What is known of one argument of a command, beside the listing: help, pages, the reference,
// completion and the description read an argument's facts here, so that what they state is
// what the parser does. It allocates nothing and holds the command's and the argument's address;
// the argument may be a built-in one, which has no conflicts and belongs to no group.
//
//   ArgFacts(c, a).conflicts([&](const Arg& other) { ... });  // every one the parser refuses with `a`
class ArgFacts {
 public:
  constexpr ArgFacts(const Command& c, const Arg& a) : command_(&c), arg_(&a) {}

  constexpr const Arg& arg() const { return *arg_; }
  // How usage lines, errors and pages name it: "<ID>", "[MESSAGE]...", "--timeout <TIMEOUT>".
  std::string spec() const { return arg_spec(*arg_); }
  // Its short and long option names and its value name, each empty where it has none.
  OptionSpelling spelling() const { return spell_option(*arg_); }
  constexpr const ValueKind& kind() const { return arg_->kind(); }
  constexpr bool has_default() const { return arg_->has_default; }
  constexpr std::string_view default_text() const { return arg_->default_text; }
  constexpr std::span<const std::string_view> choices() const { return arg_->choices; }
  // Whether a number has a lowest and highest value, both included.
  constexpr bool has_range() const { return arg_->has_range; }
  // Both bounds as help and pages show them: "1..=65535".
  std::string range_text() const { return spell_range(*arg_); }
  // The environment variable whose value is used when the line gives none; empty for none.
  constexpr std::string_view env() const { return arg_->env_name; }
  // Accepted after any command below its own too.
  constexpr bool global() const { return arg_->is_global; }
  // May be given again: an option keeps each value in order, a flag counts its givings.
  constexpr bool repeats() const { return arg_->repeats; }
  // The engine has no hidden arguments and no aliases of one; the marks are there so that
  // every reader asks.
  constexpr bool hidden() const { return false; }
  constexpr std::span<const std::string_view> aliases() const { return {}; }

  // The ids its declaration names as conflicts, arguments or groups, as declared: what a
  // description lists, from which a reader works out the pairs as `conflicts` does.
  template <class F>
  constexpr void declared_conflicts(F&& f) const {
    for (std::string_view id : arg_->conflicts) {
      if (!id.empty()) f(id);
    }
  }

  // Whether the parser refuses this argument and `other`, of the same command, given together:
  // either names the other or a group of it, or both are members of a group that takes one
  // member at most. Worked out by the helpers the parser itself refuses a line with.
  constexpr bool conflicts_with(const Arg& other) const {
    const std::size_t i = index_of(*arg_);
    const std::size_t k = index_of(other);
    const std::size_t n = command_->args.size();
    if (i == n || k == n || i == k) return false;
    const auto only = [](std::size_t x) { return [x](std::size_t j) { return j == x; }; };
    if (internal::declared_conflict(*command_, i, only(k)) < n) return true;
    if (internal::declared_conflict(*command_, k, only(i)) < n) return true;
    for (const Group& g : command_->groups) {
      if (!g.multiple && command_->arg_named_by(i, g.name) &&
          internal::exclusive_partner(*command_, g, i, only(k)) < n)
        return true;
    }
    return false;
  }
  // Each argument of the command that the parser refuses beside this one, in declaration order.
  template <class F>
  constexpr void conflicts(F&& f) const {
    for (const Arg& other : command_->args) {
      if (conflicts_with(other)) f(other);
    }
  }
  // The groups it is a member of, in declaration order: `Group::required` says that one of
  // the members must be given, `Group::multiple` false that one at most may be.
  template <class F>
  constexpr void groups(F&& f) const {
    const std::size_t i = index_of(*arg_);
    for (const Group& g : command_->groups) {
      if (i < command_->args.size() && command_->arg_named_by(i, g.name)) f(g);
    }
  }

 private:
  constexpr std::size_t index_of(const Arg& a) const {
    for (std::size_t i = 0; i < command_->args.size(); ++i) {
      if (&command_->args[i] == &a) return i;
    }
    return command_->args.size();
  }

  const Command* command_;
  const Arg* arg_;
};

// Whether a listed command or option is one that every grammar has without declaring it.
constexpr bool is_builtin(const Command& c) { return &c == &help_subcommand(); }
constexpr bool is_builtin(const Arg& a) { return &a == &help_flag() || &a == &version_flag(); }

}  // namespace zarn::cmdline
