// The lines of the grammar's tests as a caller of a command's JSON Schema gives them: for each
// line the grammar accepts, the command it runs and the object of the arguments given on it (a
// member per argument given, keyed by its id: a flag true, a whole number an integer, a list an
// array), as the parser matched them; for each line it refuses, the words and the kind. And for
// `forge` (tests/engine_grammar.hpp), the engine's grammar of groups and conflicts: each command's
// schema, and every line that gives at most three of its options (its required
// positional values given too) with its object and the parser's verdict. One JSON document on
// standard output, for tests/validate_tools.py.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/engine_calls.hpp"
#include "tests/engine_grammar.hpp"
#include "tests/kinds_grammar.hpp"
#include "tests/line_arguments.hpp"
#include "tests/parity_grammar.hpp"
#include "tests/refused_lines.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/from_json.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/gen/arguments.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

// `gauge`: an option given again within a declared range, and defaults written as a person may
// type them, each of which a schema states as the JSON number of the same value.
namespace gauge {

namespace cl = zarn::cmdline;

struct Gauge {
  std::vector<std::uint8_t> level;
  std::uint64_t most = 0;
  std::int64_t least = 0;
  double step = 0;
  double trim = 0;
  double tilt = 0;
  static constexpr auto declaration() {
    return cl::record(cl::command("gauge", "Read a gauge"), cl::option<&Gauge::level>().range(1, 100),
                      cl::option<&Gauge::most>().default_value("18446744073709551615"),
                      cl::option<&Gauge::least>().default_value("-0009223372036854775808"),
                      cl::option<&Gauge::step>().default_value("+.5").range(0.25, 1),
                      cl::option<&Gauge::trim>().default_value("0099.e-3"),
                      cl::option<&Gauge::tilt>().default_value("-0"))
        .named("Gauge");
  }
  friend bool operator==(const Gauge&, const Gauge&) = default;
};

}  // namespace gauge

namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;

using zarn::test::json_number;

json::Value words_of(const zarn::test::Words& words) {
  json::Value out = json::Value::array();
  for (std::string_view w : words) out.push(json::Value::of(w));
  return out;
}

// A value of `a`'s type as a word on the line and in the object.
std::pair<std::string, json::Value> sample(const cl::Arg& a) {
  if (!a.choices.empty()) return {std::string(a.choices[0]), json::Value::of(a.choices[0])};
  switch (a.type) {
    case cl::ValueType::Text:
    case cl::ValueType::Path: return {"v", json::Value::of("v")};
    case cl::ValueType::Flag: return {"", json::Value::of(true)};
    default: return {"7", json_number("7")};
  }
}

void add_word(std::vector<std::string>& line, json::Value& arguments, const cl::Arg& a) {
  const auto [word, value] = sample(a);
  if (a.is_positional()) {
    line.push_back(word);
    arguments.set(std::string(a.id), a.is_trailing ? json::Value::array().push(value) : value);
    return;
  }
  line.push_back(a.long_name.empty() ? "-" + std::string(1, a.short_name) : "--" + std::string(a.long_name));
  if (!a.is_flag()) line.push_back(word);
  arguments.set(std::string(a.id), value);
}

// Each command of `forge` that runs, below its root, with its schema and lines.
void forge_lines(const cl::Command& c, const std::vector<std::string>& words, const json::Value& description,
                 json::Value& schemas, json::Value& lines) {
  std::string path = "forge";
  for (const std::string& w : words) path += " " + w;
  for (const json::Value& described : description.find("commands")->items) {
    if (described.find("path")->text == path) schemas.set(path, docs::arguments_schema(described));
  }
  std::vector<const cl::Arg*> options;
  std::vector<const cl::Arg*> required;
  for (const cl::Arg& a : c.args) {
    if (!a.is_positional()) options.push_back(&a);
    if (a.is_positional() && a.is_required) required.push_back(&a);
  }
  if (!words.empty() && c.subcommands.empty()) {
    // Every set of at most three options: enough for a pair refused together beside a member of
    // a required group.
    for (std::uint32_t set = 0; set < (1U << options.size()); ++set) {
      if (std::popcount(set) > 3) continue;
      std::vector<std::string> line{"forge"};
      line.insert(line.end(), words.begin(), words.end());
      json::Value arguments = json::Value::object();
      for (std::size_t i = 0; i < options.size(); ++i) {
        if ((set >> i) & 1U) add_word(line, arguments, *options[i]);
      }
      for (const cl::Arg* a : required) add_word(line, arguments, *a);
      const bool accepted =
          static_cast<bool>(engine_grammar::parse(cl::Argv(std::span<const std::string>(line))));
      json::Value shown = json::Value::array();
      for (const std::string& w : line) shown.push(json::Value::of(w));
      lines.push(json::Value::object()
                     .set("line", std::move(shown))
                     .set("command", json::Value::of(path))
                     .set("arguments", std::move(arguments))
                     .set("accepted", json::Value::of(accepted)));
    }
  }
  for (const cl::Command* sub : c.subcommands) {
    std::vector<std::string> below = words;
    below.emplace_back(sub->name);
    forge_lines(*sub, below, description, schemas, lines);
  }
}

