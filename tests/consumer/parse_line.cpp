// A program built on the zarn library: it parses its own command line as zarn's and prints the
// command it parses to, or the refusal, help or version as zarn itself would show it.
#include <cstdio>
#include <zarn/cli/root.hpp>

int main(int argc, char** argv) {
  // argv[0] is the program name, as the parse entry expects.
  const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(argc, argv));
  if (!cli) {
    const zarn::cmdline::Error& error = cli.error();
    std::fputs(error.render().c_str(), error.is_requested_output() ? stdout : stderr);
    return error.exit_code();
  }
  std::printf("%s\n", zarn::cli::dump(*cli->command).c_str());
  return 0;
}
