// What the generator writes for `forge` (tests/engine_grammar.hpp): a manual page for each shown
// command, a command's page listing the shown subcommands then `help`, its facts and NAME line; and
// the JSON reader on the empty containers and the escapes a description may hold.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/engine_grammar.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

std::string page_text(std::string_view name) {
  for (const docs::Page& p : docs::man_pages(engine_grammar::forge, "2026-01-02")) {
    if (p.name == name) return p.text;
  }
  return "no page " + std::string(name);
}

// The section `title` of a page, up to the next one.
std::string section(const std::string& page, std::string_view title) {
  const std::string head = ".SH " + std::string(title) + "\n";
  const std::size_t at = page.find(head);
  if (at == std::string::npos) return "no section " + std::string(title);
  const std::size_t end = page.find(".SH ", at + head.size());
  return page.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size());
}

TEST(ForgeDocs, APagePerShownCommandAndNoneForTheHiddenOne) {
  std::vector<std::string> names;
  for (const docs::Page& p : docs::man_pages(engine_grammar::forge, "2026-01-02")) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"forge", "forge-pack", "forge-show", "forge-crate",
                                             "forge-crate-open", "forge-crate-seal"}));
}

TEST(ForgeDocs, ACommandsPageListsTheShownSubcommandsThenHelp) {
  for (const char* name : {"forge", "forge-crate"}) {
    SCOPED_TRACE(name);
    const std::string commands = section(page_text(name), "COMMANDS");
    const std::vector<std::string> words = name == std::string("forge")
                                               ? std::vector<std::string>{"pack", "show", "crate", "help"}
                                               : std::vector<std::string>{"open", "seal", "help"};
    std::size_t at = 0;
    for (const std::string& word : words) {
      const std::size_t found = commands.find("\\fB" + word + "\\fR", at);
      ASSERT_NE(found, std::string::npos) << word << " in\n" << commands;
      at = found;
    }
    EXPECT_EQ(commands.find("purge"), std::string::npos) << commands;
  }
  EXPECT_EQ(section(page_text("forge-pack"), "COMMANDS"), "no section COMMANDS");
}

TEST(ForgeDocs, EveryPageIsNeitherHyphenatedNorJustified) {
  for (const docs::Page& p : docs::man_pages(engine_grammar::forge, "2026-01-02")) {
    const std::size_t title_end = p.text.find('\n');
    EXPECT_EQ(p.text.substr(title_end + 1, 10), ".nh\n.ad l\n") << p.name;
  }
}

// What is known of an option beyond its help goes on a line of its own.
TEST(ForgeDocs, FactsFollowTheHelpOnALineOfTheirOwn) {
  const std::string options = section(page_text("forge-pack"), "OPTIONS");
  EXPECT_NE(options.find("How tightly the items are packed\n.br\n"), std::string::npos) << options;
  EXPECT_EQ(options.find("\n.br\n.br\n"), std::string::npos) << options;
}

// A NAME line's about text: the first sentence, cut at a word within the limit and without the
// comma or semicolon before the cut, or within a word too long to cut at a space.
TEST(ForgeDocs, ShortAboutCutsAtAWordWithoutTrailingPunctuation) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Alpha beta, gamma delta", "Alpha beta\u2026"}, {"Alpha beta; gamma delta", "Alpha beta\u2026"},
      {"Alphabetagammadelta", "Alphabetaga\u2026"},    {" Alphabetagammadelta", " Alphabetag\u2026"},
      {"Al betagammadeltaepsilon", "Al\u2026"},
  };
  for (const auto& [about, expected] : cases) EXPECT_EQ(docs::short_about(about, 11), expected) << about;
}

// Empty objects and arrays, alone and nested, read back as they were written.
TEST(JsonEdges, EmptyContainersReadAndWriteBack) {
  for (const char* text : {"{}\n", "[]\n", "{\n  \"a\": {},\n  \"b\": []\n}\n", "[\n  {},\n  []\n]\n"}) {
    SCOPED_TRACE(text);
    const json::ParseResult parsed = json::parse(text);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(json::write(*parsed.value), text);
  }
  // \\u escapes at the edges of each UTF-8 length, and a surrogate pair.
  const std::pair<std::string_view, std::string_view> escapes[] = {
      {R"("\u007f")", "\x7f"},
      {R"("\u0080")", "\xc2\x80"},
      {R"("\u07ff")", "\xdf\xbf"},
      {R"("\u0800")", "\xe0\xa0\x80"},
      {R"("\uffff")", "\xef\xbf\xbf"},
      {R"("\ud800\udc00")", "\xf0\x90\x80\x80"},
      {R"("\udbff\udfff")", "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& [text, expected] : escapes) {
    const json::ParseResult parsed = json::parse(text);
    ASSERT_TRUE(parsed.value) << text << ": " << parsed.error;
    EXPECT_EQ(json::write(*parsed.value), zarn::cmdline::json_string(expected) + "\n") << text;
  }
  for (const char* text : {"{ }", " [ ] "}) {
    const json::ParseResult parsed = json::parse(text);
    EXPECT_TRUE(parsed.value) << text << ": " << parsed.error;
  }
}

}  // namespace
