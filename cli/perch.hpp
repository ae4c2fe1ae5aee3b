// The perch and session commands: listing, identifying, stopping and rebooting agents, and
// cleaning up or resuming sessions. `signoff` and `stash` are retired but still parse, hidden,
// into their own records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// -- list -----------------------------------------------------------------------------------------

struct List {
  // `all` and `offline` can both be true in a hand-built record: the conflict is declared on the
  // argument, not here, so only parsing rules it out.
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  // This text has to follow from the command word. root.cpp turns "list" into "List" and compares
  // at compile time, so renaming only one of the two stops the build.
  static constexpr std::string_view name = "List";
  // Each pair ties an argument id to the member that receives its value. The ids must be those of
  // `list_args`; the `record_agrees` assertion in root.cpp fails the build when record and
  // arguments disagree.
  static constexpr auto fields() {
    return std::tuple{cmdline::field("all", &List::all), cmdline::field("offline", &List::offline),
                      cmdline::field("here", &List::here), cmdline::field("verbose", &List::verbose)};
  }
  // `Cli` defaults its own comparison over an optional variant of the commands, so each
  // alternative needs an `operator==`. Dropping this one would leave `Cli` without a usable
  // comparison.
  friend bool operator==(const List&, const List&) = default;
};

// "Offline only" and "offline too" cannot both hold; the engine enforces a conflict both ways,
// so declaring it once, on `offline`, is enough.
inline constexpr cmdline::Arg list_args[] = {
    cmdline::flag("all", "all").help("Include offline perches alongside online ones"),
    cmdline::flag("offline", "offline")
        .conflicts_with("all")
        .help("Show only offline perches (mutually exclusive with --all)"),
    cmdline::flag("here", "here").help("Filter perches by current-cwd repo-name overlap (project_history)"),
    cmdline::flag("verbose", "verbose")
        .help("Show full per-agent info.json dump and pending count. Default emits one terse `{TAG}:{id}` "
              "line per agent"),
};

// root.hpp puts this object fifth in `top_level_commands`, and `List` is fifth in `Commands`. The
// two lists are matched by position, so a command that moves in one must move in the other.
inline constexpr cmdline::Command list_command =
    cmdline::command("list",
                     "List active perches. Default emits one terse line per agent (TAG:id). Pass --verbose "
                     "for the full info.json dump and pending counts. Use --all to include offline, "
                     "--offline for offline-only, --here to filter by current repo (matched via "
                     "info.json.project_history overlap)")
        .with_args(list_args)
        .with_groups(cmdline::record_groups<List>);

// -- whoami ---------------------------------------------------------------------------------------

struct Whoami {
  // Only the first letter and a letter after a dash become capitals, so "whoami" yields "Whoami".
  // Spelling it "WhoAmI" would fail the name check.
  static constexpr std::string_view name = "Whoami";
  // An empty tuple says the command binds no arguments, which agrees with `whoami_command`
  // declaring none.
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const Whoami&, const Whoami&) = default;
};

inline constexpr cmdline::Command whoami_command =
    cmdline::command("whoami", "Identify which active perch belongs to this session");

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  // Stays empty when no id is given, because the positional is not marked required. Code that acts
  // on the record has to test it before use.
  std::optional<std::string> id;
  bool all = false;

  static constexpr std::string_view name = "Stop";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Stop::id), cmdline::field("all", &Stop::all)};
  }
  friend bool operator==(const Stop&, const Stop&) = default;
};

// `id` and `--all` are deliberately independent: the command decides what both together mean.
inline constexpr cmdline::Arg stop_args[] = {
    cmdline::positional("id"),
    cmdline::flag("all", "all"),
};

// Neither argument is required and no conflict links them, so the grammar accepts `stop`, `stop
// x`, `stop --all` and `stop x --all`. Whoever handles a `Stop` meets all four combinations.
inline constexpr cmdline::Command stop_command = cmdline::command("stop", "Stop a perch or all perches")
                                                     .with_args(stop_args)
                                                     .with_groups(cmdline::record_groups<Stop>);

// -- cleanup-session ------------------------------------------------------------------------------

struct CleanupSession {
  std::optional<std::string> session_id;

