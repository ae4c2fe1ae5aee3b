// The reader of a call written as JSON: its one shape (an object naming a command and holding an
// object of arguments) read through the engine's JSON reader, with no tree built, and text taken
// exactly as the JSON output writes it, so that what a program reads back it can give again.
#include "zarn/cmdline/from_json.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/json_reader.hpp"

namespace zarn::cmdline {
namespace {

// A member of "arguments" as read, owning its text: the GivenValue made of it views it.
struct Member {
  std::string id;
  GivenValue::Kind kind = GivenValue::Kind::String;
  bool boolean = false;
  std::string text;
  std::vector<std::string> items;
  bool string_items = true;
};

// One value of an argument: a boolean, a number, a string, null, or a list of numbers and
// strings; anything else is read through. Each but a string keeps its text as written too, for a
// refusal to show.
bool value(JsonReader& r, Member& m) {
  std::string_view number_text;
  const JsonReader::Next next = r.next();
  const std::size_t begin = r.offset();
  switch (next) {
    case JsonReader::Next::String: m.kind = GivenValue::Kind::String; return r.string(m.text);
    case JsonReader::Next::True:
    case JsonReader::Next::False: {
      m.kind = GivenValue::Kind::Bool;
      m.boolean = next == JsonReader::Next::True;
      m.text = m.boolean ? "true" : "false";
      return r.word(m.text);
    }
    case JsonReader::Next::Null: m.kind = GivenValue::Kind::Null; return r.word("null");
    case JsonReader::Next::Number:
      m.kind = GivenValue::Kind::Number;
      if (!r.number(number_text)) return false;
      m.text = number_text;
      return true;
    case JsonReader::Next::Array: {
      m.kind = GivenValue::Kind::List;
      const bool read = r.array([&] {
        switch (r.next()) {
          case JsonReader::Next::String: return r.string(m.items.emplace_back());
          case JsonReader::Next::Number:
            if (!r.number(number_text)) return false;
            m.items.emplace_back(number_text);
            m.string_items = false;
            return true;
          default: m.kind = GivenValue::Kind::Other; return r.skip();
        }
      });
      if (read && m.kind == GivenValue::Kind::Other) m.items.clear();
      if (read) m.text = r.text_since(begin);
      return read;
    }
    default:
      m.kind = GivenValue::Kind::Other;
      if (!r.skip()) return false;
      m.text = r.text_since(begin);
      return true;
  }
}

// The command whose tool is named `name`: its words below the root joined to the root's name
// with hyphens, as the tool list names it.
bool find_tool(const Command& c, std::string_view name, std::string prefix, std::vector<std::string>& path) {
  if (prefix == name) return true;
  for (const Command* sub : c.subcommands) {
    path.emplace_back(sub->name);
    if (find_tool(*sub, name, prefix + "-" + std::string(sub->name), path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

JsonLine argv_from_json(const Command& root, std::string_view program, std::string_view text) {
  JsonLine out;
  JsonReader r(text);
  std::vector<std::string> path;
  bool have_path = false;
  std::string name;
  bool have_name = false;
  std::vector<Member> members;
  const bool read = r.object([&](std::string_view key, std::size_t key_at) {
    if (key == "command") {
      have_path = true;
      return r.array([&] {
        if (!r.peek('"')) return r.fail("expected a command word");
        return r.string(path.emplace_back());
      });
    }
    if (key == "name") {
      have_name = true;
      if (!r.peek('"')) return r.fail("expected the tool's name");
      return r.string(name);
    }
    if (key == "arguments") {
      return r.object([&](std::string_view id, std::size_t) {
        Member& m = members.emplace_back();
        m.id = id;
        return value(r, m);
      });
    }
    // What a protocol adds to a call's parameters for itself (MCP's `_meta`) is no argument.
    if (key == "_meta") return r.skip();
    return r.fail_at("an unknown member " + JsonReader::named(key), key_at);
  });
  if (read && !r.at_end()) r.fail("text after the object");
  if (!r.failed() && have_path == have_name) {
    r.fail_whole(have_path ? "both 'command' and 'name' given" : "neither 'command' nor 'name' given");
  }
  if (!r.failed() && have_name && !find_tool(root, name, std::string(root.name), path)) {
    r.fail_whole("no command's tool is named " + JsonReader::named(name));
  }
  if (r.failed()) {
    out.fault = r.fault();
    return out;
  }
  // Views of what the members own, made once no member moves any more.
  std::vector<std::vector<std::string_view>> items(members.size());
  std::vector<GivenValue> given(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    items[i].assign(m.items.begin(), m.items.end());
    given[i].id = m.id;
    given[i].kind = m.kind;
    given[i].boolean = m.boolean;
    given[i].text = m.text;
    given[i].items = items[i];
    given[i].string_items = m.string_items;
  }
  const std::vector<std::string_view> words(path.begin(), path.end());
  out.argv = argv_from_values(root, program, words, given);
  return out;
}

}  // namespace zarn::cmdline
