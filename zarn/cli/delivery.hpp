// The delivery commands: `send` and `ring` carry a message to another agent's perch; `reply`
// survives, hidden, for callers that predate `send --reply-to`. None of them takes the message
// text as an argument.
#pragma once

#include <optional>
#include <string>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

// -- send -----------------------------------------------------------------------------------------

struct Send {
  std::string target;
  std::optional<std::string> from;
  std::optional<std::string> reply_to;
  bool deferred = false;

  static constexpr auto declaration() {
    // A hidden alias: accepted like the word itself, reported as `send`, never listed in help.
    return cmdline::record(
        cmdline::command("send", "Send a message to a target perch (fire-and-forget)").alias("deliver"),
        cmdline::positional<&Send::target>(), cmdline::positional<&Send::from>(),
        cmdline::option<&Send::reply_to>().help("Reply to a sender (formerly standalone reply command)"),
        cmdline::flag<&Send::deferred>().help(
            "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
  }
  friend bool operator==(const Send&, const Send&) = default;
};

// -- ring -----------------------------------------------------------------------------------------

struct Ring {
  std::string target;
  std::optional<std::string> from;

  static constexpr auto declaration() {
    // The about text names `ask` itself, so the alias stays out of the generated help.
    return cmdline::record(
        cmdline::command("ring", "Send a message and wait for reply (alias: ask)").alias("ask"),
        cmdline::positional<&Ring::target>(), cmdline::positional<&Ring::from>());
  }
  friend bool operator==(const Ring&, const Ring&) = default;
};

// -- reply ----------------------------------------------------------------------------------------

// Retired in favour of `send --reply-to`, yet kept as its own record: old callers get exactly
// what they asked for, never a rewritten `Send`.
struct Reply {
  std::string sender;
  std::optional<std::string> my_id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("reply", "Deprecated: use `send --reply-to` instead").hide(),
                           cmdline::positional<&Reply::sender>(), cmdline::positional<&Reply::my_id>());
  }
  friend bool operator==(const Reply&, const Reply&) = default;
};

}  // namespace zarn::cli
