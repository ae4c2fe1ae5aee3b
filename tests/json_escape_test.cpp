// JSON strings escape what the text form escapes: every character the debug form writes as
// \u{...} is \uXXXX in JSON (C1 controls, line and paragraph separators, bidirectional controls,
// format characters...), so that no JSON line carries a character that reorders or breaks a
// terminal's text; and the JSON reader reads each back to its bytes, \udc80+byte included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/text.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

std::string json_form(std::string_view text) {
  std::string out;
  zarn::cmdline::append_json_string(out, text);
  return out;
}

std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TEST(JsonEscape, TheCharactersATerminalMustNotTakeAsTheyAre) {
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {"a\u0085b", R"("a\u0085b")"},          // next line, a C1 control
      {"\u009b", R"("\u009b")"},              // control sequence introducer
      {"\u2028", R"("\u2028")"},              // line separator
      {"\u2029", R"("\u2029")"},              // paragraph separator
      {"\u202a\u202e", R"("\u202a\u202e")"},  // embeddings and overrides
      {"\u2066\u2069", R"("\u2066\u2069")"},  // isolates
      {"\u200f", R"("\u200f")"},              // right-to-left mark
      {"\U000e0001", R"("\udb40\udc01")"},    // a tag, above U+FFFF: a pair of surrogates
      {"\x1b[31m", R"("\u001b[31m")"},
      {"\xff", R"("\udcff")"},  // a byte that is no part of UTF-8, kept reversible
      {"caf\u00e9 \u2014 \U0001f600", "\"caf\u00e9 \u2014 \U0001f600\""},  // printable: as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_form(c.text), c.json) << c.json;
    const auto back = json::parse(json_form(c.text));
    ASSERT_TRUE(back.value) << c.json << ": " << back.error;
    EXPECT_EQ(back.value->text, c.text) << c.json;
  }
}

// Over every character: JSON writes it as it is exactly when the text form does.
TEST(JsonEscape, EscapesEveryCharacterThatTheTextFormEscapesAndNoOther) {
  std::size_t escaped = 0;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string text = utf8(cp);
    const std::string json = json_form(text);
    const bool kept = json == "\"" + text + "\"";
    ASSERT_EQ(kept, !zarn::cmdline::needs_escape(cp))
        << std::hex << static_cast<unsigned>(cp) << ": " << json;
    escaped += kept ? 0 : 1;
  }
  EXPECT_GT(escaped, 0U);
}

// The one writer: members and items separated as they come, in both layouts; a number exact up
// to the largest u64; keys and texts through the one escaper.
TEST(JsonWriter, WritesOneLineAndTheCheckedInLayout) {
  using zarn::cmdline::JsonWriter;
  const auto write = [](int depth) {
    std::string out;
    JsonWriter w(out, depth);
    w.begin('{').key("n").number(18446744073709551615U).key("e").begin('[').end(']');
    w.key("a\"b").begin('[').text("x\n").null().boolean(false).begin('{').end('}').end(']');
    w.key("o").begin('{').key("k").number(0).end('}').end('}');
    return out;
  };
  EXPECT_EQ(write(-1), R"({"n":18446744073709551615,"e":[],"a\"b":["x\n",null,false,{}],"o":{"k":0}})");
  EXPECT_EQ(write(0), R"({
  "n": 18446744073709551615,
  "e": [],
  "a\"b": [
    "x\n",
    null,
    false,
    {}
  ],
  "o": {
    "k": 0
  }
})");
  // The tools' tree is written by the same writer, with a final newline.
  const json::ParseResult read = json::parse(write(-1));
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_EQ(json::write(*read.value), write(0) + "\n");
}

}  // namespace
