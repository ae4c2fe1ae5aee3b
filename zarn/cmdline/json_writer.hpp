// The one way JSON is written, by the engine (records, refusals, help, the description of a
// command) and by the tools built on it: a writer that appends to a std::string as it goes, with
// no tree built, and the one escaper of text beside it.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zarn::cmdline {

// Appends `bytes` as a JSON string, with its quotes: `"` and `\` escaped, \t \r \n, other
// control characters and DEL as \u00XX, valid UTF-8 as it is, and each byte that is not part of
// valid UTF-8 as the lone surrogate \udcXX (U+DC00 plus the byte, as Python's surrogateescape
// error handler has it): the bytes come back exactly from what a JSON reader reads.
void append_json_string(std::string& out, std::string_view bytes);

// `bytes` as a JSON string, written as above.
inline std::string json_string(std::string_view bytes) {
  std::string out;
  append_json_string(out, bytes);
  return out;
}

// Appends a JSON array of texts, each written as above: `["a","b\tc"]`.
void append_json_list(std::string& out, std::span<const std::string> texts);

// JSON text written as it goes: on one line with no spaces, or from `depth` on in the layout of
// Python's json.dumps(indent=2, ensure_ascii=False), the layout of a checked-in file. Members and
// items are separated as they come; the writer checks nothing of their order.
class JsonWriter {
 public:
  // `depth` is the nesting level the text starts at; negative for one line.
  explicit JsonWriter(std::string& out, int depth = -1) : out_(out), depth_(depth), pretty_(depth >= 0) {}

  JsonWriter& key(std::string_view name);  // the next member's name; its value follows
  JsonWriter& begin(char bracket);         // '{' or '['
  JsonWriter& end(char bracket);           // '}' or ']'
  JsonWriter& text(std::string_view bytes);
  JsonWriter& text_or_null(std::string_view text);  // null for an empty text
  JsonWriter& literal(std::string_view json);       // a number as written, or JSON text
  JsonWriter& null() { return literal("null"); }
  JsonWriter& boolean(bool b) { return literal(b ? "true" : "false"); }
  JsonWriter& number(std::uint64_t n);  // exact, whatever its size

  // The string to append the next value to, written by a writer of its own (a record's member,
  // cmdline/binding.hpp), once the separator before it is written.
  std::string& value_slot() {
    value();
    return out_;
  }

 private:
  void value();
  void next();

  std::string& out_;
  int depth_;
  bool pretty_;
  bool first_ = true;
  bool after_key_ = true;  // the first value is no member of an array
};

}  // namespace zarn::cmdline
