// The delivery, perch and hook commands through the real parse entry: the record each command
// line becomes (shown as its dump), the refusals with their kind and the command that raised
// them, and which of these commands the root's help lists.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/case_names.hpp"
#include "tests/refused_lines.hpp"
#include "tests/round_trip.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/derive.hpp"

namespace {

using zarn::cmdline::ErrorKind;
using namespace zarn::cli;  // the command tables of the refusals
using zarn::test::Words;

using zarn::test::joined;
using zarn::test::parse;

// -- accepted lines -------------------------------------------------------------------------------

using zarn::test::Accepted;

class CommandAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(CommandAccepts, ParsesToItsRecord) {
  const auto r = parse(GetParam().words);
  ASSERT_TRUE(r.ok()) << r.error().render();
  ASSERT_TRUE(r->command.has_value());
  EXPECT_EQ(zarn::cli::dump(*r->command), GetParam().dump);
}

// The canonical argument vector parses back to the same record, so declarations and records
// agree in both directions (hyphen words of a message included).
TEST_P(CommandAccepts, CanonicalArgvParsesBack) {
  const auto first = parse(GetParam().words);
  ASSERT_TRUE(first.ok()) << first.error().render();
  EXPECT_EQ(zarn::test::round_trip_failure(*first->command), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandAccepts, ::testing::ValuesIn(zarn::test::accepted_lines),
                         zarn::test::NamedByWords());

// -- refused lines --------------------------------------------------------------------------------

using zarn::test::Refused;

class CommandRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandRefuses, WithTheKindOfItsCommand) {
  const auto r = parse(GetParam().words);
  ASSERT_FALSE(r.ok()) << zarn::cli::dump(*r->command);
  EXPECT_EQ(zarn::cmdline::kind_name(r.error().kind()), zarn::cmdline::kind_name(GetParam().kind))
      << r.error().render();
  EXPECT_EQ(r.error().command().name, GetParam().raised_by->name) << r.error().render();
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandRefuses, ::testing::ValuesIn(zarn::test::refused_lines),
                         zarn::test::NamedByWords());

// -- help listing ---------------------------------------------------------------------------------

// Hidden commands and the hidden aliases stay out of the root's listing; the shown ones appear
// in declaration order.
TEST(CliCommandsHelp, RootListsOnlyTheShownCommands) {
  const auto r = parse({"--help"});
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.error().kind(), ErrorKind::DisplayHelp);
  const std::string help = r.error().render();
  const std::size_t start = help.find("Commands:\n");
  ASSERT_NE(start, std::string::npos) << help;
  const std::size_t end = help.find("\n\n", start);
  // An entry starts two columns in; a wrapped about text continues further in.
  std::vector<std::string> listed;
  for (std::size_t line = help.find('\n', start) + 1; line < end; line = help.find('\n', line) + 1) {
    if (help.compare(line, 2, "  ") != 0 || help[line + 2] == ' ') continue;
    listed.emplace_back(help.substr(line + 2, help.find_first_of(" \n", line + 2) - (line + 2)));
  }
  const std::vector<std::string> shown{"setup",     "poll",      "send",           "ring",
                                       "list",      "whoami",    "stop",           "cleanup-session",
                                       "gsd-setup", "reboot",    "session-resume", "plugin-session-start",
                                       "live",      "new-alarm", "list-working",   "doctor",
                                       "help"};
  EXPECT_EQ(listed, shown) << help;
}

}  // namespace

namespace {

// Each record with fields registers the group named after it, holding its argument ids, which
// adds no constraint; the root's `Cli` and `live`'s `Live` hold only a subcommand, so theirs is
// empty, and a record without fields registers none.
TEST(CliCommandsGroups, EachRecordWithFieldsRegistersItsGroup) {
  const auto members = [](const zarn::cmdline::Command& c, std::string_view name) {
    std::vector<std::string_view> ids;
    const zarn::cmdline::Group* g = c.find_group(name);
    if (g == nullptr) return std::optional<std::vector<std::string_view>>();
    EXPECT_FALSE(g->required);
    EXPECT_TRUE(g->multiple);
    ids.assign(g->members.begin(), g->members.end());
    return std::optional(ids);
  };
  using Ids = std::vector<std::string_view>;
  EXPECT_EQ(members(root_command, "Cli"), Ids{});
  EXPECT_EQ(members(*root_command.find_subcommand("setup"), "Setup"), (Ids{"id", "mode"}));
  EXPECT_EQ(members(*root_command.find_subcommand("send"), "Send"),
            (Ids{"target", "from", "reply_to", "deferred"}));
  EXPECT_EQ(members(*root_command.find_subcommand("live"), "Live"), Ids{});
  EXPECT_EQ(members(*root_command.find_subcommand("live")->find_subcommand("start"), "Start"),
            (Ids{"id", "period"}));
  EXPECT_EQ(members(*root_command.find_subcommand("whoami"), "Whoami"), std::nullopt);
  EXPECT_TRUE(root_command.find_subcommand("whoami")->groups.empty());
}

}  // namespace
