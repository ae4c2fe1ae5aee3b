// The listener commands: `setup` registers a perch (a listener inbox), `poll` reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

// -- setup ----------------------------------------------------------------------------------------

struct Setup {
  std::string id;
  std::string mode;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("setup", "Register a perch (listener inbox)"),
                           cmdline::positional<&Setup::id>(),
                           cmdline::positional<&Setup::mode>().default_value("listen"));
  }
  friend bool operator==(const Setup&, const Setup&) = default;
};

// -- poll -----------------------------------------------------------------------------------------

struct Poll {
  std::string id;
  std::string mode;
  bool setup = false;
  bool live = false;
  bool psyche = false;
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id;
  std::optional<std::uint64_t> pulse_interval;
  bool once = false;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("poll", "Poll for incoming messages"), cmdline::positional<&Poll::id>(),
        cmdline::positional<&Poll::mode>().default_value("listen"), cmdline::flag<&Poll::setup>(),
        cmdline::flag<&Poll::live>(), cmdline::flag<&Poll::psyche>(),
        cmdline::option<&Poll::timeout>()

            .default_value("500")
            .help("TCP accept timeout in milliseconds (default: 500)"),
        cmdline::option<&Poll::session_id>().help(
            "Use this session ID instead of generating one (accepts Claude Code UUID)"),
        cmdline::option<&Poll::pulse_interval>()

            .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no "
                  "message"),
        cmdline::flag<&Poll::once>().help(
            "Exit after delivering one event (legacy one-shot mode for Bash fallback callers). Default "
            "behavior is stream mode (long-running, one <EVENT> line per delivery)"));
  }
  friend bool operator==(const Poll&, const Poll&) = default;
};

}  // namespace zarn::cli
