// What a person or a program reads about a command line, written from its grammar: manual pages
// (roff), a Markdown reference and a JSON description, and the program that writes them with the
// shells' completion scripts. Nothing here knows a particular grammar beyond the root it is given.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::docs {

// What the program's own page says beyond its grammar, a term and its text each.
struct Note {
  std::string_view term;
  std::string_view text;
};
struct ProgramNotes {
  std::vector<Note> exit_status;
  std::vector<Note> environment;
  std::vector<Note> files;
};

struct Page {
  std::string name;  // "zarn-live-start": the file is NAME.1
  std::string text;
};

// One page for the root and one for every shown command below it; hidden commands get none.
// `date` goes into each page's title line.
// The root's page also carries `notes` as EXIT STATUS, ENVIRONMENT and FILES.
std::vector<Page> man_pages(const zarn::cmdline::Command& root, std::string_view date,
                            const ProgramNotes& notes = {});

// The first sentence of an about text, made short enough for a page's NAME line: a parenthetical
// remark and then words at the end give way when it is longer than `limit` bytes.
std::string short_about(std::string_view about, std::size_t limit);

// Every shown command with its about text, usage line, arguments and options.
std::string markdown_reference(const zarn::cmdline::Command& root);

// Everything the grammar declares, commands hidden or shown, as the JSON that
// docs/commands.schema.json describes. `records` names each command's record
// (`zarn::cmdline::record_table<R>`; a command it lacks has none); the exit statuses
// and the environment of `notes` go with it (an exit status's term is its code).
std::string json_description(const zarn::cmdline::Command& root,
                             std::span<const zarn::cmdline::RecordEntry> records,
                             const ProgramNotes& notes = {});

// The grammar's words for libFuzzer: a dictionary (`-dict=`) of every command word, alias and
// option, and the edges of what the engine reads (separators, number limits).
std::string fuzz_dictionary(const zarn::cmdline::Command& root);

// The description in the forms other programs read, each written from the JSON description alone
// (json_description, read back):
// - a JSON Schema (draft 2020-12) of the object of one command's arguments: a member per argument
//   given, keyed by its id, with a value of its type (a flag true, a whole number an integer, a
//   list or an option given again an array, a counted flag a whole number); what the parser refuses of a
//   command line the schema refuses of the object where a schema can tell: a missing required argument, a
//   value of the wrong type or out of range, a choice not listed, a conflicting pair, a group's rule broken;
//   with `description`, the global options of the commands above it too, which the parser takes after it;
json::Value arguments_schema(const json::Value& command, const json::Value* description = nullptr);
//   one for every command, hidden ones too, named as its manual page would be ("zarn-live-start");
std::vector<Page> tool_schemas(const json::Value& description);
// - the tool list of the Model Context Protocol, {"tools": [{"name", "description",
//   "inputSchema"}]}, of every command that runs: shown, and complete without a subcommand;
std::string tool_list(const json::Value& description);
// - OpenCLI (draft 0.1), with what it has no field for under `metadata` (docs/description.md).
std::string opencli(const json::Value& description);

// A file to write and its whole text.
struct Output {
  std::filesystem::path file;
  std::string text;
};

// Writes every file or none: each is written beside its target, then all replace their targets
// at once, so that a failure (a full disk, a folder that cannot be written) leaves every target
// as it was. A failure is one line on standard error naming `program`, the file and the reason.
// A target that exists and is no regular file, such as /dev/stdout, is written in place; one
// that is a symbolic link to a regular file is replaced where the link leads.
bool write_files(std::string_view program, std::span<const Output> outputs);

// The generator program over `root`:
//   GENERATOR all DIR DATE        DIR/share/man/man1/*.1, the completion scripts under DIR/share
//                                 where each shell looks, the files of `docs` below, the JSON
//                                 Schema of each command as DIR/tools/NAME.schema.json,
//                                 DIR/fuzz/ROOT.dict
//   GENERATOR docs DIR            DIR/commands.md, DIR/commands.json, DIR/commands.tools.json
//                                 (the tool list) and DIR/commands.opencli.json, which a project
//                                 checks in
//   GENERATOR reference FILE      only the Markdown reference
//   GENERATOR description FILE    only the JSON description
//   GENERATOR tools FILE          only the tool list
//   GENERATOR opencli FILE        only the OpenCLI description
// A last argument --datadir=DATADIR names where data is installed (/usr/share): a note's
// `{datadir}` stands for the description's folder, DATADIR/ROOT (default /usr/local/share/ROOT).
// `date` goes into each page's title line. Every file is written, or none (write_files).
// Exits 0; or 1 when a file cannot be written, with one line that names the program, the file
// and the reason, every file left as it was; or 2 on a wrong command line.
int generator_main(const zarn::cmdline::Command& root, int argc, const char* const* argv,
                   std::span<const zarn::cmdline::RecordEntry> records = {}, const ProgramNotes& notes = {});

}  // namespace zarn::gen::docs
