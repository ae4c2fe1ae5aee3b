/*
 * Builds, prints and reads back a tree of JSON values, where `kind` says which of a node's other
 * fields count. Writing walks the tree depth first and hands each node to a JsonWriter. Parsing
 * runs the other way: a JsonReader calls back for each member or item, and the callback fills a
 * node just appended to its parent. Numbers are written from their text, so the double never
 * reaches the output.
 */
#include "zarn/gen/json.hpp"

#include <cstdlib>

#include "zarn/cmdline/json_reader.hpp"
#include "zarn/cmdline/json_writer.hpp"

namespace zarn::gen::json {

Value Value::null() { return {}; }

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and ranks above string_view's constructor.
Value Value::of(const char* s) { return of(std::string_view(s)); }

Value Value::of(bool b) {
  Value v;
  v.kind = Kind::Bool;
  v.boolean = b;
  return v;
}

Value Value::of(std::int64_t n) {
  Value v;
  v.kind = Kind::Number;
  // Inexact past 2^53: 9007199254740993 becomes 9007199254740992 here, while `text` keeps every
  // digit.
  v.number = static_cast<double>(n);
  v.text = std::to_string(n);
  return v;
}

Value Value::of(std::string_view s) {
  Value v;
  v.kind = Kind::String;
  v.text = std::string(s);
  return v;
}

Value Value::array() {
  Value v;
  v.kind = Kind::Array;
  return v;
}

Value Value::object() {
  Value v;
  v.kind = Kind::Object;
  return v;
}

Value& Value::push(Value v) {
  items.push_back(std::move(v));
  return *this;
}

Value& Value::set(std::string key, Value v) {
  members.push_back(Member{std::move(key), std::move(v)});
  return *this;
}

// The first match wins, as `set` appends without looking for the key. The pointer leads into
// `members`, so a later `set` on this object may invalidate it.
const Value* Value::find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

namespace {

void write_value(zarn::cmdline::JsonWriter& out, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: out.null(); return;
    case Value::Kind::Bool: out.boolean(v.boolean); return;
    case Value::Kind::Number: out.literal(v.text); return;
    case Value::Kind::String: out.text(v.text); return;
    case Value::Kind::Array:
      out.begin('[');
      for (const Value& item : v.items) write_value(out, item);
      out.end(']');
      return;
    case Value::Kind::Object:
      out.begin('{');
      for (const Member& m : v.members) {
        out.key(m.key);
        write_value(out, m.value);
      }
      out.end('}');
      return;
  }
}

// A value read by the engine's reader into the tree.
bool read_value(zarn::cmdline::JsonReader& r, Value& out) {
  using Next = zarn::cmdline::JsonReader::Next;
  std::string_view number_text;
  switch (r.next()) {
    case Next::Object:
      out = Value::object();
      return r.object([&](std::string_view key, std::size_t) {
        // `m` stays valid through the recursion, which appends only to vectors inside `m.value`.
        Member& m = out.members.emplace_back();
        m.key = key;
        return read_value(r, m.value);
      });
    case Next::Array:
      out = Value::array();
      return r.array([&] { return read_value(r, out.items.emplace_back()); });
    case Next::String: out.kind = Value::Kind::String; return r.string(out.text);
    case Next::Number:
      if (!r.number(number_text)) return false;
      out.kind = Value::Kind::Number;
      out.text = number_text;
      // strtod needs a terminated string, so it reads the copy, not the view.
      out.number = std::strtod(out.text.c_str(), nullptr);
      return true;
    case Next::True: out = Value::of(true); return r.word("true");
    case Next::False: out = Value::of(false); return r.word("false");
    // `out` arrives freshly made, so its kind is Null already.
    case Next::Null: return r.word("null");
    case Next::Other: break;
  }
  return r.fail("expected a value");
}

}  // namespace

std::string write(const Value& value) {
  std::string out;
  zarn::cmdline::JsonWriter writer(out, 0);
  write_value(writer, value);
  out += '\n';
  return out;
}

ParseResult parse(std::string_view text) {
  zarn::cmdline::JsonReader r(text);
  Value v;
  // Looked at only after a value was read, so an earlier fault is not followed by a second one.
  if (read_value(r, v) && !r.at_end()) r.fail("text after the value");
  if (r.failed()) return {std::nullopt, r.fault()};
  return {std::move(v), {}};
}

}  // namespace zarn::gen::json
