// Prints zarn's completion script for the shell named, from the scripts built into the library.
#include <cstdio>
#include <string>
#include <zarn/cli/root.hpp>
#include <zarn/cmdline/complete_shell.hpp>

int main(int argc, char** argv) {
  const std::string script =
      zarn::cmdline::registration_script(zarn::cli::root_command, argc == 2 ? argv[1] : "");
  std::fputs(script.c_str(), stdout);
  return script.empty() ? 2 : 0;
}