  static constexpr std::string_view name = "CleanupSession";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("session_id", &CleanupSession::session_id)};
  }
  friend bool operator==(const CleanupSession&, const CleanupSession&) = default;
};

inline constexpr cmdline::Arg cleanup_session_args[] = {
    cmdline::positional("session_id"),
};

// The command word has a dash while the argument id has an underscore. The id must equal the text
// in `CleanupSession::fields`, whereas the word must convert to the record's name.
inline constexpr cmdline::Command cleanup_session_command =
    cmdline::command("cleanup-session", "Clean up a session")
        .with_args(cleanup_session_args)
        .with_groups(cmdline::record_groups<CleanupSession>);

// -- gsd-setup ------------------------------------------------------------------------------------

struct GsdSetup {
  // "gsd-setup" converts to "GsdSetup": the dash is dropped and the letter after it capitalized.
  // "GSDSetup" would not match.
  static constexpr std::string_view name = "GsdSetup";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const GsdSetup&, const GsdSetup&) = default;
};

inline constexpr cmdline::Command gsd_setup_command = cmdline::command("gsd-setup", "Set up GSD workflow");

// -- reboot ---------------------------------------------------------------------------------------

struct Reboot {
  // Optional for the same reason as in `Stop`: a bare `reboot` is valid grammar and leaves this
  // empty.
  std::optional<std::string> id;

  static constexpr std::string_view name = "Reboot";
  static constexpr auto fields() { return std::tuple{cmdline::field("id", &Reboot::id)}; }
  friend bool operator==(const Reboot&, const Reboot&) = default;
};

inline constexpr cmdline::Arg reboot_args[] = {
    cmdline::positional("id"),
};

inline constexpr cmdline::Command reboot_command = cmdline::command("reboot", "Reboot an agent")
                                                       .with_args(reboot_args)
                                                       .with_groups(cmdline::record_groups<Reboot>);

// -- signoff and stash ----------------------------------------------------------------------------

// Both retired commands keep their own records so that old callers are never silently rerouted
// to `live signoff`. `has_psyche` is text, not a flag: it holds whatever word stands there.
struct Signoff {
  // A plain string, not an optional, because `signoff_args` marks `id` as required. The two
  // choices belong together: making the argument optional means changing this type too.
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr std::string_view name = "Signoff";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Signoff::id), cmdline::field("has_psyche", &Signoff::has_psyche)};
  }
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// Declaration order decides which word goes where: `signoff a b` gives `id` "a" and `has_psyche`
// "b". The definition check refuses a required positional after an optional one, so swapping these
// entries would not compile.
inline constexpr cmdline::Arg signoff_args[] = {
    cmdline::positional("id").required(),
    cmdline::positional("has_psyche"),
};

// Hiding does not unregister the command. It remains in `top_level_commands`, so the word still
// counts as a command word and parses into `Signoff`.
inline constexpr cmdline::Command signoff_command =
    cmdline::command("signoff", "Deprecated: use `live signoff` instead")
        .with_args(signoff_args)
        .with_groups(cmdline::record_groups<Signoff>)
        .hide();

// Same members as `Signoff`, yet a type of its own, since the variant alternative is what records
// which word was used. Reusing `Signoff` would also break the name check, as "stash" converts to
// "Stash".
struct Stash {
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr std::string_view name = "Stash";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("id", &Stash::id), cmdline::field("has_psyche", &Stash::has_psyche)};
  }
  friend bool operator==(const Stash&, const Stash&) = default;
};

inline constexpr cmdline::Arg stash_args[] = {
    cmdline::positional("id").required(),
    cmdline::positional("has_psyche"),
};

inline constexpr cmdline::Command stash_command = cmdline::command("stash", "Deprecated: use signoff instead")
                                                      .with_args(stash_args)
                                                      .with_groups(cmdline::record_groups<Stash>)
                                                      .hide();

// -- session-resume -------------------------------------------------------------------------------

struct SessionResume {
  static constexpr std::string_view name = "SessionResume";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const SessionResume&, const SessionResume&) = default;
};

// Fourteenth in the root's list, with `reply` between it and `stash`. The order of the root
// grammar comes from root.hpp, not from the order of declarations here.
inline constexpr cmdline::Command session_resume_command =
    cmdline::command("session-resume", "Resume a session");

}  // namespace zarn::cli
