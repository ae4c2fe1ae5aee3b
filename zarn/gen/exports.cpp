// The description of a command line in the forms other programs read: a JSON Schema of each
// command's arguments, the tool list of the Model Context Protocol, and OpenCLI. Each is written
// from the JSON description alone, so that it says what the description says and nothing else.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zarn/cmdline/value_kind.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::docs {
namespace {

namespace cl = zarn::cmdline;

const json::Value& at(const json::Value& v, std::string_view key) {
  static const json::Value null;
  const json::Value* found = v.find(key);
  return found != nullptr ? *found : null;
}

std::string_view text(const json::Value& v, std::string_view key) { return at(v, key).text; }
bool flag(const json::Value& v, std::string_view key) { return at(v, key).boolean; }

json::Value number(std::string text) {
  json::Value v;
  v.kind = json::Value::Kind::Number;
  v.text = std::move(text);
  return v;
}

json::Value strings(std::initializer_list<std::string_view> items) {
  json::Value out = json::Value::array();
  for (std::string_view s : items) out.push(json::Value::of(s));
  return out;
}

// How a value of each type of the description is given in JSON, from the engine's table of
// kinds: the whole numbers as integers within their kind's range, the double as a number of a
// size below 1e22, text and paths as strings.
struct Kind {
  std::string_view json_type;
  std::string minimum;  // both included; empty for a kind without them
  std::string maximum;
  bool is_double = false;
};

// The double's reader (internal::read_double) takes a size below 10^22 and none as large.
constexpr double double_limit = 1e22;
constexpr std::string_view double_limit_json = "1e22";

Kind kind_from(const cl::ValueKind& k) {
  switch (k.json) {
    case cl::JsonForm::Boolean: return {"boolean", "", ""};
    case cl::JsonForm::String: return {"string", "", ""};
    case cl::JsonForm::Number: break;
  }
  if (!k.is_integer()) return {"number", "", "", true};
  const std::uint64_t top = k.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k.bits) - 1;
  if (!k.is_signed()) return {"integer", "0", std::to_string(top)};
  return {"integer", "-" + std::to_string((top >> 1) + 1), std::to_string(top >> 1)};
}

const Kind* kind_of(std::string_view type) {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> out;
    for (const cl::ValueKind& k : cl::value_kinds) out.push_back(kind_from(k));
    return out;
  }();
  const cl::ValueKind* k = cl::kind_named(type);
  return k == nullptr ? nullptr : &kinds[static_cast<std::size_t>(k->type)];
}

// A word its kind's reader took (a default) as a JSON number of the same value, digit for digit:
// without a '+' sign or the leading zeros of its whole part, with "0" before a point that begins
// it and no point after its last digit. A whole number's "-0" is 0; a double's keeps its sign,
// as the double does.
std::string json_number(std::string_view word, bool whole_number) {
  std::string out;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
    if (word[0] == '-') out = "-";
    word.remove_prefix(1);
  }
  const std::size_t e = std::min(word.find_first_of("eE"), word.size());
  const std::string_view exponent = word.substr(e);  // 'e', a sign or not, digits: as JSON has it
  const std::string_view mantissa = word.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = mantissa.substr(std::min(point + 1, mantissa.size()));
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  out += whole.empty() ? "0" : whole;
  if (!fraction.empty()) out.append(".").append(fraction);
  out += exponent;
  if (whole_number && out == "-0") out = "0";
  return out;
}

// A value as typed (a default) in the JSON of its type: a number as a number, anything else as
// a string.
json::Value typed_value(const Kind* kind, std::string_view word) {
  if (kind == nullptr || (kind->json_type != "integer" && kind->json_type != "number"))
    return json::Value::of(word);
  return number(json_number(word, kind->json_type == "integer"));
}

// Whether a bound of a declared range, as the description writes it, lies within the double's
// limit on its side: then the range bounds that side alone.
bool within_double_limit(std::string_view bound, bool high) {
  double value = 0;
  std::from_chars(bound.data(), bound.data() + bound.size(), value);
  return high ? value < double_limit : value > -double_limit;
}

