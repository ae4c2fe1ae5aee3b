// A refusal as data a program acts on: each names its arguments by id, carries a code of its
// kind, stands at a word of the line where it has one, and offers fixes that are edits of the
// argument vector. Following the first fix of the lines agents typically get wrong gives a line
// that parses, and a fix marked exact gives the line that was meant.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/refused_lines.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

using zarn::cmdline::Applicability;
using zarn::cmdline::Error;
using zarn::cmdline::ErrorCode;
using zarn::cmdline::ErrorKind;
using zarn::cmdline::Fix;
using zarn::test::Words;

// The line parsed from words in storage of their own, as a program's arguments are: the
// offending word is found by where it lies, and equal literals may share theirs.
struct Line {
  std::vector<std::string> owned;
  std::vector<std::string_view> argv;
  explicit Line(const Words& words) : owned{"zarn"} {
    owned.insert(owned.end(), words.begin(), words.end());
    argv.assign(owned.begin(), owned.end());
  }
  zarn::cmdline::Result<zarn::cli::Cli> parse() const {
    return zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(argv)));
  }
};

std::optional<std::string> dump_of(const Line& line) {
  const auto r = line.parse();
  if (!r.ok() || !r->command) return std::nullopt;
  return zarn::cli::dump(*r->command);
}

Line applied(const Fix& fix, const Line& line) {
  const std::vector<std::string> words = zarn::cmdline::apply_fix(fix, line.argv);
  Words rest;
  for (std::size_t i = 1; i < words.size(); ++i) rest.push_back(words[i]);
  Line out(rest);
  return out;
}

bool names_no_word(ErrorKind kind) {
  return kind == ErrorKind::MissingRequiredArgument || kind == ErrorKind::MissingSubcommand ||
         kind == ErrorKind::DisplayHelpOnMissing;
}

// Every refused line of the grammar's tests: a code of the error's kind, an id for every
// argument named, the word located where there is one, and every exact fix parses.
TEST(RefusalFacts, EveryRefusedLineIsKeyedLocatedAndCoded) {
  for (const zarn::test::Refused& c : zarn::test::refused_lines) {
    SCOPED_TRACE(zarn::test::joined(c.words));
    const Line line(c.words);
    const auto r = line.parse();
    ASSERT_FALSE(r.ok());
    const Error& e = r.error();
    EXPECT_EQ(zarn::cmdline::code_info(e.code()).kind, e.kind());
    EXPECT_EQ(e.argument().empty(), e.argument_id().empty());
    const std::vector<std::string> items =
        e.kind() == ErrorKind::MissingRequiredArgument ? e.items() : std::vector<std::string>();
    const std::vector<std::string> ids = e.missing_ids();
    ASSERT_EQ(ids.size(), items.size());
    for (const std::string& id : ids) EXPECT_FALSE(id.empty());
    if (!names_no_word(e.kind())) {
      ASSERT_TRUE(e.word_index().has_value());
      EXPECT_LT(*e.word_index(), line.argv.size());
      // The word is the located word or a part of it.
      EXPECT_NE(line.argv[*e.word_index()].find(e.offending_word()), std::string_view::npos);
    }
    if (e.kind() == ErrorKind::ArgumentConflict) {
      ASSERT_NE(e.other_arg(), nullptr);
      ASSERT_TRUE(e.other_index().has_value());
      EXPECT_LT(*e.other_index(), *e.word_index());
    }
    for (const Fix& f : e.fixes()) {
      if (f.applicability == Applicability::Exact) {
        EXPECT_TRUE(dump_of(applied(f, line)).has_value());
      }
    }
  }
}

struct Wrong {
  Words words;
  ErrorCode code;
  Words meant;  // the line that was meant, when a fix can know it; empty otherwise
};

void PrintTo(const Wrong& w, std::ostream* os) { *os << zarn::test::joined(w.words); }

