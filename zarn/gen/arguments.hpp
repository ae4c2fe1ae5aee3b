// One command's arguments given as a JSON object, read by the one reader (zarn/gen/json.hpp),
// handed to the engine as the values it turns into an argument vector
// (zarn/cmdline/from_json.hpp):
//
//   const auto read = zarn::gen::json::parse(R"({"id": "waffle", "period": 7})");
//   std::deque<std::vector<std::string_view>> items;
//   const auto given = zarn::gen::json::given_values(*read.value, items);
//   auto argv = zarn::cmdline::argv_from_values(root, "zarn", path_words, given);
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "zarn/cmdline/from_json.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::json {

// The members of `object` as the engine takes them, viewing its texts; `items` holds the words
// of its lists, which the values view too. An object, or an array of other than strings and
// numbers, is given as no argument's value, shown by its brackets.
inline std::vector<zarn::cmdline::GivenValue> given_values(const Value& object,
                                                           std::deque<std::vector<std::string_view>>& items) {
  using zarn::cmdline::GivenValue;
  std::vector<GivenValue> out;
  for (const Member& m : object.members) {
    GivenValue g;
    g.id = m.key;
    switch (m.value.kind) {
      case Value::Kind::Bool:
        g.kind = GivenValue::Kind::Bool;
        g.boolean = m.value.boolean;
        g.text = g.boolean ? "true" : "false";
        break;
      case Value::Kind::Number:
        g.kind = GivenValue::Kind::Number;
        g.text = m.value.text;
        break;
      case Value::Kind::Array:
        g.kind = GivenValue::Kind::List;
        items.emplace_back();
        for (const Value& item : m.value.items) {
          if (item.kind != Value::Kind::String && item.kind != Value::Kind::Number)
            g.kind = GivenValue::Kind::Other;
          g.string_items = g.string_items && item.kind == Value::Kind::String;
          items.back().push_back(item.text);
        }
        g.items = items.back();
        g.text = "[...]";
        if (g.kind == GivenValue::Kind::Other) g.items = {};
        break;
      case Value::Kind::Null: g.kind = GivenValue::Kind::Null; break;
      case Value::Kind::Object:
        g.kind = GivenValue::Kind::Other;
        g.text = "{...}";
        break;
      case Value::Kind::String: g.kind = GivenValue::Kind::String; g.text = m.value.text;
    }
    out.push_back(g);
  }
  return out;
}

}  // namespace zarn::gen::json
