// What a person reads about a command line, written from its grammar: manual pages (roff) and a
// Markdown reference, and the program that writes them with the shells' completion scripts.
// Nothing here knows a particular grammar beyond the root it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/command.hpp"

namespace docs {

struct Page {
  std::string name;  // "zarn-live-start": the file is NAME.1
  std::string text;
};

// One page for the root and one for every shown command below it; hidden commands get none.
// `date` goes into each page's title line.
std::vector<Page> man_pages(const zarn::cmdline::Command& root, std::string_view date);

// Every shown command with its about text, usage line, arguments and options.
std::string markdown_reference(const zarn::cmdline::Command& root);

// The grammar's words for libFuzzer: a dictionary (`-dict=`) of every command word, alias and
// option, and the edges of what the engine reads (separators, number limits).
std::string fuzz_dictionary(const zarn::cmdline::Command& root);

// The generator program over `root`:
//   GENERATOR all DIR DATE        DIR/share/man/man1/*.1, the completion scripts under DIR/share
//                                 where each shell looks, DIR/commands.md, DIR/fuzz/ROOT.dict
//   GENERATOR reference FILE      only the Markdown reference
// Exits 0, or 1 with a message when a file cannot be written, 2 on a wrong command line.
int generator_main(const zarn::cmdline::Command& root, int argc, const char* const* argv);

}  // namespace docs
