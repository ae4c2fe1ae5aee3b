// The hook handlers that Claude Code invokes, the alarm and maintenance commands, and the
// commands the tool spawns for itself (their words begin with `_`). Most are hidden: a person
// never types them, but the processes that do must keep parsing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// -- plugin-session-start -------------------------------------------------------------------------

struct PluginSessionStart {
  // This is the record's type name, spelled apart from the word typed on the command line, which
  // here is `plugin-session-start`. Nothing in the language ties the two strings together, so
  // renaming one leaves the other as it was.
  static constexpr std::string_view name = "PluginSessionStart";
  // A record without arguments still provides `fields()`, returning a tuple of zero elements.
  // Generic code that walks the tuple then takes no steps for this record and needs no special
  // case.
  static constexpr auto fields() { return std::tuple<>{}; }
  // With no data members there is nothing to compare, so two values of this type are always equal.
  friend bool operator==(const PluginSessionStart&, const PluginSessionStart&) = default;
};

// With no fields in the record, there is no argument table and no `record_groups` to attach.
// Unlike the `hook-` handlers further down, this one carries no `.hide()`.
inline constexpr cmdline::Command plugin_session_start_command = cmdline::command(
    "plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)");

// -- new-alarm ------------------------------------------------------------------------------------

// `message` takes the rest of the line, so an alarm text may contain words that look like
// options; `--message-file` must therefore come before the first message word.
struct NewAlarm {
  // Both leading words are required, so they are plain strings. `message_file` is optional because
  // a missing path must stay distinct from one that was given.
  std::string self_id;
  std::string time_spec;
  std::optional<std::filesystem::path> message_file;
  // Each word is its own element: `new-alarm a 5m call home` gives self_id `a`, time_spec `5m` and
  // message {`call`, `home`}. An empty vector means no words were given, and only then do the file
  // and stdin come into play, in that order.
  std::vector<std::string> message;

  static constexpr std::string_view name = "NewAlarm";
  // The names are the argument ids from `new_alarm_args`, not the switch spellings: `message_file`
  // here, `--message-file` on the command line. A renamed field has to be renamed in both places.
  static constexpr auto fields() {
    return std::tuple{cmdline::field("self_id", &NewAlarm::self_id),
                      cmdline::field("time_spec", &NewAlarm::time_spec),
                      cmdline::field("message_file", &NewAlarm::message_file),
                      cmdline::field("message", &NewAlarm::message)};
  }
  friend bool operator==(const NewAlarm&, const NewAlarm&) = default;
};

// Positionals are filled by place, so this order is part of the command's interface. `message`
// must stay last: it swallows the rest of the line, and a positional declared after it would get
// nothing.
inline constexpr cmdline::Arg new_alarm_args[] = {
    cmdline::positional("self_id").required(),
    cmdline::positional("time_spec").required(),
    cmdline::option("message_file", "message-file")
        .path()
        .help("Optional path to a file whose contents are used as the alarm body. Takes precedence over "
              "stdin when set. Positional message args still win over both (MSYS-safe transports, D-14)"),
    cmdline::positional("message").trailing(),
};

// `record_groups` is given the record type and `with_args` the table, and the two are named
// separately. When copying this block for a new command, change both, or the arguments are paired
// with another command's record.
inline constexpr cmdline::Command new_alarm_command =
    cmdline::command("new-alarm",
                     "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; "
                     "relocated under $ZARN because the Self listener owns firing. See Phase 18.7)")
        .with_args(new_alarm_args)
        .with_groups(cmdline::record_groups<NewAlarm>);

// -- version-remind -------------------------------------------------------------------------------

// Retired, but block payloads already handed out may still invoke it.
struct VersionRemind {
  // Kept as text because a version such as `1.10.9` fits no numeric type. The grammar declares no
  // check on its form, so whatever word was typed arrives here.
  std::string old;

  static constexpr std::string_view name = "VersionRemind";
  // One field is still wrapped in a tuple, so this record has the same shape as the larger ones.
  // The wrapping relies on `field()` returning neither a `std::pair` nor a `std::tuple`, which
  // argument deduction would unpack or copy instead.
  static constexpr auto fields() { return std::tuple{cmdline::field("old", &VersionRemind::old)}; }
  friend bool operator==(const VersionRemind&, const VersionRemind&) = default;
};

inline constexpr cmdline::Arg version_remind_args[] = {
    cmdline::positional("old").required().help(
        "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the `old` "
        "value from the <qvx-version-changelog> block Claude received — the subcommand has no way to "
        "infer it otherwise"),
};

// The word, its one required argument and the record form an interface that earlier payloads
// already spell out, so none of them can change while such calls may still arrive.
inline constexpr cmdline::Command version_remind_command =
    cmdline::command("version-remind",
                     "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due "
                     "to infinite-loop risk (sentinel rollback → next Stop fires immediately → loop). "
                     "Subcommand retained for any in-flight invocations from older block payloads; do NOT "
                     "advertise. Future cleanup: full removal in a later milestone")
        .with_args(version_remind_args)
        .with_groups(cmdline::record_groups<VersionRemind>)
        .hide();

