#include "tools/compat.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace compat {

std::string_view class_name(Class c) {
  switch (c) {
    case Class::Breaking: return "breaking";
    case Class::Additive: return "additive";
    case Class::TextOnly: return "text only";
  }
  return {};
}

namespace {

// Reads the members of a description, noting the first that is missing or of the wrong kind, so
// that a malformed file gives one clear error instead of a comparison of half-read values.
class Fields {
 public:
  explicit Fields(std::string& error) : error_(error) {}

  const json::Value& member(const json::Value& v, std::string_view key, json::Value::Kind kind,
                            bool nullable = false) {
    const json::Value* m = v.find(key);
    if (m != nullptr && (m->kind == kind || (nullable && m->is_null()))) return *m;
    if (error_.empty()) error_ = "no " + std::string(key) + " where the description needs one";
    return empty_;
  }
  std::string text(const json::Value& v, std::string_view key) {
    return member(v, key, json::Value::Kind::String, true).text;
  }
  bool flag(const json::Value& v, std::string_view key) {
    return member(v, key, json::Value::Kind::Bool).boolean;
  }
  const std::vector<json::Value>& list(const json::Value& v, std::string_view key) {
    return member(v, key, json::Value::Kind::Array).items;
  }
  bool present(const json::Value& v, std::string_view key) {
    const json::Value* m = v.find(key);
    return m != nullptr && !m->is_null();
  }

 private:
  std::string& error_;
  json::Value empty_;
};

// Whether value type `to` accepts every word that `from` does, and more.
bool widens(std::string_view from, std::string_view to) {
  static constexpr std::string_view wider[][2] = {
      {"u32", "u64"}, {"u32", "i64"},  {"u32", "text"}, {"u32", "path"}, {"u64", "text"}, {"u64", "path"},
      {"i32", "i64"}, {"i32", "text"}, {"i32", "path"}, {"i64", "text"}, {"i64", "path"}, {"text", "path"}};
  for (const auto& pair : wider) {
    if (pair[0] == from && pair[1] == to) return true;
  }
  return false;
}

class Comparer {
 public:
  Comparer() : f_(error_) {}

  Comparison run(const json::Value& released, const json::Value& current) {
    if (released.kind != json::Value::Kind::Object || current.kind != json::Value::Kind::Object) {
      return {{}, "a description is a JSON object"};
    }
    const std::string was_format = f_.member(released, "format", json::Value::Kind::Number).text;
    const std::string now_format = f_.member(current, "format", json::Value::Kind::Number).text;
    if (error_.empty() && was_format != now_format) {
      return {{}, "the descriptions are of different formats, " + was_format + " and " + now_format};
    }
    if (f_.text(released, "program") != f_.text(current, "program")) {
      add(Class::Breaking,
          "program renamed from " + f_.text(released, "program") + " to " + f_.text(current, "program"));
    }
    const json::Value& old_builtin = f_.member(released, "built_in", json::Value::Kind::Object);
    const json::Value& new_builtin = f_.member(current, "built_in", json::Value::Kind::Object);
    for (const char* flag : {"help_flag", "version_flag"}) {
      compare_arg("built-in", f_.member(old_builtin, flag, json::Value::Kind::Object),
                  f_.member(new_builtin, flag, json::Value::Kind::Object));
    }
    const json::Value& old_help = f_.member(old_builtin, "help_subcommand", json::Value::Kind::Object);
    const json::Value& new_help = f_.member(new_builtin, "help_subcommand", json::Value::Kind::Object);
    if (f_.text(old_help, "word") != f_.text(new_help, "word")) {
      add(Class::Breaking,
          "built-in: subcommand " + f_.text(old_help, "word") + " renamed " + f_.text(new_help, "word"));
    }
    text_change("built-in: subcommand " + f_.text(new_help, "word") + ": about text changed",
                f_.text(old_help, "about"), f_.text(new_help, "about"));

    const auto old_commands = index(released);
    const auto new_commands = index(current);
    for (const auto& [path, old_command] : old_commands.ordered) {
      const auto found = new_commands.by_path.find(path);
      if (found != new_commands.by_path.end()) {
        compare_command(path, *old_command, *found->second);
      } else if (!old_commands.by_path.contains(parent(path)) ||
                 new_commands.by_path.contains(parent(path))) {
        // Below a command that is gone too, only the topmost is worth a line.
        add(Class::Breaking, path + ": command removed");
      }
    }
    for (const auto& [path, new_command] : new_commands.ordered) {
      if (old_commands.by_path.contains(path) || !old_commands.by_path.contains(parent(path))) continue;
      add(Class::Additive,
          path + (f_.flag(*new_command, "hidden") ? ": hidden command added" : ": command added"));
    }

    if (!error_.empty()) return {{}, error_};
    Comparison out;
    for (Class c : {Class::Breaking, Class::Additive, Class::TextOnly}) {
      for (Difference& d : found_) {
        if (d.kind == c) out.differences.push_back(std::move(d));
      }
    }
    return out;
  }

