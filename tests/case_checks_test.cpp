// The failure forms of the parse cases: each case, when what it parses to is not what its row
// expects, fails with the exact message a reader of the suite's report is promised, at its row.
#include "tests/case_checks.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli_parse.hpp"

namespace {

using namespace zarn::cases;

// What the case throws, or "" when it holds.
std::string failure_of(const SuiteCase& c) {
  try {
    // Only a `CaseFailure` is turned into text; any other exception passes through and fails the
    // test that called this.
    run_case(c);
  } catch (const CaseFailure& f) {
    return f.message;
  }
  return "";
}

// Every case built here carries the line of the `NAMED` below, not that of its caller, so these
// tests compare messages only.
SuiteCase row(std::vector<std::string_view> words, std::variant<Record, Refusal> expected) {
  return SuiteCase(NAMED(a_row), std::move(words), std::move(expected));
}

TEST(CaseChecks, VariantMismatchShowsTheWholeValueFound) {
  EXPECT_EQ(
      failure_of(row({"zarn", "send", "target", "from"},
                     fields(Ring{.target = "target", .from = {}}, "expected Ring, got "))),
      R"(expected Ring, got Send { target: "target", from: Some("from"), reply_to: None, deferred: false })");
  // Both sides are `Live`, so the outer variant agrees and the subcommand's index decides. The
  // dump is still of the whole command, hence the `Live { command: ... }` around it.
  EXPECT_EQ(
      failure_of(row({"zarn", "live", "revive", "waffle"},
                     fields(Live{live::Start{.id = "waffle", .period = {}}}, "expected Live Start, got "))),
      R"(expected Live Start, got Live { command: Revive { id: "waffle", period: None } })");
  // The variant agrees and one flag differs. `shape` compares the records whole, so the dump
  // appears; `fields` would have said "assertion failed: !all".
  EXPECT_EQ(failure_of(row({"zarn", "live", "list", "--all"},
                           shape(Live{live::List{}}, "expected Live List, got "))),
            "expected Live List, got Live { command: List { all: true, offline: false, here: false, verbose: "
            "false } }");
}

TEST(CaseChecks, EqualityShowsBothSidesInDumpForm) {
  // Left is what the line parsed to, right is what the row expects.
  EXPECT_EQ(failure_of(row({"zarn", "reboot"}, fields(Reboot{.id = "myid"}, "expected Reboot, got "))),
            "assertion `left == right` failed\n  left: None\n right: Some(\"myid\")");
  EXPECT_EQ(failure_of(row({"zarn", "stash", "other"},
                           fields(Stash{.id = "myid", .has_psyche = {}}, "expected Stash, got "))),
            "assertion `left == right` failed\n  left: \"other\"\n right: \"myid\"");
  EXPECT_EQ(failure_of(
                row({"zarn", "live", "amend-signoff", "pelto", "extra", "work"},
                    fields(Live{live::AmendSignoff{.self_id = "pelto", .message = {"extra"}}}, "expected "))),
            "assertion `left == right` failed\n  left: [\"extra\", \"work\"]\n right: [\"extra\"]");
}

TEST(CaseChecks, FlagsAreTruthChecksNamedByTheField) {
  // The expected value picks the form: `true` wanted gives the bare name, `false` wanted puts `!`
  // before it.
  EXPECT_EQ(failure_of(row(
                {"zarn", "send", "target"},
                fields(Send{.target = "target", .from = {}, .reply_to = {}, .deferred = true}, "expected "))),
            "assertion failed: deferred");
  EXPECT_EQ(failure_of(row({"zarn", "send", "target", "--deferred"},
                           fields(Send{.target = "target", .from = {}, .reply_to = {}, .deferred = false},
                                  "expected "))),
            "assertion failed: !deferred");
}

// A row is the whole record: unless the case names the fields it checks, a field it wrote only
// at its default is checked too.
TEST(CaseChecks, EveryFieldIsCheckedInDeclarationOrder) {
  const Poll minimal{.id = "myid",
                     .mode = "listen",
                     .setup = false,
                     .live = false,
                     .psyche = false,
                     .timeout = 500,
                     .session_id = {},
                     .pulse_interval = {},
                     .once = false};
  EXPECT_EQ(failure_of(row({"zarn", "poll", "myid", "--once"}, fields(minimal, "expected Poll, got "))),
            "assertion failed: !once");
  // The id and `once` both differ, but the id is declared first and its failure is thrown before
  // `once` is reached.
  EXPECT_EQ(
      failure_of(row({"zarn", "poll", "other", "wait", "--once"}, fields(minimal, "expected Poll, got "))),
      "assertion `left == right` failed\n  left: \"other\"\n right: \"myid\"");
  EXPECT_EQ(failure_of(row({"zarn", "poll", "myid"}, fields(minimal, "expected Poll, got "))), "");
}

// A case that names the fields it checks checks those alone, in declaration order.
TEST(CaseChecks, NamedFieldsAloneAreChecked) {
  Poll minimal;
  minimal.id = "myid";
  minimal.mode = "listen";
  minimal.timeout = 500;
  // Deliberately not in declaration order, so that the last check below can tell the two orders
  // apart.
  const std::vector<std::string_view> listed{"timeout", "id", "mode"};
  EXPECT_EQ(failure_of(row({"zarn", "poll", "myid", "--once", "--session-id", "s"},
                           fields(minimal, "expected Poll, got ", listed))),
            "");
  // Both the timeout (7, not 500) and the id differ. The list names the timeout first, yet the id
  // is reported, because the walk follows the record's fields and only looks them up in the list.
  EXPECT_EQ(failure_of(row({"zarn", "poll", "other", "--timeout", "7"},
                           fields(minimal, "expected Poll, got ", listed))),
            "assertion `left == right` failed\n  left: \"other\"\n right: \"myid\"");
}

TEST(CaseChecks, PatternFailureQuotesThePatternAsWritten) {
  // The macro turns its argument into text, where a line break or run of spaces becomes one space;
  // respacing the pattern can change the expected message.
  EXPECT_EQ(failure_of(row({"zarn", "list", "--here"},
                           MATCHES(List{.all = false, .offline = false, .here = false, .verbose = false}))),
            "assertion failed: matches!(command,\n    List{.all = false, .offline = false, .here = false, "
            ".verbose = false})");
  EXPECT_EQ(failure_of(row({"zarn", "list"}, MATCHES(GsdSetup{}))),
            "assertion failed: matches!(command,\n    GsdSetup{})");
}

TEST(CaseChecks, ParseFailureCarriesTheErrorsKindAndMessage) {
  // The parse fails before any comparison, so the row's own mismatch text is unused. `Setup` needs
  // its namespace because GoogleTest's `Test` class has a member of that name.
  EXPECT_EQ(failure_of(row({"zarn", "setup"}, fields(zarn::cli::Setup{}, "expected Setup, got "))),
            "called `Result::unwrap()` on an `Err` value: Error { kind: missing-required-argument, message: "
            "\"the following required argument was not provided: <ID>\" }");
}

TEST(CaseChecks, ARefusalCaseFailsOnlyWhenTheLineParses) {
  EXPECT_EQ(failure_of(row({"zarn", "doctor"}, refused("doctor should fail to parse"))),
            "doctor should fail to parse");
  EXPECT_EQ(failure_of(row({"zarn", "foobar"}, refused("foobar should fail to parse"))), "");
}

TEST(CaseChecks, AFailureStandsAtTheLineOfItsRow) {
  // Must stay directly above the row: a line put between them would make the expected number
  // wrong.
  const unsigned line = __LINE__ + 1;
  const SuiteCase c(NAMED(here), {"zarn", "doctor"}, fields(Doctor{.fix = true}, "expected Doctor, got "));
  try {
    run_case(c);
    // Without this, a case that threw nothing would let the test pass unchecked.
    ADD_FAILURE() << "the case passed";
  } catch (const CaseFailure& f) {
    EXPECT_EQ(f.line, line);
  }
}

// The registry names each case at its row: the line and column where its name is written.
TEST(CaseTable, EachCaseIsRegisteredWhereItsNameIsWritten) {
  std::ifstream file(std::string(ZARN_SOURCE_DIR) + "/" + std::string(source_file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // A source that cannot be opened yields no lines and stops here.
  ASSERT_FALSE(lines.empty());
  for (const SuiteCase& c : suite_cases()) {
    // Guards the index below, which is the one-based line less one.
    ASSERT_LE(c.line, lines.size()) << c.name;
    // `      {NAMED(` is 13 characters, so the name starts at offset 13, column 14. Including the
    // `)` keeps a name from matching a longer one that begins with it.
    EXPECT_EQ(lines[c.line - 1].substr(name_column - 1, c.name.size() + 1), std::string(c.name) + ")")
        << c.name;
  }
}

}  // namespace