// -- hook-subagent-start, hook-subagent-stop ------------------------------------------------------

// Hook handlers read their event from stdin, so they take no arguments.
struct HookSubagentStart {
  static constexpr std::string_view name = "HookSubagentStart";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const HookSubagentStart&, const HookSubagentStart&) = default;
};

inline constexpr cmdline::Command hook_subagent_start_command =
    cmdline::command("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)").hide();

// Start and stop carry identical, empty contents, so the type itself is the only thing that tells
// the two events apart once the command line has been parsed.
struct HookSubagentStop {
  static constexpr std::string_view name = "HookSubagentStop";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const HookSubagentStop&, const HookSubagentStop&) = default;
};

inline constexpr cmdline::Command hook_subagent_stop_command =
    cmdline::command("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)").hide();

// -- list-working ---------------------------------------------------------------------------------

struct ListWorking {
  // Absent when the command is run bare, which stays distinct from an empty string passed as the
  // argument.
  std::optional<std::string> self_id;

  static constexpr std::string_view name = "ListWorking";
  static constexpr auto fields() { return std::tuple{cmdline::field("self_id", &ListWorking::self_id)}; }
  friend bool operator==(const ListWorking&, const ListWorking&) = default;
};

// Leaving out `.required()` goes with the `std::optional` field. If the argument ever becomes
// mandatory, both sides should change together.
inline constexpr cmdline::Arg list_working_args[] = {
    cmdline::positional("self_id"),
};

inline constexpr cmdline::Command list_working_command =
    cmdline::command("list-working", "List active working perches")
        .with_args(list_working_args)
        .with_groups(cmdline::record_groups<ListWorking>);

// -- _psyche-wrapper, _spine-wrapper, _touch-wrapper ----------------------------------------------

// Loops the tool spawns for itself, hidden because only the spawner writes their command lines.
struct PsycheWrapper {
  std::string self_id;
  // The zero only gives a default-constructed record a definite value. The argument is required,
  // so it is not a fallback period, and no lower bound is declared, so a caller may also pass 0
  // itself.
  std::uint64_t period = 0;
  // The width matches `.u32()` in the argument table, so the largest generation is 4294967295.
  // Widening one side without the other would let the grammar and the field disagree on the range.
  std::uint32_t gen = 0;
  std::string session_name;

  static constexpr std::string_view name = "PsycheWrapper";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("self_id", &PsycheWrapper::self_id),
                      cmdline::field("period", &PsycheWrapper::period),
                      cmdline::field("gen", &PsycheWrapper::gen),
                      cmdline::field("session_name", &PsycheWrapper::session_name)};
  }
  friend bool operator==(const PsycheWrapper&, const PsycheWrapper&) = default;
};

// Four bare words in fixed order, with no switches to label them: `_psyche-wrapper a 60 2 s` gives
// self_id `a`, period 60, gen 2 and session_name `s`. Swapping period and gen would still parse
// for small numbers, so the spawner must keep this order exactly. A session name with spaces has
// to be passed as a single argument.
inline constexpr cmdline::Arg psyche_wrapper_args[] = {
    cmdline::positional("self_id").required(),
    cmdline::positional("period").u64().required(),
    cmdline::positional("gen").u32().required(),
    cmdline::positional("session_name").required(),
};

inline constexpr cmdline::Command psyche_wrapper_command =
    cmdline::command("_psyche-wrapper", "Hidden: Psyche wrapper loop (spawned by live start)")
        .with_args(psyche_wrapper_args)
        .with_groups(cmdline::record_groups<PsycheWrapper>)
        .hide();

struct SpineWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr std::string_view name = "SpineWrapper";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("spine_id", &SpineWrapper::spine_id),
                      cmdline::field("touch_id", &SpineWrapper::touch_id)};
  }
  friend bool operator==(const SpineWrapper&, const SpineWrapper&) = default;
};

// Both ids are plain text, so a command line with them swapped parses without complaint. The
// order, spine first and touch second, is a contract with whoever spawns the loop.
inline constexpr cmdline::Arg spine_wrapper_args[] = {
    cmdline::positional("spine_id").required(),
    cmdline::positional("touch_id").required(),
};

inline constexpr cmdline::Command spine_wrapper_command =
    cmdline::command("_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)")
        .with_args(spine_wrapper_args)
        .with_groups(cmdline::record_groups<SpineWrapper>)
        .hide();