 private:
  struct Index {
    std::vector<std::pair<std::string, const json::Value*>> ordered;
    std::map<std::string, const json::Value*, std::less<>> by_path;
  };

  static std::string parent(const std::string& path) {
    const std::size_t space = path.rfind(' ');
    return space == std::string::npos ? std::string() : path.substr(0, space);
  }

  Index index(const json::Value& description) {
    Index out;
    for (const json::Value& c : f_.list(description, "commands")) {
      const std::string path = f_.text(c, "path");
      out.ordered.emplace_back(path, &c);
      out.by_path.emplace(path, &c);
    }
    return out;
  }

  void add(Class c, std::string what) { found_.push_back(Difference{c, std::move(what)}); }

  void text_change(const std::string& what, const std::string& was, const std::string& now) {
    if (was != now)
      add(Class::TextOnly, what + "\n  was: " + json::quote(was) + "\n  now: " + json::quote(now));
  }

  // How an argument is named to a reader: "option --reply-to", "argument <TARGET>".
  std::string label(const json::Value& a) {
    if (f_.present(a, "position")) {
      const bool required = f_.flag(a, "required");
      std::string name = (required ? "<" : "[") + f_.text(a, "value_name") + (required ? ">" : "]");
      return "argument " + name + (f_.flag(a, "trailing_list") ? "..." : "");
    }
    const std::string name = f_.present(a, "long") ? "--" + f_.text(a, "long") : "-" + f_.text(a, "short");
    return (f_.text(a, "type") == "flag" ? "flag " : "option ") + name;
  }

  void compare_command(const std::string& path, const json::Value& was, const json::Value& now) {
    const bool was_hidden = f_.flag(was, "hidden");
    const bool now_hidden = f_.flag(now, "hidden");
    if (!was_hidden && now_hidden) add(Class::Breaking, path + ": shown command hidden");
    if (was_hidden && !now_hidden) add(Class::Additive, path + ": hidden command now shown");
    compare_aliases(path, was, now);
    if (f_.text(was, "record") != f_.text(now, "record")) {
      add(Class::Breaking, path + ": record renamed from " + f_.text(was, "record") + " to " +
                               f_.text(now, "record") + " in the dump");
    }
    if (f_.present(was, "version") != f_.present(now, "version")) {
      add(f_.present(now, "version") ? Class::Additive : Class::Breaking,
          path + (f_.present(now, "version") ? ": --version added" : ": --version removed"));
    }
    if (f_.flag(was, "subcommand_required") != f_.flag(now, "subcommand_required")) {
      add(f_.flag(now, "subcommand_required") ? Class::Breaking : Class::Additive,
          path + (f_.flag(now, "subcommand_required") ? ": a subcommand is now required"
                                                      : ": a subcommand is no longer required"));
    }
    if (f_.flag(was, "help_on_empty") != f_.flag(now, "help_on_empty")) {
      add(Class::Breaking,
          path + (f_.flag(now, "help_on_empty") ? ": given nothing, now shows its help"
                                                : ": given nothing, no longer shows its help"));
    }
    compare_order(path + ": subcommands listed in another order", texts(was, "subcommands"),
                  texts(now, "subcommands"));
    compare_groups(path, was, now);
    compare_args(path, was, now);
    compare_conflicts(path, was, now);
    text_change(path + ": about text changed", f_.text(was, "about"), f_.text(now, "about"));
  }

