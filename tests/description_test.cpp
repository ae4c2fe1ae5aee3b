// The JSON description of the command line: the checked-in docs/commands.json read back and
// compared, field by field, with the grammar tables, so that it is proved to hold every
// command, alias, group and argument and nothing else; and the JSON it is written and read as.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tests/help_listing.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;

// A file that cannot be opened reads as empty text, which the parser refuses with "expected a
// value at byte 0". Failure is recorded without stopping the test, and a default value comes back,
// so the lookups that follow fail too: the first message is the one to read.
json::Value read_json(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseResult parsed = json::parse(text.str());
  EXPECT_TRUE(parsed.value) << file << ": " << parsed.error;
  return parsed.value ? *parsed.value : json::Value();
}

// Returns a reference into `v`, which must outlive it. For a missing key the reference is to a
// static default value, so the caller can go on after the failure is recorded.
const json::Value& at(const json::Value& v, std::string_view key) {
  static const json::Value missing;
  const json::Value* m = v.find(key);
  EXPECT_NE(m, nullptr) << "no member " << key;
  return m != nullptr ? *m : missing;
}

// A text member, or "<null>" for null, so that an absent value and an empty one differ.
std::string text(const json::Value& v, std::string_view key) {
  const json::Value& m = at(v, key);
  return m.is_null() ? "<null>" : m.text;
}
// The table side of the comparison with `text`: the tables write an absent text as an empty one,
// which must match the marker for null.
std::string text_or_null(std::string_view s) { return s.empty() ? "<null>" : std::string(s); }
bool flag(const json::Value& v, std::string_view key) { return at(v, key).boolean; }
// Keeps the order of the array, so comparing two results checks the order as well as the words.
std::vector<std::string> texts(const json::Value& v, std::string_view key) {
  std::vector<std::string> out;
  for (const json::Value& item : at(v, key).items) out.push_back(item.text);
  return out;
}

// The records' names as the dump spells them, taken from the dump of each alternative, apart
// from the generator's own derivation: the alternatives of a level's variant are its commands,
// in order.
template <class Variant>
void dumped_names(std::map<std::string, std::string>& out, const std::string& parent,
                  const cl::Command& level) {
  // Guards the indexing of `level.subcommands` below. A failure returns from this function only,
  // leaving `out` unfilled, and `records.at` in `expect_command` then throws for the missing
  // paths.
  ASSERT_EQ(level.subcommands.size(), std::variant_size_v<Variant>) << parent;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          // Builds the alternative with its default field values, since only the name at the front
          // of the dump matters. If the dump has no space, `find` gives npos and the whole text is
          // the name.
          const std::string dump = zarn::cli::dump(Variant(std::in_place_index<I>));
          // The key is the path in the spelling that `expect_command` builds: the parent, a space,
          // then the command's word.
          out[parent + " " + std::string(level.subcommands[I]->name)] = dump.substr(0, dump.find(' '));
        }(),
        ...);
  }
  (std::make_index_sequence<std::variant_size_v<Variant>>());
}

// An argument of the description read back into the tables' terms: null is what the tables
// leave empty (so an empty text in its place is wrong), and the type's name is looked up among
// the engine's own words for each type.
struct DescribedArg {
  std::string id, long_name, short_name, value_name, default_text, help;
  // Stays empty when the description's type name is unknown, so the comparison with the table's
  // type fails.
  std::optional<cl::ValueType> type;
  bool trailing = false, required = false, has_default = false, path = false, hidden = false;
  std::vector<std::string> conflicts;
  // Empty for an argument that is not positional, where the description has null.
  std::optional<long> position;
  std::size_t members = 0;
};

