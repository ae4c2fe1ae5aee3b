// zarn's commands, `live` and its subcommands among them, through the real parse entry: the record each
// command line becomes (shown as its dump), the refusals with their kind and the command that raised them,
// and the group each record registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

namespace {

using zarn::cli::root_command;
using zarn::cmdline::ErrorKind;
using zarn::test::Refused;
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

// `live`'s lines, checked alike: the dump of `Live` holding the subcommand's record.
const std::vector<Accepted>& live_lines() {
  static const std::vector<std::string> dumps = [] {
    std::vector<std::string> out;
    for (const zarn::test::LiveLine& l : zarn::test::accepted_live_lines) {
      out.push_back("Live { command: " + std::string(l.live_dump) + " }");
    }
    return out;
  }();
  static const std::vector<Accepted> lines = [] {
    std::vector<Accepted> out;
    for (std::size_t i = 0; i < dumps.size(); ++i)
      out.push_back({zarn::test::accepted_live_lines[i].words, dumps[i]});
    return out;
  }();
  return lines;
}

INSTANTIATE_TEST_SUITE_P(LiveLines, CommandAccepts, ::testing::ValuesIn(live_lines()),
                         zarn::test::NamedByWords());

// -- refused lines --------------------------------------------------------------------------------

class CommandRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandRefuses, WithTheKindOfItsCommand) {
  const auto r = parse(GetParam().words);
  ASSERT_FALSE(r.ok()) << zarn::cli::dump(*r->command);
  EXPECT_EQ(zarn::cmdline::kind_name(r.error().kind()), zarn::cmdline::kind_name(GetParam().kind))
      << r.error().render();
  const zarn::cmdline::Command* by = &root_command;
  for (std::size_t at = 0, end = 0; by != nullptr && at < GetParam().raised_by.size(); at = end + 1) {
    end = std::min(GetParam().raised_by.find(' ', at), GetParam().raised_by.size());
    by = by->find_subcommand(GetParam().raised_by.substr(at, end - at));
  }
  ASSERT_NE(by, nullptr) << GetParam().raised_by;
  EXPECT_EQ(&r.error().command(), by) << r.error().render();
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandRefuses, ::testing::ValuesIn(zarn::test::refused_lines),
                         zarn::test::NamedByWords());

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
