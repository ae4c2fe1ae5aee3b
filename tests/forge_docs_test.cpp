// What the generator writes for `forge` (tests/engine_grammar.hpp): a manual page for each shown
// command, a required subcommand's page listing the shown ones then `help`; and the JSON reader
// on the empty containers a description may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine_grammar.hpp"
#include "tools/docs.hpp"
#include "tools/json.hpp"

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

// Empty objects and arrays, alone and nested, read back as they were written.
TEST(JsonEdges, EmptyContainersReadAndWriteBack) {
  for (const char* text : {"{}\n", "[]\n", "{\n  \"a\": {},\n  \"b\": []\n}\n", "[\n  {},\n  []\n]\n"}) {
    SCOPED_TRACE(text);
    const json::ParseResult parsed = json::parse(text);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(json::write(*parsed.value), text);
  }
  for (const char* text : {"{ }", " [ ] "}) {
    const json::ParseResult parsed = json::parse(text);
    EXPECT_TRUE(parsed.value) << text << ": " << parsed.error;
  }
}

}  // namespace
