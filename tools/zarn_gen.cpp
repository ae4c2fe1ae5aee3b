// The generator of zarn's manual pages, completion scripts, command reference and JSON
// description: the generic generator over zarn's grammar, with what zarn(1) says of the front end
// beyond its grammar (tools/zarn.cpp).
#include "tools/docs.hpp"
#include "tools/record_names.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cli/root_declarations.hpp"

namespace {

// ZARN_DATA_DIR, where the install puts the description, comes from the build.
const docs::ProgramNotes zarn_notes{
    .exit_status =
        {
            {"0",
             "The command line parses: what it parses to is printed on standard output. Also when help "
             "or the version was asked for and printed there."},
            {"1",
             "Output could not be written, for example to a full disk, or to a pipe whose reader is gone "
             "while SIGPIPE is ignored; one line on standard error says so (under ZARN_OUTPUT=json, a JSON "
             "object of type output_error)."},
            {"2",
             "The command line is refused: the error goes to standard error, nothing to standard output. "
             "So does the help shown because nothing was given (zarn or zarn live alone), and a "
             "ZARN_COMPLETE that names no shell zarn completes for, or a ZARN_OUTPUT other than json."},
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
             "the offending word and its place in the command line, on standard error; with the same exit "
             "statuses. output.schema.json, installed beside commands.json (see FILES), describes each line. "
             "Bytes that are not UTF-8 "
             "are kept as lone surrogates (\\udc80 to \\udcff), which Python reads back with "
             "surrogateescape. Unset or empty, zarn writes text; any other value is refused."},
        },
    .files =
        {
            {ZARN_DATA_DIR "/commands.json",
             "The whole command line as JSON, for programs that read zarn's grammar: every command, alias "
             "and argument, hidden ones too, with their types, defaults, conflicts and texts. "
             "commands.schema.json beside it describes each field, and output.schema.json what "
             "ZARN_OUTPUT=json writes. It is installed under the same prefix "
             "as zarn itself, in share/zarn (/usr/share/zarn from the Debian package)."},
        },
};

}  // namespace

int main(int argc, char** argv) {
  return docs::generator_main(zarn::cli::root_command, argc, argv, docs::record_names<zarn::cli::Cli>(),
                              zarn_notes);
}
