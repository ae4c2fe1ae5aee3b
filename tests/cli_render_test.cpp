// What a person reads, byte for byte: the root's help, the version, and one rendered error of
// each kind that a command line can reach. A change of layout shows up here in review.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/case_names.hpp"
#include "tests/snapshot.hpp"
#include "zarn/cli/root.hpp"

namespace {

// One command line and the complete text it must render. `words` leaves out the program name,
// which the test puts in front.
struct Golden {
  // Used unchanged as the GoogleTest parameter name, so it may hold only letters, digits and
  // underscores and must differ from the other rows' names.
  std::string name;
  std::vector<std::string_view> words;
  zarn::cmdline::ErrorKind kind;
  // An owned string, because some rows put their text together at run time: the root's help is
  // read by `snapshot` and the version line is concatenated.
  std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// `Golden`.
void PrintTo(const Golden& g, std::ostream* os) {
  *os << g.name << ": " << zarn::test::command_line("zarn", g.words);
}

class Rendered : public ::testing::TestWithParam<Golden> {};

// `GetParam()` is const, so the words are copied before the program name is inserted. A row of
// `{"doctor", "--fux"}` is parsed as `zarn doctor --fux`, and the empty `RootHelp` row as `zarn`
// alone.
TEST_P(Rendered, IsExactlyWhatAPersonReads) {
  std::vector<std::string_view> words = GetParam().words;
  words.insert(words.begin(), "zarn");
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  // Help and version count as not `ok()` too, so each row has an error to read; the assertion
  // stops the test before `error()` is called without one.
  ASSERT_FALSE(cli.ok());
  EXPECT_EQ(cli.error().kind(), GetParam().kind);
  EXPECT_EQ(cli.error().render(), GetParam().text);
}

// Each raw string starts right after `R"(` and ends after its last newline, so the final line
// break is part of the expected text and indenting the lines would change it. Two inputs sit on an
// edge: 18446744073709551616 is 2^64, one above the largest 64-bit value, and `caf\xC3` ends in a
// lead byte of UTF-8 with no continuation byte after it.
INSTANTIATE_TEST_SUITE_P(
    Zarn, Rendered,
    ::testing::Values(
        Golden{"RootHelp",
               {},
               zarn::cmdline::ErrorKind::DisplayHelpOnMissing,
               zarn::test::snapshot("zarn_help.txt")},
        Golden{"Version",
               {"--version"},
               zarn::cmdline::ErrorKind::DisplayVersion,
               "zarn " + std::string(zarn::version) + "\n"},
        Golden{"InvalidValue",
               {"poll", "myid", "--timeout"},
               zarn::cmdline::ErrorKind::InvalidValue,
               R"(error: a value is required for '--timeout <TIMEOUT>' but none was supplied

Usage: zarn poll [OPTIONS] <ID> [MODE]

For more information, try '--help'.
)"},
        Golden{"UnexpectedArgument",
               {"doctor", "--fux"},
               zarn::cmdline::ErrorKind::UnexpectedArgument,
               R"(error: unexpected argument '--fux' found

  tip: a similar argument exists: '--fix'

Usage: zarn doctor [OPTIONS]

For more information, try '--help'.
)"},
        Golden{"InvalidSubcommand",
               {"sned", "x"},
               zarn::cmdline::ErrorKind::InvalidSubcommand,
               R"(error: unrecognized subcommand 'sned'

  tip: a similar subcommand exists: 'send'

Usage: zarn [COMMAND]

For more information, try '--help'.
)"},
        Golden{
            "ValueValidation",
            {"live", "pulse-wait", "18446744073709551616"},
            zarn::cmdline::ErrorKind::ValueValidation,
            R"(error: invalid value '18446744073709551616' for '<SECONDS>': the number must be from 0 to 18446744073709551615

Usage: zarn live pulse-wait <SECONDS>

For more information, try '--help'.
)"},
        Golden{"TooManyValues",
               {"doctor", "--fix=yes"},
               zarn::cmdline::ErrorKind::TooManyValues,
               R"(error: unexpected value 'yes' for '--fix' found; no more were expected

Usage: zarn doctor [OPTIONS]

For more information, try '--help'.
)"},
        Golden{"ArgumentConflict",
               {"list", "--offline", "--all"},
               zarn::cmdline::ErrorKind::ArgumentConflict,
               R"(error: the argument '--all' cannot be used with '--offline'

Usage: zarn list [OPTIONS]

For more information, try '--help'.
)"},
        Golden{"MissingRequiredArgument",
               {"_echo-commune", "u1"},
               zarn::cmdline::ErrorKind::MissingRequiredArgument,
               R"(error: the following required arguments were not provided:
  <SELF_ID>
  <PSYCHE_ID>

Usage: zarn _echo-commune [OPTIONS] <SESSION_UUID> <SELF_ID> <PSYCHE_ID>

For more information, try '--help'.
)"},
        Golden{"InvalidText",
               {"setup", "caf\xC3"},
               zarn::cmdline::ErrorKind::InvalidText,
               R"(error: invalid UTF-8 was detected in the value of '<ID>'

Usage: zarn setup <ID> [MODE]

For more information, try '--help'.
)"},
        Golden{"DisplayHelp",
               {"help", "send"},
               zarn::cmdline::ErrorKind::DisplayHelp,
               R"(Send a message to a target perch (fire-and-forget)

Usage: zarn send [OPTIONS] <TARGET> [FROM]

Arguments:
  <TARGET>
  [FROM]

Options:
      --reply-to <REPLY_TO>  Reply to a sender (formerly standalone reply command)
      --deferred             Deferred delivery: spool only, no TCP wake. Hooks deliver on natural
                             cadence
  -h, --help                 Print help
)"}),
    [](const auto& info) { return info.param.name; });

// This plain suite is `Rendered`, while the table's is `Zarn/Rendered`. The prefix keeps them
// apart, as GoogleTest does not let one suite mix fixture classes.
TEST(Rendered, ColourOnlyWhenAskedFor) {
  const auto cli = zarn::cli::parse({"zarn", "doctor", "--fux"});
  ASSERT_FALSE(cli.ok());
  // Every ANSI colour sequence begins with the escape byte, so its absence rules them all out.
  EXPECT_EQ(cli.error().render().find('\x1b'), std::string::npos);
  const std::string coloured = cli.error().render(zarn::cmdline::RenderOptions{.color = true, .width = 100});
  // The sequences are bold, red and then reset after the colon, so the rest of the message is not
  // coloured along with the label.
  EXPECT_NE(coloured.find("\x1b[1m\x1b[31merror:\x1b[0m"), std::string::npos);
  // The quotes stay outside the yellow part: only the argument itself is coloured.
  EXPECT_NE(coloured.find("'\x1b[33m--fux\x1b[0m'"), std::string::npos);
}

// Walks the help line by line at a width of 60 and then looks for the arguments in the same narrow
// text.
TEST(Rendered, HelpWrapsToTheWidthAndListsEveryCommandsArguments) {
  const auto help = zarn::cli::parse({"zarn", "new-alarm", "--help"});
  ASSERT_FALSE(help.ok());
  const std::string narrow = help.error().render(zarn::cmdline::RenderOptions{.color = false, .width = 60});
  std::size_t start = 0;
  while (start < narrow.size()) {
    const std::size_t end = narrow.find('\n', start);
    const std::string_view line = std::string_view(narrow).substr(start, end - start);
    // The usage line is kept whole, so that it can be copied.
    if (!line.starts_with("Usage:")) {
      // The limit applies to `display_width` and not to the number of bytes in the line.
      EXPECT_LE(zarn::cmdline::display_width(line), 60U) << line;
    }
    start = end + 1;
  }
  // `find` needs each part in one piece, so a line break inside `--message-file <MESSAGE_FILE>`
  // would fail here as surely as a missing argument.
  for (const char* part : {"<SELF_ID>", "<TIME_SPEC>", "[MESSAGE]...", "--message-file <MESSAGE_FILE>"}) {
    EXPECT_NE(narrow.find(part), std::string::npos) << part;
  }
}

}  // namespace
