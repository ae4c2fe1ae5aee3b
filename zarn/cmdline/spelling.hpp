// How an argument is spelled where a person reads about it: in usage lines, errors, help, pages
// and completion. (The words that describe its kind of value are its row of cmdline/value_kind.hpp.)
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// The value name shown for `arg`: its own, or its id in capitals.
std::string value_name_of(const Arg& arg);

// How an argument is named in usage lines and errors: "<ID>", "[MODE]", "[MESSAGE]...",
// "--timeout <TIMEOUT>", "--setup", "-m <MESSAGE>" (for an option with no long name).
std::string arg_spec(const Arg& arg);

// The parts of an option's name as help, pages and completion list it: "-t", "--timeout" and
// "<TIMEOUT>", each empty where the option has none (a flag has no value). Each rendering joins
// and marks them up its own way: "-t, --timeout <TIMEOUT>" in help.
struct OptionSpelling {
  std::string short_form;
  std::string long_form;
  std::string value;
};
OptionSpelling spell_option(const Arg& arg);

}  // namespace zarn::cmdline
