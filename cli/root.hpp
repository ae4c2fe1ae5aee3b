// The root of the `zarn` grammar: the `Cli` record, the `Commands` it holds, the parse entry
// that turns an argument vector into a `Cli`, and the dump and argument vector of a command.
//
//   cmdline::Result<Cli> cli = zarn::cli::parse({"zarn", "send", "target", "--deferred"});
//   if (cli) std::puts(zarn::cli::dump(*cli->command).c_str());
//   else std::fputs(cli.error().render().c_str(), stderr);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "zarn/cli/delivery.hpp"
#include "zarn/cli/hooks.hpp"
#include "zarn/cli/listener.hpp"
#include "zarn/cli/live.hpp"
#include "zarn/cli/perch.hpp"
#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/record.hpp"
#include "zarn/cmdline/result.hpp"

namespace zarn::cli {

// The top-level commands, in declaration order: the order of the help listing and the dump.
using Commands =
    std::variant<Setup, Poll, Send, Ring, List, Whoami, Stop, CleanupSession, GsdSetup, Reboot, Signoff,
                 Stash, Reply, SessionResume, PluginSessionStart, Live, NewAlarm, VersionRemind,
                 HookSubagentStart, HookSubagentStop, ListWorking, PsycheWrapper, SpineWrapper, TouchWrapper,
                 HookCheck, HookIdle, HookPrompt, Doctor, EchoCommune>;

struct Cli {
  // Absent only when the matches hold no command word of the grammar.
  std::optional<Commands> command;

  static constexpr std::string_view name = "Cli";
  static constexpr auto fields() { return std::tuple{cmdline::field("command", &Cli::command)}; }
  friend bool operator==(const Cli&, const Cli&) = default;
};

inline constexpr const cmdline::Command* top_level_commands[] = {
    &setup_command,
    &poll_command,
    &send_command,
    &ring_command,
    &list_command,
    &whoami_command,
    &stop_command,
    &cleanup_session_command,
    &gsd_setup_command,
    &reboot_command,
    &signoff_command,
    &stash_command,
    &reply_command,
    &session_resume_command,
    &plugin_session_start_command,
    &live_command,
    &new_alarm_command,
    &version_remind_command,
    &hook_subagent_start_command,
    &hook_subagent_stop_command,
    &list_working_command,
    &psyche_wrapper_command,
    &spine_wrapper_command,
    &touch_wrapper_command,
    &hook_check_command,
    &hook_idle_command,
    &hook_prompt_command,
    &doctor_command,
    &echo_commune_command,
};

inline constexpr cmdline::Command root_command =
    cmdline::command("zarn", "Carrier zarn messaging for Claude Code")
        .with_version("1.10.24")
        .with_groups(cmdline::record_groups<Cli>)
        .with_subcommands(top_level_commands)
        .help_when_empty();

// Whether `word` is one of the 29 primary command words (aliases are not).
bool is_command_word(std::string_view word);

// Parses an argument vector, program name first. Never prints, exits or throws: a refusal, a
// help or version request, and an empty command line all come back as the error.
cmdline::Result<Cli> parse(cmdline::Argv argv);

std::string dump(const Commands& command);
std::string dump(const LiveCommands& command);

// The canonical argument vector of `command`, `program` first, that parses back to it.
std::vector<std::string> to_argv(const Commands& command, std::string_view program = "zarn");

}  // namespace zarn::cli