// The schema of every command of the engine's test grammar `root` into `schemas`, by path.
void engine_schemas(const cl::Command& root, json::Value& schemas) {
  const std::optional<json::Value> description = json::parse(docs::json_description(root, {})).value;
  for (const json::Value& c : description->find("commands")->items) {
    schemas.set(c.find("path")->text, docs::arguments_schema(c, &*description));
  }
}

// The record of the object `arguments` given to the command at `path`, as the record's JSON
// writes it, or nothing when the parser refuses it.
template <class Record>
std::optional<std::string> call_record(const cl::Command& root, std::string_view program,
                                       const std::vector<std::string_view>& path,
                                       const json::Value& arguments) {
  std::deque<std::vector<std::string_view>> items;
  const std::vector<cl::GivenValue> given = json::given_values(arguments, items);
  const auto argv = cl::argv_from_values(root, program, path, given);
  if (!argv) return std::nullopt;
  const auto record = cl::parse<Record>(cl::Argv(std::span<const std::string>(*argv)));
  if (!record) return std::nullopt;
  return cl::to_json(*record);
}

std::optional<std::string> engine_record(std::string_view program, const std::vector<std::string_view>& path,
                                         const json::Value& arguments) {
  if (program == "pkgq")
    return call_record<parity_grammar::Pkgq>(parity_grammar::pkgq, program, path, arguments);
  if (program == "gauge")
    return call_record<gauge::Gauge>(cl::command_of<gauge::Gauge>, program, path, arguments);
  return call_record<tune::Tune>(cl::command_of<tune::Tune>, program, path, arguments);
}

