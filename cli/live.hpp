// The `live` command: the fifteen subcommands for live agents, their lifecycle (start, stop,
// revive, signoff, fork), their Psyche state, pulses and the agent picker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"

// The subcommand records have a namespace of their own because `Stop`, `List` and `Signoff`
// also name top-level commands.
namespace zarn::cli::live {

// -- start ----------------------------------------------------------------------------------------

struct Start {
  std::string id;
  // Absent when `--period` is not given. The grammar supplies no default, so choosing one is left
  // to the code that runs the command. `Revive` and `Fork` treat their period the same way.
  std::optional<std::uint64_t> period;

  static constexpr std::string_view name = "Start";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Start::id), cmdline::field("period", &Start::period)};
  }
  friend bool operator==(const Start&, const Start&) = default;
};

inline constexpr cmdline::Arg start_args[] = {
    cmdline::positional("id").required(),
    cmdline::option("period", "period").u64(),
};

inline constexpr cmdline::Command start_command = cmdline::command("start", "Start a live agent")
                                                      .with_args(start_args)
                                                      .with_groups(cmdline::record_groups<Start>);

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  // Four states can arrive: an id alone, `--all` alone, both, or neither. The handler has to
  // decide the last two, since a bare `stop` parses to no id and all false.
  std::optional<std::string> id;
  bool all = false;

  static constexpr std::string_view name = "Stop";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Stop::id), cmdline::field("all", &Stop::all)};
  }
  friend bool operator==(const Stop&, const Stop&) = default;
};

// An id and --all neither require nor exclude each other.
inline constexpr cmdline::Arg stop_args[] = {
    cmdline::positional("id"),
    cmdline::flag("all", "all"),
};

inline constexpr cmdline::Command stop_command =
    cmdline::command("stop", "Stop a live agent or all live agents")
        .with_args(stop_args)
        .with_groups(cmdline::record_groups<Stop>);

// -- list -----------------------------------------------------------------------------------------

struct List {
  // With neither `all` nor `offline` set, only online agents are meant. `all` adds the offline
  // ones and `offline` shows nothing else. Both true cannot come from the command line, though a
  // record built in code can hold it.
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  static constexpr std::string_view name = "List";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("all", &List::all), cmdline::field("offline", &List::offline),
                      cmdline::field("here", &List::here), cmdline::field("verbose", &List::verbose)};
  }
  friend bool operator==(const List&, const List&) = default;
};

// The conflict is declared once, on `offline`, and names the other argument by its id. Renaming
// `all` means changing that string too. `here` and `verbose` declare no conflicts, so `list
// --offline --here --verbose` is accepted.
inline constexpr cmdline::Arg list_args[] = {
    cmdline::flag("all", "all").help("Include offline live agents alongside online ones"),
    // Offline-only and offline-included contradict each other; the engine refuses both orders.
    cmdline::flag("offline", "offline")
        .conflicts_with("all")
        .help("Show only offline live agents (mutually exclusive with --all)"),
    cmdline::flag("here", "here")
        .help("Filter live agents by current-cwd repo-name overlap (project_history)"),
    cmdline::flag("verbose", "verbose")
        .help("Show full per-agent info.json dump and pending count. Default emits one terse "
              "`{TAG}:{id}` line per agent"),
};

inline constexpr cmdline::Command list_command =
    cmdline::command("list",
                     "List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose for "
                     "the full info.json dump and pending counts. Use --all to include offline, --offline "
                     "for offline-only, --here to filter by current repo")
        .with_args(list_args)
        .with_groups(cmdline::record_groups<List>);

// -- commune --------------------------------------------------------------------------------------

struct Commune {
  // The record holds only the optional id. The message body arrives on stdin, so it takes no part
  // in parsing or in the comparison of two records.
  std::optional<std::string> self_id;

  static constexpr std::string_view name = "Commune";
  static constexpr auto fields() { return std::tuple{cmdline::field("self_id", &Commune::self_id)}; }
  friend bool operator==(const Commune&, const Commune&) = default;
};

inline constexpr cmdline::Arg commune_args[] = {
    cmdline::positional("self_id"),
};

inline constexpr cmdline::Command commune_command =
    cmdline::command("commune", "Send a communal update (reads message body from stdin)")
        .with_args(commune_args)
        .with_groups(cmdline::record_groups<Commune>);

// -- pulse-wait -----------------------------------------------------------------------------------

