// Command lines for the grammar's tests: the words after the program name, parsed as the
// program sees them, and shown as a person would type them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/case_names.hpp"
#include "zarn/cli/root.hpp"

namespace zarn::test {

using Words = std::vector<std::string_view>;

// Parses `zarn` followed by `words`.
inline zarn::cmdline::Result<zarn::cli::Cli> parse(const Words& words) {
  Words argv{"zarn"};
  argv.insert(argv.end(), words.begin(), words.end());
  return zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(argv)));
}

// "zarn send target", for failure messages.
inline std::string joined(const Words& words) { return command_line("zarn", words); }

}  // namespace zarn::test
