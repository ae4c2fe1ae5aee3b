// The hook handlers that Claude Code invokes, the alarm and maintenance commands, and the
// commands the tool spawns for itself (their words begin with `_`). Most are hidden: a person
// never types them, but the processes that do must keep parsing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"

namespace zarn::cli {

// -- plugin-session-start -------------------------------------------------------------------------

struct PluginSessionStart {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command(
        "plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)"));
  }
  friend bool operator==(const PluginSessionStart&, const PluginSessionStart&) = default;
};

// -- new-alarm ------------------------------------------------------------------------------------

// `message` takes the rest of the line, so an alarm text may contain words that look like
// options; `--message-file` must therefore come before the first message word.
struct NewAlarm {
  std::string self_id;
  std::string time_spec;
  std::optional<std::filesystem::path> message_file;
  std::vector<std::string> message;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command(
            "new-alarm",
            "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; "
            "relocated under $ZARN because the Self listener owns firing. See Phase 18.7)"),
        cmdline::positional<&NewAlarm::self_id>(), cmdline::positional<&NewAlarm::time_spec>(),
        cmdline::option<&NewAlarm::message_file>()

            .help("Optional path to a file whose contents are used as the alarm body. Takes precedence over "
                  "stdin when set. Positional message args still win over both (MSYS-safe transports, D-14)"),
        cmdline::positional<&NewAlarm::message>());
  }
  friend bool operator==(const NewAlarm&, const NewAlarm&) = default;
};

// -- version-remind -------------------------------------------------------------------------------

// Retired, but block payloads already handed out may still invoke it.
struct VersionRemind {
  std::string old;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command(
            "version-remind",
            "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 due "
            "to infinite-loop risk (sentinel rollback → next Stop fires immediately → loop). "
            "Subcommand retained for any in-flight invocations from older block payloads; do NOT "
            "advertise. Future cleanup: full removal in a later milestone")
            .hide(),
        cmdline::positional<&VersionRemind::old>().help(
            "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the `old` "
            "value from the <qvx-version-changelog> block Claude received — the subcommand has no way to "
            "infer it otherwise"));
  }
  friend bool operator==(const VersionRemind&, const VersionRemind&) = default;
};

// -- hook-subagent-start, hook-subagent-stop ------------------------------------------------------

// Hook handlers read their event from stdin, so they take no arguments.
struct HookSubagentStart {
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)")
            .hide());
  }
  friend bool operator==(const HookSubagentStart&, const HookSubagentStart&) = default;
};

struct HookSubagentStop {
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)")
            .hide());
  }
  friend bool operator==(const HookSubagentStop&, const HookSubagentStop&) = default;
};

// -- list-working ---------------------------------------------------------------------------------

struct ListWorking {
  std::optional<std::string> self_id;

  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("list-working", "List active working perches"),
                           cmdline::positional<&ListWorking::self_id>());
  }
  friend bool operator==(const ListWorking&, const ListWorking&) = default;
};

// -- _psyche-wrapper, _spine-wrapper, _touch-wrapper ----------------------------------------------

// Loops the tool spawns for itself, hidden because only the spawner writes their command lines.
struct PsycheWrapper {
  std::string self_id;
  std::uint64_t period = 0;
  std::uint32_t gen = 0;
  std::string session_name;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("_psyche-wrapper", "Hidden: Psyche wrapper loop (spawned by live start)").hide(),
        cmdline::positional<&PsycheWrapper::self_id>(), cmdline::positional<&PsycheWrapper::period>(),
        cmdline::positional<&PsycheWrapper::gen>(), cmdline::positional<&PsycheWrapper::session_name>());
  }
  friend bool operator==(const PsycheWrapper&, const PsycheWrapper&) = default;
};

struct SpineWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)").hide(),
        cmdline::positional<&SpineWrapper::spine_id>(), cmdline::positional<&SpineWrapper::touch_id>());
  }
  friend bool operator==(const SpineWrapper&, const SpineWrapper&) = default;
};

// Same arguments as `_spine-wrapper`, but a record of its own, so the two loops never mix up.
struct TouchWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)")
            .hide(),
        cmdline::positional<&TouchWrapper::spine_id>(), cmdline::positional<&TouchWrapper::touch_id>());
  }
  friend bool operator==(const TouchWrapper&, const TouchWrapper&) = default;
};

// -- hook-check, hook-idle, hook-prompt -----------------------------------------------------------

struct HookCheck {
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)").hide());
  }
  friend bool operator==(const HookCheck&, const HookCheck&) = default;
};

struct HookIdle {
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
            .hide());
  }
  friend bool operator==(const HookIdle&, const HookIdle&) = default;
};

struct HookPrompt {
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hide());
  }
  friend bool operator==(const HookPrompt&, const HookPrompt&) = default;
};

// -- doctor ---------------------------------------------------------------------------------------

struct Doctor {
  bool fix = false;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("doctor", "Run diagnostic checks on zarn/qvx health"),
        cmdline::flag<&Doctor::fix>().help("Auto-fix issues (clean stale perches, registry entries)"));
  }
  friend bool operator==(const Doctor&, const Doctor&) = default;
};

// -- _echo-commune --------------------------------------------------------------------------------

// Both flags default to false so that the older Stop-hook and cadence callers, which pass
// neither, keep their behaviour.
struct EchoCommune {
  bool force = false;
  bool forward_to_self = false;
  std::string session_uuid;
  std::string self_id;
  std::string psyche_id;

  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command(
            "_echo-commune",
            "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger paths)")
            .hide(),
        cmdline::flag<&EchoCommune::force>().help(
            "Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
            "`ZARN_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
            "unconditionally. Defaults to false so the existing Stop-hook and cadence callers stay "
            "backward compatible"),
        cmdline::flag<&EchoCommune::forward_to_self>().help(
            "Phase 29 D8: when true, the subprocess dual-dispatches the "
            "`<EVENT type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the existing "
            "Psyche-bundle delivery. Defaults to false so cadence + Stop-hook fires stay Psyche-only"),
        cmdline::positional<&EchoCommune::session_uuid>(), cmdline::positional<&EchoCommune::self_id>(),
        cmdline::positional<&EchoCommune::psyche_id>());
  }
  friend bool operator==(const EchoCommune&, const EchoCommune&) = default;
};

}  // namespace zarn::cli
