// The delivery commands: `send` and `ring` carry a message to another agent's perch; `reply`
// survives, hidden, for callers that predate `send --reply-to`. None of them takes the message
// text as an argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// -- send -----------------------------------------------------------------------------------------

struct Send {
  std::string target;
  std::optional<std::string> from;
  std::optional<std::string> reply_to;
  bool deferred = false;

  static constexpr std::string_view name = "Send";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("target", &Send::target), cmdline::field("from", &Send::from),
                      cmdline::field("reply_to", &Send::reply_to),
                      cmdline::field("deferred", &Send::deferred)};
  }
  friend bool operator==(const Send&, const Send&) = default;
};

inline constexpr cmdline::Arg send_args[] = {
    cmdline::positional("target").required(),
    cmdline::positional("from"),
    cmdline::option("reply_to", "reply-to").help("Reply to a sender (formerly standalone reply command)"),
    cmdline::flag("deferred", "deferred")
        .help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"),
};

// A hidden alias: accepted like the word itself, reported as `send`, never listed in help.
inline constexpr cmdline::Command send_command =
    cmdline::command("send", "Send a message to a target perch (fire-and-forget)")
        .with_args(send_args)
        .with_groups(cmdline::record_groups<Send>)
        .alias("deliver");

// -- ring -----------------------------------------------------------------------------------------

struct Ring {
  std::string target;
  std::optional<std::string> from;

  static constexpr std::string_view name = "Ring";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("target", &Ring::target), cmdline::field("from", &Ring::from)};
  }
  friend bool operator==(const Ring&, const Ring&) = default;
};

inline constexpr cmdline::Arg ring_args[] = {
    cmdline::positional("target").required(),
    cmdline::positional("from"),
};

// The about text names `ask` itself, so the alias stays out of the generated help.
inline constexpr cmdline::Command ring_command =
    cmdline::command("ring", "Send a message and wait for reply (alias: ask)")
        .with_args(ring_args)
        .with_groups(cmdline::record_groups<Ring>)
        .alias("ask");

// -- reply ----------------------------------------------------------------------------------------

// Retired in favour of `send --reply-to`, yet kept as its own record: old callers get exactly
// what they asked for, never a rewritten `Send`.
struct Reply {
  std::string sender;
  std::optional<std::string> my_id;

  static constexpr std::string_view name = "Reply";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("sender", &Reply::sender), cmdline::field("my_id", &Reply::my_id)};
  }
  friend bool operator==(const Reply&, const Reply&) = default;
};

inline constexpr cmdline::Arg reply_args[] = {
    cmdline::positional("sender").required(),
    cmdline::positional("my_id"),
};

inline constexpr cmdline::Command reply_command =
    cmdline::command("reply", "Deprecated: use `send --reply-to` instead")
        .with_args(reply_args)
        .with_groups(cmdline::record_groups<Reply>)
        .hide();

}  // namespace zarn::cli