const Wrong wrong_lines[] = {
    // Misspelled command or option.
    {{"sedn", "a"}, ErrorCode::UnknownSubcommand, {}},
    {{"live", "strat", "w"}, ErrorCode::UnknownSubcommand, {}},
    {{"poll", "me", "--timout", "5"}, ErrorCode::UnknownOption, {}},
    {{"poll", "me", "--timout=5"}, ErrorCode::UnknownOption, {}},
    {{"list", "--verbse"}, ErrorCode::UnknownOption, {}},
    // A positional given as an option, by its id or its value name.
    {{"send", "--target", "x"}, ErrorCode::UnknownOption, {"send", "x"}},
    {{"poll", "--id", "me"}, ErrorCode::UnknownOption, {"poll", "me"}},
    {{"poll", "--id=me"}, ErrorCode::UnknownOption, {"poll", "me"}},
    {{"send", "a", "--from", "b"}, ErrorCode::UnknownOption, {"send", "a", "b"}},
    {{"live", "start", "--id", "w"}, ErrorCode::UnknownOption, {"live", "start", "w"}},
    {{"new-alarm", "me", "--time-spec", "10m"}, ErrorCode::UnknownOption, {"new-alarm", "me", "10m"}},
    // ...where giving it in place would fill another positional: not exact.
    {{"send", "--from", "b", "a"}, ErrorCode::UnknownOption, {}},
    // A missing or misplaced value.
    {{"poll", "me", "--timeout"}, ErrorCode::MissingValue, {}},
    {{"send", "x", "--reply-to", "--deferred"}, ErrorCode::ValueLooksLikeOption, {}},
    {{"poll", "me", "--timeout="}, ErrorCode::EmptyValue, {}},
    {{"poll", "me", "--timeout", ""}, ErrorCode::EmptyValue, {}},
    {{"live", "start", "w", "--period="}, ErrorCode::EmptyValue, {}},
    // A value of the wrong type.
    {{"poll", "me", "--timeout", "soon"}, ErrorCode::NotANumber, {}},
    {{"poll", "me", "--timeout=-5"}, ErrorCode::NegativeNumber, {}},
    {{"poll", "me", "--timeout", "99999999999999999999999"}, ErrorCode::OutOfRange, {}},
    {{"doctor", "--fix="}, ErrorCode::ValueToFlag, {}},
    {{"doctor", "--fix=yes"}, ErrorCode::ValueToFlag, {}},
    // An extra word.
    {{"whoami", "me"}, ErrorCode::ExtraWord, {}},
    {{"send", "a", "b", "c"}, ErrorCode::ExtraWord, {}},
    // A conflict, and an argument given twice.
    {{"list", "--all", "--offline"}, ErrorCode::Conflict, {}},
    {{"list", "--all", "--all"}, ErrorCode::GivenTwice, {"list", "--all"}},
    {{"poll", "me", "--timeout", "5", "--timeout", "5"},
     ErrorCode::GivenTwice,
     {"poll", "me", "--timeout", "5"}},
    {{"poll", "me", "--timeout=5", "--timeout", "6"}, ErrorCode::GivenTwice, {}},
};

class WrongLine : public ::testing::TestWithParam<Wrong> {};

TEST_P(WrongLine, TheFirstFixParsesAndAnExactOneMeansWhatWasMeant) {
  const Wrong& w = GetParam();
  const Line line(w.words);
  const auto r = line.parse();
  ASSERT_FALSE(r.ok());
  const Error& e = r.error();
  EXPECT_EQ(zarn::cmdline::code_name(e.code()), zarn::cmdline::code_name(w.code));
  ASSERT_TRUE(e.word_index().has_value());
  const std::vector<Fix> fixes = e.fixes();
  ASSERT_FALSE(fixes.empty());
  const Line first = applied(fixes[0], line);
  EXPECT_TRUE(dump_of(first).has_value())
      << zarn::test::joined(Words(first.argv.begin() + 1, first.argv.end()));
  const std::optional<std::string> meant = w.meant.empty() ? std::nullopt : dump_of(Line(w.meant));
  if (!w.meant.empty()) {
    ASSERT_TRUE(meant.has_value());
    EXPECT_EQ(fixes[0].applicability, Applicability::Exact);
  }
  for (const Fix& f : fixes) {
    if (f.applicability != Applicability::Exact) continue;
    ASSERT_TRUE(meant.has_value()) << "an exact fix where what was meant is not known";
    EXPECT_EQ(dump_of(applied(f, line)), meant);
  }
}

