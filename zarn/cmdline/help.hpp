// Rendering what a person reads about a command: its help, its usage line, and the spelling of
// its arguments ("--timeout <TIMEOUT>", "<ID>", "[MESSAGE]...").
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <span>
#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/render_options.hpp"
#include "zarn/cmdline/spelling.hpp"

namespace zarn::cmdline {

// "zarn poll [OPTIONS] <ID> [MODE]": `path` names the command, as typed from the program on.
std::string usage(const Command& command, std::string_view path, const RenderOptions& options);

// The full help of `command`: about text, usage line, then the sections Commands, Arguments
// and Options, aligned and wrapped to `options.width`.
std::string render_help(const Command& command, std::string_view path, const RenderOptions& options);
// The help of a command reached through `above` (the root first), their global options listed
// among its own.
std::string render_help(const Command& command, std::span<const Command* const> above, std::string_view path,
                        const RenderOptions& options);

}  // namespace zarn::cmdline
