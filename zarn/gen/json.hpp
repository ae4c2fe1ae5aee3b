// JSON as the tools write and read it: the description of a command line is written from the
// grammar and read back by the compatibility checker and the tests. Objects keep their members
// in the order written, so that a description reads in the grammar's own order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::gen::json {

struct Member;

struct Value {
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string; a number as it was written
  std::vector<Value> items;
  std::vector<Member> members;

  static Value null();
  static Value of(bool b);
  static Value of(std::int64_t n);
  static Value of(std::string_view s);
  static Value of(const char* s);
  static Value array();
  static Value object();

  // Builders: append an item or a member, returning *this.
  Value& push(Value v);
  Value& set(std::string key, Value v);

  bool is_null() const { return kind == Kind::Null; }
  // The member `key` of an object, or null when there is none or this is no object.
  const Value* find(std::string_view key) const;
};

// A member of an object. (Not a std::pair: a pair needs the complete Value where Value's own
// members are declared.)
struct Member {
  std::string key;
  Value value;
};

// `value` through the one writer (zarn/cmdline/json_writer.hpp), with a final newline: two
// spaces per level, one member or item per line, empty arrays and objects as [] and {}, the
// layout of Python's json.dumps(indent=2, ensure_ascii=False).
std::string write(const Value& value);

struct ParseResult {
  std::optional<Value> value;
  std::string error;  // "expected ':' at byte 12" when there is no value
};

// Reads one JSON text, with nothing but white space after it, through the engine's reader
// (zarn/cmdline/json_reader.hpp), whose faults it gives: each string back to its bytes, a lone
// surrogate \udc80..\udcff as the byte it stands for (Python's surrogateescape); a key given
// twice in one object refused; nesting refused past the reader's depth.
ParseResult parse(std::string_view text);

}  // namespace zarn::gen::json