struct PulseWait {
  // Required on the command line, so the 0 is just a starting value. A typed 0 is also accepted,
  // since no minimum is declared.
  std::uint64_t seconds = 0;

  static constexpr std::string_view name = "PulseWait";
  static constexpr auto fields() { return std::tuple{cmdline::field("seconds", &PulseWait::seconds)}; }
  friend bool operator==(const PulseWait&, const PulseWait&) = default;
};

inline constexpr cmdline::Arg pulse_wait_args[] = {
    cmdline::positional("seconds").u64().required(),
};

inline constexpr cmdline::Command pulse_wait_command = cmdline::command("pulse-wait", "Wait for a pulse")
                                                           .with_args(pulse_wait_args)
                                                           .with_groups(cmdline::record_groups<PulseWait>);

// -- list-psyches ---------------------------------------------------------------------------------

struct ListPsyches {
  // Though empty, this record takes a full place among the `LiveCommands` alternatives, at index
  // 5. Leaving it out would shift every later alternative down by one against `subcommands`.
  static constexpr std::string_view name = "ListPsyches";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const ListPsyches&, const ListPsyches&) = default;
};

// No arguments, hence no table and no groups. The command still has to be listed in `subcommands`
// to be reachable under `live`.
inline constexpr cmdline::Command list_psyches_command =
    cmdline::command("list-psyches", "List psyche processes");

// -- psyche-download ------------------------------------------------------------------------------

struct PsycheDownload {
  // The same shape as `Commune` and `ClearPsyche`, a single optional `self_id`. Inside
  // `LiveCommands` the type alone keeps a download from being taken for a clear.
  std::optional<std::string> self_id;

  static constexpr std::string_view name = "PsycheDownload";
  static constexpr auto fields() { return std::tuple{cmdline::field("self_id", &PsycheDownload::self_id)}; }
  friend bool operator==(const PsycheDownload&, const PsycheDownload&) = default;
};

inline constexpr cmdline::Arg psyche_download_args[] = {
    cmdline::positional("self_id"),
};

inline constexpr cmdline::Command psyche_download_command =
    cmdline::command("psyche-download", "Download psyche state")
        .with_args(psyche_download_args)
        .with_groups(cmdline::record_groups<PsycheDownload>);

// -- clear-psyche ---------------------------------------------------------------------------------

struct ClearPsyche {
  // May be absent, so a bare `clear-psyche` parses. The grammar asks for no confirmation and names
  // no target in that case, which leaves the choice of agent to the handler.
  std::optional<std::string> self_id;

  static constexpr std::string_view name = "ClearPsyche";
  static constexpr auto fields() { return std::tuple{cmdline::field("self_id", &ClearPsyche::self_id)}; }
  friend bool operator==(const ClearPsyche&, const ClearPsyche&) = default;
};

inline constexpr cmdline::Arg clear_psyche_args[] = {
    cmdline::positional("self_id"),
};

inline constexpr cmdline::Command clear_psyche_command =
    cmdline::command("clear-psyche", "Clear psyche state")
        .with_args(clear_psyche_args)
        .with_groups(cmdline::record_groups<ClearPsyche>);

// -- suppress-drift -------------------------------------------------------------------------------

struct SuppressDrift {
  // The marker is kept per pair, so both halves are required: `suppress-drift a p1` and
  // `suppress-drift a p2` are two separate suppressions for one agent.
  std::string self_id;
  std::string project;

  static constexpr std::string_view name = "SuppressDrift";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("self_id", &SuppressDrift::self_id),
                      cmdline::field("project", &SuppressDrift::project)};
  }
  friend bool operator==(const SuppressDrift&, const SuppressDrift&) = default;
};

// Both words are free text and told apart by place alone, so the project must come second.
inline constexpr cmdline::Arg suppress_drift_args[] = {
    cmdline::positional("self_id").required(),
    cmdline::positional("project").required(),
};

inline constexpr cmdline::Command suppress_drift_command =
    cmdline::command("suppress-drift",
                     "Write a per-(self_id, project) drift suppression marker so future psyche-download "
                     "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)")
        .with_args(suppress_drift_args)
        .with_groups(cmdline::record_groups<SuppressDrift>);

// -- revive ---------------------------------------------------------------------------------------

struct Revive {
  std::string id;
  // Absent means the caller gave no period. Nothing here says whether an earlier one is reused;
  // the record only reports that none was typed.
  std::optional<std::uint64_t> period;

