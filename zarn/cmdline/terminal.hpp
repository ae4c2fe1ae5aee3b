// What the terminal and the environment ask of rendered text: colour and width. This is the
// engine's only unit that asks the operating system anything; the rest of the engine takes
// what it needs as parameters.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <optional>
#include <string_view>

#include "zarn/cmdline/render_options.hpp"

namespace zarn::cmdline {

// The width that a COLUMNS value asks for: a whole number of columns above 0, at most
// `max_width`; nothing when the value is not such a number.
std::optional<std::size_t> columns_width(std::string_view columns);

// Colour and width for text written to `fd`. Colour when `fd` is a terminal and TERM is not dumb,
// or whatever they are when CLICOLOR_FORCE is set to other than 0; never when NO_COLOR is set,
// which wins over CLICOLOR_FORCE (an empty variable is an unset one). Width: what COLUMNS gives,
// on a terminal or not; else the width of the terminal that `fd` is on, or failing that standard
// error or standard input (so that `zarn live --help | less` fits the terminal it is read on);
// else `max_width`. Never more than `max_width`.
RenderOptions render_options_for(int fd);

}  // namespace zarn::cmdline
