// Bad input: every line gets a clear refusal or a correct record, and nothing is lost.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/case_names.hpp"
#include "zarn/cli/root.hpp"

namespace {

using zarn::cmdline::ErrorKind;

struct Outcome {
  bool ok;
  std::string text;  // the dump, or the error's kind
};

Outcome parse_words(std::vector<std::string> words) {
  words.insert(words.begin(), "zarn");
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string>(words)));
  if (!cli) {
    // Whatever the refusal, it renders to a text that names the problem.
    EXPECT_FALSE(cli.error().render().empty());
    return {false, std::string(zarn::cmdline::kind_name(cli.error().kind()))};
  }
  return {true, zarn::cli::dump(*cli->command)};
}

struct Case {
  std::vector<std::string> words;
  bool ok;
  std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << zarn::test::command_line("zarn", c.words); }

class BadInput : public ::testing::TestWithParam<Case> {};

TEST_P(BadInput, IsRefusedClearlyOrParsedExactly) {
  const Outcome o = parse_words(GetParam().words);
  EXPECT_EQ(o.ok, GetParam().ok) << o.text;
  EXPECT_EQ(o.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Zarn, BadInput,
    ::testing::Values(
        Case{{"setup", "caf\xC3"}, false, "invalid-text"},
        Case{{"live", "amend-signoff", "pelto", "ok", "\xFF\xFE"}, false, "invalid-text"},
        Case{{"new-alarm", "a", "b", "--message-file", "body\xFF.txt"},
             true,
             R"(NewAlarm { self_id: "a", time_spec: "b", message_file: Some("body\xff.txt"), message: [] })"},
        Case{{"se\xE2\x82nd", "x"}, false, "invalid-subcommand"},
        Case{{"send", "x", "--\xFF"}, false, "unexpected-argument"}, Case{{""}, false, "invalid-subcommand"},
        Case{{"setup", ""}, true, R"(Setup { id: "", mode: "listen" })"},
        Case{{"send", "", ""},
             true,
             R"(Send { target: "", from: Some(""), reply_to: None, deferred: false })"},
        Case{{"-"}, false, "invalid-subcommand"},
        Case{{"setup", "-"}, true, R"(Setup { id: "-", mode: "listen" })"},
        Case{{"--"}, false, "display-help-on-missing"},
        Case{{"setup", "--", "--"}, true, R"(Setup { id: "--", mode: "listen" })"},
        Case{{"---x"}, false, "unexpected-argument"}, Case{{"--=x"}, false, "unexpected-argument"},
        Case{{"-="}, false, "unexpected-argument"}, Case{{"doctor", "-="}, false, "unexpected-argument"},
        Case{
            {"poll", "x", "--timeout", "000000000000000000000000000000500"},
            true,
            R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None, once: false })"},
        Case{
            {"poll", "x", "--timeout", "18446744073709551615"},
            true,
            R"(Poll { id: "x", mode: "listen", setup: false, live: false, psyche: false, timeout: 18446744073709551615, session_id: None, pulse_interval: None, once: false })"},
        Case{{"poll", "x", "--timeout", "99999999999999999999999"}, false, "value-validation"},
        Case{{"poll", "x", "--timeout", "++1"}, false, "value-validation"},
        Case{{"poll", "x", "--timeout", " 1"}, false, "value-validation"},
        Case{{"poll", "x", "--timeout", "\xD9\xA3"}, false, "value-validation"},  // an Arabic-Indic digit
        Case{{"_psyche-wrapper", "a", "0", "-0", "m"}, false, "unexpected-argument"},
        Case{{"_psyche-wrapper", "a", "0", "--", "-0", "m"},
             true,
             R"(PsycheWrapper { self_id: "a", period: 0, gen: 0, session_name: "m" })"},
        Case{{"_psyche-wrapper", "a", "0", "--", "-1", "m"}, false, "value-validation"},
        Case{{"_psyche-wrapper", "a", "0", "+4294967295", "m"},
             true,
             R"(PsycheWrapper { self_id: "a", period: 0, gen: 4294967295, session_name: "m" })"},
        Case{{"_psyche-wrapper", "a", "0", "9223372036854775808", "m"}, false, "value-validation"},
        Case{{"setup", "a\tb\r\n\"q\"\\"}, true, R"(Setup { id: "a\tb\r\n\"q\"\\", mode: "listen" })"},
        Case{{"setup", std::string("nul\0byte", 8)}, true, R"(Setup { id: "nul\0byte", mode: "listen" })"},
        Case{{"setup", "e\xCC\x81\xE2\x80\x8B\xC2\xA0'"},
             true,
             R"(Setup { id: "e\u{301}\u{200b}\u{a0}'", mode: "listen" })"},
        Case{{"setup", "\xE2\x80\x94\xE2\x86\x92\xF0\x9F\x90\x9F"},
             true,
             "Setup { id: \"\xE2\x80\x94\xE2\x86\x92\xF0\x9F\x90\x9F\", mode: \"listen\" }"}),
    zarn::test::NamedByWords());

