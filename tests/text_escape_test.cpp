// The debug escaping of text: runs of plain ASCII are copied whole, everything else escaped one
// character at a time, and the two must join without a seam: a character escapes the same
// alone, at either end of a run or between two.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zarn/cmdline/text.hpp"

namespace {

std::string escaped(std::string_view text, bool escape_double_quote = true) {
  std::string out;
  zarn::cmdline::append_escaped(out, text, escape_double_quote);
  return out;
}

// The escaping of one ASCII byte, from the rules of the debug form.
std::string ascii_rule(unsigned char b) {
  switch (b) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\0': return "\\0";
    default: break;
  }
  if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\\u{";
  if (b >= 0x10) out += hex[b >> 4];
  out += hex[b & 0xF];
  return out + "}";
}

TEST(Escaping, EveryAsciiByteFollowsTheRuleAloneAndInsideRuns) {
  for (int i = 0; i < 0x80; ++i) {
    const auto b = static_cast<unsigned char>(i);
    const std::string c(1, static_cast<char>(b));
    const std::string want = ascii_rule(b);
    EXPECT_EQ(escaped(c), want) << "byte " << i;
    EXPECT_EQ(escaped("plain text" + c + "more plain text"), "plain text" + want + "more plain text")
        << "byte " << i;
    EXPECT_EQ(escaped(c + "x"), want + "x") << "byte " << i;
    EXPECT_EQ(escaped("x" + c), "x" + want) << "byte " << i;
  }
}

struct Tricky {
  std::string_view name;
  std::string_view text;
  std::string_view want;
};

class TrickyText : public ::testing::TestWithParam<Tricky> {};

// Each text alone, and inside runs of plain text of lengths around the sizes a copy may take
// in one step, must give the same escaping.
TEST_P(TrickyText, EscapesTheSameAloneAndBetweenRuns) {
  const Tricky& t = GetParam();
  EXPECT_EQ(escaped(t.text), t.want);
  for (std::size_t n : {1U, 7U, 8U, 9U, 15U, 16U, 17U, 64U, 1000U}) {
    const std::string run(n, 'a');
    EXPECT_EQ(escaped(run + std::string(t.text) + run), run + std::string(t.want) + run) << "run " << n;
    EXPECT_EQ(escaped(std::string(t.text) + run + std::string(t.text)),
              std::string(t.want) + run + std::string(t.want))
        << "run " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Escaping, TrickyText,
    ::testing::Values(Tricky{"empty", "", ""}, Tricky{"single_quote", "'", "'"}, Tricky{"space", " ", " "},
                      Tricky{"tilde", "~", "~"}, Tricky{"delete", "\x7F", "\\u{7f}"},
                      Tricky{"terminal_escape", "\x1B[0m", "\\u{1b}[0m"},
                      Tricky{"two_nuls", std::string_view("\0\0", 2), "\\0\\0"},
                      Tricky{"quotes_and_backslash", "\"\\\"", "\\\"\\\\\\\""},
                      Tricky{"e_acute", "\xC3\xA9", "\xC3\xA9"},
                      Tricky{"combining_accent", "e\xCC\x81", "e\\u{301}"},
                      Tricky{"zero_width_space", "\xE2\x80\x8B", "\\u{200b}"},
                      Tricky{"no_break_space", "\xC2\xA0", "\\u{a0}"},
                      Tricky{"next_line_control", "\xC2\x85", "\\u{85}"},
                      Tricky{"fish_four_bytes", "\xF0\x9F\x90\x9F", "\xF0\x9F\x90\x9F"},
                      Tricky{"noncharacter", "\xEF\xBF\xBF", "\\u{ffff}"}, Tricky{"byte_ff", "\xFF", "\\xff"},
                      Tricky{"lone_continuation", "\x80", "\\x80"}, Tricky{"cut_short", "\xC3", "\\xc3"},
                      Tricky{"cut_short_two_bytes", "\xE2\x82", "\\xe2\\x82"},
                      Tricky{"overlong_slash", "\xC0\xAF", "\\xc0\\xaf"},
                      Tricky{"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
                      Tricky{"past_the_last_code_point", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}),
    [](const ::testing::TestParamInfo<Tricky>& info) { return std::string(info.param.name); });

TEST(Escaping, ADoubleQuoteIsKeptWhenAsked) {
  EXPECT_EQ(escaped("say \"hi\" \\ now", false), "say \"hi\" \\\\ now");
  EXPECT_EQ(escaped("say \"hi\" \\ now", true), "say \\\"hi\\\" \\\\ now");
}

TEST(Escaping, AppendsAfterWhatIsThere) {
  std::string out = "head:";
  zarn::cmdline::append_escaped(out, "a\tb");
  EXPECT_EQ(out, "head:a\\tb");
  EXPECT_EQ(zarn::cmdline::quoted("a\"b"), "\"a\\\"b\"");
}

}  // namespace
