// Records turn back into the argument vectors that parse to them: what a spawner writes with
// `to_argv` is what the parser reads, for every command line of the seed list and for records
// whose texts look like options, separators or nothing at all.
#include "tests/round_trip.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zarn/cli/root.hpp"

namespace {

using namespace zarn::cli;

TEST(RoundTrip, EverySeedLineThatParses) {
  std::ifstream seeds(std::string(ZARN_SOURCE_DIR) + "/fuzz/seeds.txt");
  ASSERT_TRUE(seeds.good());
  std::string line;
  int parsed = 0;
  while (std::getline(seeds, line)) {
    std::vector<std::string> words{"zarn"};
    std::istringstream split(line);
    for (std::string w; split >> w;) words.push_back(w);
    const auto cli = parse(zarn::cmdline::Argv(std::span<const std::string>(words)));
    if (!cli) continue;
    ++parsed;
    EXPECT_EQ(zarn::test::round_trip_failure(*cli->command), "");
  }
  EXPECT_GT(parsed, 80);
}

TEST(RoundTrip, TextsThatLookLikeOptionsOrNothing) {
  const std::vector<Commands> records = {
      zarn::cli::Setup{"-x", "listen"},
      zarn::cli::Setup{"--", "--mode"},
      zarn::cli::Setup{"", ""},
      zarn::cli::Setup{"help", "-"},
      zarn::cli::Send{"t", std::nullopt, "--deferred", false},
      zarn::cli::Send{"-t", "-f", "=", true},
      zarn::cli::Poll{"id", "--setup", true, false, true, 0, "", 18446744073709551615ULL, true},
      zarn::cli::Stop{"--all", true},
      zarn::cli::Stop{"", false},
      zarn::cli::Signoff{"id", "-m"},
      zarn::cli::NewAlarm{"-a", "b", std::filesystem::path("--x\xFF"), {"--message-file", "--", "", "-h"}},
      zarn::cli::NewAlarm{"a", "b", std::nullopt, {""}},
      zarn::cli::PsycheWrapper{"-s", 18446744073709551615ULL, 4294967295U, "--"},
      zarn::cli::EchoCommune{true, false, "-u", "s", "p"},
      zarn::cli::Live{live::Signoff{"id", std::nullopt, "-m=x"}},
      zarn::cli::Live{live::AmendSignoff{"-self", {"--all", "--period"}}},
      zarn::cli::Live{live::Fork{"a b", "C D", 0}},
      zarn::cli::Live{live::PickSpec{"--resolve"}},
      zarn::cli::Live{live::List{true, false, true, true}},
  };
  for (const Commands& r : records) EXPECT_EQ(zarn::test::round_trip_failure(r), "");
}

// The check itself tells a record that does not come back: a text that is not UTF-8 is refused.
TEST(RoundTrip, ARecordThatDoesNotComeBackIsReported) {
  const std::string failure = zarn::test::round_trip_failure(zarn::cli::Setup{"caf\xC3", "listen"});
  EXPECT_NE(failure.find("are refused: error: invalid UTF-8"), std::string::npos) << failure;
}

}  // namespace