  void compare_aliases(const std::string& path, const json::Value& was, const json::Value& now) {
    std::map<std::string, bool> old_aliases;
    for (const json::Value& a : f_.list(was, "aliases"))
      old_aliases[f_.text(a, "word")] = f_.flag(a, "hidden");
    std::map<std::string, bool> new_aliases;
    for (const json::Value& a : f_.list(now, "aliases"))
      new_aliases[f_.text(a, "word")] = f_.flag(a, "hidden");
    for (const auto& [word, hidden] : old_aliases) {
      const auto found = new_aliases.find(word);
      if (found == new_aliases.end()) {
        add(Class::Breaking, path + ": alias " + word + " removed");
      } else if (!hidden && found->second) {
        add(Class::Breaking, path + ": shown alias " + word + " hidden");
      } else if (hidden && !found->second) {
        add(Class::Additive, path + ": hidden alias " + word + " now shown");
      }
    }
    for (const auto& [word, hidden] : new_aliases) {
      if (!old_aliases.contains(word)) add(Class::Additive, path + ": alias " + word + " added");
    }
  }

  // The entries that both lists hold, compared in their order.
  void compare_order(const std::string& what, const std::vector<std::string>& was,
                     const std::vector<std::string>& now) {
    const auto common = [](const std::vector<std::string>& list, const std::vector<std::string>& other) {
      std::vector<std::string> out;
      for (const std::string& k : list) {
        if (std::find(other.begin(), other.end(), k) != other.end()) out.push_back(k);
      }
      return out;
    };
    if (common(was, now) != common(now, was)) add(Class::TextOnly, what);
  }

  std::vector<std::string> texts(const json::Value& v, std::string_view key) {
    std::vector<std::string> out;
    for (const json::Value& item : f_.list(v, key)) out.push_back(item.text);
    return out;
  }

  // The ids of `command`'s options, in the order its help lists them.
  std::vector<std::string> option_ids(const json::Value& command) {
    std::vector<std::string> out;
    for (const json::Value& a : f_.list(command, "arguments")) {
      if (!f_.present(a, "position")) out.push_back(f_.text(a, "id"));
    }
    return out;
  }

