// What the manual pages and the Markdown reference share: the commands they show, and how they
// name the arguments that the parser refuses or requires together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/command.hpp"

namespace zarn::gen::docs::internal {

// A shown command and the words that name it from the root: {"zarn", "live", "start"}.
struct Entry {
  const zarn::cmdline::Command* command;
  std::vector<std::string_view> path;

  std::string joined(char separator) const {
    std::string out;
    for (std::string_view w : path) {
      if (!out.empty()) out += separator;
      out += w;
    }
    return out;
  }
};

// The root, then each shown command before its own subcommands, in declaration order.
std::vector<Entry> shown_commands(const zarn::cmdline::Command& root);

// What follows the command's words in its usage line: "[OPTIONS] <ID>".
std::string usage_tail(const Entry& e);

// "A, B or C", each of `names` marked up by `mark`.
std::string either(const std::vector<std::string>& names, std::string (*mark)(const std::string&));

// The arguments that the parser refuses beside `a`, as usage spells them.
std::vector<std::string> conflicts_of(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a);

// For each required group that `a` is a member of, its members as usage spells them.
std::vector<std::vector<std::string>> required_groups_of(const zarn::cmdline::Command& c,
                                                         const zarn::cmdline::Arg& a);

// Whether the help text of `a` says its default already, as "default: 500".
bool states_default(const zarn::cmdline::Arg& a);

}  // namespace zarn::gen::docs::internal