// The schema of one value of an argument: of its kind, within its declared range (a list's and
// an option given again's each item too), one of its choices.
json::Value one_value_schema(const json::Value& arg, const Kind* kind) {
  json::Value one = json::Value::object();
  one.set("type", json::Value::of(kind != nullptr ? kind->json_type : "string"));
  const json::Value& range = at(arg, "range");
  const bool ranged = kind != nullptr && kind->json_type != "string" && !range.is_null();
  if (ranged) {
    one.set("minimum", at(range, "min"));
    one.set("maximum", at(range, "max"));
  } else if (kind != nullptr && !kind->minimum.empty()) {
    one.set("minimum", number(kind->minimum));
    one.set("maximum", number(kind->maximum));
  }
  if (kind != nullptr && kind->is_double) {
    // The reader's limit where no declared bound lies within it.
    if (!ranged || !within_double_limit(text(range, "min"), false))
      one.set("exclusiveMinimum", number("-" + std::string(double_limit_json)));
    if (!ranged || !within_double_limit(text(range, "max"), true))
      one.set("exclusiveMaximum", number(std::string(double_limit_json)));
  }
  if (const json::Value* choices = arg.find("choices")) one.set("enum", *choices);
  return one;
}

// The schema of one argument's value in the object of a command's arguments.
json::Value value_schema(const json::Value& arg) {
  const Kind* kind = kind_of(text(arg, "type"));
  json::Value one = one_value_schema(arg, kind);
  if (flag(arg, "counts")) {
    // A count, or true for once: a caller that knows only flags still says `-v`.
    one = json::Value::object();
    one.set("type", strings({"integer", "boolean"}));
    one.set("minimum", json::Value::of(std::int64_t{0}));
    one.set("maximum", number(std::string(at(arg, "count_max").text)));
  }
  json::Value out = one;
  if (flag(arg, "trailing_list") || flag(arg, "repeats")) {
    out = json::Value::object();
    out.set("type", json::Value::of("array"));
    out.set("items", one);
    if (flag(arg, "required")) out.set("minItems", json::Value::of(std::int64_t{1}));
  }
  if (!text(arg, "help").empty()) out.set("description", json::Value::of(text(arg, "help")));
  if (!at(arg, "default").is_null()) out.set("default", typed_value(kind, text(arg, "default")));
  if (flag(arg, "counts")) {
    out.set("default", json::Value::of(std::int64_t{0}));
  } else if (kind != nullptr && kind->json_type == "boolean") {
    out.set("default", json::Value::of(false));
  }
  return out;
}

// The arguments that `id` names in a conflict: the argument of that id, or each member of the
// group of that name.
std::vector<std::string_view> named(const json::Value& command, std::string_view id) {
  for (const json::Value& g : at(command, "groups").items) {
    if (text(g, "name") != id) continue;
    std::vector<std::string_view> members;
    for (const json::Value& m : at(g, "members").items) members.push_back(m.text);
    return members;
  }
  return {id};
}

const json::Value* argument(const json::Value& command, std::string_view id) {
  for (const json::Value& a : at(command, "arguments").items) {
    if (text(a, "id") == id) return &a;
  }
  return nullptr;
}

// A schema that holds when every argument of `ids` is given: present in the object, and true
// for a flag (false is a flag not given).
json::Value given(const json::Value& command, const std::vector<std::string_view>& ids) {
  json::Value out = json::Value::object();
  json::Value required = json::Value::array();
  json::Value flags = json::Value::object();
  for (std::string_view id : ids) {
    required.push(json::Value::of(id));
    const json::Value* a = argument(command, id);
    if (a != nullptr && text(*a, "type") == "flag") {
      flags.set(std::string(id), json::Value::object().set("const", json::Value::of(true)));
    }
  }
  out.set("required", std::move(required));
  if (!flags.members.empty()) out.set("properties", std::move(flags));
  return out;
}

