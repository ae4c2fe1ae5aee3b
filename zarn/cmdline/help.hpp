// Rendering what a person reads about a command: its help, its usage line, and the spelling of
// its arguments ("--timeout <TIMEOUT>", "<ID>", "[MESSAGE]...").
#pragma once

#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/render_options.hpp"

namespace zarn::cmdline {

// The built-in `help` subcommand that every command with subcommands has.
const Command& help_subcommand();
// The built-in `-h, --help` of every command and `-V, --version` of a root with a version.
const Arg& help_flag();
const Arg& version_flag();

// The value name shown for `arg`: its own, or its id in capitals.
std::string value_name_of(const Arg& arg);

// How an argument is named in usage lines and errors: "<ID>", "[MODE]", "[MESSAGE]...",
// "--timeout <TIMEOUT>", "--setup", "-m <MESSAGE>" (for an option with no long name).
std::string arg_spec(const Arg& arg);

// "zarn poll [OPTIONS] <ID> [MODE]": `path` names the command, as typed from the program on.
std::string usage(const Command& command, std::string_view path, const RenderOptions& options);

// The full help of `command`: about text, usage line, then the sections Commands, Arguments
// and Options, aligned and wrapped to `options.width`.
std::string render_help(const Command& command, std::string_view path, const RenderOptions& options);

// The closest of `candidates` to `word`, when it is close enough to be what was meant.
// Bounded: words longer than 64 bytes are never compared.
std::string_view closest(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace zarn::cmdline
