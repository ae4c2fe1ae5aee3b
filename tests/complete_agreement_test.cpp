// Completion cannot disagree with the parse: asked inside every word of every line that the
// grammar's tests accept, it offers that word, offers nothing the parse refuses there, and asks
// for file names only where a path is taken.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/completion_agreement.hpp"
#include "zarn/cli/root.hpp"

namespace {

std::vector<std::string_view> program_first(const zarn::test::Words& words) {
  std::vector<std::string_view> line{"zarn"};
  line.insert(line.end(), words.begin(), words.end());
  return line;
}

TEST(CompleteAgreement, EveryAcceptedLine) {
  for (const zarn::test::Accepted& a : zarn::test::accepted_lines) {
    EXPECT_EQ(zarn::test::completion_disagreements(zarn::cli::root_command, program_first(a.words)), "")
        << zarn::test::joined(a.words);
  }
}

TEST(CompleteAgreement, EveryAcceptedLiveLine) {
  for (const zarn::test::LiveLine& l : zarn::test::accepted_live_lines) {
    EXPECT_EQ(zarn::test::completion_disagreements(zarn::cli::root_command, program_first(l.words)), "")
        << zarn::test::joined(l.words);
  }
}

}  // namespace
