// How an argument is spelled where a person reads about it: in usage lines, errors, help, pages
// and completion. (The words that describe its kind of value are its row of cmdline/value_kind.hpp.)
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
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

// A bound of the declared range of `arg` (`high` or the low one) as a person types it: "65535",
// "-1", "0.25" (a double in at most 15 significant digits).
std::string spell_bound(const Arg& arg, bool high);
// The declared range of `arg` as help and pages show it, both bounds included: "1..=65535".
std::string spell_range(const Arg& arg);

}  // namespace zarn::cmdline
