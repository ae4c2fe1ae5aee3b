// The debug escaping of text and the UTF-8 check: runs of plain ASCII are found eight bytes at a
// time and copied whole, everything else is escaped one character at a time, and the two must
// join without a seam: a character escapes (and checks) the same alone, at either end of a run
// or between two, wherever it falls in a block of eight.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// Short texts (under eight bytes) are read one byte at a time; placed in runs of plain text at
// every offset of a block of eight and across its end, each pair of bytes must escape as it
// does alone, and be valid UTF-8 exactly when it is alone.
TEST(Escaping, EveryPairOfBytesAtEveryOffsetInABlockMatchesItAlone) {
  const std::string run(17, 'a');
  for (int first = 0; first < 0x100; ++first) {
    for (int second = 0; second < 0x100; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      const std::string want = escaped(pair);
      const bool valid = zarn::cmdline::is_valid_utf8(pair);
      for (std::size_t at : {0U, 3U, 6U, 7U, 8U, 15U}) {
        const std::string text = run.substr(0, at) + pair + run;
        ASSERT_EQ(escaped(text), run.substr(0, at) + want + run)
            << "bytes " << first << ", " << second << " at " << at;
        ASSERT_EQ(zarn::cmdline::is_valid_utf8(text), valid)
            << "bytes " << first << ", " << second << " at " << at;
      }
    }
  }
}

// Characters of every length, and the bytes that end the fast path, at every offset of two
// blocks, alone and two at once: the result is the one of each character alone, joined.
TEST(Escaping, MixedTextAtEveryOffsetIsEachCharacterAloneJoined) {
  const std::vector<std::string> odd = {
      "\xC3\xA9", "\xE2\x80\x8B", "\xF0\x9F\x90\x9F",  "\xCC\x81", "\xFF", "\x80", "\"", "\\", "\x1F",
      "\x7F",     "\t",           std::string(1, '\0')};
  for (const std::string& c : odd) {
    for (const std::string& d : odd) {
      for (std::size_t at = 0; at < 16; ++at) {
        for (std::size_t gap : {0U, 1U, 5U, 8U}) {
          const std::string head(at, 'x');
          const std::string mid(gap, 'y');
          const std::string text = head + c + mid + d + "tail text";
          EXPECT_EQ(escaped(text), head + escaped(c) + mid + escaped(d) + "tail text") << text;
          EXPECT_EQ(zarn::cmdline::is_valid_utf8(text),
                    zarn::cmdline::is_valid_utf8(c) && zarn::cmdline::is_valid_utf8(d))
              << text;
        }
      }
    }
  }
}

TEST(Utf8, LongTextsAreCheckedToTheirLastByte) {
  for (std::size_t n : {7U, 8U, 9U, 16U, 63U, 64U, 1000U}) {
    std::string text(n, 'a');
    EXPECT_TRUE(zarn::cmdline::is_valid_utf8(text)) << n;
    text.back() = '\xC3';
    EXPECT_FALSE(zarn::cmdline::is_valid_utf8(text)) << n;
    text += '\xA9';
    EXPECT_TRUE(zarn::cmdline::is_valid_utf8(text)) << n;
  }
}

// Long ASCII text is read several blocks at a time: a character past ASCII is found, and
// judged, wherever it falls.
TEST(Utf8, ACharacterPastAsciiCountsAtEveryOffsetOfALongText) {
  for (std::size_t at = 0; at + 1 < 100; ++at) {
    std::string text(100, 'a');
    text[at] = '\x80';
    EXPECT_FALSE(zarn::cmdline::is_valid_utf8(text)) << at;
    text[at] = '\xC3';
    text[at + 1] = '\xA9';
    EXPECT_TRUE(zarn::cmdline::is_valid_utf8(text)) << at;
    EXPECT_EQ(escaped(text), text) << at;
  }
}

// A list is written in one piece: copied whole when no text needs an escape, escaped text by
// text when one does; either way as its texts quoted one by one, joined.
TEST(QuotedList, IsItsTextsQuotedAndJoined) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {""},
      {"word"},
      {"word", "word", "a longer word than a block"},
      {"plain", "tab\there", "plain again"},
      {"\xC3\xA9t\xC3\xA9", "say \"hi\"", "back\\slash", "\xFF"},
  };
  std::vector<std::vector<std::string>> all = lists;
  std::vector<std::string> every_length;  // a copy takes a different path by length
  for (std::size_t n = 0; n <= 20; ++n) every_length.push_back(std::string(n, static_cast<char>('a' + n)));
  all.push_back(every_length);
  for (const std::vector<std::string>& list : all) {
    std::string want = "head: [";
    for (std::size_t i = 0; i < list.size(); ++i)
      want += (i == 0 ? "" : ", ") + zarn::cmdline::quoted(list[i]);
    want += "]";
    std::string out = "head: ";
    zarn::cmdline::append_quoted_list(out, list);
    EXPECT_EQ(out, want);
  }
}

}  // namespace
