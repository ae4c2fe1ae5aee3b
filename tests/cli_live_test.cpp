// The help of `live` through the real parse entry: asked for, shown when nothing is given, and
// for a subcommand named by `help`. What its lines parse to and what they refuse is checked with
// every other command's in cli_commands_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/snapshot.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/help.hpp"

namespace {

using zarn::test::parse;

const zarn::cmdline::Command& live_command() { return *zarn::cli::root_command.find_subcommand("live"); }

TEST(CliLive, HelpCommandShowsTheHelpOfTheNamedSubcommand) {
  const auto r = parse({"live", "help", "start"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  const zarn::cmdline::Command& start = *live_command().find_subcommand("start");
  EXPECT_EQ(&r.error().command(), &start);
  const std::string expected = zarn::cmdline::render_help(start, "zarn live start", {});
  EXPECT_EQ(r.error().render(), expected);
  EXPECT_EQ(expected.rfind("Start a live agent\n\nUsage: zarn live start ", 0), 0u) << expected;
}

TEST(CliLive, BareLiveShowsTheSameHelpAsLiveHelp) {
  const auto bare = parse({"live"});
  const auto asked = parse({"live", "--help"});
  ASSERT_FALSE(bare.ok());
  ASSERT_FALSE(asked.ok());
  EXPECT_EQ(bare.error().kind(), zarn::cmdline::ErrorKind::DisplayHelpOnMissing);
  EXPECT_EQ(asked.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(&bare.error().command(), &live_command());
  EXPECT_EQ(bare.error().render(), asked.error().render());
}

TEST(CliLive, HelpListsTheSubcommandsInDeclarationOrder) {
  const auto r = parse({"live", "--help"});
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(r.error().render(zarn::cmdline::RenderOptions{}), zarn::test::snapshot("zarn_live_help.txt"));
}

}  // namespace
