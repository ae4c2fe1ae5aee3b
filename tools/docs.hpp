// What a person or a program reads about a command line, written from its grammar: manual pages
// (roff), a Markdown reference and a JSON description, and the program that writes them with the
// shells' completion scripts. Nothing here knows a particular grammar beyond the root it is given.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/command.hpp"

namespace docs {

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

// The generator program over `root`:
//   GENERATOR all DIR DATE        DIR/share/man/man1/*.1, the completion scripts under DIR/share
//                                 where each shell looks, DIR/commands.md, DIR/commands.json,
//                                 DIR/fuzz/ROOT.dict
//   GENERATOR reference FILE      only the Markdown reference
//   GENERATOR description FILE    only the JSON description
// Exits 0, or 1 with a message when a file cannot be written, 2 on a wrong command line.
int generator_main(const zarn::cmdline::Command& root, int argc, const char* const* argv,
                   std::span<const zarn::cmdline::RecordEntry> records = {}, const ProgramNotes& notes = {});

}  // namespace docs
