// The declarations of the perch commands (zarn/cli/perch.hpp).
// Every help text of these commands is here. Only the units that derive or read the grammar
// include this (zarn/cli/root_declarations.hpp gathers them all): a unit that parses and
// visits records includes the records alone and never evaluates a declaration.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/perch.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

constexpr auto List::declaration() {
  // "Offline only" and "offline too" cannot both hold; the engine enforces a conflict both ways,
  // so declaring it once, on `offline`, is enough.
  return cmdline::record(
      cmdline::command("list",
                       "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose "
                       "for the full info.json dump and pending counts. Use --all to include offline, "
                       "--offline for offline-only, --here to filter by current repo (matched via "
                       "info.json.project_history overlap)"),
      cmdline::flag<&List::all>().help("Include offline perches alongside online ones"),
      cmdline::flag<&List::offline>().conflicts_with("all").help(
          "Show only offline perches (mutually exclusive with --all)"),
      cmdline::flag<&List::here>().help("Filter perches by current-cwd repo-name overlap (project_history)"),
      cmdline::flag<&List::verbose>().help(
          "Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` "
          "line per agent"));
}

constexpr auto Whoami::declaration() {
  return cmdline::record(cmdline::command("whoami", "Identify which active perch belongs to this session"));
}

constexpr auto Stop::declaration() {
  // `id` and `--all` are deliberately independent: the command decides what both together mean.
  return cmdline::record(cmdline::command("stop", "Stop a perch or all perches"),
                         cmdline::positional<&Stop::id>(), cmdline::flag<&Stop::all>());
}

constexpr auto CleanupSession::declaration() {
  return cmdline::record(cmdline::command("cleanup-session", "Clean up a session"),
                         cmdline::positional<&CleanupSession::session_id>());
}

constexpr auto GsdSetup::declaration() {
  return cmdline::record(cmdline::command("gsd-setup", "Set up GSD workflow"));
}

constexpr auto Reboot::declaration() {
  return cmdline::record(cmdline::command("reboot", "Reboot an agent"), cmdline::positional<&Reboot::id>());
}

constexpr auto Signoff::declaration() {
  return cmdline::record(cmdline::command("signoff", "Deprecated: use `live signoff` instead").hide(),
                         cmdline::positional<&Signoff::id>(), cmdline::positional<&Signoff::has_psyche>());
}

constexpr auto Stash::declaration() {
  return cmdline::record(cmdline::command("stash", "Deprecated: use signoff instead").hide(),
                         cmdline::positional<&Stash::id>(), cmdline::positional<&Stash::has_psyche>());
}

constexpr auto SessionResume::declaration() {
  return cmdline::record(cmdline::command("session-resume", "Resume a session"));
}

}  // namespace zarn::cli
