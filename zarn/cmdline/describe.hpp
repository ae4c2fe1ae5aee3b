// A command described as JSON, as a program that reads the grammar needs it: the object that the
// description of a whole command line lists for each command (docs/commands.schema.json), which
// a program built on the engine also prints as its help in JSON (cmdline/json.hpp).
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// JSON text written as it goes, with no tree built: on one line with no spaces, or from `depth`
// on in the layout of Python's json.dumps(indent=2, ensure_ascii=False), the layout of a
// checked-in description. Members and items are separated as they come.
class JsonText {
 public:
  // `depth` is the nesting level the text starts at; negative for one line.
  JsonText(std::string& out, int depth) : out_(out), depth_(depth), pretty_(depth >= 0) {}

  JsonText& key(std::string_view name);  // the next member's name; its value follows
  JsonText& begin(char bracket);         // '{' or '['
  JsonText& end(char bracket);           // '}' or ']'
  JsonText& text(std::string_view bytes);
  JsonText& text_or_null(std::string_view text);  // null for an empty text
  JsonText& literal(std::string_view json);       // a number, true, false, null, or JSON text
  JsonText& boolean(bool b) { return literal(b ? "true" : "false"); }
  JsonText& number(std::size_t n) { return literal(std::to_string(n)); }

 private:
  void value();
  void next();

  std::string& out_;
  int depth_;
  bool pretty_;
  bool first_ = true;
  bool after_key_ = true;  // the first value is no member of an array
};

// The description of `command`, named by `path` from the root ("zarn live start"), whose record
// is named `record` (empty when it has none).
void describe_command(JsonText& out, const Command& command, std::string_view path, std::string_view record);

// The description of an argument of `command`, as its facts (cmdline/listing.hpp) say it;
// `position` is its place among the positional ones.
void describe_arg(JsonText& out, const Command& command, const Arg& arg, std::optional<std::size_t> position);
// The same of a built-in argument, which every command has and which conflicts with nothing.
void describe_arg(JsonText& out, const Arg& arg, std::optional<std::size_t> position);

}  // namespace zarn::cmdline
