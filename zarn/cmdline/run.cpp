// The one main of every program on the engine (cmdline/run.hpp): its only writes and reads of
// the standard streams, so that what a failure to write means is decided once.
#include "zarn/cmdline/run.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/cmdline/from_json.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/terminal.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

// <NAME>_OUTPUT=json: what is written is JSON, for programs.
bool json_output = false;
// "todo: memory exhausted\n", made before it can be needed: saying so must allocate nothing.
std::string memory_text;

// Writes all of `text` to `fd`; on failure returns the errno that stopped it, else 0.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// A line the program says of itself rather than of the line it parsed: "PROGRAM: message", or under
// JSON output an object of `type` holding the message.
std::string message_line(std::string_view program, std::string_view type, std::string_view message) {
  std::string line;
  if (json_output) {
    JsonWriter(line)
        .begin('{')
        .key("format")
        .number(1)
        .key("type")
        .text(type)
        .key("message")
        .text(message)
        .end('}');
  } else {
    line = std::string(program) + ": " + std::string(message);
  }
  return line + '\n';
}

// Output that cannot be written is a failure, never a silent success: one line on stderr, when
// stderr can take it, and status 1. A refusal keeps its status 2 whether or not its text could be
// written: what the caller must know first is that the line was refused, and retrying it would
// not help. (A closed pipe ends the program by SIGPIPE first, as it does any tool in a pipeline,
// unless the caller ignores that signal.)
int emit(std::string_view program, int fd, std::string_view text, std::string_view what, int status) {
  const int error = write_all(fd, text);
  if (error == 0) return status;
  std::string message = "cannot write ";
  message += what;
  message += fd == STDOUT_FILENO ? " to standard output: " : " to standard error: ";
  message += std::strerror(error);
  static_cast<void>(write_all(STDERR_FILENO, message_line(program, "output_error", message)));
  return status == 0 ? 1 : status;
}

// Memory that runs out ends the program as it ends the coreutils: one line and status 1. It is the
// handler that operator new calls when it finds no memory, wherever that is (parsing, rendering,
// the dump, the action); the line is written as it stands, so that saying so allocates nothing.
[[noreturn]] void memory_exhausted() {
  constexpr std::string_view json =
      "{\"format\":1,\"type\":\"output_error\",\"message\":\"memory exhausted\"}\n";
  static_cast<void>(write_all(STDERR_FILENO, json_output ? json : std::string_view(memory_text)));
  ::_exit(1);
}

// What the program was given that is not a line to parse (a setting it cannot take, a call on
// standard input that is none): one line on stderr and status 2, as a refusal, for it is the
// caller's to change. Under JSON output, an object of type input_error.
int refuse_input(std::string_view program, std::string_view message) {
  return emit(program, STDERR_FILENO, message_line(program, "input_error", message), "the error", 2);
}

int refuse_setting(std::string_view program, std::string_view variable, const char* value,
                   std::string_view rest) {
  std::string message = std::string(variable) + " is set to '";
  append_escaped(message, value, false);
  message += "': the one ";
  message += rest;
  return refuse_input(program, message);
}

// The value of `variable` when set and not empty: "json" gives true, any other is refused.
std::optional<int> json_setting(std::string_view program, const std::string& variable, std::string_view rest,
                                bool& on) {
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  if (std::string_view(value) != "json") return refuse_setting(program, variable, value, rest);
  on = true;
  return std::nullopt;
}

std::string read_all(int fd, int& error) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

int run(const Program& program, int argc, char** argv) {
  const Command& grammar = program.grammar;
  const std::string_view name = grammar.name;
  memory_text = std::string(name) + ": memory exhausted\n";
  std::set_new_handler(memory_exhausted);

  // Shell completion: the registration scripts start the program with this variable set
  // (cmdline/complete_shell.hpp); the grammar itself knows nothing of it.
  const std::string completion = completion_variable(grammar);
  if (const char* shell = std::getenv(completion.c_str()); shell != nullptr && *shell != '\0') {
    const CompletionAnswer answer = answer_completion(grammar, shell, Argv(argc, argv));
    if (!answer.ok) return emit(name, STDERR_FILENO, answer.text, "the error", 2);
    const bool request = argc >= 2 && std::string_view(argv[1]) == "--";
    return emit(name, STDOUT_FILENO, answer.text, request ? "the completion" : "the completion script", 0);
  }

  // The program's variables are named as its completion variable is: TODO_COMPLETE, TODO_OUTPUT.
  const std::string prefix = completion.substr(0, completion.size() - std::string_view("COMPLETE").size());
  const std::string output = prefix + "OUTPUT";
  const std::string example =
      " (" + output + "=json " + std::string(name) + " ...); unset, " + std::string(name) + " writes text";
  if (auto refused = json_setting(name, output, "output it selects is json" + example, json_output))
    return *refused;
  bool json_input = false;
  const std::string input = prefix + "INPUT";
  if (program.read_call != nullptr) {
    if (auto refused = json_setting(name, input,
                                    "input it selects is json (" + input + "=json " + std::string(name) +
                                        " < call.json); unset, the line is read",
                                    json_input)) {
      return *refused;
    }
  }

  // Under <NAME>_INPUT=json the line is the one the object on standard input stands for, the
  // program named as it was started.
  std::optional<JsonLine> call;  // what the error of a refused call points into
  const Error* error = nullptr;
  if (json_input) {
    const std::string started_as = argc > 0 && argv[0] != nullptr ? argv[0] : std::string(name);
    if (argc > 1) {
      std::string message = input + "=json reads the line from standard input, but '";
      append_escaped(message, argv[1], false);
      message += "' was given on it too";
      return refuse_input(name, message);
    }
    int read_error = 0;
    const std::string text = read_all(STDIN_FILENO, read_error);
    if (read_error != 0)
      return refuse_input(name, std::string("cannot read standard input: ") + std::strerror(read_error));
    call.emplace(program.read_call(grammar, started_as, text));
    if (!call->fault.empty()) return refuse_input(name, "standard input is not a call: " + call->fault);
    if (!call->argv) {
      error = &call->argv.error();
    } else {
      error = program.parse(program.state, Argv(std::span<const std::string>(*call->argv)));
    }
  } else {
    error = program.parse(program.state, Argv(argc, argv));
  }

  if (error != nullptr) {
    const int fd = error->is_requested_output() ? STDOUT_FILENO : STDERR_FILENO;
    const std::string_view what =
        error->kind() == ErrorKind::DisplayVersion ? "the version"
        : error->kind() == ErrorKind::DisplayHelp || error->kind() == ErrorKind::DisplayHelpOnMissing
            ? "the help"
            : "the error";
    const RenderOptions options = render_options_for(fd);
    return emit(name, fd, json_output ? program.error_json(*error, options) : error->render(options), what,
                error->exit_code());
  }
  if (program.act != nullptr) return program.act(program.state);
  // The process ends here: the record and its text (a long line's are a hundred thousand
  // strings and megabytes) are left to the system, not taken apart word by word on the way out.
  std::exit(emit(name, STDOUT_FILENO, program.show(program.state, json_output), "the parsed command", 0));
}

}  // namespace zarn::cmdline