  static constexpr std::string_view name = "Revive";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Revive::id), cmdline::field("period", &Revive::period)};
  }
  friend bool operator==(const Revive&, const Revive&) = default;
};

// The same grammar as `start`, under its own record. A change to how a period is written should be
// made in `start_args` and `fork_args` as well, or the three commands drift apart.
inline constexpr cmdline::Arg revive_args[] = {
    cmdline::positional("id").required(),
    cmdline::option("period", "period").u64(),
};

inline constexpr cmdline::Command revive_command = cmdline::command("revive", "Revive a live agent")
                                                       .with_args(revive_args)
                                                       .with_groups(cmdline::record_groups<Revive>);

// -- boot-spine -----------------------------------------------------------------------------------

struct BootSpine {
  // One id is enough here, whereas the `_spine-wrapper` loop it spawns takes two. The second id is
  // therefore never part of this command line.
  std::string id;

  static constexpr std::string_view name = "BootSpine";
  static constexpr auto fields() { return std::tuple{cmdline::field("id", &BootSpine::id)}; }
  friend bool operator==(const BootSpine&, const BootSpine&) = default;
};

inline constexpr cmdline::Arg boot_spine_args[] = {
    cmdline::positional("id").required(),
};

inline constexpr cmdline::Command boot_spine_command =
    cmdline::command("boot-spine", "Start the Spine supervisor")
        .with_args(boot_spine_args)
        .with_groups(cmdline::record_groups<BootSpine>);

// -- signoff --------------------------------------------------------------------------------------

struct Signoff {
  std::string id;
  // Whatever word stands in the second place, kept as text rather than read as a yes or no.
  std::optional<std::string> has_psyche;
  // Absent when no message was given, which stays distinct from an empty one passed as `-m ""`.
  std::optional<std::string> message;

  static constexpr std::string_view name = "Signoff";
  // The field order matches `signoff_args`, but the names do the pairing work a reader should
  // check: each one repeats an argument id exactly.
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Signoff::id), cmdline::field("has_psyche", &Signoff::has_psyche),
                      cmdline::field("message", &Signoff::message)};
  }
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// Only the switch reaches the message. `signoff a -m bye` leaves has_psyche absent and sets
// message to `bye`, while `signoff a bye` puts `bye` into has_psyche and leaves the message
// absent. The option can be left out without moving the positionals.
inline constexpr cmdline::Arg signoff_args[] = {
    cmdline::positional("id").required(),
    cmdline::positional("has_psyche"),
    cmdline::option("message", "message")
        .short_option('m')
        .help("Optional final commune message bundled with signoff"),
};

inline constexpr cmdline::Command signoff_command =
    cmdline::command("signoff", "Graceful signoff with INIT_SIGNOFF")
        .with_args(signoff_args)
        .with_groups(cmdline::record_groups<Signoff>);

// -- amend-signoff --------------------------------------------------------------------------------

struct AmendSignoff {
  std::string self_id;
  // `amend-signoff a see --all logs` gives the three elements `see`, `--all` and `logs`. The
  // argument is not marked required, so the handler has to cope with an empty list.
  std::vector<std::string> message;

  static constexpr std::string_view name = "AmendSignoff";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("self_id", &AmendSignoff::self_id),
                      cmdline::field("message", &AmendSignoff::message)};
  }
  friend bool operator==(const AmendSignoff&, const AmendSignoff&) = default;
};

// The notes are free prose: once they begin, every later word belongs to them, even one that
// looks like an option, and the words are kept apart rather than joined.
inline constexpr cmdline::Arg amend_signoff_args[] = {
    cmdline::positional("self_id").required(),
    cmdline::positional("message").trailing(),
};

inline constexpr cmdline::Command amend_signoff_command =
    cmdline::command("amend-signoff", "Amend Psyche context after signoff with additional notes")
        .with_args(amend_signoff_args)
        .with_groups(cmdline::record_groups<AmendSignoff>);

// -- fork -----------------------------------------------------------------------------------------

struct Fork {
  // Source first, new id second: `fork a b --period 60` copies from `a` to `b`. The parser cannot
  // notice a swap, since both are text and neither is checked for existence at that point.
  std::string src;
  std::string new_id;
  std::optional<std::uint64_t> period;

  static constexpr std::string_view name = "Fork";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("src", &Fork::src), cmdline::field("new_id", &Fork::new_id),
                      cmdline::field("period", &Fork::period)};
  }
  friend bool operator==(const Fork&, const Fork&) = default;
};

