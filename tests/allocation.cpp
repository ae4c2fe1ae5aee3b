// What a parse allocates, counted by a global operator new of this program's own: matching
// allocates nothing, and extraction no more than the record's budget (one allocation per text
// longer than the string's small buffer, one per list, and what a path's components cost: see
// allocation_budget.hpp), for the 42 suite vectors (refusals included, for matching) and the
// accepted lines of the grammar's tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/allocation_budget.hpp"
#include "tests/cli_parse.hpp"
#include "zarn/cli/root.hpp"
// Replaces the global operator new for this program: included by this file only.
#include "tests/counting_heap.hpp"

namespace {

// Every line to count, program name first.
std::vector<std::vector<std::string_view>> lines() {
  std::vector<std::vector<std::string_view>> all;
  for (const zarn::cases::SuiteCase& v : zarn::cases::suite_cases()) all.push_back(v.words);
  auto add = [&all](const zarn::test::Words& words) {
    all.push_back({"zarn"});
    all.back().insert(all.back().end(), words.begin(), words.end());
  };
  for (const zarn::test::Accepted& a : zarn::test::accepted_lines) add(a.words);
  for (const zarn::test::LiveLine& l : zarn::test::accepted_live_lines) add(l.words);
  return all;
}

// The allocations made while `f` runs.
template <class F>
std::size_t allocations_of(F&& f) {
  const std::size_t before = zarn::test::allocations.load();
  f();
  return zarn::test::allocations.load() - before;
}

TEST(Allocation, MatchingAllocatesNothing) {
  for (const auto& words : lines()) {
    const zarn::cmdline::Argv argv{std::span<const std::string_view>(words)};
    const std::size_t n = allocations_of([&] {
      const zarn::cmdline::Result<zarn::cmdline::Matches> m =
          zarn::cmdline::match(zarn::cli::root_command, argv);
      static_cast<void>(m);
    });
    EXPECT_EQ(n, 0U) << zarn::test::shown_words(words);
  }
}

TEST(Allocation, ExtractionStaysWithinTheRecordsBudget) {
  std::size_t parsed = 0;
  std::size_t budgeted = 0;
  for (const auto& words : lines()) {
    const zarn::cmdline::Argv argv{std::span<const std::string_view>(words)};
    if (!zarn::cli::parse(argv).ok()) continue;  // a refusal has no record to budget
    ++parsed;
    std::size_t budget = 0;
    const std::size_t n = allocations_of([&] {
      const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(argv);
      // Counted inside, where the record lives; counting allocates nothing.
      budget = zarn::test::allocation_budget(*cli);
    });
    EXPECT_LE(n, budget) << zarn::test::shown_words(words);
    budgeted += budget;
  }
  EXPECT_GT(parsed, 100U);
  // Some line must use the budget, or growth past it where it is not zero would go unseen.
  EXPECT_GT(budgeted, 0U);
}

}  // namespace
