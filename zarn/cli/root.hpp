// The root of the `zarn` grammar: the `Cli` record, the `Commands` it holds, the parse entry
// that turns an argument vector into a `Cli`, and the dump and argument vector of a command.
// Including it evaluates nothing: the grammar's tables are derived and checked once, in
// root.cpp, and reached here through `root_command`.
//
//   cmdline::Result<Cli> cli = zarn::cli::parse({"zarn", "send", "target", "--deferred"});
//   if (cli) std::puts(zarn::cli::dump(*cli->command).c_str());
//   else std::fputs(cli.error().render().c_str(), stderr);
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cli/delivery.hpp"
#include "zarn/cli/hooks.hpp"
#include "zarn/cli/listener.hpp"
#include "zarn/cli/live.hpp"
#include "zarn/cli/perch.hpp"
#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/render_options.hpp"
#include "zarn/cmdline/result.hpp"
#include "zarn/version.hpp"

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

  static constexpr auto declaration();
  friend bool operator==(const Cli&, const Cli&) = default;
};

// The whole grammar, as the matcher, the help and the generators read it: the one
// `cmdline::command_of<Cli>`, constant data defined in root.cpp.
extern const cmdline::Command& root_command;

// Whether `word` is one of the 29 primary command words (aliases are not).
bool is_command_word(std::string_view word);

// Parses an argument vector, program name first. Never prints, exits or throws: a refusal, a
// help or version request, and an empty command line all come back as the error.
cmdline::Result<Cli> parse(cmdline::Argv argv);
// The same for a list written in place, `parse({"zarn", "send", "target"})`: the list lives as
// long as the call, and the result keeps no view of it.
inline cmdline::Result<Cli> parse(std::initializer_list<std::string_view> argv) {
  return parse(cmdline::Argv(std::span<const std::string_view>(argv.begin(), argv.size())));
}

std::string dump(const Commands& command);
std::string dump(const LiveCommands& command);

// The JSON of a command (zarn/cmdline/json.hpp): `{"record":"Live","fields":{...}}`.
std::string to_json(const Commands& command);
// The JSON lines of docs/output.schema.json: for a parsed line, and for a refusal, a help or the
// version, each with its newline.
std::string json_line(const Cli& cli);
std::string json_line(const cmdline::Error& error, const cmdline::RenderOptions& options);

// The canonical argument vector of `command`, `program` first, that parses back to it.
std::vector<std::string> to_argv(const Commands& command, std::string_view program = "zarn");

}  // namespace zarn::cli

// Holding a `Result<Cli>` would make every unit that includes this compile the destruction of
// all of zarn's records (half a second of its time); root.cpp instantiates it, once.
extern template class zarn::cmdline::Result<zarn::cli::Cli>;
