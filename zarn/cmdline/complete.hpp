// Completion: what a shell may offer for one word of a command line, read by the rules that
// matching uses, so that it offers exactly what the parse would accept there.
//
//   zarn::cmdline::Completion c = zarn::cmdline::complete(root, {"zarn", "live", "st"}, 2);
//   // c.candidates: {"start", "Start a live agent"}, {"stop", "Stop a live agent or ..."}
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

struct Candidate {
  std::string word;
  std::string_view description;  // one line, as the grammar gives it; may be empty
  friend bool operator==(const Candidate&, const Candidate&) = default;
};

struct Completion {
  // In the order to show them, each beginning with the word being completed.
  std::vector<Candidate> candidates;
  // The word is, or ends in, a file name, which the shell completes itself: the word less
  // `file_prefix` ("--message-file=" for "--message-file=/tm", empty for "/tm"), a view into
  // the words completed.
  bool files = false;
  std::string_view file_prefix;
};

// Completes `words[index]`; `words[0]` is the program and is never completed. An `index` at or
// past the end completes an empty word after the last one. Never fails: a line that would not
// parse completes as far as it can be read, and what cannot be read offers nothing.
Completion complete(const Command& root, Argv words, std::size_t index);

}  // namespace zarn::cmdline