TEST(BadInput, HugeValuesAndLongLinesAreKeptWhole) {
  const std::string mega(1 << 20, 'x');
  const Outcome big = parse_words({"setup", mega});
  ASSERT_TRUE(big.ok);
  EXPECT_EQ(big.text.size(), mega.size() + std::string_view(R"(Setup { id: "", mode: "listen" })").size());

  std::vector<std::string> words = {"new-alarm", "a", "b"};
  for (int i = 0; i < 100000; ++i) words.push_back(i % 2 == 0 ? "w" : "--w");
  words.insert(words.begin(), "zarn");
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(cli.ok());
  const auto& alarm = std::get<zarn::cli::NewAlarm>(*cli->command);
  ASSERT_EQ(alarm.message.size(), 100000U);
  EXPECT_EQ(alarm.message.back(), "--w");

  // An unknown word of a megabyte is refused, and its suggestion search stays bounded.
  const Outcome unknown = parse_words({std::string(1 << 20, 's')});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.text, "invalid-subcommand");
}

// The text of a refusal shows a long word's first 4,096 bytes, never inside a character, and how
// many more there are; the error keeps the word whole.
TEST(BadInput, ALongWordIsCutInTheTextAndKeptWholeInTheError) {
  const struct {
    std::string word;
    std::string shown;
  } rows[] = {
      {std::string(4096, 's'), std::string(4096, 's')},
      {std::string(4097, 's'), std::string(4096, 's') + "[... 1 more byte]"},
      {std::string(16 << 20, 's'), std::string(4096, 's') + "[... 16773120 more bytes]"},
      // U+00E9 across the cut: it goes whole to what is cut off.
      {std::string(4095, 's') + "\xC3\xA9" + std::string(10, 's'),
       std::string(4095, 's') + "[... 12 more bytes]"},
  };
  for (const auto& row : rows) {
    const auto cli = zarn::cli::parse({"zarn", row.word});
    ASSERT_FALSE(cli.ok());
    const zarn::cmdline::Error& e = cli.error();
    EXPECT_EQ(e.offending_word(), row.word);
    EXPECT_EQ(e.message(), "unrecognized subcommand '" + row.shown + "'") << row.word.size();
    EXPECT_EQ(e.render(),
              "error: " + e.message() + "\n\nUsage: zarn [COMMAND]\n\nFor more information, try '--help'.\n");
  }
  // A tip quotes the word as the message does.
  const auto tip = zarn::cli::parse({"zarn", "send", "a", "b", std::string(5000, 'w')});
  ASSERT_FALSE(tip.ok());
  EXPECT_EQ(tip.error().render().find(std::string(4097, 'w')), std::string::npos);
  EXPECT_NE(tip.error().render().find(std::string(4096, 'w') + "[... 904 more bytes]"), std::string::npos);
}

TEST(BadInput, ANullWordInACStringVectorIsAnEmptyWord) {
  const char* words[] = {"zarn", "setup", nullptr};
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(3, words));
  ASSERT_TRUE(cli.ok());
  EXPECT_EQ(zarn::cli::dump(*cli->command), R"(Setup { id: "", mode: "listen" })");
  EXPECT_FALSE(zarn::cli::parse(zarn::cmdline::Argv(0, words)).ok());
}

}  // namespace
