// What a line of zarn's grammar gives the command it runs, as the JSON object of that command's
// arguments: a member per argument given on the line, keyed by its id (a flag true, a whole
// number an integer, a list an array), as the parser matched it. Shared by the tool schemas' test
// program and the round trip of objects to argument vectors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/value_kind.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace zarn::test {

inline json::Value json_number(std::string text) {
  json::Value v;
  v.kind = json::Value::Kind::Number;
  v.text = std::move(text);
  return v;
}

// A word of a list as the parser read it: a number through its kind's own reader, written back
// in its own digits.
inline json::Value typed_word(zarn::cmdline::ValueType type, std::string_view word) {
  namespace cl = zarn::cmdline;
  const cl::ValueKind& kind = cl::value_kind_of(type);
  std::uint64_t bits = 0;
  if (!kind.is_number() || kind.read(word, bits) != cl::internal::NumberError::None)
    return json::Value::of(word);
  return json_number(kind.is_signed() ? std::to_string(static_cast<std::int64_t>(bits))
                                      : std::to_string(bits));
}

inline json::Value value_of(const zarn::cmdline::ArgMatches& m) {
  namespace cl = zarn::cmdline;
  const cl::Arg& a = m.arg();
  if (a.is_flag()) return json::Value::of(true);
  if (a.is_trailing) {
    json::Value items = json::Value::array();
    for (std::string_view word : m.list(a.type)) items.push(typed_word(a.type, word));
    return items;
  }
  if (a.type == cl::ValueType::Text) return json::Value::of(*m.text());
  if (a.type == cl::ValueType::Path) return json::Value::of(*m.path());
  const std::uint64_t bits = *m.number(a.type);
  return json_number(cl::is_signed(a.type) ? std::to_string(static_cast<std::int64_t>(bits))
                                           : std::to_string(bits));
}

// The command a line runs, by its words below the root, and the object of its arguments.
struct LineArguments {
  std::vector<std::string> path;
  json::Value arguments;
};

// Nothing for a line the parser refuses, one that asks for help, or one that gives an argument
// to a command above the one it runs (zarn's grammar has none).
inline std::optional<LineArguments> line_arguments(const Words& words) {
  namespace cl = zarn::cmdline;
  Words argv{"zarn"};
  argv.insert(argv.end(), words.begin(), words.end());
  const cl::Result<cl::Matches> matches = cl::match(zarn::cli::root_command, cl::Argv(std::span(argv)));
  if (!matches) return std::nullopt;
  cl::CommandMatches command = matches->root();
  LineArguments out{{}, json::Value::object()};
  while (const std::optional<cl::CommandMatches> sub = command.subcommand()) {
    for (const cl::Arg& a : command.command().args) {
      if (command.source(a.id) == cl::ValueSource::CommandLine) return std::nullopt;
    }
    command = *sub;
    out.path.emplace_back(command.command().name);
  }
  if (cl::is_builtin(command.command())) return std::nullopt;
  for (const cl::Arg& a : command.command().args) {
    const cl::ArgMatches m = command.arg(a.id);
    if (m.source() == cl::ValueSource::CommandLine) out.arguments.set(std::string(a.id), value_of(m));
  }
  return out;
}

}  // namespace zarn::test
