// The declarations of the listener commands (zarn/cli/listener.hpp): `setup`, `poll`.
// Every help text of these commands is here. Only the units that derive or read the grammar
// include this (zarn/cli/root_declarations.hpp gathers them all): a unit that parses and
// visits records includes the records alone and never evaluates a declaration.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/listener.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

constexpr auto Setup::declaration() {
  return cmdline::record(cmdline::command("setup", "Register a perch (listener inbox)"),
                         cmdline::positional<&Setup::id>(),
                         cmdline::positional<&Setup::mode>().default_value("listen"));
}

constexpr auto Poll::declaration() {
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

}  // namespace zarn::cli