// The calls of the engine's test grammars: each line's record as the object of its command's
// arguments; objects a caller may write wrongly (a count past its member's largest, below 0, not
// whole; a number beyond its kind's limits or its declared range, alone, in a list or in an
// option given again), each with whether it parses; and each command's defaults as its schema
// states them, given back beside the values the call needs, "accepted" when they parse to the
// record of the call without them.
json::Value engine_calls(const json::Value& schemas) {
  json::Value out = json::Value::array();
  const auto command_of = [](std::string_view program, const std::vector<std::string_view>& path) {
    std::string command(program);
    for (std::string_view w : path) command += " " + std::string(w);
    return command;
  };
  const auto add = [&](std::string_view program, const std::vector<std::string_view>& path,
                       json::Value arguments) {
    const bool parses = engine_record(program, path, arguments).has_value();
    out.push(json::Value::object()
                 .set("command", json::Value::of(command_of(program, path)))
                 .set("arguments", std::move(arguments))
                 .set("accepted", json::Value::of(parses)));
  };
  for (const zarn::test::EngineLine& line : zarn::test::engine_lines) {
    std::vector<std::string_view> words{line.program};
    words.insert(words.end(), line.words.begin(), line.words.end());
    const cl::Argv argv{std::span<const std::string_view>(words)};
    const std::string record = line.program == "pkgq" ? cl::to_json(*parity_grammar::parse(argv))
                                                      : cl::to_json(*cl::parse<tune::Tune>(argv));
    json::Value arguments = json::Value::object();
    zarn::test::gather(*json::parse(record).value, arguments);
    add(line.program, line.path, std::move(arguments));
  }
  struct Call {
    std::string_view program;
    std::vector<std::string_view> path;
    const char* arguments;
  };
  const Call wrong[] = {
      {"pkgq", {"install"}, R"({"package":["a"],"debug":65536})"},
      {"pkgq", {"install"}, R"({"package":["a"],"debug":-1})"},
      {"pkgq", {"install"}, R"({"package":["a"],"debug":1.5})"},
      {"pkgq", {"install"}, R"({"package":["a"],"debug":65535})"},
      {"pkgq", {"install"}, R"({"package":["a"],"debug":true})"},
      {"pkgq", {"install"}, R"({"package":["a"],"port":[65536]})"},
      {"pkgq", {"mirror"}, R"({"port":[80,0]})"},
      {"pkgq", {"mirror"}, R"({"port":[1,65535],"share":0})"},
      {"pkgq", {"mirror"}, R"({"port":[80],"share":1.5})"},
      {"pkgq", {"mirror"}, R"({"port":[80],"share":-0.25})"},
      {"tune", {"set"}, R"({"port":0})"},
      {"tune", {"set"}, R"({"weight":[1e22]})"},
      {"tune", {"set"}, R"({"weight":[-9.99999999999999e21]})"},
      {"gauge", {}, R"({"level":[1,100]})"},
      {"gauge", {}, R"({"level":[50,0]})"},
      {"gauge", {}, R"({"level":[101]})"},
  };
  for (const Call& c : wrong) add(c.program, c.path, *json::parse(c.arguments).value);
  const Call needs[] = {
      {"pkgq", {"install"}, R"({"package":["a"]})"},
      {"pkgq", {"mirror"}, R"({"port":[80]})"},
      {"tune", {"set"}, "{}"},
      {"tune", {"wait"}, "{}"},
      {"gauge", {}, "{}"},
  };
  for (const Call& c : needs) {
    const json::Value needed = *json::parse(c.arguments).value;
    json::Value arguments = needed;
    for (const json::Member& p : schemas.find(command_of(c.program, c.path))->find("properties")->members) {
      if (const json::Value* d = p.value.find("default")) arguments.set(p.key, *d);
    }
    const std::optional<std::string> record = engine_record(c.program, c.path, arguments);
    const bool same = record && record == engine_record(c.program, c.path, needed);
    out.push(json::Value::object()
                 .set("command", json::Value::of(command_of(c.program, c.path)))
                 .set("arguments", std::move(arguments))
                 .set("accepted", json::Value::of(same))
                 .set("defaults", json::Value::of(true)));
  }
  return out;
}

}  // namespace

int main() {
  json::Value accepted = json::Value::array();
  for (const zarn::test::Accepted& line : zarn::test::accepted_lines) {
    std::optional<zarn::test::LineArguments> given = zarn::test::line_arguments(line.words);
    // Help asked for runs no tool.
    if (!given) continue;
    std::string path = "zarn";
    for (const std::string& word : given->path) path += " " + word;
    accepted.push(json::Value::object()
                      .set("line", words_of(line.words))
                      .set("command", json::Value::of(path))
                      .set("arguments", std::move(given->arguments)));
  }
  json::Value refused = json::Value::array();
  for (const zarn::test::Refused& line : zarn::test::refused_lines) {
    refused.push(json::Value::object()
                     .set("line", words_of(line.words))
                     .set("kind", json::Value::of(cl::kind_name(line.kind))));
  }
  const std::optional<json::Value> forge_description =
      json::parse(docs::json_description(engine_grammar::forge, {})).value;
  json::Value forge_schemas = json::Value::object();
  json::Value forge = json::Value::array();
  forge_lines(engine_grammar::forge, {}, *forge_description, forge_schemas, forge);
  json::Value schemas = json::Value::object();
  engine_schemas(parity_grammar::pkgq, schemas);
  engine_schemas(cl::command_of<tune::Tune>, schemas);
  engine_schemas(cl::command_of<gauge::Gauge>, schemas);
  json::Value calls = engine_calls(schemas);
  const std::string out = json::write(json::Value::object()
                                          .set("accepted", std::move(accepted))
                                          .set("refused", std::move(refused))
                                          .set("forge_schemas", std::move(forge_schemas))
                                          .set("forge", std::move(forge))
                                          .set("engine_schemas", std::move(schemas))
                                          .set("engine_calls", std::move(calls)));
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
