// The perch and session commands: listing, identifying, stopping and rebooting agents, and
// cleaning up or resuming sessions. `signoff` and `stash` are retired but still parse, hidden,
// into their own records.
#pragma once

#include <optional>
#include <string>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

// -- list -----------------------------------------------------------------------------------------

struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  static constexpr auto declaration() {
    // "Offline only" and "offline too" cannot both hold; the engine enforces a conflict both ways,
    // so declaring it once, on `offline`, is enough.
    return cmdline::record(
        cmdline::command(
            "list",
            "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose "
            "for the full info.json dump and pending counts. Use --all to include offline, "
            "--offline for offline-only, --here to filter by current repo (matched via "
            "info.json.project_history overlap)"),
        cmdline::flag<&List::all>().help("Include offline perches alongside online ones"),
        cmdline::flag<&List::offline>().conflicts_with("all").help(
            "Show only offline perches (mutually exclusive with --all)"),
        cmdline::flag<&List::here>().help(
            "Filter perches by current-cwd repo-name overlap (project_history)"),
        cmdline::flag<&List::verbose>().help(
            "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` "
            "line per agent"));
  }
  friend bool operator==(const List&, const List&) = default;
};

// -- whoami ---------------------------------------------------------------------------------------

struct Whoami {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("whoami", "Identify which active perch belongs to this session"));
  }
  friend bool operator==(const Whoami&, const Whoami&) = default;
};

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  std::optional<std::string> id;
  bool all = false;

  static constexpr auto declaration() {
    // `id` and `--all` are deliberately independent: the command decides what both together mean.
    return cmdline::record(cmdline::command("stop", "Stop a perch or all perches"),
                           cmdline::positional<&Stop::id>(), cmdline::flag<&Stop::all>());
  }
  friend bool operator==(const Stop&, const Stop&) = default;
};

// -- cleanup-session ------------------------------------------------------------------------------

struct CleanupSession {
  std::optional<std::string> session_id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("cleanup-session", "Clean up a session"),
                           cmdline::positional<&CleanupSession::session_id>());
  }
  friend bool operator==(const CleanupSession&, const CleanupSession&) = default;
};

// -- gsd-setup ------------------------------------------------------------------------------------

struct GsdSetup {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("gsd-setup", "Set up GSD workflow"));
  }
  friend bool operator==(const GsdSetup&, const GsdSetup&) = default;
};

// -- reboot ---------------------------------------------------------------------------------------

struct Reboot {
  std::optional<std::string> id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("reboot", "Reboot an agent"), cmdline::positional<&Reboot::id>());
  }
  friend bool operator==(const Reboot&, const Reboot&) = default;
};

// -- signoff and stash ----------------------------------------------------------------------------

// Both retired commands keep their own records so that old callers are never silently rerouted
// to `live signoff`. `has_psyche` is text, not a flag: it holds whatever word stands there.
struct Signoff {
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("signoff", "Deprecated: use `live signoff` instead").hide(),
                           cmdline::positional<&Signoff::id>(), cmdline::positional<&Signoff::has_psyche>());
  }
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

struct Stash {
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("stash", "Deprecated: use signoff instead").hide(),
                           cmdline::positional<&Stash::id>(), cmdline::positional<&Stash::has_psyche>());
  }
  friend bool operator==(const Stash&, const Stash&) = default;
};

// -- session-resume -------------------------------------------------------------------------------

struct SessionResume {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("session-resume", "Resume a session"));
  }
  friend bool operator==(const SessionResume&, const SessionResume&) = default;
};

}  // namespace zarn::cli
