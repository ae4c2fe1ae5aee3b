// serve: says how it would serve a folder, from a command line of numbers of several kinds, one
// with a declared range and a fallback to the environment variable SERVE_PORT.
#include "serve.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <zarn/cmdline/complete_shell.hpp>
#include <zarn/cmdline/json.hpp>
#include <zarn/cmdline/record.hpp>
#include <zarn/cmdline/terminal.hpp>

namespace cl = zarn::cmdline;

int main(int argc, char** argv) {
  const cl::Command& grammar = cl::command_of<serve::Serve>;

  const std::string completion = cl::completion_variable(grammar);
  if (const char* shell = std::getenv(completion.c_str()); shell != nullptr && *shell != '\0') {
    const cl::CompletionAnswer answer = cl::answer_completion(grammar, shell, cl::Argv(argc, argv));
    std::fputs(answer.text.c_str(), answer.ok ? stdout : stderr);
    return answer.ok ? 0 : 2;
  }

  // The process's environment is handed to the parse: SERVE_PORT fills --port when the line
  // leaves it out.
  const cl::Result<serve::Serve> line =
      cl::parse<serve::Serve>(cl::Argv(argc, argv), cl::process_environment());
  if (!line) {
    const cl::Error& error = line.error();
    std::FILE* out = error.is_requested_output() ? stdout : stderr;
    std::fputs(error.render(cl::render_options_for(fileno(out))).c_str(), out);
    return error.exit_code();
  }
  const serve::Serve& s = *line;
  std::printf("serving %s on port %u, answering %g of requests, %lld s each\n", s.root.c_str(),
              static_cast<unsigned>(s.port), s.ratio, static_cast<long long>(s.timeout.count()));
  if (s.nice) std::printf("at priority %d\n", static_cast<int>(*s.nice));
  // The record as the engine writes it, then as JSON: the port the same whether typed or from
  // SERVE_PORT, the duration as its kind spells it.
  if (s.verbose) std::printf("%s\n%s\n", cl::dump(s).c_str(), cl::to_json(s).c_str());
  return 0;
}
