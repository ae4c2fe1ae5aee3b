// What zarn's help lists under "Commands:", read from the text a person sees, so that other
// renderings (completion, the description) are checked against it rather than against a list of
// commands kept by hand.
#pragma once

#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cli/root.hpp"

namespace zarn::test {

// The help of the command at `path` ("zarn live"), as `--help` renders it without colour.
inline std::string help_of(std::string_view path) {
  std::vector<std::string> words;
  std::istringstream in{std::string(path)};
  for (std::string w; in >> w;) words.push_back(w);
  words.emplace_back("--help");
  const std::vector<std::string_view> argv(words.begin(), words.end());
  const auto r = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(argv)));
  return r ? std::string() : r.error().render();
}

// The command words that `help` lists under "Commands:", in order; none when it has no such
// section. An entry starts two columns in; a wrapped about text continues further in.
inline std::vector<std::string> listed_commands(const std::string& help) {
  std::vector<std::string> listed;
  const std::size_t start = help.find("Commands:\n");
  if (start == std::string::npos) return listed;
  const std::size_t end = help.find("\n\n", start);
  for (std::size_t line = help.find('\n', start) + 1; line < end; line = help.find('\n', line) + 1) {
    if (help.compare(line, 2, "  ") != 0 || help[line + 2] == ' ') continue;
    listed.emplace_back(help.substr(line + 2, help.find_first_of(" \n", line + 2) - (line + 2)));
  }
  return listed;
}

}  // namespace zarn::test
