// The generator of zarn's manual pages, completion scripts, command reference and JSON
// description: the generic generator over zarn's grammar, with what zarn(1) says of the front end
// beyond its grammar (tools/zarn.cpp).
#include <string>
#include <string_view>

#include "tools/docs.hpp"
#include "zarn/cli/fields.hpp"  // zarn's record names, read at run time: the generator
                                // compiles without evaluating the grammar
#include "zarn/cli/root.hpp"

namespace {

// Where the install puts the description: the build's configured place, unless the command line
// ends with --data-dir=DIR (the install names the prefix it really installs to, which a package
// sets only then).
docs::ProgramNotes zarn_notes(std::string_view description) {
  return docs::ProgramNotes{
      .exit_status =
          {
              {"0",
               "The command line parses: what it parses to is printed on standard output. Also when help "
               "or the version was asked for and printed there."},
              {"1",
               "Output could not be written, for example to a full disk, or to a pipe whose reader is gone "
               "while SIGPIPE is ignored; one line on standard error says so (under ZARN_OUTPUT=json, a "
               "JSON object of type output_error)."},
              {"2",
               "The command line is refused: the error goes to standard error, nothing to standard output. "
               "So does the help shown because nothing was given (zarn or zarn live alone), and a "
               "ZARN_COMPLETE that names no shell zarn completes for or is given words without --, or a "
               "ZARN_OUTPUT other than json."},
          },
      .environment =
          {
              {"COLUMNS",
               "When it holds a whole number, the width that help is wrapped to, whether or not it "
               "goes to a terminal; otherwise the terminal's width is used, or 100 columns. Help is "
               "never wider than 100 columns."},
              {"NO_COLOR",
               "When set and not empty, help and errors are never coloured. Without it they are "
               "coloured only on a terminal."},
              {"TERM", "When dumb, help and errors are never coloured."},
              {"ZARN_COMPLETE",
               "When set and not empty, zarn answers the shell's completion instead of parsing its command "
               "line. ZARN_COMPLETE=bash zarn prints the script that registers completion with bash "
               "(likewise for each shell zarn completes for); ZARN_COMPLETE=bash zarn -- WORDS... prints "
               "the candidates for the last of WORDS, one a line. The installed completion scripts do "
               "this; nothing typed is run."},
              {"ZARN_OUTPUT",
               "When json, everything zarn writes is one line of JSON, for programs: what the command line "
               "parses to, the help or the version asked for, on standard output; a refusal, with its kind, "
               "the offending word and its place in the command line, on standard error; with the same "
               "exit statuses. output.schema.json, installed beside commands.json (see FILES), describes "
               "each line. Bytes that are not UTF-8 are kept as lone surrogates (\\udc80 to \\udcff), "
               "which Python reads back with surrogateescape. Unset or empty, zarn writes text; any other "
               "value is refused."},
          },
      .files =
          {
              {description,
               "The whole command line as JSON, for programs that read zarn's grammar: every command, alias "
               "and argument, hidden ones too, with their types, defaults, conflicts and texts. "
               "commands.schema.json beside it describes each field, and output.schema.json what "
               "ZARN_OUTPUT=json writes. It is installed under the same prefix "
               "as zarn itself, in share/zarn (/usr/share/zarn from the Debian package)."},
          },
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::string description = ZARN_DATA_DIR "/commands.json";
  constexpr std::string_view option = "--data-dir=";
  if (argc > 1 && std::string_view(argv[argc - 1]).starts_with(option)) {
    description = std::string(std::string_view(argv[argc - 1]).substr(option.size())) + "/commands.json";
    --argc;
  }
  // The notes hold views: `description` outlives them.
  return docs::generator_main(zarn::cli::root_command, argc, argv, zarn::cli::records(),
                              zarn_notes(description));
}