  // The pairs of ids that cannot be given together, each pair in one order: the parser refuses a
  // conflict whichever of the two declares it.
  std::vector<std::pair<std::string, std::string>> conflict_pairs(const json::Value& command) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const json::Value& a : f_.list(command, "arguments")) {
      for (const json::Value& other : f_.list(a, "conflicts")) {
        const std::string id = f_.text(a, "id");
        const std::pair<std::string, std::string> pair =
            id < other.text ? std::pair{id, other.text} : std::pair{other.text, id};
        if (std::find(out.begin(), out.end(), pair) == out.end()) out.emplace_back(pair);
      }
    }
    return out;
  }

  // An id as a reader knows it: the argument's name, or the group's.
  std::string named(const json::Value& command, const std::string& id) {
    for (const json::Value& a : f_.list(command, "arguments")) {
      if (f_.text(a, "id") == id) return label(a);
    }
    return "group " + id;
  }

  void compare_conflicts(const std::string& path, const json::Value& was, const json::Value& now) {
    const auto old_pairs = conflict_pairs(was);
    const auto new_pairs = conflict_pairs(now);
    for (const auto& pair : new_pairs) {
      if (std::find(old_pairs.begin(), old_pairs.end(), pair) == old_pairs.end()) {
        add(Class::Breaking,
            path + ": new conflict between " + named(now, pair.first) + " and " + named(now, pair.second));
      }
    }
    for (const auto& pair : old_pairs) {
      if (std::find(new_pairs.begin(), new_pairs.end(), pair) == new_pairs.end()) {
        add(Class::Additive, path + ": conflict between " + named(was, pair.first) + " and " +
                                 named(was, pair.second) + " dropped");
      }
    }
  }

  // Ids that conflicts of `command`'s arguments name.
  std::vector<std::string> conflict_names(const json::Value& command) {
    std::vector<std::string> out;
    for (const json::Value& a : f_.list(command, "arguments")) {
      for (const json::Value& id : f_.list(a, "conflicts")) out.push_back(id.text);
    }
    return out;
  }

  void compare_groups(const std::string& path, const json::Value& was, const json::Value& now) {
    const std::vector<std::string> named = conflict_names(now);
    std::map<std::string, const json::Value*> old_groups;
    for (const json::Value& g : f_.list(was, "groups")) old_groups[f_.text(g, "name")] = &g;
    for (const json::Value& g : f_.list(now, "groups")) {
      const std::string name = f_.text(g, "name");
      const bool required = f_.flag(g, "required");
      const bool multiple = f_.flag(g, "multiple");
      const auto found = old_groups.find(name);
      if (found == old_groups.end()) {
        add(required || !multiple ? Class::Breaking : Class::Additive, path + ": group " + name + " added");
        continue;
      }
      const json::Value& old = *found->second;
      old_groups.erase(found);
      if (f_.flag(old, "required") != required) {
        add(required ? Class::Breaking : Class::Additive,
            path + ": group " + name + (required ? " made required" : " no longer required"));
      }
      if (f_.flag(old, "multiple") != multiple) {
        add(multiple ? Class::Additive : Class::Breaking,
            path + ": group " + name +
                (multiple ? " now takes several members" : " now takes one member only"));
      }
      // Members matter where the group constrains a line or a conflict names it; a group that
      // does neither follows the arguments, whose own differences are reported.
      const bool constrains =
          required || !multiple || std::find(named.begin(), named.end(), name) != named.end();
      const std::vector<std::string> old_members = texts(old, "members");
      for (const json::Value& m : f_.list(g, "members")) {
        if (constrains && std::find(old_members.begin(), old_members.end(), m.text) == old_members.end()) {
          add(Class::Breaking, path + ": group " + name + " now holds " + m.text);
        }
      }
    }
    for (const auto& [name, group] : old_groups) add(Class::Additive, path + ": group " + name + " removed");
  }

  void compare_args(const std::string& path, const json::Value& was, const json::Value& now) {
    std::map<std::string, const json::Value*> old_args;
    for (const json::Value& a : f_.list(was, "arguments")) old_args[f_.text(a, "id")] = &a;
    std::map<std::string, const json::Value*> new_args;
    for (const json::Value& a : f_.list(now, "arguments")) new_args[f_.text(a, "id")] = &a;
    for (const json::Value& a : f_.list(was, "arguments")) {
      const auto found = new_args.find(f_.text(a, "id"));
      if (found == new_args.end()) {
        add(Class::Breaking, path + ": " + label(a) + " removed");
      } else {
        compare_arg(path, a, *found->second);
      }
    }
    for (const json::Value& a : f_.list(now, "arguments")) {
      if (old_args.contains(f_.text(a, "id"))) continue;
      const bool required = f_.flag(a, "required");
      add(required ? Class::Breaking : Class::Additive,
          path + ": " + (required ? "required " : "optional ") + label(a) + " added");
    }
    compare_order(path + ": options listed in another order", option_ids(was), option_ids(now));
  }

  // An argument without `choices` takes any text.
  void compare_choices(const std::string& at, const json::Value& was, const json::Value& now) {
    const bool had = f_.present(was, "choices");
    const bool has = f_.present(now, "choices");
    if (!had && !has) return;
    if (!had || !has) {
      add(had ? Class::Additive : Class::Breaking,
          at + (had ? " takes any value, not only its choices" : " takes only a fixed set of choices"));
      return;
    }
    std::set<std::string> old_choices;
    std::set<std::string> new_choices;
    for (const json::Value& c : f_.list(was, "choices")) old_choices.insert(c.text);
    for (const json::Value& c : f_.list(now, "choices")) new_choices.insert(c.text);
    for (const json::Value& c : f_.list(was, "choices")) {
      if (!new_choices.contains(c.text)) add(Class::Breaking, at + ": choice " + c.text + " removed");
    }
    for (const json::Value& c : f_.list(now, "choices")) {
      if (!old_choices.contains(c.text)) add(Class::Additive, at + ": choice " + c.text + " added");
    }
  }

  void compare_arg(const std::string& path, const json::Value& was, const json::Value& now) {
    const std::string at = path + ": " + label(was);
    const bool was_positional = f_.present(was, "position");
    const bool now_positional = f_.present(now, "position");
    if (was_positional != now_positional) {
      add(Class::Breaking, at + (now_positional ? " is now positional" : " is now an option"));
    } else if (was_positional) {
      const std::string from = f_.member(was, "position", json::Value::Kind::Number).text;
      const std::string to = f_.member(now, "position", json::Value::Kind::Number).text;
      if (from != to) add(Class::Breaking, at + " moved from position " + from + " to " + to);
    } else {
      if (f_.text(was, "long") != f_.text(now, "long")) {
        add(Class::Breaking,
            at + (f_.present(now, "long") ? " renamed --" + f_.text(now, "long") : ": long name removed"));
      }
      const std::string old_short = f_.text(was, "short");
      const std::string new_short = f_.text(now, "short");
      if (old_short != new_short) {
        if (old_short.empty()) {
          add(Class::Additive, at + ": short option -" + new_short + " added");
        } else {
          add(Class::Breaking, at + ": short option -" + old_short +
                                   (new_short.empty() ? " removed" : " renamed -" + new_short));
        }
      }
    }

    const std::string old_type = f_.text(was, "type");
    const std::string new_type = f_.text(now, "type");
    if (old_type != new_type) {
      const bool wider = widens(old_type, new_type);
      add(wider ? Class::Additive : Class::Breaking, at + ": value type " +
                                                         (wider                        ? "widened"
                                                          : widens(new_type, old_type) ? "narrowed"
                                                                                       : "changed") +
                                                         " from " + old_type + " to " + new_type);
    } else if (f_.flag(was, "path") != f_.flag(now, "path")) {
      add(Class::Additive,
          at + (f_.flag(now, "path") ? ": now completes file names" : ": no longer completes file names"));
    }
    if (f_.flag(was, "trailing_list") != f_.flag(now, "trailing_list")) {
      add(f_.flag(now, "trailing_list") ? Class::Additive : Class::Breaking,
          at + (f_.flag(now, "trailing_list") ? " now takes the rest of the line"
                                              : " no longer takes a list"));
    }
    compare_choices(at, was, now);
    const bool was_required = f_.flag(was, "required");
    if (was_required != f_.flag(now, "required")) {
      add(was_required ? Class::Additive : Class::Breaking,
          at + (was_required ? " no longer required" : ": optional argument made required"));
    }
    const bool had_default = f_.present(was, "default");
    const bool has_default = f_.present(now, "default");
    const std::string old_default = f_.text(was, "default");
    const std::string new_default = f_.text(now, "default");
    if (had_default && !has_default) {
      add(Class::Breaking, at + ": default " + json::quote(old_default) + " removed");
    } else if (had_default && old_default != new_default) {
      add(Class::Breaking,
          at + ": default changed from " + json::quote(old_default) + " to " + json::quote(new_default));
    } else if (!had_default && has_default) {
      // Where the value had to be given, a default takes nothing away; where it could be left
      // out, leaving it out now means the default.
      add(was_required ? Class::Additive : Class::Breaking,
          at + ": default " + json::quote(new_default) + " added");
    }
    const bool was_hidden = f_.flag(was, "hidden");
    if (was_hidden != f_.flag(now, "hidden")) {
      add(was_hidden ? Class::Additive : Class::Breaking, at + (was_hidden ? ": now shown" : ": now hidden"));
    }
    text_change(at + ": value name changed", f_.text(was, "value_name"), f_.text(now, "value_name"));
    text_change(at + ": help text changed", f_.text(was, "help"), f_.text(now, "help"));
  }

  std::string error_;
  Fields f_;
  std::vector<Difference> found_;
};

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

}  // namespace