json::Value negated(json::Value v) { return json::Value::object().set("not", std::move(v)); }

// What the parser refuses beyond each value: conflicting pairs given together, a required group
// with no member given, an exclusive group with more than one.
json::Value constraints(const json::Value& command) {
  json::Value out = json::Value::array();
  // Each pair once, in the order of the arguments, whichever of the two declares it.
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  for (const json::Value& a : at(command, "arguments").items) {
    for (const json::Value& c : at(a, "conflicts").items) {
      for (std::string_view other : named(command, c.text)) {
        const std::string_view id = text(a, "id");
        if (other == id || !pairs.insert(std::minmax(id, other)).second) continue;
        out.push(negated(given(command, {id, other})));
      }
    }
  }
  for (const json::Value& g : at(command, "groups").items) {
    const bool required = flag(g, "required");
    const bool exclusive = !flag(g, "multiple");
    if (!required && !exclusive) continue;
    json::Value each = json::Value::array();
    for (const json::Value& m : at(g, "members").items) each.push(given(command, {m.text}));
    json::Value rule = json::Value::object();
    if (required && exclusive) {
      rule.set("oneOf", std::move(each));
    } else if (required) {
      rule.set("anyOf", std::move(each));
    } else {
      // None given, or exactly one: with two given, two alternatives hold.
      json::Value none = negated(json::Value::object().set("anyOf", each));
      each.items.insert(each.items.begin(), std::move(none));
      rule.set("oneOf", std::move(each));
    }
    out.push(std::move(rule));
  }
  return out;
}

std::string tool_name(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == ' ') c = '-';
  }
  return out;
}

}  // namespace

json::Value arguments_schema(const json::Value& command, const json::Value* description) {
  // A global option of a command above is given to this one too, as the parser takes it here.
  std::vector<const json::Value*> args;
  const std::string path(text(command, "path"));
  if (description != nullptr) {
    for (const json::Value& above : at(*description, "commands").items) {
      if (!path.starts_with(std::string(text(above, "path")) + " ")) continue;
      for (const json::Value& a : at(above, "arguments").items) {
        if (flag(a, "global")) args.push_back(&a);
      }
    }
  }
  for (const json::Value& a : at(command, "arguments").items) args.push_back(&a);
  json::Value schema = json::Value::object();
  schema.set("$schema", json::Value::of("https://json-schema.org/draft/2020-12/schema"));
  schema.set("title", json::Value::of(text(command, "path")));
  schema.set("description", json::Value::of(text(command, "about")));
  schema.set("type", json::Value::of("object"));
  json::Value properties = json::Value::object();
  json::Value required = json::Value::array();
  for (const json::Value* a : args) {
    properties.set(std::string(text(*a, "id")), value_schema(*a));
    if (flag(*a, "required")) required.push(json::Value::of(text(*a, "id")));
  }
  schema.set("properties", std::move(properties));
  if (!required.items.empty()) schema.set("required", std::move(required));
  schema.set("additionalProperties", json::Value::of(false));
  if (json::Value rules = constraints(command); !rules.items.empty()) schema.set("allOf", std::move(rules));
  return schema;
}

std::vector<Page> tool_schemas(const json::Value& description) {
  std::vector<Page> out;
  for (const json::Value& c : at(description, "commands").items) {
    out.push_back(Page{tool_name(text(c, "path")), json::write(arguments_schema(c, &description))});
  }
  return out;
}

std::string tool_list(const json::Value& description) {
  json::Value tools = json::Value::array();
  for (const json::Value& c : at(description, "commands").items) {
    // A tool is a command that runs: shown, and complete without a subcommand.
    if (flag(c, "hidden") || flag(c, "subcommand_required")) continue;
    json::Value schema = arguments_schema(c, &description);
    schema.members.erase(schema.members.begin());  // "$schema": the list's reader knows the dialect
    json::Value tool = json::Value::object();
    tool.set("name", json::Value::of(tool_name(text(c, "path"))));
    tool.set("description", json::Value::of(text(c, "about")));
    tool.set("inputSchema", std::move(schema));
    tools.push(std::move(tool));
  }
  return json::write(json::Value::object().set("tools", std::move(tools)));
}