DescribedArg read_arg(const json::Value& j) {
  // For members where null means none: null becomes the empty text the tables use, while an actual
  // empty text is reported.
  const auto nullable = [&](std::string_view key) {
    const json::Value& m = at(j, key);
    EXPECT_TRUE(m.is_null() || !m.text.empty()) << key << " is empty where null stands for none";
    return m.is_null() ? std::string() : m.text;
  };
  DescribedArg d;
  d.id = text(j, "id");
  d.long_name = nullable("long");
  d.short_name = nullable("short");
  d.value_name = nullable("value_name");
  // Read with `text`, not `nullable`: an argument without help must be described by an empty text,
  // as null would read back as "<null>" and differ.
  d.help = text(j, "help");
  // Whether there is a default is kept apart from its text, because a default may itself be empty.
  d.has_default = !at(j, "default").is_null();
  d.default_text = d.has_default ? at(j, "default").text : std::string();
  if (const cl::ValueKind* kind = cl::kind_named(text(j, "type"))) d.type = kind->type;
  d.trailing = flag(j, "trailing_list");
  d.required = flag(j, "required");
  d.path = flag(j, "path");
  d.hidden = flag(j, "hidden");
  d.conflicts = texts(j, "conflicts");
  if (!at(j, "position").is_null()) d.position = std::stol(at(j, "position").text);
  // The count lets `expect_arg` notice a member that nothing here reads.
  d.members = j.members.size();
  return d;
}

// The caller passes the position because it depends on the arguments declared before this one.
void expect_arg(const json::Value& j, const cl::Arg& a, std::optional<long> position,
                const std::string& where) {
  SCOPED_TRACE(where + " " + std::string(a.id));
  const DescribedArg d = read_arg(j);
  EXPECT_EQ(d.id, a.id);
  EXPECT_EQ(d.position, position);
  EXPECT_EQ(d.long_name, a.long_name);
  // A NUL character means no short option; turned into a string it would be one byte long and not
  // equal the empty text.
  EXPECT_EQ(d.short_name, a.short_name == '\0' ? "" : std::string(1, a.short_name));
  // A flag takes no value, so its value name must be null in the description.
  EXPECT_EQ(d.value_name, a.is_flag() ? "" : cl::value_name_of(a));
  EXPECT_EQ(d.type, a.type);
  EXPECT_EQ(d.trailing, a.is_trailing);
  EXPECT_EQ(d.required, a.is_required);
  EXPECT_EQ(d.has_default, a.has_default);
  EXPECT_EQ(d.default_text, a.default_text);
  std::vector<std::string> conflicts;
  for (std::string_view c : a.conflicts) {
    // Empty entries of the table name nothing and are left out of the expected list.
    if (!c.empty()) conflicts.emplace_back(c);
  }
  EXPECT_EQ(d.conflicts, conflicts);
  EXPECT_EQ(d.path, a.type == cl::ValueType::Path);
  EXPECT_EQ(d.help, a.help_text);
  EXPECT_FALSE(d.hidden);
  // Thirteen is the number of keys `read_arg` reads. A key added to the description needs a
  // comparison here as well as a new count.
  EXPECT_EQ(d.members, 13u) << "members the tables do not account for";
}

// Compares command `c` at `path` and then its subcommands, each in turn from `next`, in the
// order the description lists them: depth first, in declaration order.
void expect_command(const std::vector<json::Value>& commands, std::size_t& next, const cl::Command& c,
                    const std::string& path, const std::map<std::string, std::string>& records) {
  ASSERT_LT(next, commands.size()) << "the description has no entry for " << path;
  // `next` is shared by the whole recursion: when a call has run to its end, it stands just past
  // the command's entry and those of all its descendants.
  const json::Value& j = commands[next++];
  SCOPED_TRACE(path);
  EXPECT_EQ(text(j, "path"), path);
  EXPECT_EQ(text(j, "word"), c.name);
  EXPECT_EQ(text(j, "about"), c.about);
  EXPECT_EQ(flag(j, "hidden"), c.hidden);
  std::vector<std::pair<std::string, bool>> aliases;
  for (std::string_view a : c.aliases) {
    // The tables' aliases are all expected to be described as hidden, hence the fixed true.
    if (!a.empty()) aliases.emplace_back(a, true);
  }
  std::vector<std::pair<std::string, bool>> described;
  for (const json::Value& a : at(j, "aliases").items)
    described.emplace_back(text(a, "word"), flag(a, "hidden"));
  EXPECT_EQ(described, aliases);
  // `at` throws for an unknown path, so `records` must be filled for each level of commands before
  // the walk starts.
  EXPECT_EQ(text(j, "record"), records.at(path));
  EXPECT_EQ(text(j, "version"), text_or_null(c.version));
  EXPECT_EQ(flag(j, "subcommand_required"), c.subcommand_required);
  EXPECT_EQ(flag(j, "help_on_empty"), c.help_on_empty);
  std::vector<std::string> words;
  for (const cl::Command* sub : c.subcommands) words.emplace_back(sub->name);
  EXPECT_EQ(texts(j, "subcommands"), words);

  const std::vector<json::Value>& groups = at(j, "groups").items;
  // Sizes are asserted before indexing. A failure returns before the subcommands are visited, so
  // `next` falls behind and later commands are compared with the wrong entries; the first failure
  // is the real one.
  ASSERT_EQ(groups.size(), c.groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(text(groups[i], "name"), c.groups[i].name);
    EXPECT_EQ(texts(groups[i], "members"),
              std::vector<std::string>(c.groups[i].members.begin(), c.groups[i].members.end()));
    EXPECT_EQ(flag(groups[i], "required"), c.groups[i].required);
    EXPECT_EQ(flag(groups[i], "multiple"), c.groups[i].multiple);
  }

  const std::vector<json::Value>& args = at(j, "arguments").items;
  ASSERT_EQ(args.size(), c.args.size());
  long position = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Only positionals advance the count: a flag, a positional, an option and a positional get
    // none, 0, none and 1.
    expect_arg(args[i], c.args[i], c.args[i].is_positional() ? std::optional(position++) : std::nullopt,
               path);
  }
  // Twelve is the number of keys read above, from `path` to `arguments`.
  EXPECT_EQ(j.members.size(), 12u) << "members the tables do not account for";

  for (const cl::Command* sub : c.subcommands) {
    expect_command(commands, next, *sub, path + " " + std::string(sub->name), records);
  }
}

