// The arguments of one command as a JSON object, turned into the canonical argument vector and
// parsed: every line the grammar accepts, written as the object of its arguments, read back from
// JSON and turned into words, parses to the record the line parses to; what no line can say is
// refused before parsing, and what the parser refuses of a line it refuses of an object. And the
// whole call as JSON text: every accepted line's record, as the JSON output writes it, given back
// as a call, parses to the same record.
#include "zarn/cmdline/from_json.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/engine_calls.hpp"
#include "tests/kinds_grammar.hpp"
#include "tests/line_arguments.hpp"
#include "tests/parity_grammar.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/gen/arguments.hpp"
#include "zarn/gen/docs.hpp"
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

// The call that a record's JSON line stands for: the words of its path below the program under
// `command` (or its tool's name under `name`), and the fields of the innermost record, as they
// stand (null for a value not given), as its arguments.
std::string call_of(const std::string& record_line, bool by_name) {
  const json::ParseResult read = json::parse(record_line);
  if (!read.value) return "";
  const json::Value* record = read.value->find("record");
  while (const json::Value* inner = record->find("fields")->find("command")) {
    if (inner->kind != json::Value::Kind::Object) break;
    record = inner;
  }
  json::Value arguments = json::Value::object();
  for (const json::Member& m : record->find("fields")->members) {
    arguments.set(m.key, m.value);
  }
  json::Value call = json::Value::object();
  const std::vector<json::Value>& path = read.value->find("path")->items;
  if (by_name) {
    std::string name;
    for (const json::Value& word : path) name += (name.empty() ? "" : "-") + word.text;
    call.set("name", json::Value::of(name));
  } else {
    json::Value words = json::Value::array();
    for (std::size_t i = 1; i < path.size(); ++i) words.push(path[i]);
    call.set("command", std::move(words));
  }
  call.set("arguments", std::move(arguments));
  return json::write(call);
}

// What a call, as JSON text, parses to: the dump, the refusal's kind, or the fault of the text.
std::string called(std::string_view text) {
  const cl::JsonLine call = cl::argv_from_json(zarn::cli::root_command, "zarn", text);
  if (!call.fault.empty()) return "fault: " + call.fault;
  if (!call.argv) return "refused before parsing: " + std::string(cl::kind_name(call.argv.error().kind()));
  const auto record = zarn::cli::parse(cl::Argv(std::span<const std::string>(*call.argv)));
  if (!record) return "refused: " + std::string(cl::kind_name(record.error().kind()));
  return record->command ? zarn::cli::dump(*record->command) : "no command";
}

TEST(FromJson, EveryAcceptedRecordGivenBackAsACallParsesToItself) {
  std::size_t lines = 0;
  for (const zarn::test::Accepted& line : zarn::test::accepted_lines) {
    const auto record = zarn::test::parse(line.words);
    ASSERT_TRUE(record) << zarn::test::joined(line.words);
    ++lines;
    const std::string json_line = zarn::cli::json_line(*record);
    EXPECT_EQ(called(call_of(json_line, lines % 2 == 0)), line.dump) << zarn::test::joined(line.words) << "\n"
                                                                     << call_of(json_line, lines % 2 == 0);
  }
  EXPECT_GT(lines, 40U);
}