// -- OpenCLI ---------------------------------------------------------------------------------------

namespace {

json::Value meta(std::string_view name, json::Value value) {
  return json::Value::object().set("name", json::Value::of(name)).set("value", std::move(value));
}

// What an argument of the description says that OpenCLI has no field for.
json::Value arg_metadata(const json::Value& a) {
  json::Value out = json::Value::array();
  out.push(meta("id", json::Value::of(text(a, "id"))));
  out.push(meta("type", json::Value::of(text(a, "type"))));
  if (!at(a, "default").is_null()) out.push(meta("default", at(a, "default")));
  if (!at(a, "conflicts").items.empty()) out.push(meta("conflicts", at(a, "conflicts")));
  if (flag(a, "path")) out.push(meta("path", json::Value::of(true)));
  return out;
}

json::Value arity(std::int64_t minimum, std::int64_t maximum) {
  json::Value out = json::Value::object().set("minimum", json::Value::of(minimum));
  if (maximum >= 0) out.set("maximum", json::Value::of(maximum));
  return out;
}

json::Value opencli_argument(const json::Value& a) {
  const bool list = flag(a, "trailing_list");
  const bool required = flag(a, "required");
  json::Value out = json::Value::object();
  out.set("name", json::Value::of(text(a, "value_name")));
  out.set("required", json::Value::of(required));
  out.set("arity", arity(required ? 1 : 0, list ? -1 : 1));
  if (const json::Value* choices = a.find("choices")) out.set("acceptedValues", *choices);
  if (!text(a, "help").empty()) out.set("description", json::Value::of(text(a, "help")));
  out.set("hidden", json::Value::of(flag(a, "hidden")));
  out.set("metadata", arg_metadata(a));
  return out;
}

json::Value opencli_option(const json::Value& a, bool recursive) {
  const bool has_long = !at(a, "long").is_null();
  json::Value out = json::Value::object();
  out.set("name", json::Value::of(has_long ? "--" + std::string(text(a, "long"))
                                           : "-" + std::string(text(a, "short"))));
  if (has_long && !at(a, "short").is_null())
    out.set("aliases", strings({"-" + std::string(text(a, "short"))}));
  out.set("required", json::Value::of(flag(a, "required")));
  if (text(a, "type") != "flag") {
    json::Value value = json::Value::object();
    value.set("name", json::Value::of(text(a, "value_name")));
    value.set("required", json::Value::of(true));
    value.set("arity", arity(1, 1));
    if (const json::Value* choices = a.find("choices")) value.set("acceptedValues", *choices);
    out.set("arguments", json::Value::array().push(std::move(value)));
  }
  if (!text(a, "help").empty()) out.set("description", json::Value::of(text(a, "help")));
  out.set("recursive", json::Value::of(recursive));
  out.set("hidden", json::Value::of(flag(a, "hidden")));
  out.set("metadata", arg_metadata(a));
  return out;
}

// The arguments, options and subcommands of `command` into `out`, and what OpenCLI cannot say of
// the command into its metadata.
// `metadata` goes after what the body says of the command.
void opencli_body(json::Value& out, const json::Value& description, const json::Value& command, bool root,
                  std::vector<json::Value> more_metadata = {}) {
  json::Value arguments = json::Value::array();
  json::Value options = json::Value::array();
  for (const json::Value& a : at(command, "arguments").items) {
    if (at(a, "position").is_null()) {
      options.push(opencli_option(a, false));
    } else {
      arguments.push(opencli_argument(a));
    }
  }
  const json::Value& built_in = at(description, "built_in");
  // -h/--help on every command, -V/--version where the command has a version.
  if (root) options.push(opencli_option(at(built_in, "help_flag"), true));
  if (!at(command, "version").is_null()) options.push(opencli_option(at(built_in, "version_flag"), false));
  if (!arguments.items.empty()) out.set("arguments", std::move(arguments));
  if (!options.items.empty()) out.set("options", std::move(options));

  json::Value commands = json::Value::array();
  const std::string path(text(command, "path"));
  for (const json::Value& word : at(command, "subcommands").items) {
    for (const json::Value& sub : at(description, "commands").items) {
      if (text(sub, "path") != path + " " + word.text) continue;
      json::Value c = json::Value::object();
      c.set("name", json::Value::of(word.text));
      json::Value aliases = json::Value::array();
      for (const json::Value& alias : at(sub, "aliases").items) aliases.push(at(alias, "word"));
      if (!aliases.items.empty()) c.set("aliases", std::move(aliases));
      opencli_body(c, description, sub, false);
      c.set("description", json::Value::of(text(sub, "about")));
      c.set("hidden", json::Value::of(flag(sub, "hidden")));
      commands.push(std::move(c));
    }
  }
  if (!at(command, "subcommands").items.empty()) {
    const json::Value& help = at(built_in, "help_subcommand");
    json::Value c = json::Value::object();
    c.set("name", at(help, "word"));
    c.set("arguments", json::Value::array().push(json::Value::object()
                                                     .set("name", json::Value::of("COMMAND"))
                                                     .set("required", json::Value::of(false))
                                                     .set("arity", arity(0, -1))));
    c.set("description", at(help, "about"));
    c.set("metadata", json::Value::array().push(meta("built_in", json::Value::of(true))));
    commands.push(std::move(c));
  }
  if (!commands.items.empty()) out.set("commands", std::move(commands));

  json::Value metadata = json::Value::array();
  metadata.push(meta("path", at(command, "path")));
  if (!at(command, "record").is_null()) metadata.push(meta("record", at(command, "record")));
  if (flag(command, "subcommand_required")) metadata.push(meta("subcommand_required", json::Value::of(true)));
  if (flag(command, "help_on_empty")) metadata.push(meta("help_on_empty", json::Value::of(true)));
  if (!at(command, "aliases").items.empty()) metadata.push(meta("aliases", at(command, "aliases")));
  if (!at(command, "groups").items.empty()) metadata.push(meta("groups", at(command, "groups")));
  for (json::Value& m : more_metadata) metadata.push(std::move(m));
  out.set("metadata", std::move(metadata));
}

}  // namespace