TEST(Description, CheckedInFileHoldsTheWholeGrammarAndNothingElse) {
  const json::Value d = read_json(ZARN_SOURCE_DIR "/docs/commands.json");
  EXPECT_EQ(text(d, "program"), "zarn");
  EXPECT_EQ(text(d, "version"), zarn::cli::root_command.version);
  EXPECT_EQ(at(d, "format").text, "1");

  const json::Value& built_in = at(d, "built_in");
  // The built-in flags and `help` are described apart from the commands, so the walk below does
  // not reach them.
  expect_arg(at(built_in, "help_flag"), cl::help_flag(), std::nullopt, "built-in");
  expect_arg(at(built_in, "version_flag"), cl::version_flag(), std::nullopt, "built-in");
  EXPECT_EQ(text(at(built_in, "help_subcommand"), "word"), cl::help_subcommand().name);
  EXPECT_EQ(text(at(built_in, "help_subcommand"), "about"), cl::help_subcommand().about);

  // The root is no alternative of a variant, so its record name is given by hand. The calls below
  // cover the two levels that have subcommands; another such level needs a call of its own.
  std::map<std::string, std::string> records{{"zarn", "Cli"}};
  dumped_names<zarn::cli::Commands>(records, "zarn", zarn::cli::root_command);
  dumped_names<zarn::cli::LiveCommands>(records, "zarn live",
                                        *zarn::cli::root_command.find_subcommand("live"));

  const std::vector<json::Value>& commands = at(d, "commands").items;
  std::size_t next = 0;
  expect_command(commands, next, zarn::cli::root_command, "zarn", records);
  // The walk fails on a missing entry; this catches entries left over at the end.
  EXPECT_EQ(next, commands.size()) << "the description holds commands the grammar does not";
}

// Each described command with subcommands lists, of them, those that are not hidden, and its
// help lists those, in the same order, then `help`: the description and the help agree.
TEST(Description, ListsTheCommandsThatTheHelpLists) {
  const json::Value d = read_json(ZARN_SOURCE_DIR "/docs/commands.json");
  std::size_t with_subcommands = 0;
  for (const json::Value& c : at(d, "commands").items) {
    const std::vector<std::string> subcommands = texts(c, "subcommands");
    if (subcommands.empty()) continue;
    ++with_subcommands;
    const std::string path = text(c, "path");
    SCOPED_TRACE(path);
    std::vector<std::string> shown;
    for (const json::Value& other : at(d, "commands").items) {
      const std::string other_path = text(other, "path");
      // Keeps direct children only. For "zarn", the path "zarn live" passes, but anything below it
      // has another space from index 5 on. The space added to the prefix stops a command whose
      // word merely begins with this one's from matching.
      if (other_path.rfind(path + " ", 0) == 0 &&
          other_path.find(' ', path.size() + 1) == std::string::npos && !flag(other, "hidden")) {
        shown.push_back(text(other, "word"));
      }
    }
    shown.emplace_back("help");
    EXPECT_EQ(zarn::test::listed_commands(zarn::test::help_of(path)), shown);
  }
  // Keeps the test from passing with nothing compared: the root and `live` both have subcommands.
  EXPECT_GE(with_subcommands, 2u);
}