TEST(FromJson, ACallsTextIsReadExactlyAndWhatIsNotACallIsAFault) {
  const struct {
    std::string_view text;
    std::string expected;
  } cases[] = {
      // Escapes, a pair of surrogates, and a lone \udcff for the byte 0xff, which is no UTF-8.
      {R"({"command":["send"],"arguments":{"target":"a\"\\\/\t\u00e9\ud83d\ude00"}})",
       "Send { target: \"a\\\"\\\\/\\t\u00e9\U0001F600\", from: None, reply_to: None, deferred: false }"},
      {R"({"command":["send"],"arguments":{"target":"\udcff"}})", "refused: invalid-text"},
      {R"( {"name": "zarn-live-start", "arguments": {"id": "w", "period": 7}} )",
       R"(Live { command: Start { id: "w", period: Some(7) } })"},
      {R"({"command":["live","start"],"arguments":{"id":"w","period":7.5}})", "refused: value-validation"},
      // Null is a value not given, as a record's JSON writes one.
      {R"({"command":["live","start"],"arguments":{"id":null}})", "refused: missing-required-argument"},
      {R"({"command":["send"],"arguments":{"target":"t","from":null,"reply_to":null}})",
       "Send { target: \"t\", from: None, reply_to: None, deferred: false }"},
      {R"({"command":["send"],"arguments":{"target":{"a":[1,{"b":null}]}}})",
       "refused before parsing: value-validation"},
      {R"({"command":["live"]})", "refused: display-help-on-missing"},
      {R"({"command":["new-alarm"],"arguments":{"self_id":"me","time_spec":"5m","message":["a",true]}})",
       "refused before parsing: value-validation"},
      {R"({"command":["new-alarm"],"arguments":{"self_id":"me","time_spec":"5m","message":["-a","7"]}})",
       R"(NewAlarm { self_id: "me", time_spec: "5m", message_file: None, message: ["-a", "7"] })"},
      // A list of text takes strings, as one text value does.
      {R"({"command":["new-alarm"],"arguments":{"self_id":"me","time_spec":"5m","message":["-a",7]}})",
       "refused before parsing: value-validation"},
      // No command line holds the byte 0.
      {R"({"command":["send"],"arguments":{"target":"a\u0000b"}})",
       "refused before parsing: value-validation"},
      {R"({"command":["new-alarm"],"arguments":{"self_id":"me","time_spec":"5m","message":["\u0000"]}})",
       "refused before parsing: value-validation"},
      // A command by its hidden alias, as a line gives it; a protocol's own `_meta` is no argument.
      {R"({"command":["deliver"],"arguments":{"target":"t"}})",
       "Send { target: \"t\", from: None, reply_to: None, deferred: false }"},
      {R"({"name":"zarn-send","arguments":{"target":"t"},"_meta":{"progressToken":1}})",
       "Send { target: \"t\", from: None, reply_to: None, deferred: false }"},
      {R"({"name":"zarn-lve"})", "fault: no command's tool is named 'zarn-lve'"},
      {R"({"command":["send"],"name":"zarn-send"})", "fault: both 'command' and 'name' given"},
      {R"({"arguments":{}})", "fault: neither 'command' nor 'name' given"},
      {R"({"command":["send"],"arguments":{"target":"a","target":"b"}})",
       "fault: the member 'target' given twice at byte 46"},
      {R"({"command":["send"],"extra":1})", "fault: an unknown member 'extra' at byte 20"},
      {R"({"command":["send"]} x)", "fault: text after the object at byte 21"},
      {R"({"command":["send"],"arguments":{"target":"a)", "fault: an unterminated string at byte 44"},
      {R"({"command":["send"],"arguments":{"target":"\ud800"}})", "fault: a lone surrogate at byte 43"},
      {R"({"command":["send"],"arguments":{"target":"\q"}})", "fault: an unknown escape at byte 43"},
      // A fault is said at the byte where the text goes wrong: the digit after a leading zero, the
      // control character itself.
      {R"({"command":["send"],"arguments":{"n":01}})", "fault: a malformed number at byte 38"},
      {R"({"command":["send"],"arguments":{"n":-}})", "fault: a malformed number at byte 38"},
      {"{\"command\":[\"s\tnd\"]}", "fault: a control character in a string at byte 14"},
      {R"({"command":[send]})", "fault: expected a command word at byte 12"},
      {"", "fault: expected '{' at byte 0"},
      {"[", "fault: expected '{' at byte 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(called(c.text), c.expected) << c.text;
  // Nesting is read through up to a depth, then refused rather than followed.
  const std::string deep = R"({"command":["send"],"arguments":{"target":)" + std::string(100, '[');
  EXPECT_EQ(called(deep).substr(0, 32), "fault: values nested too deeply ");
}

// The call reader and the tools' tree read JSON through one reader: a value that is no JSON is
// the same fault, at the same byte counted from where the value begins, whichever reads it.
TEST(FromJson, ACallAndTheToolsTreeSayOneFaultAlike) {
  // (Two that end the text or count its depth differ by what surrounds them, and are tested apart.)
  const std::string_view values[] = {
      "\"a\\q\"",    "\"\\ud800x\"",
      "\"\\udd00\"", "\"\\u12g4\"",
      "\"a\tb\"",    "\"\xc3\x28\"",
      "01",          "-",
      "1.",          "1e+",
      "tru",         "nul",
      "[1 2]",       "{\"k\":1,\"k\":2}",
      "[1,]",        "{\"k\" 1}",
      "x",
  };
  const std::string call = R"({"command":["send"],"arguments":{"target":)";
  for (std::string_view v : values) {
    const std::string tree = json::parse(v).error;
    ASSERT_FALSE(tree.empty()) << v;
    const std::size_t at = tree.rfind(" at byte ");
    ASSERT_NE(at, std::string::npos) << tree;
    const std::size_t byte = std::stoul(tree.substr(at + 9));
    const std::string said = tree.substr(0, at) + " at byte " + std::to_string(call.size() + byte);
    EXPECT_EQ(called(call + std::string(v) + "}}"), "fault: " + said) << v;
  }
}