INSTANTIATE_TEST_SUITE_P(AgentsWrite, WrongLine, ::testing::ValuesIn(wrong_lines));

// The `--` escape stays for a positional given as an option, marked as changing the meaning:
// after it, the option's name is the value.
TEST(RefusalFixes, TheEscapeOfAPositionalGivenAsAnOptionChangesTheMeaning) {
  const Line line({"send", "--target", "x"});
  const auto r = line.parse();
  ASSERT_FALSE(r.ok());
  const std::vector<Fix> fixes = r.error().fixes();
  bool escape = false;
  for (const Fix& f : fixes) {
    if (f.edits.size() == 1 && f.edits[0].op == zarn::cmdline::Edit::Op::Insert && f.edits[0].text == "--") {
      escape = true;
      EXPECT_EQ(f.applicability, Applicability::ChangesMeaning);
    }
  }
  EXPECT_TRUE(escape);
}

// A conflict names both sides where they stand; a missing value, the option's word.
TEST(RefusalFacts, BothSidesOfAConflictAndAnOptionMissingItsValueAreLocated) {
  struct Case {
    Words words;
    std::size_t index;
    std::string_view word;
    std::optional<std::size_t> other;
  };
  const Case cases[] = {
      {{"list", "--all", "--offline"}, 3, "--offline", 2},
      {{"list", "--offline", "--verbose", "--all"}, 4, "--all", 2},
      {{"list", "--all", "--all"}, 3, "--all", 2},
      {{"send", "target", "--reply-to"}, 3, "--reply-to", std::nullopt},
      {{"send", "x", "--reply-to", "--deferred"}, 3, "--reply-to", std::nullopt},
      {{"poll", "me", "--timeout="}, 3, "", std::nullopt},
      {{"doctor", "--fix="}, 2, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zarn::test::joined(c.words));
    const Line line(c.words);
    const auto r = line.parse();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().word_index(), c.index);
    EXPECT_EQ(r.error().offending_word(), c.word);
    EXPECT_EQ(r.error().other_index(), c.other);
  }
}

// The text form is what it was: the data is added beside it.
TEST(RefusalFixes, TheTipOfAnOptionMissingItsValueQuotesTheNextWord) {
  const Line line({"send", "x", "--reply-to", "--deferred"});
  const auto r = line.parse();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().render().find("to pass '--deferred' as the value, use '--reply-to=--deferred'"),
            std::string::npos);
}