Comparison compare(const json::Value& released, const json::Value& current) {
  return Comparer().run(released, current);
}

bool may_break(std::string_view released_version, std::string_view current_version) {
  const auto released = major_minor(released_version);
  const auto current = major_minor(current_version);
  return released && current && *current > *released;
}

int compat_main(int argc, const char* const* argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RELEASED.json CURRENT.json\n", argc > 0 ? argv[0] : "grammar_compat");
    return 2;
  }
  std::string error;
  const std::optional<json::Value> released = read_description(argv[1], error);
  const std::optional<json::Value> current = released ? read_description(argv[2], error) : std::nullopt;
  if (!released || !current) {
    std::fprintf(stderr, "grammar_compat: %s\n", error.c_str());
    return 2;
  }
  const Comparison c = compare(*released, *current);
  if (!c.error.empty()) {
    std::fprintf(stderr, "grammar_compat: %s\n", c.error.c_str());
    return 2;
  }
  const auto version = [](const json::Value& d) {
    const json::Value* v = d.find("version");
    return v != nullptr && v->kind == json::Value::Kind::String ? v->text : std::string("(no version)");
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
  if (counts[0] == 0) return 0;
  if (may_break(was, now)) {
    std::printf("%s is a new minor or major version after %s: breaking differences are allowed\n",
                now.c_str(), was.c_str());
    return 0;
  }
  std::printf(
      "%s breaks compatibility with %s, which only a new minor or major version may do: undo the breaking "
      "differences above, or raise the version in project() of CMakeLists.txt\n",
      now.c_str(), was.c_str());
  return 1;
}

}  // namespace compat
