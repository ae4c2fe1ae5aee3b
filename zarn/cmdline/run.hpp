// A program's whole `main` on the engine, in one line: it answers the shells' completion
// requests, parses, writes the help, the version or the refusal where each belongs, in text or
// as JSON, with the exit status each calls for, and hands the record to the program's action.
//
//   int main(int argc, char** argv) {
//     return zarn::cmdline::run<todo::Todo>(argc, argv, [](const todo::Todo& t) { return act(t); });
//   }
//
// What it reads of the environment, for a program whose grammar is named `todo`:
// - TODO_COMPLETE: a shell's name; the program answers completion (cmdline/complete_shell.hpp).
// - TODO_OUTPUT=json: each outcome the engine writes is one line of JSON (cmdline/json.hpp) on
//   the same stream, with the same status; any other value is refused.
// - TODO_INPUT=json: the line is read from standard input as one JSON object instead of the
//   argument vector, `{"command": ["add"], "arguments": {"text": "milk"}}`
//   (cmdline/from_json.hpp); the line itself must then hold the program's name alone. (A program
//   that fills `Program` itself takes this only when it gives `read_call`.)
// Exit statuses: the action's own, once a line parsed; 0 for help and version asked for; 2 for a
// refusal (the help shown because nothing was given included) and for a setting of the above it
// cannot take; 1 when what it writes cannot be written, or memory runs out (one line on stderr:
// "todo: memory exhausted").
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/dump.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/from_json.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/cmdline/parse.hpp"
#include "zarn/cmdline/render_options.hpp"
#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

// What `run` needs of a grammar, as plain functions over the caller's state, so that the work
// itself is compiled once, in the library, whatever the record. A program whose parse entry is
// compiled in a unit of its own (zarn's: zarn/cli/root.hpp) fills it with that entry's functions.
struct Program {
  const Command& grammar;
  void* state;
  // Parses `argv` into the state: null when it parsed, else the refusal, help or version, which
  // lives as long as the state.
  const Error* (*parse)(void* state, Argv argv);
  // The JSON line of such an error, with its newline.
  std::string (*error_json)(const Error& error, const RenderOptions& options);
  // What is shown of the record that parsed, with its newline: its dump, or its JSON line.
  std::string (*show)(const void* state, bool json);
  // The program's action on the record, its exit status; null to show the record instead.
  int (*act)(void* state);
  // How a call given as JSON on standard input becomes the line (`argv_from_json`); null for a
  // program that takes its line from its arguments only, which then reads no <NAME>_INPUT and
  // carries no JSON reader.
  JsonLine (*read_call)(const Command& root, std::string_view program, std::string_view text) = nullptr;
};

// Runs `program` on the command line `argc`, `argv` as the header says. With `act` null the
// record is shown and the process ends there (std::exit, so that a record of a hundred
// thousand strings is not taken apart on the way out).
int run(const Program& program, int argc, char** argv);

namespace detail {

// The parse's result, made where it is kept: never moved, so that no record's move is compiled.
template <Record R>
struct RunLine {
  Result<R> result;
  explicit RunLine(Argv argv) : result(parse<R>(argv, process_environment())) {}
};

template <Record R, class Action>
struct RunState {
  Action* action = nullptr;
  std::optional<RunLine<R>> line;
  const R& record() const { return *line->result; }
};

template <class State>
const Error* run_parse(void* state, Argv argv) {
  const auto& line = static_cast<State*>(state)->line.emplace(argv);
  return line.result ? nullptr : &line.result.error();
}

template <Record R>
std::string run_error_json(const Error& error, const RenderOptions& options) {
  return json_line<R>(error, options);
}

template <class State>
std::string run_show(const void* state, bool json) {
  const auto& record = static_cast<const State*>(state)->record();
  if (json) return json_line(record);
  std::string out = dump(record);
  out += '\n';
  return out;
}

template <class State>
int run_act(void* state) {
  auto& s = *static_cast<State*>(state);
  if constexpr (std::is_void_v<decltype((*s.action)(s.record()))>) {
    (*s.action)(s.record());
    return 0;
  } else {
    return static_cast<int>((*s.action)(s.record()));
  }
}

}  // namespace detail

// The main of a program of grammar `R`: `action` gets the record once a line parsed, and what
// it returns (an int, or nothing for 0) is the exit status.
template <Record R, class Action>
int run(int argc, char** argv, Action&& action) {
  using State = detail::RunState<R, std::remove_reference_t<Action>>;
  State state{&action, std::nullopt};
  const Program program{command_of<R>,
                        &state,
                        &detail::run_parse<State>,
                        &detail::run_error_json<R>,
                        &detail::run_show<State>,
                        &detail::run_act<State>,
                        &argv_from_json};
  return run(program, argc, argv);
}

// The same with no action: the record is shown, its dump on stdout (or its JSON line).
template <Record R>
int run(int argc, char** argv) {
  using State = detail::RunState<R, int>;
  State state;
  const Program program{command_of<R>,
                        &state,
                        &detail::run_parse<State>,
                        &detail::run_error_json<R>,
                        &detail::run_show<State>,
                        nullptr,
                        &argv_from_json};
  return run(program, argc, argv);
}

}  // namespace zarn::cmdline
