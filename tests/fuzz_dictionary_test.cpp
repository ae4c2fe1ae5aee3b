// The fuzz dictionary is written from the grammar it is given: every word that means something
// there (hidden ones included, since the fuzzer should reach them too) and the edges of what the
// engine reads, one quoted libFuzzer entry per line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zarn/cmdline/check.hpp"
#include "zarn/gen/docs.hpp"

namespace docs = zarn::gen::docs;

namespace {

constexpr zarn::cmdline::Arg run_args[] = {
    zarn::cmdline::positional("target").required(),
    zarn::cmdline::option("count", "count").short_option('c'),
};
constexpr zarn::cmdline::Command run_command =
    zarn::cmdline::command("run", "Run").with_args(run_args).alias("go");
constexpr zarn::cmdline::Command secret_command = zarn::cmdline::command("_secret", "Never shown").hide();
constexpr const zarn::cmdline::Command* tool_subcommands[] = {&run_command, &secret_command};
constexpr zarn::cmdline::Command tool =
    zarn::cmdline::command("tool", "A tool").with_version("1.0").with_subcommands(tool_subcommands);
static_assert(zarn::cmdline::check(tool).ok());

TEST(FuzzDictionary, HoldsEveryWordOfTheGrammarAndTheEnginesEdges) {
  std::istringstream text(docs::fuzz_dictionary(tool));
  std::vector<std::string> entries;
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("#")) entries.push_back(line);
  }
  const std::vector<std::string> expected = {
      R"("\x00")",
      R"("+")",
      R"("-")",
      R"("--")",
      R"("--count")",
      R"("--help")",
      R"("--version")",
      R"("-0")",
      R"("-V")",
      R"("-c")",
      R"("-h")",
      R"("18446744073709551615")",
      R"("18446744073709551616")",
      R"("4294967295")",
      R"("4294967296")",
      R"("=")",
      R"("_secret")",
      R"("go")",
      R"("help")",
      R"("run")",
  };

  EXPECT_EQ(entries, expected);
}

}  // namespace
