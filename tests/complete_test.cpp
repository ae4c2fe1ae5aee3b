// Completion: what a shell is offered for the last word of a line, against the zarn grammar
// (the lines people type) and a small grammar of the test's own (what zarn does not declare).
#include "zarn/cmdline/complete.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/case_names.hpp"
#include "tests/completion_agreement.hpp"
#include "tests/help_listing.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/matches.hpp"

namespace {

using Words = std::vector<std::string_view>;

// The candidates' words joined by spaces, then "<files>" or "<files after 'PREFIX'>".
std::string offered(const zarn::cmdline::Command& root, const Words& words, std::size_t index) {
  const zarn::cmdline::Completion c =
      zarn::cmdline::complete(root, zarn::cmdline::Argv(std::span(words)), index);
  std::string out;
  for (const zarn::cmdline::Candidate& k : c.candidates) out += (out.empty() ? "" : " ") + k.word;
  if (c.files) {
    out += out.empty() ? "" : " ";
    out += c.file_prefix.empty() ? "<files>" : "<files after '" + std::string(c.file_prefix) + "'>";
  }
  return out;
}

struct Case {
  Words words;  // program first; the last word is completed
  std::string expected;
};

void expect_cases(const zarn::cmdline::Command& root, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(offered(root, c.words, c.words.size() - 1), c.expected) << zarn::test::shown_words(c.words);
  }
}

