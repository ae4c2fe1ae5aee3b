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

struct Refused {
  Words words;
  ErrorKind kind;
  const zarn::cmdline::Command* raised_by;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << zarn::test::command_line("zarn", c.words); }

const Refused refused_cases[] = {
    {{"send"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Send>},
    {{"deliver", "--deferred"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Send>},
    {{"ask"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Ring>},
    {{"reply"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Reply>},
    {{"send", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Send>},
    {{"ring", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Ring>},
    {{"reply", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Reply>},
    {{"ring", "target", "--deferred"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Ring>},
    {{"reply", "sender", "--reply-to", "x"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<Reply>},
    {{"send", "target", "--reply-to"}, ErrorKind::InvalidValue, &zarn::cmdline::command_of<Send>},
    // Words and aliases match whole and in the same case only.
    {{"delivery", "target"}, ErrorKind::InvalidSubcommand, &root_command},
    {{"deliv", "target"}, ErrorKind::InvalidSubcommand, &root_command},
    {{"Send", "target"}, ErrorKind::InvalidSubcommand, &root_command},
    {{"Ask", "target"}, ErrorKind::InvalidSubcommand, &root_command},
    {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict, &zarn::cmdline::command_of<List>},
    {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict, &zarn::cmdline::command_of<List>},
    {{"list", "here"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<List>},
    {{"list", "--fix"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<List>},
    {{"whoami", "me"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Whoami>},
    {{"stop", "a", "b"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Stop>},
    {{"stop", "--here"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Stop>},
    {{"reboot", "--all"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Reboot>},
    {{"signoff"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Signoff>},
    {{"signoff", "myid", "--message", "done"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<Signoff>},
    {{"stash"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<Stash>},
    {{"stash", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<Stash>},
    {{"plugin-session-start", "now"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<PluginSessionStart>},
    {{"hook-check", "now"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<HookCheck>},
    {{"new-alarm", "alpha"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<NewAlarm>},
    {{"new-alarm", "alpha", "10m", "--message-file"},
     ErrorKind::InvalidValue,
     &zarn::cmdline::command_of<NewAlarm>},
    // Before the first message word, an option-like word is an option, and this one is unknown.
    {{"new-alarm", "alpha", "10m", "--urgent", "hello"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<NewAlarm>},
    {{"version-remind"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<VersionRemind>},
    {{"list-working", "a", "b"}, ErrorKind::UnexpectedArgument, &zarn::cmdline::command_of<ListWorking>},
    {{"_psyche-wrapper", "alpha", "300", "4294967296", "main"},
     ErrorKind::ValueValidation,
     &zarn::cmdline::command_of<PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "18446744073709551616", "2", "main"},
     ErrorKind::ValueValidation,
     &zarn::cmdline::command_of<PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "5m", "2", "main"},
     ErrorKind::ValueValidation,
     &zarn::cmdline::command_of<PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "300", "2"},
     ErrorKind::MissingRequiredArgument,
     &zarn::cmdline::command_of<PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "300", "2", "main", "x"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<PsycheWrapper>},
    {{"_touch-wrapper", "s1"}, ErrorKind::MissingRequiredArgument, &zarn::cmdline::command_of<TouchWrapper>},
    {{"doctor", "--fix=yes"}, ErrorKind::TooManyValues, &zarn::cmdline::command_of<Doctor>},
    {{"_echo-commune", "u1", "alpha"},
     ErrorKind::MissingRequiredArgument,
     &zarn::cmdline::command_of<EchoCommune>},
    {{"_echo-commune", "u1", "alpha", "p1", "x"},
     ErrorKind::UnexpectedArgument,
     &zarn::cmdline::command_of<EchoCommune>},
};

class CommandRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandRefuses, WithTheKindOfItsCommand) {
  const auto r = parse(GetParam().words);
  ASSERT_FALSE(r.ok()) << zarn::cli::dump(*r->command);
  EXPECT_EQ(zarn::cmdline::kind_name(r.error().kind()), zarn::cmdline::kind_name(GetParam().kind))
      << r.error().render();
  EXPECT_EQ(r.error().command().name, GetParam().raised_by->name) << r.error().render();
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandRefuses, ::testing::ValuesIn(refused_cases),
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
