// The generator over a grammar of records: a program of one line writes the manual pages,
// completion scripts, Markdown reference and JSON description of the grammar whose root record is
// `R` (the commands and files of `zarn::gen::docs::generator_main`, zarn/gen/docs.hpp).
//
//   #include <zarn/gen/generate.hpp>
//   #include "todo/cli.hpp"
//   int main(int argc, char** argv) { return zarn::gen::docs::generate<todo::Todo>(argc, argv); }
//
// zarn_generate_docs() in the installed CMake package writes and runs this program at build time.
#pragma once

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/gen/docs.hpp"

namespace zarn::gen::docs {

// Checks the whole grammar as parsing it does, so that nothing is written for a grammar that
// could not be parsed.
template <zarn::cmdline::Record R>
int generate(int argc, const char* const* argv, const ProgramNotes& notes = {}) {
  static_assert(zarn::cmdline::sound_records<zarn::cmdline::command_of<R>>);
  return generator_main(zarn::cmdline::command_of<R>, argc, argv, zarn::cmdline::record_table<R>, notes);
}

}  // namespace zarn::gen::docs
