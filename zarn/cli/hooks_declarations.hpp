// The declarations of the hook, alarm and maintenance commands (zarn/cli/hooks.hpp).
// Every help text of these commands is here. Only the units that derive or read the grammar
// include this (zarn/cli/root_declarations.hpp gathers them all): a unit that parses and
// visits records includes the records alone and never evaluates a declaration.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/hooks.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"

namespace zarn::cli {

// Builds the grammar entry of each hook, alarm and maintenance command: a `declaration()` joins a
// command word and its help with one descriptor per listed field, tied to that field by a member
// pointer. Because the return types are deduced, these bodies must be visible before anything
// calls them. root.cpp pulls them in, derives the tables through `command_of<Cli>`, and a parse
// then leaves the filled record in `Commands`. Positionals take their words in the order listed,
// so reordering them changes the command line.
constexpr auto PluginSessionStart::declaration() {
  return cmdline::record(cmdline::command(
      "plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)"));
}

// The order matters: `message` takes the rest, so once its first word appears, later words belong
// to it even if they look like options. In `new-alarm a1 10m buy milk`, `self_id` is a1,
// `time_spec` is 10m and the message is buy, milk. The `message_file` option must therefore come
// before the message.
constexpr auto NewAlarm::declaration() {
  // No conflict is declared between the message words and `message_file`, so a line with both
  // still parses. The precedence in the help (words, then file, then stdin) is left to the code
  // that runs the command.
  return cmdline::record(
      cmdline::command("new-alarm",
                       "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse subcommand; "
                       "relocated under $ZARN because the Self listener owns firing. See Phase 18.7)"),
      cmdline::positional<&NewAlarm::self_id>(), cmdline::positional<&NewAlarm::time_spec>(),
      cmdline::option<&NewAlarm::message_file>()

          .help("Optional path to a file whose contents are used as the alarm body. Takes precedence over "
                "stdin when set. Positional message args still win over both (MSYS-safe transports, D-14)"),
      cmdline::positional<&NewAlarm::message>().takes_rest());
}

constexpr auto VersionRemind::declaration() {
  // Hiding removes the command from the help listing only. The word must still parse, or callers
  // holding an older block payload would be refused.
  return cmdline::record(
      cmdline::command("version-remind",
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

constexpr auto HookSubagentStart::declaration() {
  // The event arrives as JSON on stdin, so no argument is declared and the record's type alone
  // tells a visitor which hook fired.
  return cmdline::record(
      cmdline::command("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)")
          .hide());
}

constexpr auto HookSubagentStop::declaration() {
  return cmdline::record(
      cmdline::command("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)").hide());
}

constexpr auto ListWorking::declaration() {
  return cmdline::record(cmdline::command("list-working", "List active working perches"),
                         cmdline::positional<&ListWorking::self_id>());
}

// These four words are told apart by place alone: `_psyche-wrapper a1 30 2 s9` gives `self_id` a1,
// `period` 30, `gen` 2 and `session_name` s9. Whatever spawns the loop must keep this order.
constexpr auto PsycheWrapper::declaration() {
  return cmdline::record(
      cmdline::command("_psyche-wrapper", "Hidden: Psyche wrapper loop (spawned by live start)").hide(),
      cmdline::positional<&PsycheWrapper::self_id>(), cmdline::positional<&PsycheWrapper::period>(),
      cmdline::positional<&PsycheWrapper::gen>(), cmdline::positional<&PsycheWrapper::session_name>());
}

constexpr auto SpineWrapper::declaration() {
  return cmdline::record(
      cmdline::command("_spine-wrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)").hide(),
      cmdline::positional<&SpineWrapper::spine_id>(), cmdline::positional<&SpineWrapper::touch_id>());
}

// Takes the same two ids in the same order as `_spine-wrapper`, which spawns it. Swapping them in
// one declaration would still compile, as both member pointers stay valid.
constexpr auto TouchWrapper::declaration() {
  return cmdline::record(
      cmdline::command("_touch-wrapper", "Hidden: Touch health-check loop (spawned by Spine wrapper)").hide(),
      cmdline::positional<&TouchWrapper::spine_id>(), cmdline::positional<&TouchWrapper::touch_id>());
}

constexpr auto HookCheck::declaration() {
  // Hidden words still count among the 29 that `is_command_word` accepts.
  return cmdline::record(
      cmdline::command("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)").hide());
}

constexpr auto HookIdle::declaration() {
  return cmdline::record(
      cmdline::command("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
          .hide());
}

constexpr auto HookPrompt::declaration() {
  return cmdline::record(
      cmdline::command("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hide());
}

constexpr auto Doctor::declaration() {
  // Repair is opt-in: a plain `doctor` leaves `fix` unset.
  return cmdline::record(
      cmdline::command("doctor", "Run diagnostic checks on zarn/qvx health"),
      cmdline::flag<&Doctor::fix>().help("Auto-fix issues (clean stale perches, registry entries)"));
}

// The two flags are independent, so either, both or neither may be given, and they do not shift
// the places of the three ids. Parsing only records `force`: the gates it bypasses and the
// recursion guard it must keep belong to the code that acts on the record.
constexpr auto EchoCommune::declaration() {
  return cmdline::record(
      cmdline::command("_echo-commune",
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

}  // namespace zarn::cli
