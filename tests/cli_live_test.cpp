// The `live` grammar through the real parse entry: what each subcommand parses to, what it
// refuses, and the help it shows.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/refused_lines.hpp"
#include "tests/round_trip.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/help.hpp"

namespace {

using zarn::test::Words;

using zarn::test::joined;
using zarn::test::parse;

using zarn::test::LiveLine;

using Refused = zarn::test::RefusedLive;

// Each line is checked at two depths: the root's record must hold the `Live` alternative, and the
// record inside that one must dump to the table's `live_dump`. For `live start ...` that means the
// `Start` record first, then the same text wrapped in `Live { command: ... }`.
TEST(CliLive, ParsesEachSubcommandToItsRecord) {
  for (const LiveLine& c : zarn::test::accepted_live_lines) {
    // One test walks the whole table, so the trace is what tells a reader which command line a
    // failure belongs to.
    SCOPED_TRACE(joined(c.words));
    const auto r = parse(c.words);
    // A failed ASSERT returns from the whole test, not just from this turn of the loop, so the
    // table's later lines go unchecked. It has to stop here, since the code below reads the parsed
    // record.
    ASSERT_TRUE(r.ok()) << r.error().render();
    ASSERT_TRUE(r->command.has_value());
    // `get_if` gives null when the variant holds some other command, so the pointer is asserted
    // before `live->command` is read.
    const auto* live = std::get_if<zarn::cli::Live>(&*r->command);
    ASSERT_NE(live, nullptr) << zarn::cli::dump(*r->command);
    EXPECT_EQ(zarn::cli::dump(live->command), c.live_dump);
    EXPECT_EQ(zarn::cli::dump(*r->command), "Live { command: " + std::string(c.live_dump) + " }");
  }
}

TEST(CliLive, RefusesWithTheExpectedKind) {
  for (const Refused& c : zarn::test::refused_live_lines) {
    SCOPED_TRACE(joined(c.words));
    const auto r = parse(c.words);
    // The streamed dump is evaluated only when the assertion fails, that is when the line was
    // accepted and there is a record to show.
    ASSERT_FALSE(r.ok()) << zarn::cli::dump(*r->command);
    // The names are compared instead of the enum values, so a failure shows two readable kinds.
    EXPECT_EQ(zarn::cmdline::kind_name(r.error().kind()), zarn::cmdline::kind_name(c.kind))
        << r.error().render();
  }
}

// The canonical argument vector of every record above parses back to the same record, so the
// declarations and the record fields agree in both directions.
TEST(CliLive, CanonicalArgvParsesBackToTheSameRecord) {
  for (const LiveLine& c : zarn::test::accepted_live_lines) {
    SCOPED_TRACE(joined(c.words));
    const auto first = parse(c.words);
    ASSERT_TRUE(first.ok()) << first.error().render();
    // The helper's result is expected to be empty; any other text it returns appears in the
    // failure report.
    EXPECT_EQ(zarn::test::round_trip_failure(*first->command), "");
  }
}

// Help arrives through the error side of the parse result, so a request for help is not `ok()`
// even though the user made no mistake.
TEST(CliLive, HelpCommandShowsTheHelpOfTheNamedSubcommand) {
  const auto r = parse({"live", "help", "start"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  // Addresses are compared, so the error must refer to the very command derived for `Start`, not
  // to an equal one elsewhere.
  EXPECT_EQ(&r.error().command(), &zarn::cmdline::command_of<zarn::cli::live::Start>);
  const std::string expected =
      zarn::cmdline::render_help(zarn::cmdline::command_of<zarn::cli::live::Start>, "zarn live start", {});
  EXPECT_EQ(r.error().render(), expected);
  // `rfind` with position 0 can match only at the start, so this is a prefix test. It anchors the
  // text to fixed words, because `expected` comes from the same renderer as the text it is
  // compared with.
  EXPECT_EQ(expected.rfind("Start a live agent\n\nUsage: zarn live start ", 0), 0u) << expected;
}

// The two lines differ in kind but not in text: bare `live` lacks its subcommand, `--help` asks
// outright. Code that tells the two apart must look at the kind.
TEST(CliLive, BareLiveShowsTheSameHelpAsLiveHelp) {
  const auto bare = parse({"live"});
  const auto asked = parse({"live", "--help"});
  ASSERT_FALSE(bare.ok());
  ASSERT_FALSE(asked.ok());
  EXPECT_EQ(bare.error().kind(), zarn::cmdline::ErrorKind::DisplayHelpOnMissing);
  EXPECT_EQ(asked.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(&bare.error().command(), &zarn::cmdline::command_of<zarn::cli::Live>);
  EXPECT_EQ(bare.error().render(), asked.error().render());
}

// `zarn live --help` without colour at width 100.
constexpr std::string_view live_help =
    "Live agent subcommands\n"
    "\n"
    "Usage: zarn live <COMMAND>\n"
    "\n"
    "Commands:\n"
    "  start            Start a live agent\n"
    "  stop             Stop a live agent or all live agents\n"
    "  list             List live agents. Default emits one terse line per agent (TAG:id). Pass --verbose\n"
    "                   for the full info.json dump and pending counts. Use --all to include offline,\n"
    "                   --offline for offline-only, --here to filter by current repo\n"
    "  commune          Send a communal update (reads message body from stdin)\n"
    "  pulse-wait       Wait for a pulse\n"
    "  list-psyches     List psyche processes\n"
    "  psyche-download  Download psyche state\n"
    "  clear-psyche     Clear psyche state\n"
    "  suppress-drift   Write a per-(self_id, project) drift suppression marker so future psyche-download\n"
    "                   invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)\n"
    "  revive           Revive a live agent\n"
    "  boot-spine       Start the Spine supervisor\n"
    "  signoff          Graceful signoff with INIT_SIGNOFF\n"
    "  amend-signoff    Amend Psyche context after signoff with additional notes\n"
    "  fork             Fork an existing live agent's psyche state to a new ID and start it. Copies\n"
    "                   {src}.md and {src}-memformat.xml from psyche_dir, then runs `live start\n"
    "                   <new_id>`. Both ids are validated against id_validate regex\n"
    "  pick-spec        Build an AskUserQuestion-ready JSON spec for /qvx:live no-arg picker. Without\n"
    "                   --resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo\n"
    "                   history. With --resolve <name>, emits a `resolve` spec describing cross-repo\n"
    "                   collision state for that name\n"
    "  help             Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Options:\n"
    "  -h, --help  Print help\n";

// The whole text is compared, so the order of subcommands, the column of the descriptions and the
// wrapping all count. A changed description or a new subcommand needs the same change in
// `live_help`.
TEST(CliLive, HelpListsTheSubcommandsInDeclarationOrder) {
  const auto r = parse({"live", "--help"});
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.error().kind(), zarn::cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(r.error().render(zarn::cmdline::RenderOptions{}), live_help);
}

}  // namespace
