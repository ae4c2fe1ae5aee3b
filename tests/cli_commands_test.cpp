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
#include "tests/round_trip.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"

namespace {

using zarn::cli::root_command;
using zarn::cmdline::ErrorKind;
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

struct Refused {
  Words words;
  ErrorKind kind;
  std::string_view
      raised_by;  // the words of the command that refuses the line ("live start"); empty: the root
};

void PrintTo(const Refused& c, std::ostream* os) { *os << zarn::test::command_line("zarn", c.words); }

const Refused refused_cases[] = {
    {{"send"}, ErrorKind::MissingRequiredArgument, "send"},
    {{"deliver", "--deferred"}, ErrorKind::MissingRequiredArgument, "send"},
    {{"ask"}, ErrorKind::MissingRequiredArgument, "ring"},
    {{"reply"}, ErrorKind::MissingRequiredArgument, "reply"},
    {{"send", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "send"},
    {{"ring", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "ring"},
    {{"reply", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "reply"},
    {{"ring", "target", "--deferred"}, ErrorKind::UnexpectedArgument, "ring"},
    {{"reply", "sender", "--reply-to", "x"}, ErrorKind::UnexpectedArgument, "reply"},
    {{"send", "target", "--reply-to"}, ErrorKind::InvalidValue, "send"},
    // Words and aliases match whole and in the same case only.
    {{"delivery", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"deliv", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"Send", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"Ask", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict, "list"},
    {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict, "list"},
    {{"list", "here"}, ErrorKind::UnexpectedArgument, "list"},
    {{"list", "--fix"}, ErrorKind::UnexpectedArgument, "list"},
    {{"whoami", "me"}, ErrorKind::UnexpectedArgument, "whoami"},
    {{"stop", "a", "b"}, ErrorKind::UnexpectedArgument, "stop"},
    {{"stop", "--here"}, ErrorKind::UnexpectedArgument, "stop"},
    {{"reboot", "--all"}, ErrorKind::UnexpectedArgument, "reboot"},
    {{"signoff"}, ErrorKind::MissingRequiredArgument, "signoff"},
    {{"signoff", "myid", "--message", "done"}, ErrorKind::UnexpectedArgument, "signoff"},
    {{"stash"}, ErrorKind::MissingRequiredArgument, "stash"},
    {{"stash", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "stash"},
    {{"plugin-session-start", "now"}, ErrorKind::UnexpectedArgument, "plugin-session-start"},
    {{"hook-check", "now"}, ErrorKind::UnexpectedArgument, "hook-check"},
    {{"new-alarm", "alpha"}, ErrorKind::MissingRequiredArgument, "new-alarm"},
    {{"new-alarm", "alpha", "10m", "--message-file"}, ErrorKind::InvalidValue, "new-alarm"},
    // Before the first message word, an option-like word is an option, and this one is unknown.
    {{"new-alarm", "alpha", "10m", "--urgent", "hello"}, ErrorKind::UnexpectedArgument, "new-alarm"},
    {{"version-remind"}, ErrorKind::MissingRequiredArgument, "version-remind"},
    {{"list-working", "a", "b"}, ErrorKind::UnexpectedArgument, "list-working"},
    {{"_psyche-wrapper", "alpha", "300", "4294967296", "main"},
     ErrorKind::ValueValidation,
     "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "18446744073709551616", "2", "main"},
     ErrorKind::ValueValidation,
     "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "5m", "2", "main"}, ErrorKind::ValueValidation, "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "300", "2"}, ErrorKind::MissingRequiredArgument, "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "300", "2", "main", "x"}, ErrorKind::UnexpectedArgument, "_psyche-wrapper"},
    {{"_touch-wrapper", "s1"}, ErrorKind::MissingRequiredArgument, "_touch-wrapper"},
    {{"doctor", "--fix=yes"}, ErrorKind::TooManyValues, "doctor"},
    {{"_echo-commune", "u1", "alpha"}, ErrorKind::MissingRequiredArgument, "_echo-commune"},
    {{"_echo-commune", "u1", "alpha", "p1", "x"}, ErrorKind::UnexpectedArgument, "_echo-commune"},
    // live and its subcommands.
    {{"live"}, ErrorKind::DisplayHelpOnMissing, "live"},
    {{"live", "frobnicate"}, ErrorKind::InvalidSubcommand, "live"},
    {{"live", "Start", "waffle"}, ErrorKind::InvalidSubcommand, "live"},
    // Only the root has a version flag.
    {{"live", "--version"}, ErrorKind::UnexpectedArgument, "live"},
    {{"live", "start"}, ErrorKind::MissingRequiredArgument, "live start"},
    {{"live", "fork", "waffle"}, ErrorKind::MissingRequiredArgument, "live fork"},
    {{"live", "suppress-drift", "selfid"}, ErrorKind::MissingRequiredArgument, "live suppress-drift"},
    {{"live", "pulse-wait"}, ErrorKind::MissingRequiredArgument, "live pulse-wait"},
    {{"live", "amend-signoff"}, ErrorKind::MissingRequiredArgument, "live amend-signoff"},
    {{"live", "list", "--all", "--offline"}, ErrorKind::ArgumentConflict, "live list"},
    {{"live", "list", "--offline", "--all"}, ErrorKind::ArgumentConflict, "live list"},
    {{"live", "start", "waffle", "--period"}, ErrorKind::InvalidValue, "live start"},
    {{"live", "start", "waffle", "--period", "7s"}, ErrorKind::ValueValidation, "live start"},
    {{"live", "start", "waffle", "--period=-7"}, ErrorKind::ValueValidation, "live start"},
    {{"live", "pulse-wait", "18446744073709551616"}, ErrorKind::ValueValidation, "live pulse-wait"},
    {{"live", "pulse-wait", "waffle"}, ErrorKind::ValueValidation, "live pulse-wait"},
    // A leading hyphen makes an option word, not a negative number.
    {{"live", "pulse-wait", "-5"}, ErrorKind::UnexpectedArgument, "live pulse-wait"},
    {{"live", "boot-spine", "a", "b"}, ErrorKind::UnexpectedArgument, "live boot-spine"},
    {{"live", "signoff", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "live signoff"},
    {{"live", "commune", "a", "b"}, ErrorKind::UnexpectedArgument, "live commune"},
    {{"live", "list-psyches", "waffle"}, ErrorKind::UnexpectedArgument, "live list-psyches"},
    {{"live", "start", "x", "--all"}, ErrorKind::UnexpectedArgument, "live start"},
    // Before the first note an option-like word is still an option, and amend-signoff has none.
    {{"live", "amend-signoff", "pelto", "--all", "extra"},
     ErrorKind::UnexpectedArgument,
     "live amend-signoff"},
    {{"live", "pick-spec", "--resolve"}, ErrorKind::InvalidValue, "live pick-spec"},
};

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

INSTANTIATE_TEST_SUITE_P(Lines, CommandRefuses, ::testing::ValuesIn(refused_cases),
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
