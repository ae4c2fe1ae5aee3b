// The failure forms of the parse cases: each check, when it does not hold, fails with the exact
// message a reader of the suite's report is promised, at the line of the check.
#include "tests/case_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace zarn::cases;

// What a check threw, or "" when it held.
std::string failure_of(const std::function<void()>& check, unsigned* line = nullptr) {
  try {
    check();
  } catch (const CaseFailure& f) {
    if (line != nullptr) *line = f.where.line();
    return f.message;
  }
  return "";
}

TEST(CaseChecks, VariantMismatchShowsTheWholeValueFound) {
  const Commands found = parse_command({"zarn", "send", "target", "from"});
  EXPECT_EQ(
      failure_of([&] { expect<Ring>(found, "expected Ring, got "); }),
      R"(expected Ring, got Send { target: "target", from: Some("from"), reply_to: None, deferred: false })");
  const Commands live = parse_command({"zarn", "live", "revive", "waffle"});
  EXPECT_EQ(failure_of([&] { expect_live<live::Start>(live, "expected Live Start, got "); }),
            R"(expected Live Start, got Live { command: Revive { id: "waffle", period: None } })");
  EXPECT_EQ(failure_of([&] { expect_live<live::Start>(found, "expected Live Start, got "); }).substr(0, 30),
            "expected Live Start, got Send ");
  EXPECT_EQ(failure_of([&] { expect<Send>(found, "expected Send, got "); }), "");
}

TEST(CaseChecks, EqualityShowsBothSidesInDumpForm) {
  const std::optional<std::string> absent;
  EXPECT_EQ(failure_of([&] { check_eq(absent, some("myid")); }),
            "assertion `left == right` failed\n  left: None\n right: Some(\"myid\")");
  const std::string id = "myid";
  EXPECT_EQ(failure_of([&] { check_eq(id, "other"); }),
            "assertion `left == right` failed\n  left: \"myid\"\n right: \"other\"");
  const Words words{"extra", "work"};
  EXPECT_EQ(failure_of([&] { check_eq(words, Words{"extra"}); }),
            "assertion `left == right` failed\n  left: [\"extra\", \"work\"]\n right: [\"extra\"]");
  const std::optional<std::uint64_t> period = 600;
  EXPECT_EQ(failure_of([&] { check_eq(period, some(600)); }), "");
}

TEST(CaseChecks, TruthAndPatternFailuresQuoteTheConditionAtItsLine) {
  const bool deferred = false;
  unsigned line = 0;
  const unsigned expected_line = __LINE__ + 1;
  EXPECT_EQ(failure_of([&] { CHECK(deferred); }, &line), "assertion failed: deferred");
  EXPECT_EQ(line, expected_line);
  EXPECT_EQ(failure_of([&] { CHECK(!deferred); }), "");

  const Commands listed = parse_command({"zarn", "list", "--here"});
  EXPECT_EQ(failure_of([&] {
              CHECK_MATCHES(listed, List{.all = false, .offline = false, .here = false, .verbose = false});
            }),
            "assertion failed: matches!(listed,\n    List{.all = false, .offline = false, .here = false, "
            ".verbose = false})");
  EXPECT_EQ(failure_of([&] { CHECK_MATCHES(listed, GsdSetup{}); }),
            "assertion failed: matches!(listed,\n    GsdSetup{})");
}

TEST(CaseChecks, ParseFailureCarriesTheErrorsKindAndMessage) {
  EXPECT_EQ(failure_of([] {
              parse_command({"zarn", "setup"});
            }),
            "called `Result::unwrap()` on an `Err` value: Error { kind: missing-required-argument, message: "
            "\"the following required argument was not provided: <ID>\" }");
}

}  // namespace
