#include "tools/compat.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "zarn/cmdline/argv.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/text.hpp"

namespace compat {

namespace cl = zarn::cmdline;

std::string_view class_name(Class c) {
  switch (c) {
    case Class::Breaking: return "breaking";
    case Class::Additive: return "additive";
    case Class::TextOnly: return "text only";
  }
  return {};
}

// -- the engine's rules ------------------------------------------------------------------------------

namespace {

// The engine's kinds, as the classifier names them.
constexpr auto kinds = [] {
  std::array<ValueKind, std::size(cl::value_kinds)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const cl::ValueKind& k = cl::value_kinds[i];
    out[i] = {k.id, k.type, k.member, k.json == cl::JsonForm::String};
  }
  return out;
}();

constexpr std::string_view edges[] = {
    "",
    "0",
    "5",
    "+5",
    "007",
    "-0",
    "-1",
    "+",
    "-",
    "x",
    "5x",
    " 5",
    "4294967295",
    "4294967296",
    "18446744073709551615",
    "18446744073709551616",
    "-5",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "-9223372036854775809",
    "\xff",
    "\xc3\xa9",
};

}  // namespace

std::span<const ValueKind> value_kinds() { return kinds; }

const ValueKind* value_kind(std::string_view name) {
  for (const ValueKind& k : kinds) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

std::span<const std::string_view> edge_words() { return edges; }

std::optional<std::string> read(cl::ValueType type, std::string_view word) {
  if (type == cl::ValueType::Flag) return std::nullopt;
  // One required positional value of the type, given after `--` so that no word is taken for
  // an option: what the matcher accepts there is what its reader accepts.
  cl::Arg value = cl::positional("value").required();
  value.type = type;
  const cl::Arg args[] = {value};
  const cl::Command probe = cl::command("probe", "").with_args(args);
  const std::string_view words[] = {"probe", "--", word};
  const cl::Result<cl::Matches> m = cl::match(probe, cl::Argv(std::span<const std::string_view>(words)));
  if (!m.ok()) return std::nullopt;
  const cl::CommandMatches root = m->root();
  // Written back as the record's value would be: a number in its own digits, a text as it is.
  if (type == cl::ValueType::Text) return std::string(*root.text("value"));
  if (type == cl::ValueType::Path) return std::string(*root.path("value"));
  const std::uint64_t bits = *root.arg("value").number(type);
  return cl::value_kind_of(type).is_signed() ? std::to_string(static_cast<std::int64_t>(bits))
                                             : std::to_string(bits);
}

std::optional<std::string_view> read_differently(cl::ValueType from, cl::ValueType to) {
  if (from == to) return std::nullopt;
  if (from == cl::ValueType::Flag || to == cl::ValueType::Flag) return std::string_view();
  for (std::string_view word : edges) {
    const std::optional<std::string> was = read(from, word);
    if (!was) continue;
    const std::optional<std::string> now = read(to, word);
    if (!now || *now != *was) return word;
  }
  return std::nullopt;
}

cl::FieldKind field_kind(cl::ValueType type, bool required, bool has_default, bool trailing_list) {
  // The converse of `Field::declared_arg()`: one value is required unless it has a default, so
  // an argument that is neither required nor defaulted is an optional member.
  if (type == cl::ValueType::Flag) return cl::FieldKind::Flag;
  if (trailing_list) return cl::FieldKind::List;
  if (required || has_default) return cl::FieldKind::Value;
  return cl::FieldKind::Optional;
}

std::string member_type(cl::ValueType type, cl::FieldKind kind) {
  std::string one;
  for (const ValueKind& k : kinds) {
    if (k.type == type) one = k.member;
  }
  switch (kind) {
    case cl::FieldKind::Value:
    case cl::FieldKind::Flag: return one;
    case cl::FieldKind::Optional: return "std::optional<" + one + ">";
    case cl::FieldKind::List: return "std::vector<" + one + ">";
    case cl::FieldKind::Subcommand: break;
  }
  return {};
}

namespace {

// -- the shape of a description ----------------------------------------------------------------------

enum class Want : std::uint8_t {
  Text,
  TextOrNull,
  Bool,
  Count,  // a whole number from 0
  CountOrNull,
  Texts,      // an array of strings
  Object,     // an object of `shape`
  Objects,    // an array of objects of `shape`
  ValueType,  // the name of one of `value_kinds()`
};

struct Shape;

// One member of an object. `shown_as` marks a text that only a person reads: a change to it is
// text only, and says so with these words.
struct Rule {
  std::string_view key;
  Want want;
  const Shape* shape = nullptr;
  std::string_view shown_as = {};
  // A member that a description written before it existed lacks; absent, it means its default
  // (an argument without `choices` takes any value).
  bool may_be_absent = false;
};

// The members of an object, every one required and no other allowed: a member the checker does
// not know is a change it could not classify. In a list of such objects, `unique` is the member
// that tells them apart (the comparison pairs them by it).
struct Shape {
  std::span<const Rule> rules;
  std::string_view unique = {};
};

constexpr Rule argument_rules[] = {
    {"id", Want::Text},
    {"position", Want::CountOrNull},
    {"long", Want::TextOrNull},
    {"short", Want::TextOrNull},
    {"value_name", Want::TextOrNull, nullptr, "value name"},
    {"type", Want::ValueType},
    {"trailing_list", Want::Bool},
    {"required", Want::Bool},
    {"default", Want::TextOrNull},
    {"conflicts", Want::Texts},
    {"path", Want::Bool},
    {"help", Want::Text, nullptr, "help text"},
    {"hidden", Want::Bool},
    {"choices", Want::Texts, nullptr, {}, true},
};
constexpr Shape argument_shape{argument_rules, "id"};

constexpr Rule alias_rules[] = {{"word", Want::Text}, {"hidden", Want::Bool}};
constexpr Shape alias_shape{alias_rules, "word"};

constexpr Rule group_rules[] = {
    {"name", Want::Text},
    {"members", Want::Texts},
    {"required", Want::Bool},
    {"multiple", Want::Bool},
};
constexpr Shape group_shape{group_rules, "name"};

constexpr Rule command_rules[] = {
    {"path", Want::Text},
    {"word", Want::Text},
    {"about", Want::Text, nullptr, "about text"},
    {"hidden", Want::Bool},
    {"aliases", Want::Objects, &alias_shape},
    {"record", Want::TextOrNull},
    {"version", Want::TextOrNull},
    {"subcommand_required", Want::Bool},
    {"help_on_empty", Want::Bool},
    {"subcommands", Want::Texts},
    {"groups", Want::Objects, &group_shape},
    {"arguments", Want::Objects, &argument_shape},
};
constexpr Shape command_shape{command_rules, "path"};

constexpr Rule help_subcommand_rules[] = {
    {"word", Want::Text},
    {"about", Want::Text, nullptr, "about text"},
};
constexpr Shape help_subcommand_shape{help_subcommand_rules};

constexpr Rule built_in_rules[] = {
    {"help_flag", Want::Object, &argument_shape},
    {"version_flag", Want::Object, &argument_shape},
    {"help_subcommand", Want::Object, &help_subcommand_shape},
};
constexpr Shape built_in_shape{built_in_rules};

// What the program's own page says of it: an exit status and what it means, an environment
// variable it reads and what it does.
constexpr Rule exit_status_rules[] = {{"code", Want::Count}, {"meaning", Want::Text, nullptr, "meaning"}};
constexpr Shape exit_status_shape{exit_status_rules, "code"};
constexpr Rule environment_rules[] = {{"name", Want::Text}, {"meaning", Want::Text, nullptr, "meaning"}};
constexpr Shape environment_shape{environment_rules, "name"};

constexpr Rule description_rules[] = {
    {"format", Want::Count},
    {"program", Want::Text},
    {"version", Want::TextOrNull},
    {"built_in", Want::Object, &built_in_shape},
    {"commands", Want::Objects, &command_shape},
    {"exit_statuses", Want::Objects, &exit_status_shape, {}, true},
    {"environment", Want::Objects, &environment_shape, {}, true},
};
constexpr Shape description_shape{description_rules};

// The one layout this checker reads.
constexpr std::string_view known_format = "1";

std::string_view kind_name(const json::Value& v) {
  switch (v.kind) {
    case json::Value::Kind::Null: return "null";
    case json::Value::Kind::Bool: return "a boolean";
    case json::Value::Kind::Number: return "a number";
    case json::Value::Kind::String: return "a string";
    case json::Value::Kind::Array: return "an array";
    case json::Value::Kind::Object: return "an object";
  }
  return {};
}

// A member's name as a JSON pointer writes it.
std::string pointer_token(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// A value as the dump writes it, a number bare and a text quoted; bytes that are not UTF-8 as
// \xFF, which a report can show.
std::string shown(cl::ValueType type, std::string_view value) {
  const auto kind =
      std::find_if(std::begin(kinds), std::end(kinds), [&](const ValueKind& k) { return k.type == type; });
  if (kind != std::end(kinds) && !kind->quoted) return std::string(value);
  if (cl::is_valid_utf8(value)) return json::quote(value);
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      const std::string one = json::quote(std::string_view(&c, 1));
      out += one.substr(1, one.size() - 2);
    } else {
      constexpr char digits[] = "0123456789ABCDEF";
      out += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
    }
  }
  return out + "\"";
}

bool is_count(const json::Value& v) {
  return v.kind == json::Value::Kind::Number && !v.text.empty() &&
         std::all_of(v.text.begin(), v.text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Finds the first place where a description departs from its shape: "/commands/3/type: ...".
class ShapeCheck {
 public:
  std::string error;

  bool object(const json::Value& v, const Shape& shape, const std::string& at) {
    if (v.kind != json::Value::Kind::Object)
      return fail(at.empty() ? "the top" : at, "expected an object, found " + std::string(kind_name(v)));
    for (std::size_t i = 0; i < v.members.size(); ++i) {
      const std::string& key = v.members[i].key;
      const std::string place = at + "/" + pointer_token(key);
      if (std::none_of(shape.rules.begin(), shape.rules.end(), [&](const Rule& r) { return r.key == key; })) {
        return fail(place, "a member this checker does not know, so it cannot tell what a change to it does");
      }
      for (std::size_t k = 0; k < i; ++k) {
        if (v.members[k].key == key) return fail(place, "given twice");
      }
    }
    for (const Rule& rule : shape.rules) {
      const json::Value* m = v.find(rule.key);
      if (m == nullptr && rule.may_be_absent) continue;
      if (m == nullptr)
        return fail(at.empty() ? "the top" : at, "no member \"" + std::string(rule.key) + "\"");
      if (!member(*m, rule, at + "/" + pointer_token(rule.key))) return false;
    }
    return true;
  }

 private:
  bool fail(const std::string& at, std::string what) {
    error = at + ": " + std::move(what);
    return false;
  }

  bool expect(const json::Value& v, bool ok, std::string_view wanted, const std::string& at) {
    return ok || fail(at, "expected " + std::string(wanted) + ", found " + std::string(kind_name(v)));
  }

  bool member(const json::Value& v, const Rule& rule, const std::string& at) {
    using K = json::Value::Kind;
    switch (rule.want) {
      case Want::Text: return expect(v, v.kind == K::String, "a string", at);
      case Want::TextOrNull: return expect(v, v.kind == K::String || v.is_null(), "a string or null", at);
      case Want::Bool: return expect(v, v.kind == K::Bool, "a boolean", at);
      case Want::Count: return expect(v, is_count(v), "a whole number from 0", at);
      case Want::CountOrNull:
        return expect(v, is_count(v) || v.is_null(), "a whole number from 0 or null", at);
      case Want::ValueType:
        if (!expect(v, v.kind == K::String, "a string", at)) return false;
        return value_kind(v.text) != nullptr || fail(at, "no value type is named " + json::quote(v.text));
      case Want::Texts:
        if (!expect(v, v.kind == K::Array, "an array", at)) return false;
        for (std::size_t i = 0; i < v.items.size(); ++i) {
          if (!expect(v.items[i], v.items[i].kind == K::String, "a string", at + "/" + std::to_string(i)))
            return false;
        }
        return true;
      case Want::Object: return object(v, *rule.shape, at);
      case Want::Objects:
        if (!expect(v, v.kind == K::Array, "an array", at)) return false;
        for (std::size_t i = 0; i < v.items.size(); ++i) {
          const std::string place = at + "/" + std::to_string(i);
          if (!object(v.items[i], *rule.shape, place)) return false;
          const std::string_view key = rule.shape->unique;
          for (std::size_t k = 0; !key.empty() && k < i; ++k) {
            if (v.items[k].find(key)->text == v.items[i].find(key)->text) {
              return fail(place + "/" + std::string(key), json::quote(v.items[i].find(key)->text) +
                                                              " is described twice, first at " + at + "/" +
                                                              std::to_string(k));
            }
          }
        }
        return true;
    }
    return false;
  }
};

// -- a description, read once its shape is known good ------------------------------------------------

// A member that the shape check has seen: a string, or "" for null.
const std::string& text_of(const json::Value& v, std::string_view key) { return v.find(key)->text; }
bool flag_of(const json::Value& v, std::string_view key) { return v.find(key)->boolean; }
bool present(const json::Value& v, std::string_view key) { return !v.find(key)->is_null(); }
const std::vector<json::Value>& list_of(const json::Value& v, std::string_view key) {
  return v.find(key)->items;
}
std::vector<std::string> texts_of(const json::Value& v, std::string_view key) {
  std::vector<std::string> out;
  for (const json::Value& item : list_of(v, key)) out.push_back(item.text);
  return out;
}

struct Argument {
  const json::Value* node;
  std::string id;
  std::optional<std::string> position;  // a positional value's place, as written
  std::string long_name, short_name;
  cl::ValueType type;
  bool trailing, required, hidden;
  std::optional<std::string> default_text;
  std::vector<std::string> conflicts;
  std::vector<std::string> choices;  // empty: any value of the type

  explicit Argument(const json::Value& a)
      : node(&a),
        id(text_of(a, "id")),
        position(present(a, "position") ? std::optional(text_of(a, "position")) : std::nullopt),
        long_name(text_of(a, "long")),
        short_name(text_of(a, "short")),
        type(value_kind(text_of(a, "type"))->type),
        trailing(flag_of(a, "trailing_list")),
        required(flag_of(a, "required")),
        hidden(flag_of(a, "hidden")),
        default_text(present(a, "default") ? std::optional(text_of(a, "default")) : std::nullopt),
        conflicts(texts_of(a, "conflicts")),
        choices(a.find("choices") != nullptr ? texts_of(a, "choices") : std::vector<std::string>()) {}

  std::string_view type_name() const { return text_of(*node, "type"); }
  std::string member() const {
    return member_type(type, field_kind(type, required, default_text.has_value(), trailing));
  }

  // How a reader knows it: "option --reply-to", "argument <TARGET>", "flag -f".
  std::string label() const {
    if (position) {
      const std::string name = text_of(*node, "value_name");
      return "argument " + std::string(required ? "<" : "[") + name + (required ? ">" : "]") +
             (trailing ? "..." : "");
    }
    return std::string(type == cl::ValueType::Flag ? "flag " : "option ") +
           (long_name.empty() ? "-" + short_name : "--" + long_name);
  }
};

struct Group {
  std::string name;
  std::vector<std::string> members;
  bool required, multiple;
};

struct Command {
  const json::Value* node;
  std::string path;
  std::optional<std::string> record;  // the record it parses to: the records' contract holds
  std::vector<Argument> arguments;
  std::vector<Group> groups;

  explicit Command(const json::Value& c)
      : node(&c),
        path(text_of(c, "path")),
        record(present(c, "record") ? std::optional(text_of(c, "record")) : std::nullopt) {
    for (const json::Value& a : list_of(c, "arguments")) arguments.emplace_back(a);
    for (const json::Value& g : list_of(c, "groups")) {
      groups.push_back(
          Group{text_of(g, "name"), texts_of(g, "members"), flag_of(g, "required"), flag_of(g, "multiple")});
    }
  }

  const Argument* argument(std::string_view id) const {
    for (const Argument& a : arguments) {
      if (a.id == id) return &a;
    }
    return nullptr;
  }
  const Group* group(std::string_view name) const {
    for (const Group& g : groups) {
      if (g.name == name) return &g;
    }
    return nullptr;
  }
};

std::string parent_of(const std::string& path) {
  const std::size_t space = path.rfind(' ');
  return space == std::string::npos ? std::string() : path.substr(0, space);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// -- the comparison ------------------------------------------------------------------------------

class Comparer {
 public:
  Comparer(const json::Value& released, const json::Value& current) : was_(released), now_(current) {
    for (const json::Value& c : list_of(released, "commands"))
      old_commands_.emplace(text_of(c, "path"), Command(c));
    for (const json::Value& c : list_of(current, "commands"))
      new_commands_.emplace(text_of(c, "path"), Command(c));
  }

  std::vector<Difference> run() {
    if (text_of(was_, "program") != text_of(now_, "program")) {
      add(Class::Breaking,
          "program renamed from " + text_of(was_, "program") + " to " + text_of(now_, "program"));
    }
    const json::Value& old_builtin = *was_.find("built_in");
    const json::Value& new_builtin = *now_.find("built_in");
    // The built-in flags fill no member of a record: only the command line holds them.
    for (const char* flag : {"help_flag", "version_flag"}) {
      compare_arg("built-in", std::nullopt, Argument(*old_builtin.find(flag)),
                  Argument(*new_builtin.find(flag)));
    }
    const json::Value& old_help = *old_builtin.find("help_subcommand");
    const json::Value& new_help = *new_builtin.find("help_subcommand");
    if (text_of(old_help, "word") != text_of(new_help, "word")) {
      add(Class::Breaking,
          "built-in: subcommand " + text_of(old_help, "word") + " renamed " + text_of(new_help, "word"));
    }
    texts("built-in: subcommand " + text_of(new_help, "word"), old_help, new_help, help_subcommand_shape);
    // A script reads an exit status and may set a variable: one taken away breaks it, one added
    // does not. A description written before they were listed says nothing of them either way.
    compare_listed("exit status", "exit_statuses", "code", exit_status_shape);
    compare_listed("environment variable", "environment", "name", environment_shape);

    for (const json::Value& c : list_of(was_, "commands")) {
      const std::string& path = text_of(c, "path");
      const auto found = new_commands_.find(path);
      if (found != new_commands_.end()) {
        compare_command(old_commands_.at(path), found->second);
      } else if (!old_commands_.contains(parent_of(path)) || new_commands_.contains(parent_of(path))) {
        // Below a command that is gone too, only the topmost is worth a line.
        add(Class::Breaking, path + ": command removed");
      }
    }
    // Policy: a new command is additive, although a visitor of the parent record's variant that
    // names every alternative no longer compiles; counting it breaking would forbid the commonest
    // change of all in a patch release.
    for (const json::Value& c : list_of(now_, "commands")) {
      const std::string& path = text_of(c, "path");
      if (old_commands_.contains(path) || !old_commands_.contains(parent_of(path))) continue;
      add(Class::Additive, path + (flag_of(c, "hidden") ? ": hidden command added" : ": command added"));
    }

    std::vector<Difference> out;
    for (Class c : {Class::Breaking, Class::Additive, Class::TextOnly}) {
      for (Difference& d : found_) {
        if (d.kind == c) out.push_back(std::move(d));
      }
    }
    return out;
  }

 private:
  void add(Class c, std::string what) { found_.push_back(Difference{c, std::move(what)}); }

  // The entries of a top-level list that both descriptions have, paired by `key`.
  void compare_listed(const std::string& what, std::string_view list, std::string_view key,
                      const Shape& shape) {
    const json::Value* old_list = was_.find(list);
    const json::Value* new_list = now_.find(list);
    if (old_list == nullptr || new_list == nullptr) return;
    const auto entry = [key](const json::Value& l, const std::string& name) -> const json::Value* {
      for (const json::Value& e : l.items) {
        if (text_of(e, key) == name) return &e;
      }
      return nullptr;
    };
    for (const json::Value& e : old_list->items) {
      const std::string& name = text_of(e, key);
      if (const json::Value* found = entry(*new_list, name)) {
        texts(what + " " + name, e, *found, shape);
      } else {
        add(Class::Breaking, what + " " + name + " removed");
      }
    }
    for (const json::Value& e : new_list->items) {
      if (entry(*old_list, text_of(e, key)) == nullptr)
        add(Class::Additive, what + " " + text_of(e, key) + " added");
    }
  }

  // The members of `shape` that only a person reads.
  void texts(const std::string& at, const json::Value& was, const json::Value& now, const Shape& shape) {
    for (const Rule& r : shape.rules) {
      if (r.shown_as.empty()) continue;
      const std::string& before = text_of(was, r.key);
      const std::string& after = text_of(now, r.key);
      if (before != after) {
        add(Class::TextOnly, at + ": " + std::string(r.shown_as) + " changed\n  was: " + json::quote(before) +
                                 "\n  now: " + json::quote(after));
      }
    }
  }

  // The type of the member that holds the chosen subcommand: "std::variant<Add, Remove>".
  std::string subcommand_member(const std::map<std::string, Command, std::less<>>& commands,
                                const Command& c) {
    std::string out = "std::variant<";
    const std::vector<std::string> words = texts_of(*c.node, "subcommands");
    // Three alternatives say which variant it is; a long list would bury the change.
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) {
      const auto sub = commands.find(c.path + " " + words[i]);
      out += (i == 0 ? "" : ", ") +
             (sub != commands.end() && sub->second.record ? *sub->second.record : words[i]);
    }
    out += words.size() > 3 ? ", ...>" : ">";
    return flag_of(*c.node, "subcommand_required") ? out : "std::optional<" + out + ">";
  }

  void compare_command(const Command& was, const Command& now) {
    const std::string& path = was.path;
    const json::Value& w = *was.node;
    const json::Value& n = *now.node;
    // Policy: hiding a shown command is breaking, although it parses as before: a caller who
    // found it in the help or completion loses it.
    if (!flag_of(w, "hidden") && flag_of(n, "hidden")) add(Class::Breaking, path + ": shown command hidden");
    if (flag_of(w, "hidden") && !flag_of(n, "hidden"))
      add(Class::Additive, path + ": hidden command now shown");
    compare_aliases(path, w, n);
    if (was.record != now.record) {
      add(Class::Breaking, path + ": record renamed from " + was.record.value_or("(none)") + " to " +
                               now.record.value_or("(none)"));
    }
    // The version's text is the release's number, which every release changes; only whether
    // there is a -V/--version is the command line's.
    if (present(w, "version") != present(n, "version")) {
      add(present(n, "version") ? Class::Additive : Class::Breaking,
          path + (present(n, "version") ? ": --version added" : ": --version removed"));
    }
    const bool had_subcommands = !list_of(w, "subcommands").empty();
    const bool has_subcommands = !list_of(n, "subcommands").empty();
    const bool was_required = flag_of(w, "subcommand_required");
    const bool now_required = flag_of(n, "subcommand_required");
    if (was_required != now_required) {
      add(now_required ? Class::Breaking : Class::Additive,
          path + (now_required ? ": a subcommand is now required" : ": a subcommand is no longer required"));
    }
    if (was.record && now.record && had_subcommands && has_subcommands) {
      // The member holding the chosen subcommand is optional exactly where none is required.
      const std::string before = subcommand_member(old_commands_, was);
      const std::string after = subcommand_member(new_commands_, now);
      if (was_required != now_required) {
        add(Class::Breaking, path + ": record " + *now.record + ": its subcommand's member changes from " +
                                 before + " to " + after);
      }
    }
    // Given nothing, a command that shows its help refuses the line; one that stops doing so
    // accepts a line it refused, which takes nothing away.
    if (flag_of(w, "help_on_empty") != flag_of(n, "help_on_empty")) {
      add(flag_of(n, "help_on_empty") ? Class::Breaking : Class::Additive,
          path + (flag_of(n, "help_on_empty") ? ": given nothing, now shows its help"
                                              : ": given nothing, no longer shows its help"));
    }
    // The subcommands' order is the help's and the alternatives' of the record's variant, whose
    // index and type change with it.
    if (common_order_differs(texts_of(w, "subcommands"), texts_of(n, "subcommands"))) {
      if (was.record && now.record) {
        add(Class::Breaking, path + ": subcommands listed in another order, and the alternatives of record " +
                                 *now.record + "'s variant with them");
      } else {
        add(Class::TextOnly, path + ": subcommands listed in another order");
      }
    }
    compare_args(was, now);
    compare_conflicts(was, now);
    compare_requirements(was, now);
    texts(path, w, n, command_shape);
  }

  void compare_aliases(const std::string& path, const json::Value& was, const json::Value& now) {
    std::map<std::string, bool> old_aliases;
    for (const json::Value& a : list_of(was, "aliases"))
      old_aliases[text_of(a, "word")] = flag_of(a, "hidden");
    std::map<std::string, bool> new_aliases;
    for (const json::Value& a : list_of(now, "aliases"))
      new_aliases[text_of(a, "word")] = flag_of(a, "hidden");
    for (const auto& [word, hidden] : old_aliases) {
      const auto found = new_aliases.find(word);
      if (found == new_aliases.end()) {
        add(Class::Breaking, path + ": alias " + word + " removed");
      } else if (!hidden && found->second) {
        // Policy, as for a command hidden.
        add(Class::Breaking, path + ": shown alias " + word + " hidden");
      } else if (hidden && !found->second) {
        add(Class::Additive, path + ": hidden alias " + word + " now shown");
      }
    }
    for (const auto& [word, hidden] : new_aliases) {
      if (!old_aliases.contains(word)) add(Class::Additive, path + ": alias " + word + " added");
    }
  }

  // Whether the entries that both lists hold come in another order.
  static bool common_order_differs(const std::vector<std::string>& was, const std::vector<std::string>& now) {
    const auto common = [](const std::vector<std::string>& list, const std::vector<std::string>& other) {
      std::vector<std::string> out;
      for (const std::string& k : list) {
        if (contains(other, k)) out.push_back(k);
      }
      return out;
    };
    return common(was, now) != common(now, was);
  }

  void compare_args(const Command& was, const Command& now) {
    for (const Argument& a : was.arguments) {
      const Argument* found = now.argument(a.id);
      if (found == nullptr) {
        add(Class::Breaking, was.path + ": " + a.label() + " removed");
      } else {
        compare_arg(was.path, was.record && now.record ? now.record : std::nullopt, a, *found);
      }
    }
    // Policy: a new optional argument is additive, although it adds a member to the record; a
    // consumer that names every member in order (a structured binding) no longer compiles.
    for (const Argument& a : now.arguments) {
      if (was.argument(a.id) != nullptr) continue;
      add(a.required ? Class::Breaking : Class::Additive,
          now.path + ": " + (a.required ? "required " : "optional ") + a.label() + " added");
    }
    // The order of the record's members is the declaration's, which need not be the order of
    // the arguments: only the help's order is known to change.
    const auto options = [](const Command& c) {
      std::vector<std::string> out;
      for (const Argument& a : c.arguments) {
        if (!a.position) out.push_back(a.id);
      }
      return out;
    };
    if (common_order_differs(options(was), options(now))) {
      add(Class::TextOnly, was.path + ": options listed in another order");
    }
  }

  // `record` names the record whose member holds the argument, when both descriptions have one.
  void compare_arg(const std::string& path, const std::optional<std::string>& record, const Argument& was,
                   const Argument& now) {
    const std::string at = path + ": " + was.label();
    if (was.position.has_value() != now.position.has_value()) {
      add(Class::Breaking, at + (now.position ? " is now positional" : " is now an option"));
    } else if (was.position && *was.position != *now.position) {
      add(Class::Breaking, at + " moved from position " + *was.position + " to " + *now.position);
    } else if (!was.position) {
      compare_name(at, "--", "long option", was.long_name, now.long_name);
      compare_name(at, "-", "short option", was.short_name, now.short_name);
    }
    compare_type(at, record.has_value(), was, now);
    if (was.trailing != now.trailing) {
      add(Class::Breaking, at + (now.trailing ? " now takes the rest of the line: an option after its first "
                                                "value is read as another value"
                                              : " no longer takes a list: a second value is refused"));
    }
    if (was.required != now.required) {
      add(was.required ? Class::Additive : Class::Breaking,
          at + (was.required ? " no longer required" : ": optional argument made required"));
    }
    compare_default(at, was, now);
    compare_choices(at, was, now);
    // Policy, as for a command hidden.
    if (was.hidden != now.hidden) {
      add(was.hidden ? Class::Additive : Class::Breaking, at + (was.hidden ? ": now shown" : ": now hidden"));
    }
    // Completion offers file names where the value is a path; no line parses otherwise.
    if (was.type == now.type && flag_of(*was.node, "path") != flag_of(*now.node, "path")) {
      add(Class::TextOnly, at + (flag_of(*now.node, "path") ? ": now completes file names"
                                                            : ": no longer completes file names"));
    }
    if (record && was.member() != now.member()) {
      add(Class::Breaking, path + ": record " + *record + ": member " + now.id + " changes from " +
                               was.member() + " to " + now.member());
    }
    texts(at, *was.node, *now.node, argument_shape);
  }

  void compare_name(const std::string& at, std::string_view dashes, std::string_view what,
                    const std::string& was, const std::string& now) {
    if (was == now) return;
    if (was.empty()) {
      add(Class::Additive, at + ": " + std::string(what) + " " + std::string(dashes) + now + " added");
    } else {
      add(Class::Breaking, at + ": " + std::string(what) + " " + std::string(dashes) + was +
                               (now.empty() ? " removed" : " renamed " + std::string(dashes) + now));
    }
  }

  // `in_record`: a record's member holds the value, and its own line reports the change of type.
  void compare_type(const std::string& at, bool in_record, const Argument& was, const Argument& now) {
    if (was.type == now.type) return;
    const std::string change = at + ": value type changed from " + std::string(was.type_name()) + " to " +
                               std::string(now.type_name());
    if (was.type == cl::ValueType::Flag) {
      add(Class::Breaking, change + ": given alone, it is now refused for want of a value");
      return;
    }
    if (now.type == cl::ValueType::Flag) {
      add(Class::Breaking, change + ": it takes no value, so the word after it is read as something else");
      return;
    }
    const std::optional<std::string_view> word = read_differently(was.type, now.type);
    if (!word) {
      // Without a record the value is read through the matches, whose accessor of the old type
      // no longer reads it.
      add(in_record ? Class::Additive : Class::Breaking,
          change + (in_record ? ": every value is read alike"
                              : ": every value is read alike, but by another accessor"));
      return;
    }
    const std::optional<std::string> now_read = read(now.type, *word);
    add(Class::Breaking,
        change + ": " + shown(cl::ValueType::Text, *word) + " was read as " +
            shown(was.type, *read(was.type, *word)) +
            (now_read ? " and is now read as " + shown(now.type, *now_read) : " and is now refused"));
  }

  // A fixed set of choices refuses every other word: one taken away refuses a line that parsed,
  // one added accepts a line that was refused.
  void compare_choices(const std::string& at, const Argument& was, const Argument& now) {
    if (was.choices.empty() != now.choices.empty()) {
      add(was.choices.empty() ? Class::Breaking : Class::Additive,
          at + (was.choices.empty() ? " takes only a fixed set of choices"
                                    : " takes any value, not only its choices"));
      return;
    }
    const auto among = [](const std::vector<std::string>& set, const std::string& c) {
      return std::find(set.begin(), set.end(), c) != set.end();
    };
    for (const std::string& c : was.choices) {
      if (!among(now.choices, c)) add(Class::Breaking, at + ": choice " + c + " removed");
    }
    for (const std::string& c : now.choices) {
      if (!among(was.choices, c)) add(Class::Additive, at + ": choice " + c + " added");
    }
  }

  void compare_default(const std::string& at, const Argument& was, const Argument& now) {
    const auto quoted = [](const std::optional<std::string>& t) { return json::quote(t.value_or("")); };
    if (was.default_text == now.default_text) return;
    if (was.default_text && !now.default_text) {
      add(Class::Breaking, at + ": default " + quoted(was.default_text) + " removed");
    } else if (!was.default_text) {
      // Where the value had to be given, a default takes nothing away; where it could be left
      // out, leaving it out now means the default.
      add(was.required ? Class::Additive : Class::Breaking,
          at + ": default " + quoted(now.default_text) + " added");
    } else {
      // "+5" and "5" are one default to a number's reader.
      const std::optional<std::string> before = read(was.type, *was.default_text);
      const std::optional<std::string> after = read(now.type, *now.default_text);
      const bool same = was.type == now.type && before && after && *before == *after;
      add(same ? Class::TextOnly : Class::Breaking, at + ": default " + (same ? "spelled " : "changed ") +
                                                        "from " + quoted(was.default_text) + " to " +
                                                        quoted(now.default_text));
    }
  }

  // The pairs of arguments that a line cannot give together, each with why: a conflict names an
  // argument or a group (meaning each of its members), whichever of the two declares it, and a
  // group that takes one member only forbids each pair of its members.
  static std::map<std::pair<std::string, std::string>, std::string> forbidden_pairs(const Command& c) {
    std::map<std::pair<std::string, std::string>, std::string> out;
    const auto forbid = [&](const std::string& a, const std::string& b, const std::string& why) {
      if (a == b) return;
      out.emplace(a < b ? std::pair{a, b} : std::pair{b, a}, why);
    };
    for (const Argument& a : c.arguments) {
      for (const std::string& name : a.conflicts) {
        if (c.argument(name) != nullptr) forbid(a.id, name, "");
        if (const Group* g = c.group(name)) {
          for (const std::string& m : g->members) forbid(a.id, m, " (a conflict with group " + name + ")");
        }
      }
    }
    for (const Group& g : c.groups) {
      if (g.multiple) continue;
      for (const std::string& a : g.members) {
        for (const std::string& b : g.members) forbid(a, b, " (group " + g.name + " takes one member only)");
      }
    }
    return out;
  }

  // Only arguments that both describe: a new one was in no line, a removed one is reported.
  void compare_conflicts(const Command& was, const Command& now) {
    const auto both = [&](const std::pair<std::string, std::string>& p) {
      return was.argument(p.first) && was.argument(p.second) && now.argument(p.first) &&
             now.argument(p.second);
    };
    const auto old_pairs = forbidden_pairs(was);
    const auto new_pairs = forbidden_pairs(now);
    for (const auto& [pair, why] : new_pairs) {
      if (both(pair) && !old_pairs.contains(pair)) {
        add(Class::Breaking, now.path + ": " + now.argument(pair.first)->label() + " and " +
                                 now.argument(pair.second)->label() + " can no longer be given together" +
                                 why);
      }
    }
    for (const auto& [pair, why] : old_pairs) {
      if (both(pair) && !new_pairs.contains(pair)) {
        add(Class::Additive, now.path + ": " + now.argument(pair.first)->label() + " and " +
                                 now.argument(pair.second)->label() + " may now be given together");
      }
    }
  }

  // A required group asks a line for one of its members. A line that answered each of the old
  // demands answers a new one when some old demand (a required group or argument) holds no
  // argument outside it.
  static std::vector<std::set<std::string>> demands(const Command& c) {
    std::vector<std::set<std::string>> out;
    for (const Group& g : c.groups) {
      if (g.required) out.emplace_back(g.members.begin(), g.members.end());
    }
    for (const Argument& a : c.arguments) {
      if (a.required) out.push_back({a.id});
    }
    return out;
  }

  static bool met_by(const std::set<std::string>& demand, const std::vector<std::set<std::string>>& others) {
    return std::any_of(others.begin(), others.end(), [&](const std::set<std::string>& o) {
      return std::includes(demand.begin(), demand.end(), o.begin(), o.end());
    });
  }

  void compare_requirements(const Command& was, const Command& now) {
    const auto old_demands = demands(was);
    const auto new_demands = demands(now);
    const auto listed = [](const Command& c, const Group& g) {
      std::string out;
      for (const std::string& m : g.members) {
        const Argument* a = c.argument(m);
        out += (out.empty() ? "" : ", ") + (a ? a->label() : m);
      }
      return out;
    };
    for (const Group& g : now.groups) {
      if (g.required && !met_by({g.members.begin(), g.members.end()}, old_demands)) {
        add(Class::Breaking,
            now.path + ": group " + g.name + ": a line must now give one of " + listed(now, g));
      }
    }
    for (const Group& g : was.groups) {
      if (g.required && !met_by({g.members.begin(), g.members.end()}, new_demands)) {
        add(Class::Additive,
            now.path + ": group " + g.name + ": a line need no longer give one of " + listed(was, g));
      }
    }
  }

  const json::Value& was_;
  const json::Value& now_;
  std::map<std::string, Command, std::less<>> old_commands_;
  std::map<std::string, Command, std::less<>> new_commands_;
  std::vector<Difference> found_;
};

// Why a description cannot be compared, or "".
std::string unreadable(const json::Value& d, std::string_view name) {
  ShapeCheck check;
  if (!check.object(d, description_shape, "")) return std::string(name) + ": " + check.error;
  if (d.find("format")->text != known_format) {
    return std::string(name) + ": /format: format " + d.find("format")->text +
           ", which this checker does not read (it reads format " + std::string(known_format) + ")";
  }
  return {};
}

std::optional<std::pair<long, long>> major_minor(std::string_view version) {
  long parts[2] = {0, 0};
  std::size_t at = 0;
  for (long& part : parts) {
    const std::size_t start = at;
    while (at < version.size() && version[at] >= '0' && version[at] <= '9' && at - start < 9) {
      part = part * 10 + (version[at] - '0');
      ++at;
    }
    if (at == start) return std::nullopt;
    if (&part == &parts[0] && (at >= version.size() || version[at++] != '.')) return std::nullopt;
  }
  return std::pair{parts[0], parts[1]};
}

std::optional<json::Value> read_description(const char* file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = std::string("cannot read ") + file;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseResult parsed = json::parse(text.str());
  if (!parsed.value) error = std::string(file) + ": " + parsed.error;
  return std::move(parsed.value);
}

constexpr const char* usage =
    "usage: grammar_compat RELEASED.json CURRENT.json\n"
    "\n"
    "Compares the JSON description of a released command line with the current one and prints\n"
    "each difference with its class: breaking (a line that worked may fail or mean something\n"
    "else, or a record's type changes), additive, or text only.\n"
    "\n"
    "Exit status:\n"
    "  0  nothing breaks, or the current version is a new minor or major version, which may break\n"
    "  1  a breaking difference that the current version does not allow\n"
    "  2  a file cannot be read or is not a description (the message names the file and the\n"
    "     place in it), or the checker was called wrongly\n";

}  // namespace

Comparison compare(const json::Value& released, const json::Value& current, std::string_view released_name,
                   std::string_view current_name) {
  for (const auto& [d, name] : {std::pair{&released, released_name}, std::pair{&current, current_name}}) {
    if (std::string error = unreadable(*d, name); !error.empty()) return {{}, std::move(error)};
  }
  return {Comparer(released, current).run(), {}};
}

bool may_break(std::string_view released_version, std::string_view current_version) {
  const auto released = major_minor(released_version);
  const auto current = major_minor(current_version);
  return released && current && *current > *released;
}

int compat_main(int argc, const char* const* argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return exit_compatible;
  }
  if (argc != 3) {
    std::fputs(usage, stderr);
    return exit_unreadable;
  }
  std::string error;
  const std::optional<json::Value> released = read_description(argv[1], error);
  const std::optional<json::Value> current = released ? read_description(argv[2], error) : std::nullopt;
  if (!released || !current) {
    std::fprintf(stderr, "grammar_compat: %s\n", error.c_str());
    return exit_unreadable;
  }
  const Comparison c = compare(*released, *current, argv[1], argv[2]);
  if (!c.error.empty()) {
    std::fprintf(stderr, "grammar_compat: %s\n", c.error.c_str());
    return exit_unreadable;
  }
  const auto version = [](const json::Value& d) {
    const json::Value* v = d.find("version");
    return v->is_null() ? std::string("(no version)") : v->text;
  };
  const std::string was = version(*released);
  const std::string now = version(*current);

  std::size_t counts[3] = {0, 0, 0};
  for (const Difference& d : c.differences) {
    ++counts[static_cast<int>(d.kind)];
    std::printf("%s: %s\n", std::string(class_name(d.kind)).c_str(), d.what.c_str());
  }
  std::printf("%s against the released %s: %zu breaking, %zu additive, %zu text only\n", now.c_str(),
              was.c_str(), counts[0], counts[1], counts[2]);
  if (counts[0] == 0) return exit_compatible;
  if (may_break(was, now)) {
    std::printf("%s is a new minor or major version after %s: breaking differences are allowed\n",
                now.c_str(), was.c_str());
    return exit_compatible;
  }
  std::printf(
      "%s breaks compatibility with %s, which only a new minor or major version may do: undo the breaking "
      "differences above, or give the program a new minor or major version\n",
      now.c_str(), was.c_str());
  return exit_breaking;
}

}  // namespace compat
