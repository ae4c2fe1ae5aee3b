#include "zarn/cli/root.hpp"

#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// Each record's declaration is checked where its command is derived; the whole tree adds the
// depth of nesting and the version that only the root may have.
static_assert(cmdline::sound_records<cmdline::command_of<Cli>>);

// Bound while the program is loaded, as the tables it names are: no code runs to set it up.
constinit const cmdline::Command& root_command = cmdline::command_of<Cli>;

bool is_command_word(std::string_view word) { return root_command.has_subcommand_named(word); }

cmdline::Result<Cli> parse(cmdline::Argv argv) {
  cmdline::Result<cmdline::Matches> matches = cmdline::match(root_command, argv);
  if (!matches) return std::move(matches).error();
  return cmdline::extract_record<Cli>(matches->root());
}

std::string dump(const Commands& command) { return cmdline::dump(command); }
std::string dump(const LiveCommands& command) { return cmdline::dump(command); }

std::vector<std::string> to_argv(const Commands& command, std::string_view program) {
  std::vector<std::string> words{std::string(program)};
  cmdline::append_argv(words, command, root_command);
  return words;
}

}  // namespace zarn::cli

template class zarn::cmdline::Result<zarn::cli::Cli>;
