// The parse entry for a grammar of records: an argument vector, program name first, to the root
// record `R` or the error that took its place.
//
//   zarn::cmdline::Result<Cli> cli = zarn::cmdline::parse<Cli>(zarn::cmdline::Argv(argc, argv));
//   if (!cli) {
//     std::fputs(cli.error().render().c_str(), cli.error().is_requested_output() ? stdout : stderr);
//     return cli.error().exit_code();
//   }
//
// Parsing a grammar checks all of it at compile time: each record where its command is derived,
// and the whole tree (the depth of nesting, the version that only the root may have) here, so
// that no grammar reaches a command line unchecked. Never prints, exits or throws.
//
// Deriving and checking a large grammar costs the compiler seconds: call `parse<R>` in one unit
// and reach it from the others through a function of your own (zarn/cli/root.cpp does).
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/extract.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

template <Record R>
Result<R> parse(Argv argv) {
  // Always true: a fault fails the build inside the check, with a message that names it.
  static_assert(sound_records<command_of<R>>);
  Result<Matches> matches = match(command_of<R>, argv);
  if (!matches) return std::move(matches).error();
  return extract_record<R>(matches->root());
}

// The same, an argument the line leaves out taking the value of the environment variable it
// declares (`.env("NAME")`), looked up in `env`: `process_environment()` in a program's main, a
// table of its own in a test, so that the parse stays a function of what it is handed.
template <Record R>
Result<R> parse(Argv argv, const Environment& env) {
  static_assert(sound_records<command_of<R>>);
  Result<Matches> matches = match(command_of<R>, argv, env);
  if (!matches) return std::move(matches).error();
  return extract_record<R>(matches->root());
}

// The same for a list written in place, `parse<Cli>({"todo", "add", "milk"})`: the list lives as
// long as the call, and the result keeps no view of it.
template <Record R>
Result<R> parse(std::initializer_list<std::string_view> argv) {
  return parse<R>(Argv(std::span<const std::string_view>(argv.begin(), argv.size())));
}

}  // namespace zarn::cmdline