std::string source_file(const char* path) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table of codes is the engine's; the schema of the output, the docs page and the
// description list each refusal's code with what it means and how to fix it, as the table says,
// and nothing else.
TEST(RefusalCodes, TheSchemaAndTheDocsListTheEnginesTable) {
  const json::ParseResult schema = json::parse(source_file("docs/output.schema.json"));
  ASSERT_TRUE(schema.value.has_value()) << schema.error;
  const json::Value* code = schema.value->find("$defs")->find("error")->find("properties")->find("code");
  ASSERT_NE(code, nullptr);
  const std::vector<json::Value>& listed = code->find("oneOf")->items;
  const std::string page = source_file("docs/refusals.md");
  const json::ParseResult description = json::parse(source_file("docs/commands.json"));
  ASSERT_TRUE(description.value.has_value()) << description.error;
  const std::vector<json::Value>& described = description.value->find("codes")->items;
  std::size_t refusals = 0;
  for (const zarn::cmdline::ErrorCodeInfo& c : zarn::cmdline::error_codes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(&zarn::cmdline::code_info(c.code), &c);
    EXPECT_EQ(zarn::cmdline::code_name(c.code), c.name);
    if (c.kind == ErrorKind::DisplayHelp || c.kind == ErrorKind::DisplayVersion) continue;
    ASSERT_LT(refusals, listed.size());
    const json::Value& entry = listed[refusals++];
    EXPECT_EQ(entry.find("const")->text, c.name);
    EXPECT_EQ(entry.find("description")->text,
              std::string(c.means) + ". To fix: " + std::string(c.fix) + ".");
    std::string kind(zarn::cmdline::kind_name(c.kind));
    for (char& ch : kind) ch = ch == '-' ? '_' : ch;
    EXPECT_EQ(entry.find("x-kind")->text, kind);
    const std::string row = "| `" + std::string(c.name) + "` | `" + kind + "` | " + std::string(c.means) +
                            " | " + std::string(c.fix) + " |\n";
    EXPECT_NE(page.find(row), std::string::npos) << row;
    ASSERT_LT(refusals - 1, described.size());
    const json::Value& d = described[refusals - 1];
    EXPECT_EQ(d.find("code")->text, c.name);
    EXPECT_EQ(d.find("kind")->text, kind);
    EXPECT_EQ(d.find("meaning")->text, c.means);
    EXPECT_EQ(d.find("fix")->text, c.fix);
  }
  EXPECT_EQ(refusals, listed.size());
  EXPECT_EQ(refusals, described.size());
}

// What `help help` lists works: -h and --help after `help` show the help of `help`; and a
// misspelling after `help` is suggested for as the bare misspelling is.
TEST(BuiltInHelp, WhatHelpListsWorksAndAMisspellingIsSuggestedFor) {
  for (const Words& words : {Words{"help", "--help"}, Words{"help", "-h"}, Words{"help", "live", "--help"}}) {
    SCOPED_TRACE(zarn::test::joined(words));
    const auto r = Line(words).parse();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), ErrorKind::DisplayHelp);
    EXPECT_EQ(&r.error().command(), &zarn::cmdline::help_subcommand());
  }
  struct Case {
    Words words;
    std::string_view suggested;
  };
  for (const Case& c : {Case{{"help", "sedn"}, "send"}, Case{{"live", "help", "strat"}, "start"},
                        Case{{"sedn"}, "send"}, Case{{"live", "strat"}, "start"}}) {
    SCOPED_TRACE(zarn::test::joined(c.words));
    const Line line(c.words);
    const auto r = line.parse();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().suggestions(), std::vector<std::string>{std::string(c.suggested)});
    ASSERT_FALSE(r.error().fixes().empty());
    const Fix first = r.error().fixes()[0];
    ASSERT_EQ(first.edits.size(), 1U);
    EXPECT_EQ(first.edits[0].text, c.suggested);
  }
}

// The root's JSON help lists each command with its about and names the installed description.
TEST(BuiltInHelp, TheRootsJsonHelpListsEachCommandAndTheDescription) {
  const auto r = Line({"--help"}).parse();
  ASSERT_FALSE(r.ok());
  const json::ParseResult line = json::parse(zarn::cli::json_line(r.error(), zarn::cmdline::RenderOptions{}));
  ASSERT_TRUE(line.value.has_value()) << line.error;
  const json::Value* children = line.value->find("children");
  ASSERT_NE(children, nullptr);
  std::size_t shown = 0;
  for (const zarn::cmdline::Command* sub : zarn::cli::root_command.subcommands) shown += sub->hidden ? 0 : 1;
  ASSERT_EQ(children->items.size(), shown + 1);  // and `help`
  EXPECT_EQ(children->items[0].find("word")->text, zarn::cli::root_command.subcommands[0]->name);
  EXPECT_EQ(children->items[0].find("about")->text, zarn::cli::root_command.subcommands[0]->about);
  EXPECT_EQ(line.value->find("description")->text, "share/zarn/commands.json");
}

}  // namespace
