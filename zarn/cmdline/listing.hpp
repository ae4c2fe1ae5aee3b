// What a command lists wherever a person or a shell reads about it: its commands, its arguments
// and its options, the built-in ones in their places. Help, manual pages, the Markdown reference,
// completion, suggestions and the fuzz dictionary all walk this one listing, so that none of
// them can list a command differently.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// A view of one command's listing; it allocates nothing and holds only the command's address.
//
//   Listing(c).options([&](const Arg& a) { ... });   // c's options, then -h, --help, ...
class Listing {
 public:
  constexpr explicit Listing(const Command& c) : command_(&c) {}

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
  // Its options in declaration order, then the built-in `-h, --help`, then `-V, --version` where
  // the command has a version (`is_builtin` tells them apart).
  template <class F>
  constexpr void options(F&& f) const {
    for (const Arg& a : command_->args) {
      if (!a.is_positional()) f(a);
    }
    f(help_flag());
    if (!command_->version.empty()) f(version_flag());
  }

 private:
  const Command* command_;
};

// Whether a listed command or option is one that every grammar has without declaring it.
constexpr bool is_builtin(const Command& c) { return &c == &help_subcommand(); }
constexpr bool is_builtin(const Arg& a) { return &a == &help_flag() || &a == &version_flag(); }

}  // namespace zarn::cmdline