std::string opencli(const json::Value& description) {
  const json::Value* root = nullptr;
  for (const json::Value& c : at(description, "commands").items) {
    if (text(c, "path") == text(description, "program")) root = &c;
  }
  json::Value out = json::Value::object();
  out.set("opencli", json::Value::of("0.1"));
  json::Value info = json::Value::object();
  info.set("title", at(description, "program"));
  info.set("version", json::Value::of(text(description, "version")));
  if (root != nullptr) info.set("description", json::Value::of(text(*root, "about")));
  out.set("info", std::move(info));
  // Short options may be bundled (-ab, and -abVALUE for the last one's value); a value follows its
  // option as the next word, or after '='.
  out.set("conventions", json::Value::object()
                             .set("groupOptions", json::Value::of(true))
                             .set("optionSeparator", json::Value::of(" ")));
  json::Value codes = json::Value::array();
  for (const json::Value& e : at(description, "exit_statuses").items) {
    codes.push(json::Value::object().set("code", at(e, "code")).set("description", at(e, "meaning")));
  }
  // What the description says of the program beyond its commands.
  std::vector<json::Value> program;
  program.push_back(meta("format", at(description, "format")));
  if (!at(description, "environment").items.empty())
    program.push_back(meta("environment", at(description, "environment")));
  if (root != nullptr) opencli_body(out, description, *root, true, std::move(program));
  if (!codes.items.empty()) out.set("exitCodes", std::move(codes));
  return json::write(out);
}

}  // namespace zarn::gen::docs
