// How an argument is spelled where a person reads about it: in usage lines, errors and help.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <string>

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// The value name shown for `arg`: its own, or its id in capitals.
std::string value_name_of(const Arg& arg);

// How an argument is named in usage lines and errors: "<ID>", "[MODE]", "[MESSAGE]...",
// "--timeout <TIMEOUT>", "--setup", "-m <MESSAGE>" (for an option with no long name).
std::string arg_spec(const Arg& arg);

}  // namespace zarn::cmdline
