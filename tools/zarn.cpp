// The front end a person runs: it parses its own command line and shows what it parses to.
// It carries out no command. On success the dump of the command goes to stdout (exit 0); help
// and version that were asked for go to stdout (exit 0); every refusal, the help shown because
// nothing was given included, goes to stderr with nothing on stdout (exit 2).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "zarn/cli/root.hpp"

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
