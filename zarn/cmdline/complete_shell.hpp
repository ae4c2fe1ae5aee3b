// Completion served to bash, zsh, fish and elvish: the scripts that register a program with each
// shell, and the program's answer when a script asks it. The grammar gains no command or option for it:
// the program answers whenever its completion variable (`ZARN_COMPLETE` for `zarn`) is set.
//
//   ZARN_COMPLETE=bash zarn               the bash script (zsh, fish, elvish likewise)
//   ZARN_COMPLETE=bash zarn -- zarn li    the candidates for the last word, one a line,
//                                         "WORD<TAB>DESCRIPTION"; then ":files<TAB>PREFIX" when
//                                         the shell is to complete a file name after PREFIX
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <string>
#include <string_view>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// "ZARN_COMPLETE" for a root named "zarn".
std::string completion_variable(const Command& root);

// The registration script for `shell` ("bash", "zsh", "fish" or "elvish"); empty for any other.
std::string registration_script(const Command& root, std::string_view shell);

struct CompletionAnswer {
  std::string text;
  bool ok = true;  // false: `text` is a refusal for stderr, and the program exits with 2
};

// What the program answers, its completion variable being set to `shell`, when started with
// `argv`. A completion request ("--" and the words) is always answered, with no error.
CompletionAnswer answer_completion(const Command& root, std::string_view shell, Argv argv);

}  // namespace zarn::cmdline
