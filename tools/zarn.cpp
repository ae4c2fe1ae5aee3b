// The front end a person runs: it parses its own command line and shows what it parses to.
// It carries out no command. On success the dump of the command goes to stdout (exit 0); help
// and version that were asked for go to stdout (exit 0); every refusal, the help shown because
// nothing was given included, goes to stderr with nothing on stdout (exit 2).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/complete_shell.hpp"

namespace {

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Shell completion: the registration scripts start the program with this variable set
  // (cmdline/complete_shell.hpp); the grammar itself knows nothing of it.
  const std::string completion = cmdline::completion_variable(zarn::cli::root_command);
  if (const char* shell = std::getenv(completion.c_str()); shell != nullptr && *shell != '\0') {
    const cmdline::CompletionAnswer answer =
        cmdline::answer_completion(zarn::cli::root_command, shell, cmdline::Argv(argc, argv));
    // A shell that asked and went away is no failure of the answer.
    static_cast<void>(write_all(answer.ok ? STDOUT_FILENO : STDERR_FILENO, answer.text));
    return answer.ok ? 0 : 2;
  }

  const cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(argc, argv));
  if (!cli) {
    const cmdline::Error& error = cli.error();
    const int fd = error.is_requested_output() ? STDOUT_FILENO : STDERR_FILENO;
    const bool written = write_all(fd, error.render(cmdline::render_options_for(fd)));
    return written ? error.exit_code() : 1;
  }
  // Through the parse entry a record always holds a command; guard the record's own contract.
  const std::string out =
      cli->command ? zarn::cli::dump(*cli->command) + "\n" : std::string("Cli { command: None }\n");
  return write_all(STDOUT_FILENO, out) ? 0 : 1;
}