// -- JSON -----------------------------------------------------------------------------------------

TEST(Json, QuoteEscapesWhatJsonRequiresAndEveryByteReadsBack) {
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a \"b\" \\c/", "\"a \\\"b\\\" \\\\c/\""},
      {"\b\f\n\r\t", "\"\\u0008\\u000c\\n\\r\\t\""},
      {std::string_view("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
      {"caf\u00e9 \u2014 \U0001F600", "\"caf\u00e9 \u2014 \U0001F600\""},
      // A lone continuation byte, a truncated sequence, an overlong '/', an encoded surrogate.
      {"a\x80z", "\"a\\udc80z\""},
      {"\xE2\x82", "\"\\udce2\\udc82\""},
      {"\xC0\xAF", "\"\\udcc0\\udcaf\""},
      {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zarn::cmdline::json_string(c.text), c.quoted) << c.text;
    const json::ParseResult back = json::parse(zarn::cmdline::json_string(c.text));
    ASSERT_TRUE(back.value) << back.error;
    // Reading back must give the original bytes, including those that were not valid UTF-8.
    EXPECT_EQ(back.value->text, c.text);
  }
}

TEST(Json, ParseReadsEscapesAndRefusesWhatIsNotJson) {
  const json::ParseResult ok =
      json::parse(R"( {"a": [1, -2.5e3, true, null], "b\u00e9\ud83d\ude00": "x\/y"} )");
  ASSERT_TRUE(ok.value) << ok.error;
  EXPECT_EQ(ok.value->members.at(1).key, "b\u00e9\U0001F600");
  EXPECT_EQ(ok.value->find("b\u00e9\U0001F600")->text, "x/y");
  EXPECT_EQ(ok.value->find("a")->items.at(1).number, -2500);

  // Offsets count bytes from 0. In "01" the number ends after the 0, so the error is at 1; a
  // repeated member is reported where its second key starts, at 9.
  const struct {
    std::string_view text;
    std::string_view error;
  } refused[] = {
      {"", "expected a value at byte 0"},
      {"{\"a\" 1}", "expected ':' at byte 5"},
      {"[1,\n 2", "expected ']' at byte 6"},
      {"\"\\ud800\"", "a lone surrogate at byte 1"},
      // A lone low surrogate stands for a byte from \udc80 to \udcff only.
      {"\"\\udc7f\"", "a lone surrogate at byte 1"},
      {"\"\\udd00\"", "a lone surrogate at byte 1"},
      {"\"a\nb\"", "a control character in a string at byte 2"},
      {"\"\xff\"", "invalid UTF-8 at byte 1"},
      {"01", "a malformed number at byte 1"},
      {"[] []", "text after the value at byte 3"},
      {"{\"a\": 1, \"a\": 2}", "the member 'a' given twice at byte 9"},
  };
  for (const auto& r : refused) {
    const json::ParseResult result = json::parse(r.text);
    EXPECT_FALSE(result.value) << r.text;
    EXPECT_EQ(result.error, r.error) << r.text;
  }
  // Nesting is bounded, not recursed into without end.
  EXPECT_EQ(json::parse(std::string(100000, '[')).error, "values nested too deeply at byte 64");
}

TEST(Json, WriteLaysOutAsPythonDoes) {
  json::Value v = json::Value::object();
  v.set("a", json::Value::array()).set("b", json::Value::object());
  v.set("c", json::Value::array()
                 .push(json::Value::of(std::int64_t{1}))
                 .push(json::Value::object().set("x", json::Value::of("\u00e9"))));
  v.set("d", json::Value::null()).set("e", json::Value::of(false));
  // The layout of Python's `json.dumps` with an indent of 2 and `ensure_ascii=False`, plus a final
  // newline: empty containers stay on one line and the accented letter is written as itself.
  EXPECT_EQ(json::write(v),
            "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": [\n    1,\n    {\n      \"x\": \"\u00e9\"\n    }\n  ],\n"
            "  \"d\": null,\n  \"e\": false\n}\n");
}

}  // namespace