// Same arguments as `_spine-wrapper`, but a record of its own, so the two loops never mix up.
struct TouchWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr std::string_view name = "TouchWrapper";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("spine_id", &TouchWrapper::spine_id),
                      cmdline::field("touch_id", &TouchWrapper::touch_id)};
  }
  // The comparison accepts only two `TouchWrapper` values. Comparing one with a `SpineWrapper`
  // that holds the same ids does not compile.
  friend bool operator==(const TouchWrapper&, const TouchWrapper&) = default;
};

// The ids come in the same order as for `_spine-wrapper`, so the two spawned command lines differ
// only in their first word.
inline constexpr cmdline::Arg touch_wrapper_args[] = {
    cmdline::positional("spine_id").required(),
    cmdline::positional("touch_id").required(),
};

inline constexpr cmdline::Command touch_wrapper_command =
    cmdline::command("_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)")
        .with_args(touch_wrapper_args)
        .with_groups(cmdline::record_groups<TouchWrapper>)
        .hide();

// -- hook-check, hook-idle, hook-prompt -----------------------------------------------------------

struct HookCheck {
  static constexpr std::string_view name = "HookCheck";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const HookCheck&, const HookCheck&) = default;
};

// The word does not follow the event's name: `hook-check` serves PreToolUse, `hook-idle` the idle
// notification and `hook-prompt` UserPromptSubmit. Hook configuration has to use these spellings,
// so renaming a word breaks the calls that carry it.
inline constexpr cmdline::Command hook_check_command =
    cmdline::command("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)").hide();

struct HookIdle {
  static constexpr std::string_view name = "HookIdle";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const HookIdle&, const HookIdle&) = default;
};

inline constexpr cmdline::Command hook_idle_command =
    cmdline::command("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)").hide();

struct HookPrompt {
  static constexpr std::string_view name = "HookPrompt";
  static constexpr auto fields() { return std::tuple<>{}; }
  friend bool operator==(const HookPrompt&, const HookPrompt&) = default;
};

inline constexpr cmdline::Command hook_prompt_command =
    cmdline::command("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hide();

// -- doctor ---------------------------------------------------------------------------------------

struct Doctor {
  // False for a plain `doctor`, so cleaning up perches and registry entries has to be asked for
  // with `--fix`.
  bool fix = false;

  static constexpr std::string_view name = "Doctor";
  static constexpr auto fields() { return std::tuple{cmdline::field("fix", &Doctor::fix)}; }
  friend bool operator==(const Doctor&, const Doctor&) = default;
};

inline constexpr cmdline::Arg doctor_args[] = {
    cmdline::flag("fix", "fix").help("Auto-fix issues (clean stale perches, registry entries)"),
};

inline constexpr cmdline::Command doctor_command =
    cmdline::command("doctor", "Run diagnostic checks on zarn/qvx health")
        .with_args(doctor_args)
        .with_groups(cmdline::record_groups<Doctor>);

// -- _echo-commune --------------------------------------------------------------------------------

// Both flags default to false so that the older Stop-hook and cadence callers, which pass
// neither, keep their behaviour.
struct EchoCommune {
  bool force = false;
  // Independent of `force`: the grammar declares no conflict between them, so all four
  // combinations of the two flags can reach the handler.
  bool forward_to_self = false;
  std::string session_uuid;
  std::string self_id;
  std::string psyche_id;

  static constexpr std::string_view name = "EchoCommune";
  static constexpr auto fields() {
    return std::tuple{cmdline::field("force", &EchoCommune::force),
                      cmdline::field("forward_to_self", &EchoCommune::forward_to_self),
                      cmdline::field("session_uuid", &EchoCommune::session_uuid),
                      cmdline::field("self_id", &EchoCommune::self_id),
                      cmdline::field("psyche_id", &EchoCommune::psyche_id)};
  }
  friend bool operator==(const EchoCommune&, const EchoCommune&) = default;
};

// The flags are found by their switch and the three ids by their place: `_echo-commune --force u a
// p` gives force true, forward_to_self false, session_uuid `u`, self_id `a` and psyche_id `p`. All
// three ids are text, so a wrong order goes unnoticed by the parser.
inline constexpr cmdline::Arg echo_commune_args[] = {
    cmdline::flag("force", "force")
        .help("Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
              "`ZARN_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
              "unconditionally. Defaults to false so the existing Stop-hook and cadence callers stay "
              "backward compatible"),
    cmdline::flag("forward_to_self", "forward-to-self")
        .help("Phase 29 D8: when true, the subprocess dual-dispatches the "
              "`<EVENT type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the existing "
              "Psyche-bundle delivery. Defaults to false so cadence + Stop-hook fires stay Psyche-only"),
    cmdline::positional("session_uuid").required(),
    cmdline::positional("self_id").required(),
    cmdline::positional("psyche_id").required(),
};

inline constexpr cmdline::Command echo_commune_command =
    cmdline::command("_echo-commune",
                     "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)")
        .with_args(echo_commune_args)
        .with_groups(cmdline::record_groups<EchoCommune>)
        .hide();

}  // namespace zarn::cli
