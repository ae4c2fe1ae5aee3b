// The listener commands: `setup` registers a perch (a listener inbox), `poll` reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// -- setup ----------------------------------------------------------------------------------------

struct Setup {
  std::string id;
  // A plain string, not an optional, because the grammar fills it: `setup a` yields mode `listen`.
  // That default lives in `setup_args` alone, so a `Setup` built directly in code starts with an
  // empty mode.
  std::string mode;

  static constexpr std::string_view name = "Setup";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Setup::id), cmdline::field("mode", &Setup::mode)};
  }
  friend bool operator==(const Setup&, const Setup&) = default;
};

inline constexpr cmdline::Arg setup_args[] = {
    cmdline::positional("id").required(),
    cmdline::positional("mode").default_value("listen"),
};

inline constexpr cmdline::Command setup_command =
    cmdline::command("setup", "Register a perch (listener inbox)")
        .with_args(setup_args)
        .with_groups(cmdline::record_groups<Setup>);

// -- poll -----------------------------------------------------------------------------------------

struct Poll {
  std::string id;
  std::string mode;
  // `setup`, `live` and `psyche` declare no conflicts with one another, so any combination of them
  // parses and the handler has to settle what it means.
  bool setup = false;
  bool live = false;
  bool psyche = false;
  // The 0 here is not the command's default. Parsing without `--timeout` gives 500 from
  // `poll_args`, while a `Poll` built in code keeps 0 unless the caller sets it.
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id;
  // Absent means no interval was asked for, which stays distinct from an explicit 0.
  std::optional<std::uint64_t> pulse_interval;
  bool once = false;

  static constexpr std::string_view name = "Poll";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Poll::id),
                      cmdline::field("mode", &Poll::mode),
                      cmdline::field("setup", &Poll::setup),
                      cmdline::field("live", &Poll::live),
                      cmdline::field("psyche", &Poll::psyche),
                      cmdline::field("timeout", &Poll::timeout),
                      cmdline::field("session_id", &Poll::session_id),
                      cmdline::field("pulse_interval", &Poll::pulse_interval),
                      cmdline::field("once", &Poll::once)};
  }
  friend bool operator==(const Poll&, const Poll&) = default;
};

// The two durations use different units: `--timeout 500` is half a second, while `--pulse-interval
// 500` is 8 minutes 20 seconds. Default values are written as text, even for numbers, so `"500"`
// has to be readable as an unsigned 64-bit integer.
inline constexpr cmdline::Arg poll_args[] = {
    cmdline::positional("id").required(),
    cmdline::positional("mode").default_value("listen"),
    cmdline::flag("setup", "setup"),
    cmdline::flag("live", "live"),
    cmdline::flag("psyche", "psyche"),
    cmdline::option("timeout", "timeout")
        .u64()
        .default_value("500")
        .help("TCP accept timeout in milliseconds (default: 500)"),
    cmdline::option("session_id", "session-id")
        .help("Use this session ID instead of generating one (accepts Claude Code UUID)"),
    cmdline::option("pulse_interval", "pulse-interval")
        .u64()
        .help(
            "Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no message"),
    cmdline::flag("once", "once")
        .help("Exit after delivering one event (legacy one-shot mode for Bash fallback callers). Default "
              "behavior is stream mode (long-running, one <EVENT> line per delivery)"),
};

// The `setup` word is a command of its own, while `--setup` here sets only a flag in this record.
// The two share nothing but the name.
inline constexpr cmdline::Command poll_command = cmdline::command("poll", "Poll for incoming messages")
                                                     .with_args(poll_args)
                                                     .with_groups(cmdline::record_groups<Poll>);

}  // namespace zarn::cli
