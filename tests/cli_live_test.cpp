// The `live` grammar through the real parse entry: what each subcommand parses to, what it
// refuses, and the help it shows.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/help.hpp"
#include "tests/zarn_line.hpp"

namespace {

using zarn::test::Words;

using zarn::test::joined;
using zarn::test::parse;

struct Parsed {
  Words words;
  std::string_view live_dump;  // of the `LiveCommands` value held by `Live`
};

const Parsed parsed_cases[] = {
    {{"live", "start", "waffle"}, R"(Start { id: "waffle", period: None })"},
    {{"live", "start", "waffle", "--period", "600"}, R"(Start { id: "waffle", period: Some(600) })"},
    // Options may precede the positional value they accompany.
    {{"live", "start", "--period", "600", "waffle"}, R"(Start { id: "waffle", period: Some(600) })"},
    {{"live", "start", "waffle", "--period", "0"}, R"(Start { id: "waffle", period: Some(0) })"},
    {{"live", "stop"}, R"(Stop { id: None, all: false })"},
    {{"live", "stop", "myid"}, R"(Stop { id: Some("myid"), all: false })"},
    {{"live", "stop", "--all"}, R"(Stop { id: None, all: true })"},
    {{"live", "stop", "myid", "--all"}, R"(Stop { id: Some("myid"), all: true })"},
    {{"live", "list"}, "List { all: false, offline: false, here: false, verbose: false }"},
    {{"live", "list", "--here", "--verbose"},
     "List { all: false, offline: false, here: true, verbose: true }"},
    {{"live", "list", "--offline", "--here"},
     "List { all: false, offline: true, here: true, verbose: false }"},
    {{"live", "list", "--verbose", "--all"},
     "List { all: true, offline: false, here: false, verbose: true }"},
    {{"live", "commune", "selfid"}, R"(Commune { self_id: Some("selfid") })"},
    {{"live", "commune"}, "Commune { self_id: None }"},
    {{"live", "pulse-wait", "120"}, "PulseWait { seconds: 120 }"},
    {{"live", "pulse-wait", "0"}, "PulseWait { seconds: 0 }"},
    {{"live", "pulse-wait", "18446744073709551615"}, "PulseWait { seconds: 18446744073709551615 }"},
    {{"live", "list-psyches"}, "ListPsyches"},
    {{"live", "psyche-download", "selfid"}, R"(PsycheDownload { self_id: Some("selfid") })"},
    {{"live", "psyche-download"}, "PsycheDownload { self_id: None }"},
    {{"live", "clear-psyche", "selfid"}, R"(ClearPsyche { self_id: Some("selfid") })"},
    {{"live", "clear-psyche"}, "ClearPsyche { self_id: None }"},
    {{"live", "suppress-drift", "selfid", "waffle"},
     R"(SuppressDrift { self_id: "selfid", project: "waffle" })"},
    {{"live", "revive", "myid"}, R"(Revive { id: "myid", period: None })"},
    {{"live", "revive", "myid", "--period", "300"}, R"(Revive { id: "myid", period: Some(300) })"},
    {{"live", "boot-spine", "waffle"}, R"(BootSpine { id: "waffle" })"},
    {{"live", "signoff", "myid", "selfid", "-m", "done"},
     R"(Signoff { id: "myid", has_psyche: Some("selfid"), message: Some("done") })"},
    {{"live", "signoff", "myid", "--message=done"},
     R"(Signoff { id: "myid", has_psyche: None, message: Some("done") })"},
    {{"live", "signoff", "myid"}, R"(Signoff { id: "myid", has_psyche: None, message: None })"},
    {{"live", "amend-signoff", "pelto", "extra", "work", "done"},
     R"(AmendSignoff { self_id: "pelto", message: ["extra", "work", "done"] })"},
    // Once the notes have begun, option-like words are notes too.
    {{"live", "amend-signoff", "pelto", "extra", "--all", "--period"},
     R"(AmendSignoff { self_id: "pelto", message: ["extra", "--all", "--period"] })"},
    {{"live", "amend-signoff", "pelto"}, R"(AmendSignoff { self_id: "pelto", message: [] })"},
    {{"live", "fork", "waffle", "myid"}, R"(Fork { src: "waffle", new_id: "myid", period: None })"},
    // The grammar does not validate ids: spaces and capitals pass.
    {{"live", "fork", "Old Agent", "NEW", "--period", "60"},
     R"(Fork { src: "Old Agent", new_id: "NEW", period: Some(60) })"},
    {{"live", "pick-spec"}, "PickSpec { resolve: None }"},
    {{"live", "pick-spec", "--resolve", "waffle"}, R"(PickSpec { resolve: Some("waffle") })"},
};

struct Refused {
  Words words;
  cmdline::ErrorKind kind;
};

const Refused refused_cases[] = {
    {{"live"}, cmdline::ErrorKind::DisplayHelpOnMissing},
    {{"live", "frobnicate"}, cmdline::ErrorKind::InvalidSubcommand},
    {{"live", "Start", "waffle"}, cmdline::ErrorKind::InvalidSubcommand},
    // Only the root has a version flag.
    {{"live", "--version"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "start"}, cmdline::ErrorKind::MissingRequiredArgument},
    {{"live", "fork", "waffle"}, cmdline::ErrorKind::MissingRequiredArgument},
    {{"live", "suppress-drift", "selfid"}, cmdline::ErrorKind::MissingRequiredArgument},
    {{"live", "pulse-wait"}, cmdline::ErrorKind::MissingRequiredArgument},
    {{"live", "amend-signoff"}, cmdline::ErrorKind::MissingRequiredArgument},
    {{"live", "list", "--all", "--offline"}, cmdline::ErrorKind::ArgumentConflict},
    {{"live", "list", "--offline", "--all"}, cmdline::ErrorKind::ArgumentConflict},
    {{"live", "start", "waffle", "--period"}, cmdline::ErrorKind::InvalidValue},
    {{"live", "start", "waffle", "--period", "7s"}, cmdline::ErrorKind::ValueValidation},
    {{"live", "start", "waffle", "--period=-7"}, cmdline::ErrorKind::ValueValidation},
    {{"live", "pulse-wait", "18446744073709551616"}, cmdline::ErrorKind::ValueValidation},
    {{"live", "pulse-wait", "waffle"}, cmdline::ErrorKind::ValueValidation},
    // A leading hyphen makes an option word, not a negative number.
    {{"live", "pulse-wait", "-5"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "boot-spine", "a", "b"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "signoff", "a", "b", "c"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "commune", "a", "b"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "list-psyches", "waffle"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "start", "x", "--all"}, cmdline::ErrorKind::UnexpectedArgument},
    // Before the first note an option-like word is still an option, and amend-signoff has none.
    {{"live", "amend-signoff", "pelto", "--all", "extra"}, cmdline::ErrorKind::UnexpectedArgument},
    {{"live", "pick-spec", "--resolve"}, cmdline::ErrorKind::InvalidValue},
};

TEST(CliLive, ParsesEachSubcommandToItsRecord) {
  for (const Parsed& c : parsed_cases) {
    SCOPED_TRACE(joined(c.words));
    const auto r = parse(c.words);
    ASSERT_TRUE(r.ok()) << r.error().render();
    ASSERT_TRUE(r->command.has_value());
    const auto* live = std::get_if<zarn::cli::Live>(&*r->command);
    ASSERT_NE(live, nullptr) << zarn::cli::dump(*r->command);
    EXPECT_EQ(zarn::cli::dump(live->command), c.live_dump);
    EXPECT_EQ(zarn::cli::dump(*r->command), "Live { command: " + std::string(c.live_dump) + " }");
  }
}

TEST(CliLive, RefusesWithTheExpectedKind) {
  for (const Refused& c : refused_cases) {
    SCOPED_TRACE(joined(c.words));
    const auto r = parse(c.words);
    ASSERT_FALSE(r.ok()) << zarn::cli::dump(*r->command);
    EXPECT_EQ(cmdline::kind_name(r.error().kind()), cmdline::kind_name(c.kind)) << r.error().render();
  }
}

// The canonical argument vector of every record above parses back to the same record, so the
// declarations and the record fields agree in both directions.
TEST(CliLive, CanonicalArgvParsesBackToTheSameRecord) {
  for (const Parsed& c : parsed_cases) {
    SCOPED_TRACE(joined(c.words));
    const auto first = parse(c.words);
    ASSERT_TRUE(first.ok()) << first.error().render();
    const std::vector<std::string> words = zarn::cli::to_argv(*first->command);
    const auto again = zarn::cli::parse(cmdline::Argv(std::span<const std::string>(words)));
    ASSERT_TRUE(again.ok()) << again.error().render();
    EXPECT_EQ(*again->command, *first->command) << zarn::cli::dump(*again->command);
  }
}

TEST(CliLive, HelpCommandShowsTheHelpOfTheNamedSubcommand) {
  const auto r = parse({"live", "help", "start"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind(), cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(&r.error().command(), &cmdline::command_of<zarn::cli::live::Start>);
  const std::string expected = cmdline::render_help(cmdline::command_of<zarn::cli::live::Start>, "zarn live start", {});
  EXPECT_EQ(r.error().render(), expected);
  EXPECT_EQ(expected.rfind("Start a live agent\n\nUsage: zarn live start ", 0), 0u) << expected;
}

TEST(CliLive, BareLiveShowsTheSameHelpAsLiveHelp) {
  const auto bare = parse({"live"});
  const auto asked = parse({"live", "--help"});
  ASSERT_FALSE(bare.ok());
  ASSERT_FALSE(asked.ok());
  EXPECT_EQ(bare.error().kind(), cmdline::ErrorKind::DisplayHelpOnMissing);
  EXPECT_EQ(asked.error().kind(), cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(&bare.error().command(), &cmdline::command_of<zarn::cli::Live>);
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

TEST(CliLive, HelpListsTheSubcommandsInDeclarationOrder) {
  const auto r = parse({"live", "--help"});
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.error().kind(), cmdline::ErrorKind::DisplayHelp);
  EXPECT_EQ(r.error().render(cmdline::RenderOptions{}), live_help);
}

}  // namespace