// -- the engine's test grammars: lists, options given again, counted and global flags, enums and
// the number kinds ------------------------------------------------------------------------------

// The line's record, written as JSON, given back as the arguments of the command at `path`: the
// dump of what that parses to, or why it did not.
template <class Record, class Parse>
std::string through_json(const cl::Command& root, std::string_view program,
                         const std::vector<std::string_view>& path, const Record& record, Parse parse) {
  json::Value arguments = json::Value::object();
  zarn::test::gather(*json::parse(cl::to_json(record)).value, arguments);
  std::deque<std::vector<std::string_view>> items;
  const std::vector<cl::GivenValue> given = json::given_values(arguments, items);
  const auto argv = cl::argv_from_values(root, program, path, given);
  if (!argv) return "refused before parsing: " + argv.error().message();
  const auto back = parse(cl::Argv(std::span<const std::string>(*argv)));
  if (!back) return "refused: " + back.error().message();
  return cl::dump(*back);
}

TEST(FromJson, EveryLineOfTheTestGrammarsGoesThroughJsonToItsRecord) {
  const auto pkgq_parse = [](cl::Argv argv) { return parity_grammar::parse(argv); };
  const auto tune_parse = [](cl::Argv argv) { return cl::parse<tune::Tune>(argv); };
  const cl::Command& tune_root = cl::command_of<tune::Tune>;
  for (const zarn::test::EngineLine& line : zarn::test::engine_lines) {
    std::vector<std::string_view> words{line.program};
    words.insert(words.end(), line.words.begin(), line.words.end());
    const cl::Argv argv{std::span<const std::string_view>(words)};
    if (line.program == "pkgq") {
      const auto record = parity_grammar::parse(argv);
      ASSERT_TRUE(record) << record.error().render();
      EXPECT_EQ(through_json(parity_grammar::pkgq, "pkgq", line.path, *record, pkgq_parse), cl::dump(*record))
          << cl::to_json(*record);
    } else {
      const auto record = cl::parse<tune::Tune>(argv);
      ASSERT_TRUE(record) << record.error().render();
      EXPECT_EQ(through_json(tune_root, "tune", line.path, *record, tune_parse), cl::dump(*record))
          << cl::to_json(*record);
    }
  }
}

// A counted flag takes its count as a whole number from 0 to its member's largest (pkgq's
// `debug` is a std::uint16_t), or true for once; an option given again an array, or one value.
TEST(FromJson, ACountIsAWholeNumberUpToItsMembersLargest) {
  const auto run = [](std::string_view arguments) {
    const std::string text = R"({"command":["install"],"arguments":)" + std::string(arguments) + "}";
    const cl::JsonLine call = cl::argv_from_json(parity_grammar::pkgq, "pkgq", text);
    if (!call.fault.empty()) return "fault: " + call.fault;
    if (!call.argv) return "refused before parsing: " + call.argv.error().message();
    const auto record = parity_grammar::parse(cl::Argv(std::span<const std::string>(*call.argv)));
    if (!record) return "refused: " + record.error().message();
    return "debug " + std::to_string(record->debug) + ", exclude " +
           std::to_string(std::get<parity_grammar::Install>(record->command).exclude.size());
  };
  const struct {
    std::string_view arguments;
    std::string expected;
  } cases[] = {
      {R"({"package":["a"],"debug":0})", "debug 0, exclude 0"},
      {R"({"package":["a"],"debug":3})", "debug 3, exclude 0"},
      {R"({"package":["a"],"debug":true})", "debug 1, exclude 0"},
      {R"({"package":["a"],"debug":false})", "debug 0, exclude 0"},
      {R"({"package":["a"],"debug":65535})", "debug 65535, exclude 0"},
      {R"({"package":["a"],"exclude":["x","-y","x"]})", "debug 0, exclude 3"},
      {R"({"package":["a"],"exclude":"x"})", "debug 0, exclude 1"},
      {R"({"package":["a"],"debug":65536})",
       "refused before parsing: invalid value '65536' for '--debug': the count is more than the flag can "
       "hold"},
      {R"({"package":["a"],"debug":99999999999999999999999})",
       "refused before parsing: invalid value '99999999999999999999999' for '--debug': the count is more "
       "than "
       "the flag can hold"},
      {R"({"package":["a"],"debug":-1})",
       "refused before parsing: invalid value '-1' for '--debug': expected true, or how many times it is "
       "given as a whole number"},
      {R"({"package":["a"],"debug":1.5})",
       "refused before parsing: invalid value '1.5' for '--debug': expected true, or how many times it is "
       "given as a whole number"},
      {R"({"package":["a"],"debug":"2"})",
       "refused before parsing: invalid value '2' for '--debug': expected true, or how many times it is "
       "given as a whole number"},
      {R"({"package":["a"],"verbose":2})",
       "refused before parsing: invalid value '2' for '--verbose': expected true or false"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.arguments), c.expected) << c.arguments;
  static_assert(parity_grammar::pkgq.args[2].count_max() == 65535);
}

