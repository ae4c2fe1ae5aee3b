// The `live` command: the fifteen subcommands for live agents, their lifecycle (start, stop,
// revive, signoff, fork), their Psyche state, pulses and the agent picker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/declare.hpp"

// The subcommand records have a namespace of their own because `Stop`, `List` and `Signoff`
// also name top-level commands.
namespace zarn::cli::live {

// -- start ----------------------------------------------------------------------------------------

struct Start {
  std::string id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("start", "Start a live agent"), cmdline::positional<&Start::id>(),
                           cmdline::option<&Start::period>());
  }
  friend bool operator==(const Start&, const Start&) = default;
};

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  std::optional<std::string> id;
  bool all = false;

  static constexpr auto declaration() {
    // An id and --all neither require nor exclude each other.
    return cmdline::record(cmdline::command("stop", "Stop a live agent or all live agents"),
                           cmdline::positional<&Stop::id>(), cmdline::flag<&Stop::all>());
  }
  friend bool operator==(const Stop&, const Stop&) = default;
};

// -- list -----------------------------------------------------------------------------------------

struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  static constexpr auto declaration() {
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
  friend bool operator==(const List&, const List&) = default;
};

// -- commune --------------------------------------------------------------------------------------

struct Commune {
  std::optional<std::string> self_id;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("commune", "Send a communal update (reads message body from stdin)"),
        cmdline::positional<&Commune::self_id>());
  }
  friend bool operator==(const Commune&, const Commune&) = default;
};

// -- pulse-wait -----------------------------------------------------------------------------------

struct PulseWait {
  std::uint64_t seconds = 0;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("pulse-wait", "Wait for a pulse"),
                           cmdline::positional<&PulseWait::seconds>());
  }
  friend bool operator==(const PulseWait&, const PulseWait&) = default;
};

// -- list-psyches ---------------------------------------------------------------------------------

struct ListPsyches {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("list-psyches", "List psyche processes"));
  }
  friend bool operator==(const ListPsyches&, const ListPsyches&) = default;
};

// -- psyche-download ------------------------------------------------------------------------------

struct PsycheDownload {
  std::optional<std::string> self_id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("psyche-download", "Download psyche state"),
                           cmdline::positional<&PsycheDownload::self_id>());
  }
  friend bool operator==(const PsycheDownload&, const PsycheDownload&) = default;
};

// -- clear-psyche ---------------------------------------------------------------------------------

struct ClearPsyche {
  std::optional<std::string> self_id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("clear-psyche", "Clear psyche state"),
                           cmdline::positional<&ClearPsyche::self_id>());
  }
  friend bool operator==(const ClearPsyche&, const ClearPsyche&) = default;
};

// -- suppress-drift -------------------------------------------------------------------------------

struct SuppressDrift {
  std::string self_id;
  std::string project;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command(
            "suppress-drift",
            "Write a per-(self_id, project) drift suppression marker so future psyche-download "
            "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)"),
        cmdline::positional<&SuppressDrift::self_id>(), cmdline::positional<&SuppressDrift::project>());
  }
  friend bool operator==(const SuppressDrift&, const SuppressDrift&) = default;
};

// -- revive ---------------------------------------------------------------------------------------

struct Revive {
  std::string id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("revive", "Revive a live agent"),
                           cmdline::positional<&Revive::id>(), cmdline::option<&Revive::period>());
  }
  friend bool operator==(const Revive&, const Revive&) = default;
};

// -- boot-spine -----------------------------------------------------------------------------------

struct BootSpine {
  std::string id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("boot-spine", "Start the Spine supervisor"),
                           cmdline::positional<&BootSpine::id>());
  }
  friend bool operator==(const BootSpine&, const BootSpine&) = default;
};

// -- signoff --------------------------------------------------------------------------------------

struct Signoff {
  std::string id;
  // Whatever word stands in the second place, kept as text rather than read as a yes or no.
  std::optional<std::string> has_psyche;
  std::optional<std::string> message;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("signoff", "Graceful signoff with INIT_SIGNOFF"),
                           cmdline::positional<&Signoff::id>(), cmdline::positional<&Signoff::has_psyche>(),
                           cmdline::option<&Signoff::message>().short_option('m').help(
                               "Optional final commune message bundled with signoff"));
  }
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// -- amend-signoff --------------------------------------------------------------------------------

struct AmendSignoff {
  std::string self_id;
  std::vector<std::string> message;

  static constexpr auto declaration() {
    // The notes are free prose: once they begin, every later word belongs to them, even one that
    // looks like an option, and the words are kept apart rather than joined.
    return cmdline::record(
        cmdline::command("amend-signoff", "Amend Psyche context after signoff with additional notes"),
        cmdline::positional<&AmendSignoff::self_id>(), cmdline::positional<&AmendSignoff::message>());
  }
  friend bool operator==(const AmendSignoff&, const AmendSignoff&) = default;
};

// -- fork -----------------------------------------------------------------------------------------

struct Fork {
  std::string src;
  std::string new_id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration() {
    // The ids are taken as any text: checking them against the id pattern is the tool's job when
    // it runs, not the grammar's.
    return cmdline::record(
        cmdline::command(
            "fork",
            "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md "
            "and {src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids "
            "are validated against id_validate regex"),
        cmdline::positional<&Fork::src>().help(
            "Source agent ID — must have an existing context file in psyches/tracked/"),
        cmdline::positional<&Fork::new_id>().help("New agent ID — must not already have an zarnery perch"),
        cmdline::option<&Fork::period>());
  }
  friend bool operator==(const Fork&, const Fork&) = default;
};

// -- pick-spec ------------------------------------------------------------------------------------

struct PickSpec {
  std::optional<std::string> resolve;

  static constexpr auto declaration() {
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
  friend bool operator==(const PickSpec&, const PickSpec&) = default;
};

}  // namespace zarn::cli::live

namespace zarn::cli {

// The `live` subcommands, in declaration order: the order of the help listing and the dump.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::PsycheDownload, live::ClearPsyche, live::SuppressDrift, live::Revive, live::BootSpine,
                 live::Signoff, live::AmendSignoff, live::Fork, live::PickSpec>;

struct Live {
  // Never absent: `live` refuses to run without one of its subcommands.
  LiveCommands command;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("live", "Live agent subcommands").help_when_empty(),
                           cmdline::subcommands<&Live::command>());
  }
  friend bool operator==(const Live&, const Live&) = default;
};

}  // namespace zarn::cli
