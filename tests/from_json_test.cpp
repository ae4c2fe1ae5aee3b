// The arguments of one command as a JSON object, turned into the canonical argument vector and
// parsed: every line the grammar accepts, written as the object of its arguments, read back from
// JSON and turned into words, parses to the record the line parses to; what no line can say is
// refused before parsing, and what the parser refuses of a line it refuses of an object.
#include "zarn/cmdline/from_json.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/line_arguments.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/gen/arguments.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;

// What `object`, given to the command at `path`, parses to: its dump, or the kind of the refusal.
std::string parsed(const std::vector<std::string>& path, const json::Value& object) {
  std::deque<std::vector<std::string_view>> items;
  const std::vector<cl::GivenValue> given = json::given_values(object, items);
  const std::vector<std::string_view> words(path.begin(), path.end());
  const cl::Result<std::vector<std::string>> argv =
      cl::argv_from_values(zarn::cli::root_command, "zarn", words, given);
  if (!argv) return "refused before parsing: " + std::string(cl::kind_name(argv.error().kind()));
  const auto record = zarn::cli::parse(cl::Argv(std::span<const std::string>(*argv)));
  if (!record) return "refused: " + std::string(cl::kind_name(record.error().kind()));
  return record->command ? zarn::cli::dump(*record->command) : "no command";
}

TEST(FromJson, EveryAcceptedLineAsAnObjectParsesToItsRecord) {
  std::size_t lines = 0;
  for (const zarn::test::Accepted& line : zarn::test::accepted_lines) {
    const std::optional<zarn::test::LineArguments> given = zarn::test::line_arguments(line.words);
    if (!given) continue;
    ++lines;
    // Through JSON text and back, as a caller sends it.
    const json::ParseResult read = json::parse(json::write(given->arguments));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(parsed(given->path, *read.value), line.dump) << zarn::test::joined(line.words);
  }
  EXPECT_GT(lines, 40U);
}

TEST(FromJson, WhatNoLineCanSayIsRefusedAndTheRestAsTheParserRefusesIt) {
  const auto object = [](const char* text) { return *json::parse(text).value; };
  const struct {
    std::vector<std::string> path;
    const char* object;
    std::string expected;
  } cases[] = {
      {{"send"},
       R"({"target": "-x", "from": "--y"})",
       R"(Send { target: "-x", from: Some("--y"), reply_to: None, deferred: false })"},
      {{"send"},
       R"({"target": "t", "reply_to": "-r", "deferred": false})",
       R"(Send { target: "t", from: None, reply_to: Some("-r"), deferred: false })"},
      {{"sedn"}, R"({})", "refused before parsing: invalid-subcommand"},
      {{"send"}, R"({"target": "t", "bogus": 1})", "refused before parsing: unexpected-argument"},
      {{"send"}, R"({"from": "f"})", "refused before parsing: missing-required-argument"},
      {{"send"}, R"({"target": 5})", "refused before parsing: value-validation"},
      {{"send"}, R"({"target": "t", "deferred": "yes"})", "refused before parsing: value-validation"},
      {{"send"}, R"({"target": ["t"]})", "refused before parsing: value-validation"},
      {{"send"}, R"({})", "refused: missing-required-argument"},
      {{"list"}, R"({"all": true, "offline": true})", "refused: argument-conflict"},
      {{"poll"}, R"({"id": "me", "timeout": "soon"})", "refused: value-validation"},
      {{"poll"}, R"({"id": "me", "timeout": -1})", "refused: value-validation"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.path, object(c.object)), c.expected) << c.object;
}

}  // namespace
