// A record written back out as its canonical argument vector (`to_argv`) and parsed again: what
// a program that starts zarn writes is what the parser reads. The one such check, shared by the
// tests and the fuzz target.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::test {

// Empty when `to_argv(command)` parses back to `command`; else the words and what they parse to.
inline std::string round_trip_failure(const zarn::cli::Commands& command) {
  const std::vector<std::string> words = zarn::cli::to_argv(command);
  const auto back = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string>(words)));
  if (back && back->command && *back->command == command) return "";
  std::string out = "the words";
  for (const std::string& word : words) out += " " + zarn::cmdline::quoted(word);
  out += "\nof " + zarn::cli::dump(command) + "\n";
  if (!back) return out + "are refused: " + back.error().render();
  if (!back->command) return out + "parse to no command\n";
  return out + "parse to " + zarn::cli::dump(*back->command) + "\n";
}

}  // namespace zarn::test