// The tool schema of pkgq's commands: a counted flag a whole number to its largest count (or
// true), an option given again an array of its kind.
TEST(FromJson, ToolSchemasDescribeCountsAndRepeats) {
  const json::Value description =
      *json::parse(zarn::gen::docs::json_description(parity_grammar::pkgq, {})).value;
  std::string install;
  std::string root;
  for (const json::Value& c : description.find("commands")->items) {
    if (c.find("path")->text == "pkgq install")
      install = json::write(zarn::gen::docs::arguments_schema(c, &description));
    if (c.find("path")->text == "pkgq") root = json::write(zarn::gen::docs::arguments_schema(c));
  }
  const auto flat = [](std::string s) {
    std::string out;
    for (char c : s) {
      if (c != '\n' && c != ' ') out += c;
    }
    return out;
  };
  EXPECT_NE(flat(root).find(R"("debug":{"type":["integer","boolean"],"minimum":0,"maximum":65535,)"
                            R"("description":"Tracemore,eachtimegiven","default":0})"),
            std::string::npos)
      << root;
  EXPECT_NE(flat(install).find(R"("exclude":{"type":"array","items":{"type":"string"},)"), std::string::npos)
      << install;
  EXPECT_NE(
      flat(install).find(R"("port":{"type":"array","items":{"type":"integer","minimum":0,"maximum":65535})"),
      std::string::npos)
      << install;
}

}  // namespace

// A call refused before it is parsed is refused in the parser's terms: the program by its name,
// the commands it named, what is missing by name, and the value as it was written.
TEST(FromJson, ARefusalBeforeParsingNamesWhatTheParserNames) {
  const struct {
    std::string_view text;
    std::string_view path;
    std::string_view message;
  } cases[] = {
      {R"({"command":["repo","add"],"arguments":{"url":"u"}})", "pkgq repo add",
       "the following required argument was not provided: <NAME>"},
      {R"({"command":["show"],"arguments":{"name":"a","limit":3}})", "pkgq show",
       "unexpected argument 'limit' found"},
      {R"({"command":["mirror"],"arguments":{"port":[80,true]}})", "pkgq mirror",
       "invalid value '[80,true]' for '<PORT>...': expected an array of numbers or strings"},
      {R"({"command":["search"],"arguments":{"term":["a",5]}})", "pkgq search",
       "invalid value '[\"a\",5]' for '<TERM>...': expected an array of strings"},
      {R"({"command":["show"],"arguments":{"name":true}})", "pkgq show",
       "invalid value 'true' for '<NAME>': expected a string"},
      {R"({"command":["show"],"arguments":{"name":{"a":1}}})", "pkgq show",
       "invalid value '{\"a\":1}' for '<NAME>': expected a string"},
      {R"({"command":["show"],"arguments":{"name":"vim\u0000x"}})", "pkgq show",
       "invalid value 'vim\\0x' for '<NAME>': a command line cannot hold the byte 0"},
  };
  for (const auto& c : cases) {
    const cl::JsonLine call = cl::argv_from_json(parity_grammar::pkgq, "/usr/local/bin/pkgq", c.text);
    ASSERT_TRUE(call.fault.empty()) << call.fault;
    ASSERT_FALSE(call.argv) << c.text;
    EXPECT_EQ(call.argv.error().command_path(), c.path) << c.text;
    EXPECT_EQ(call.argv.error().message(), c.message) << c.text;
  }
}