// The ids are taken as any text: checking them against the id pattern is the tool's job when
// it runs, not the grammar's.
inline constexpr cmdline::Arg fork_args[] = {
    cmdline::positional("src").required().help(
        "Source agent ID — must have an existing context file in psyches/tracked/"),
    cmdline::positional("new_id").required().help("New agent ID — must not already have an zarnery perch"),
    cmdline::option("period", "period").u64(),
};

// The id checks and the file copying named in the about text happen when the command runs. A
// successfully parsed `Fork` therefore proves only that two words were given, not that the source
// exists or that the new id is free.
inline constexpr cmdline::Command fork_command =
    cmdline::command("fork",
                     "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md "
                     "and {src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids "
                     "are validated against id_validate regex")
        .with_args(fork_args)
        .with_groups(cmdline::record_groups<Fork>);

// -- pick-spec ------------------------------------------------------------------------------------

struct PickSpec {
  // Its presence selects the mode. Absent asks for the no-argument picker, and a value asks for
  // the state of that one name. An empty string still counts as present, so test the optional
  // rather than the text.
  std::optional<std::string> resolve;

  static constexpr std::string_view name = "PickSpec";
  static constexpr auto fields() { return std::tuple{cmdline::field("resolve", &PickSpec::resolve)}; }
  friend bool operator==(const PickSpec&, const PickSpec&) = default;
};

// An option rather than a positional, so a bare word after `pick-spec` is not taken as a name to
// resolve.
inline constexpr cmdline::Arg pick_spec_args[] = {
    cmdline::option("resolve", "resolve")
        .help("Resolve a user-typed agent name against project + zarnery state. When set, output kind is "
              "\"resolve\" instead of auto/pick/prompt-new"),
};

inline constexpr cmdline::Command pick_spec_command =
    cmdline::command("pick-spec",
                     "Build an AskUserQuestion-ready JSON spec for /qvx:live no-arg picker. Without "
                     "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
                     "history. With --resolve <name>, emits a `resolve` spec describing cross-repo "
                     "collision state for that name")
        .with_args(pick_spec_args)
        .with_groups(cmdline::record_groups<PickSpec>);

// -------------------------------------------------------------------------------------------------

// In the order of `LiveCommands`: a subcommand's place here is its alternative's index there.
inline constexpr const cmdline::Command* subcommands[] = {
    &start_command,           &stop_command,         &list_command,
    &commune_command,         &pulse_wait_command,   &list_psyches_command,
    &psyche_download_command, &clear_psyche_command, &suppress_drift_command,
    &revive_command,          &boot_spine_command,   &signoff_command,
    &amend_signoff_command,   &fork_command,         &pick_spec_command,
};

}  // namespace zarn::cli::live

namespace zarn::cli {

// The `live` subcommands, in declaration order: the order of the help listing and the dump.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::PsycheDownload, live::ClearPsyche, live::SuppressDrift, live::Revive, live::BootSpine,
                 live::Signoff, live::AmendSignoff, live::Fork, live::PickSpec>;

// A default-constructed `Live` already holds a command: a variant starts in its first alternative,
// here `live::Start` with an empty id and no period. Adding a subcommand takes a record, a
// command, and an entry at the same index in both `LiveCommands` and `subcommands`. `Signoff`, for
// example, is index 11 in each.
struct Live {
  // Never absent: `live` refuses to run without one of its subcommands.
  LiveCommands command;

  static constexpr std::string_view name = "Live";
  // The one field is the variant itself, not an argument. Its name therefore matches no id in a
  // table, and `live` has none.
  static constexpr auto fields() { return std::tuple{cmdline::field("command", &Live::command)}; }
  // Variants compare by alternative first and contents second, so `PsycheDownload` and
  // `ClearPsyche` with the same `self_id` are unequal. This needs each alternative to have its own
  // `operator==`, so a new record must define one too.
  friend bool operator==(const Live&, const Live&) = default;
};

// `with_subcommands` receives pointers to the command objects, which is sound because they are
// namespace-scope constants that live for the whole program. `.require_subcommand()` is what
// upholds the rule on `Live::command`: without it, a bare `live` would have no alternative to
// store.
inline constexpr cmdline::Command live_command = cmdline::command("live", "Live agent subcommands")
                                                     .with_groups(cmdline::record_groups<Live>)
                                                     .with_subcommands(live::subcommands)
                                                     .require_subcommand()
                                                     .help_when_empty();

}  // namespace zarn::cli
