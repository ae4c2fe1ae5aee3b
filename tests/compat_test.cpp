// The compatibility checker: small descriptions of a grammar of the test's own (tests/compat/),
// one changed copy per class of difference, each difference classified and worded as a
// reviewer reads it; the version policy; and descriptions it cannot read.
#include "tools/compat.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/json.hpp"

namespace {

json::Value fixture(std::string_view name) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR "/tests/compat/") + std::string(name) + ".json",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseResult parsed = json::parse(text.str());
  EXPECT_TRUE(parsed.value) << name << ": " << parsed.error;
  return parsed.value ? *parsed.value : json::Value();
}

std::vector<std::string> lines_of(const compat::Comparison& c) {
  std::vector<std::string> out;
  for (const compat::Difference& d : c.differences)
    out.push_back(std::string(compat::class_name(d.kind)) + ": " + d.what);
  return out;
}

struct Pair {
  std::string_view current;
  std::vector<std::string> expected;
};

class Classifier : public ::testing::TestWithParam<Pair> {};

TEST_P(Classifier, ClassifiesEachDifferenceOfTheFixture) {
  const compat::Comparison c = compat::compare(fixture("released"), fixture(GetParam().current));
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(lines_of(c), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Classifier,
    ::testing::Values(
        Pair{"breaking",
             {
                 "breaking: tool copy: alias cp removed",
                 "breaking: tool copy: argument <SOURCE> moved from position 0 to 1",
                 "breaking: tool copy: argument [DEST] moved from position 1 to 0",
                 "breaking: tool copy: option --mode renamed --method",
                 "breaking: tool copy: option --mode: default changed from \"fast\" to \"slow\"",
                 "breaking: tool copy: option --level: value type narrowed from u64 to u32",
                 "breaking: tool copy: option --level: optional argument made required",
                 "breaking: tool copy: option --retries: default \"3\" removed",
                 "breaking: tool copy: flag --verbose removed",
                 "breaking: tool copy: new conflict between flag --dry-run and flag --force",
                 "breaking: tool move: command removed",
                 "breaking: tool list: shown command hidden",
             }},
        Pair{"additive",
             {
                 "additive: tool copy: alias duplicate added",
                 "additive: tool copy: option --level: value type widened from u64 to text",
                 "additive: tool copy: optional flag --quiet added",
                 "additive: tool sync: command added",
             }},
        Pair{"text_only",
             {
                 "text only: tool: subcommands listed in another order",
                 "text only: tool copy: option --mode: value name changed\n  was: \"MODE\"\n  now: \"HOW\"",
                 "text only: tool copy: flag --force: help text changed\n  was: \"Overwrite what is there\"\n"
                 "  now: \"Overwrite a file that is there\"",
                 "text only: tool copy: options listed in another order",
                 "text only: tool copy: about text changed\n  was: \"Copy a file\"\n"
                 "  now: \"Copy one file to another place\"",
             }},
        Pair{"released", {}}),
    [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.current); });

// Turned around, a breaking change is a relaxing one and a new command a removed one.
TEST(Classifier, ReadBackwardsTheAdditiveFixtureBreaks) {
  const compat::Comparison c = compat::compare(fixture("additive"), fixture("released"));
  EXPECT_EQ(lines_of(c), (std::vector<std::string>{
                             "breaking: tool copy: alias duplicate removed",
                             "breaking: tool copy: option --level: value type narrowed from text to u64",
                             "breaking: tool copy: flag --quiet removed",
                             "breaking: tool sync: command removed",
                         }));
}

TEST(Classifier, AMalformedDescriptionIsAnErrorNotAComparison) {
  json::Value broken = fixture("released");
  broken.members.erase(broken.members.end() - 1);  // "commands"
  const compat::Comparison c = compat::compare(fixture("released"), broken);
  EXPECT_EQ(c.error, "no commands where the description needs one");
  EXPECT_TRUE(c.differences.empty());
  EXPECT_EQ(compat::compare(json::Value::of("x"), broken).error, "a description is a JSON object");
  json::Value later = fixture("released");
  later.members.front().value = json::Value::of(std::int64_t{2});  // "format"
  EXPECT_EQ(compat::compare(fixture("released"), later).error,
            "the descriptions are of different formats, 1 and 2");
}

TEST(VersionPolicy, OnlyANewMinorOrMajorVersionMayBreak) {
  const struct {
    std::string_view released, current;
    bool may;
  } cases[] = {
      {"1.10.24", "1.10.25", false}, {"1.10.24", "1.10.24", false}, {"1.10.24", "1.11.0", true},
      {"1.10.24", "2.0.0", true},    {"1.10.24", "1.9.30", false},  {"1.10.24", "0.11.0", false},
      {"1.10.24", "1.x", false},     {"", "1.11.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compat::may_break(c.released, c.current), c.may) << c.released << " -> " << c.current;
  }
}

// The program's report and exit status, as the ctest gate sees them.
std::string run(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  status = WEXITSTATUS(::pclose(pipe));
  return out;
}

TEST(GrammarCompat, FailsOnABreakingDifferenceUnlessANewMinorVersionAllowsIt) {
  const std::string dir = ZARN_SOURCE_DIR "/tests/compat/";
  const std::string checker = ZARN_BIN_DIR "/../gen/grammar_compat ";
  int status = 0;
  std::string out = run(checker + dir + "released.json " + dir + "breaking.json", status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("breaking: tool copy: alias cp removed\n"), std::string::npos) << out;
  EXPECT_NE(out.find("2.3.4 against the released 2.3.4: 12 breaking, 0 additive, 0 text only\n"),
            std::string::npos)
      << out;

  // The same differences under a new minor version pass, and say why.
  json::Value next = fixture("breaking");
  for (auto& [key, value] : next.members) {
    if (key == "version") value = json::Value::of("2.4.0");
  }
  const std::string file = ::testing::TempDir() + "compat_next_minor.json";
  std::ofstream(file) << json::write(next);
  out = run(checker + dir + "released.json " + file, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("2.4.0 is a new minor or major version after 2.3.4: breaking differences are allowed\n"),
            std::string::npos)
      << out;

  out = run(checker + dir + "released.json " + dir + "additive.json", status);
  EXPECT_EQ(status, 0) << out;
  out = run(checker + dir + "released.json /nonexistent.json", status);
  EXPECT_EQ(status, 2) << out;
  EXPECT_EQ(out, "grammar_compat: cannot read /nonexistent.json\n");
}

}  // namespace
