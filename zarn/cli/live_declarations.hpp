// The declarations of `live` and its fifteen subcommands (zarn/cli/live.hpp).
// Every help text of these commands is here. Only the units that derive or read the grammar
// include this (zarn/cli/root_declarations.hpp gathers them all): a unit that parses and
// visits records includes the records alone and never evaluates a declaration.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/live.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

constexpr auto live::Start::declaration() {
  return cmdline::record(cmdline::command("start", "Start a live agent"), cmdline::positional<&Start::id>(),
                         cmdline::option<&Start::period>());
}

constexpr auto live::Stop::declaration() {
  // An id and --all neither require nor exclude each other.
  return cmdline::record(cmdline::command("stop", "Stop a live agent or all live agents"),
                         cmdline::positional<&Stop::id>(), cmdline::flag<&Stop::all>());
}

constexpr auto live::List::declaration() {
  return cmdline::record(
      cmdline::command(
          "list",
          "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for "
          "the full info.json dump and pending counts. Use --all to include offline, --offline "
          "for offline-only, --here to filter by current repo"),
      cmdline::flag<&List::all>().help("Include offline live agents alongside online ones"),
      // Offline-only and offline-included contradict each other; the engine refuses both orders.
      cmdline::flag<&List::offline>().conflicts_with("all").help(
          "Show only offline live agents (mutually exclusive with --all)"),
      cmdline::flag<&List::here>().help(
          "Filter live agents by current-cwd repo-name overlap (project_history)"),
      cmdline::flag<&List::verbose>().help(
          "Show full per-agent info.json dump and pending count. Default emits one terse "
          "`{TAG}:{id}` line per agent"));
}

constexpr auto live::Commune::declaration() {
  return cmdline::record(
      cmdline::command("commune", "Send a communal update (reads message body from stdin)"),
      cmdline::positional<&Commune::self_id>());
}

constexpr auto live::PulseWait::declaration() {
  return cmdline::record(cmdline::command("pulse-wait", "Wait for a pulse"),
                         cmdline::positional<&PulseWait::seconds>());
}

constexpr auto live::ListPsyches::declaration() {
  return cmdline::record(cmdline::command("list-psyches", "List psyche processes"));
}

constexpr auto live::PsycheDownload::declaration() {
  return cmdline::record(cmdline::command("psyche-download", "Download psyche state"),
                         cmdline::positional<&PsycheDownload::self_id>());
}

constexpr auto live::ClearPsyche::declaration() {
  return cmdline::record(cmdline::command("clear-psyche", "Clear psyche state"),
                         cmdline::positional<&ClearPsyche::self_id>());
}

constexpr auto live::SuppressDrift::declaration() {
  return cmdline::record(
      cmdline::command("suppress-drift",
                       "Write a per-(self_id, project) drift suppression marker so future psyche-download "
                       "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)"),
      cmdline::positional<&SuppressDrift::self_id>(), cmdline::positional<&SuppressDrift::project>());
}

constexpr auto live::Revive::declaration() {
  return cmdline::record(cmdline::command("revive", "Revive a live agent"),
                         cmdline::positional<&Revive::id>(), cmdline::option<&Revive::period>());
}

constexpr auto live::BootSpine::declaration() {
  return cmdline::record(cmdline::command("boot-spine", "Start the Spine supervisor"),
                         cmdline::positional<&BootSpine::id>());
}

constexpr auto live::Signoff::declaration() {
  return cmdline::record(cmdline::command("signoff", "Graceful signoff with INIT_SIGNOFF"),
                         cmdline::positional<&Signoff::id>(), cmdline::positional<&Signoff::has_psyche>(),
                         cmdline::option<&Signoff::message>().short_option('m').help(
                             "Optional final commune message bundled with signoff"));
}

constexpr auto live::AmendSignoff::declaration() {
  // The notes are free prose: once they begin, every later word belongs to them, even one that
  // looks like an option, and the words are kept apart rather than joined.
  return cmdline::record(
      cmdline::command("amend-signoff", "Amend Psyche context after signoff with additional notes"),
      cmdline::positional<&AmendSignoff::self_id>(),
      cmdline::positional<&AmendSignoff::message>().takes_rest());
}

constexpr auto live::Fork::declaration() {
  // The ids are taken as any text: checking them against the id pattern is the tool's job when
  // it runs, not the grammar's.
  return cmdline::record(
      cmdline::command("fork",
                       "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md "
                       "and {src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids "
                       "are validated against id_validate regex"),
      cmdline::positional<&Fork::src>().help(
          "Source agent ID — must have an existing context file in psyches/tracked/"),
      cmdline::positional<&Fork::new_id>().help("New agent ID — must not already have an zarnery perch"),
      cmdline::option<&Fork::period>());
}

constexpr auto live::PickSpec::declaration() {
  return cmdline::record(
      cmdline::command("pick-spec",
                       "Build an AskUserQuestion-ready JSON spec for /qvx:live no-arg picker. Without "
                       "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
                       "history. With --resolve <name>, emits a `resolve` spec describing cross-repo "
                       "collision state for that name"),
      cmdline::option<&PickSpec::resolve>().help(
          "Resolve a user-typed agent name against project + zarnery state. When set, output kind is "
          "\"resolve\" instead of auto/pick/prompt-new"));
}

constexpr auto Live::declaration() {
  return cmdline::record(cmdline::command("live", "Live agent subcommands").help_when_empty(),
                         cmdline::subcommands<&Live::command>());
}

}  // namespace zarn::cli