// What the help of the command at `path` lists under "Commands:", joined as `offered` joins
// candidates: completion offers the commands that the help lists, in the same order.
std::string listed(std::string_view path) {
  std::string out;
  for (const std::string& word : zarn::test::listed_commands(zarn::test::help_of(path))) {
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

TEST(Complete, CommandWordsAreTheShownOnesInOrderThenHelp) {
  const std::string shown_commands = listed("zarn");
  const std::string live_commands = listed("zarn live");
  ASSERT_NE(shown_commands.find("live"), std::string::npos) << shown_commands;
  expect_cases(zarn::cli::root_command,
               {
                   {{"zarn", ""}, shown_commands},
                   {{"zarn", "li"}, "list live list-working"},
                   {{"zarn", "live", "st"}, "start stop"},
                   {{"zarn", "live", ""}, live_commands},
                   {{"zarn", "help", ""}, shown_commands},
                   {{"zarn", "help", "live", "st"}, "start stop"},
                   {{"zarn", "live", "help", "p"}, "pulse-wait psyche-download pick-spec"},
                   {{"zarn", "help", "live", "help", ""}, ""},
                   {{"zarn", "help", "send", ""}, ""},
                   {{"zarn", "help", "nothing", "live", ""}, ""},
                   // Hidden commands and aliases are never offered...
                   {{"zarn", "hook-c"}, ""},
                   {{"zarn", "del"}, ""},
                   {{"zarn", "_"}, ""},
                   {{"zarn", "xyz"}, ""},
               });
}

TEST(Complete, OptionsOfTheCommandInUse) {
  expect_cases(zarn::cli::root_command,
               {
                   {{"zarn", "-"}, "--help -h --version -V"},
                   {{"zarn", "--"}, "--help --version"},
                   {{"zarn", "live", "-"}, "--help -h"},
                   {{"zarn", "list", ""}, "--all --offline --here --verbose --help -h"},
                   {{"zarn", "list", "--v"}, "--verbose"},
                   // ...but a line that uses one completes as the command it names.
                   {{"zarn", "deliver", "t", "--"}, "--reply-to --deferred --help"},
                   {{"zarn", "hook-check", "-"}, "--help -h"},
                   // Neither an option already given nor one that conflicts with it, either way.
                   {{"zarn", "list", "--all", "--"}, "--here --verbose --help"},
                   {{"zarn", "list", "--offline", "--verbose", "--"}, "--here --help"},
                   {{"zarn", "live", "signoff", "x", "-m", "bye", "-"}, "--help -h"},
                   {{"zarn", "live", "signoff", "x", "--message=bye", "-"}, "--help -h"},
                   {{"zarn", "live", "signoff", "x", "-"}, "--message -m --help -h"},
                   {{"zarn", "--version", "-"}, "--help -h"},
                   {{"zarn", "live", "start", "x", "-h", "--"}, "--period"},
                   // Options of the parent are not options of the subcommand.
                   {{"zarn", "live", "start", "--"}, "--period --help"},
               });
}

TEST(Complete, ValuesAndPositionalSlots) {
  expect_cases(zarn::cli::root_command,
               {
                   {{"zarn", "new-alarm", "--message-file", ""}, "<files>"},
                   {{"zarn", "new-alarm", "--message-file", "/tm"}, "<files>"},
                   {{"zarn", "new-alarm", "--message-file=/tm"}, "<files after '--message-file='>"},
                   {{"zarn", "new-alarm", "--message-file="}, "<files after '--message-file='>"},
                   // A word that is an option is not the value: the parse would refuse it. Nor
                   // is a file whose name begins with '-', though "-" itself is a value.
                   {{"zarn", "new-alarm", "--message-file", "--x"}, ""},
                   {{"zarn", "new-alarm", "--message-file", "-"}, ""},
                   // The parse takes one message file.
                   {{"zarn", "new-alarm", "--message-file", "a", "--message-file="}, ""},
                   {{"zarn", "new-alarm", "--message-file=a", "--message-file", ""}, ""},
                   // Text and numbers complete nothing.
                   {{"zarn", "send", "--reply-to", ""}, ""},
                   {{"zarn", "send", "--reply-to=a"}, ""},
                   {{"zarn", "live", "start", "a", "--period", ""}, ""},
                   {{"zarn", "list", "--all="}, ""},
                   // Where no command word or value can be offered, an empty word offers the
                   // options; a value begun offers nothing.
                   {{"zarn", "send", ""}, "--reply-to --deferred --help -h"},
                   {{"zarn", "send", "a", ""}, "--reply-to --deferred --help -h"},
                   {{"zarn", "stop", ""}, "--all --help -h"},
                   {{"zarn", "send", "a", "f"}, ""},
                   {{"zarn", "send", "t", "--reply-to", "r", "f", ""}, "--deferred --help -h"},
                   {{"zarn", "new-alarm", "a", "10m", "-"}, "--message-file --help -h"},
                   // Once a trailing list has begun, and after "--", no option.
                   {{"zarn", "new-alarm", "a", "10m", "first", ""}, ""},
                   {{"zarn", "new-alarm", "a", "10m", "first", "-"}, ""},
                   {{"zarn", "send", "--", "-"}, ""},
                   {{"zarn", "--", ""}, ""},
               });
}

TEST(Complete, DescriptionsAreTheGrammarsTexts) {
  const Words line{"zarn", "live", "st"};
  const zarn::cmdline::Completion c =
      zarn::cmdline::complete(zarn::cli::root_command, zarn::cmdline::Argv(std::span(line)), 2);
  EXPECT_EQ(c.candidates,
            (std::vector<zarn::cmdline::Candidate>{{"start", "Start a live agent"},
                                                   {"stop", "Stop a live agent or all live agents"}}));
  const Words options{"zarn", "send", "t", "--d"};
  EXPECT_EQ(
      zarn::cmdline::complete(zarn::cli::root_command, zarn::cmdline::Argv(std::span(options)), 3).candidates,
      (std::vector<zarn::cmdline::Candidate>{
          {"--deferred", "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"}}));
}

TEST(Complete, TheIndexNamesTheWordAndLaterWordsAreIgnored) {
  const Words line{"zarn", "live", "st", "--bogus", "more"};
  EXPECT_EQ(offered(zarn::cli::root_command, line, 2), "start stop");
  EXPECT_EQ(offered(zarn::cli::root_command, line, 0), "");
  EXPECT_EQ(offered(zarn::cli::root_command, {"zarn", "list"}, 2),
            "--all --offline --here --verbose --help -h");
  EXPECT_EQ(offered(zarn::cli::root_command, {"zarn", "list"}, 99),
            "--all --offline --here --verbose --help -h");
  EXPECT_EQ(offered(zarn::cli::root_command, {}, 1), "");
}

// What zarn does not declare: a path in a positional slot and behind a short option, exclusive
// groups, a conflict that names a group.
constexpr zarn::cmdline::Arg copy_args[] = {
    zarn::cmdline::positional("source").path().required(),
    zarn::cmdline::flag("a", "alpha").short_option('a'),
    zarn::cmdline::flag("b", "beta").short_option('b'),
    zarn::cmdline::flag("c", "gamma").conflicts_with("ab"),
    zarn::cmdline::option("out", "out").path().short_option('o'),
    zarn::cmdline::flag("d", "delta"),
};
constexpr std::string_view ab_members[] = {"a", "b"};
constexpr zarn::cmdline::Group copy_groups[] = {{"ab", ab_members, false, false}};
constexpr zarn::cmdline::Command copy_command =
    zarn::cmdline::command("copy", "Copy").with_args(copy_args).with_groups(copy_groups);
constexpr const zarn::cmdline::Command* files_subcommands[] = {&copy_command};
constexpr zarn::cmdline::Command files_tool =
    zarn::cmdline::command("files", "Files").with_subcommands(files_subcommands);
static_assert(zarn::cmdline::check(files_tool).ok());

TEST(Complete, PathsShortClustersAndGroups) {
  expect_cases(files_tool, {
                               {{"files", "copy", ""}, "<files>"},
                               {{"files", "copy", "--", ""}, "<files>"},
                               {{"files", "copy", "x", "-ao"}, ""},
                               {{"files", "copy", "x", "-ao/t"}, "<files after '-ao'>"},
                               {{"files", "copy", "x", "-o=/t"}, "<files after '-o='>"},
                               {{"files", "copy", "x", "-ab", "-o", ""}, "<files>"},
                               {{"files", "copy", "x", "-a", "--"}, "--out --delta --help"},
                               {{"files", "copy", "x", "--gamma", "--"}, "--out --delta --help"},
                               {{"files", "copy", "x", "-ao", "f", "-"}, "--delta --help -h"},
                               {{"files", "copy", "x", "-o", "f", "-o", ""}, ""},
                               {{"files", "copy", "x", "-o", "f", "-bo"}, ""},
                           });
}

TEST(Complete, AgreesWithTheParseOnPaths) {
  const std::vector<Words> lines = {
      {"files", "copy", "src"},
      {"files", "copy", "x", "-ao", "out"},
      {"files", "copy", "-o/t", "x", "--delta"},
      {"files", "copy", "--", "-x"},
      {"files", "copy", "x", "--out=o", "--gamma"},
      {"files", "copy", "x", "-bo=f"},
  };
  for (const Words& line : lines) {
    EXPECT_EQ(zarn::test::completion_disagreements(files_tool, line), "") << zarn::test::shown_words(line);
  }
}

}  // namespace
