// The compatibility checker: small descriptions of a grammar of the test's own (tests/compat/,
// one changed copy per class of difference), and one built here with a table of single edits,
// each difference classified and worded as a reviewer reads it; descriptions of the wrong shape;
// the engine's rules the classifier reads (its readers, the member type of a field); the
// version policy; and the program's report and exit statuses.
#include "zarn/gen/compat.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/kinds_grammar.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/gen/compat_pattern.hpp"
#include "zarn/gen/compat_schema.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace compat = zarn::gen::compat;
namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

// Reads one description from tests/compat/ by its base name. A file that cannot be opened leaves
// an empty text, and a failed parse is recorded with EXPECT, because gtest's ASSERT macros cannot
// be used in a function that returns a value. The caller then goes on with a default Value, so one
// bad fixture may show as several failures in the same test.
json::Value fixture(std::string_view name) {
  // Opened in binary, so the parser sees the bytes of the file as they are stored, with no
  // translation of line ends.
  std::ifstream in(std::string(ZARN_SOURCE_DIR "/tests/compat/") + std::string(name) + ".json",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseResult parsed = json::parse(text.str());
  EXPECT_TRUE(parsed.value) << name << ": " << parsed.error;
  // The optional may be empty here, since the EXPECT above does not stop the function;
  // dereferencing it without this test would be undefined.
  return parsed.value ? *parsed.value : json::Value();
}

// Flattens a comparison to "class: wording" strings in the order the classifier reports them. The
// tests compare the whole vector, so a missing line, an extra line or a changed order fails just
// as a changed word does.
std::vector<std::string> lines_of(const compat::Comparison& c) {
  std::vector<std::string> out;
  for (const compat::Difference& d : c.differences)
    out.push_back(std::string(compat::class_name(d.kind)) + ": " + d.what);
  return out;
}

// One row of the fixture table: which copy to compare with the released description, and the
// complete report expected from it.
struct Pair {
  // Base name of a file in tests/compat/, without ".json". It also becomes the suffix of the
  // test's name, where gtest accepts only letters, digits and underscores, so a new fixture file
  // has to be named within those.
  std::string_view current;
  // In report order; an empty list means that the comparison must find nothing.
  std::vector<std::string> expected;
};

// Holds no state of its own: it exists to carry the parameter, and the test body reads both
// descriptions afresh for each row.
class Classifier : public ::testing::TestWithParam<Pair> {};

// The released description is the first argument of compare and the changed copy the second;
// turning them round would turn removals into additions. The error is checked apart from the
// lines, because a refused description has no differences either and would otherwise satisfy the
// row that expects an empty list.
TEST_P(Classifier, ClassifiesEachDifferenceOfTheFixture) {
  const compat::Comparison c = compat::compare(fixture("released"), fixture(GetParam().current));
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(lines_of(c), GetParam().expected);
}

// The rows share one released file. The "breaking" row has fourteen lines, and later tests lean on
// that number and order: one looks for "14 breaking" in the program's summary, another takes
// findings 0 and 7 of its JSON report. In the --level line, 4294967296 is 2^32, the first number a
// u32 cannot hold. The last row compares the released file with itself.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, Classifier,
    ::testing::Values(
        Pair{"breaking",
             {
                 "breaking: tool copy: alias cp removed",
                 "breaking: tool copy: argument <SOURCE> moved from position 0 to 1",
                 "breaking: tool copy: argument [DEST] moved from position 1 to 0",
                 "breaking: tool copy: option --mode: long option --mode renamed --method",
                 "breaking: tool copy: option --mode: default changed from \"fast\" to \"slow\"",
                 "breaking: tool copy: option --level: value type changed from u64 to u32: \"4294967296\" "
                 "was read as "
                 "4294967296 and is now refused",
                 "breaking: tool copy: option --level: optional argument made required",
                 "breaking: tool copy: record Copy: member level changes from std::optional<std::uint64_t> "
                 "to std::uint32_t",
                 "breaking: tool copy: option --retries: default \"3\" removed",
                 "breaking: tool copy: record Copy: member retries changes from std::uint32_t to "
                 "std::optional<std::uint32_t>",
                 "breaking: tool copy: flag --verbose removed",
                 "breaking: tool copy: flag --dry-run and flag --force can no longer be given together",
                 "breaking: tool move: command removed",
                 "breaking: tool list: shown command hidden",
             }},
        Pair{"additive",
             {
                 "additive: tool copy: alias duplicate added",
                 "additive: tool copy: optional flag --quiet added",
                 "additive: tool sync: command added",
             }},
        Pair{"text_only",
             {
                 "text only: tool copy: option --mode: value name changed\n  was: \"MODE\"\n  now: \"HOW\"",
                 "text only: tool copy: flag --force: help text changed\n  was: \"Overwrite what is there\"\n"
                 "  now: \"Overwrite a file that is there\"",
                 "text only: tool copy: options listed in another order",
                 "text only: tool copy: about text changed\n  was: \"Copy a file\"\n"
                 "  now: \"Copy one file to another place\"",
             }},
        Pair{"released", {}}),
    [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.current); });

// Turned around, a breaking change is a relaxing one and a new command a removed one.
TEST(Classifier, ReadBackwardsTheAdditiveFixtureBreaks) {
  // The same two files as in the additive row with the arguments swapped, so what was added there
  // is read here as removed: the optional flag, the alias and the command each turn into a
  // breaking line.
  const compat::Comparison c = compat::compare(fixture("additive"), fixture("released"));
  EXPECT_EQ(lines_of(c), (std::vector<std::string>{
                             "breaking: tool copy: alias duplicate removed",
                             "breaking: tool copy: flag --quiet removed",
                             "breaking: tool sync: command removed",
                         }));
}

// -- one edit at a time --------------------------------------------------------------------------------

// A small description of the test's own, written as the generator writes one: `tool copy` with
// positional values, options of each number type, flags, a group that a conflict names and a
// required one; `tool remote`, which requires one of its two subcommands.
struct A {
  // The name by which groups and conflicts refer to the argument, and the member name that the
  // expected lines about record Copy print.
  std::string_view id;
  // Counts from 0 among the positional values; the negative default stands for an option or a flag
  // and is written as null.
  int position = -1;
  // An empty view means "has none" and is written as null, apart from the type, which is written
  // as it stands and is text unless a row says otherwise.
  std::string_view long_name = {}, short_name = {}, value_name = {}, type = "text";
  bool trailing = false, required = false;
  // An optional and not an empty view, so that a default which is the empty text can still be told
  // from having no default.
  std::optional<std::string_view> default_text = {};
  // Ids of arguments or names of groups: --dry-run in base() names the group Out and thereby
  // conflicts with both members of that group.
  std::vector<std::string_view> conflicts = {};
};

// Maps the empty view to JSON null, the way a description says that a name is absent. It suits
// names, for which empty has no other meaning, but not defaults, which argument() handles through
// an optional.
json::Value text_or_null(std::string_view t) { return t.empty() ? json::Value::null() : json::Value::of(t); }

// Writes one argument with its full set of members, absent ones as null or an empty list. Having
// them present matters to the tests: an edit through at() then overwrites a member in place, and
// erase_member can take out one that is certain to be there.
json::Value argument(const A& a) {
  json::Value conflicts = json::Value::array();
  for (std::string_view c : a.conflicts) conflicts.push(json::Value::of(c));
  json::Value out = json::Value::object();
  out.set("id", json::Value::of(a.id));
  // Zero is a real position, the first one, so the test is for a negative number and not for a
  // false value: position 0 is written as 0 and -1 as null.
  out.set("position", a.position < 0 ? json::Value::null() : json::Value::of(std::int64_t{a.position}));
  out.set("long", text_or_null(a.long_name));
  out.set("short", text_or_null(a.short_name));
  out.set("value_name", text_or_null(a.value_name));
  out.set("type", json::Value::of(a.type));
  out.set("trailing_list", json::Value::of(a.trailing));
  out.set("required", json::Value::of(a.required));
  // Tests whether there is a default and not whether its text is empty, so an engaged but empty
  // default is written as "".
  out.set("default", a.default_text ? json::Value::of(*a.default_text) : json::Value::null());
  out.set("conflicts", std::move(conflicts));
  // Worked out from the type when the argument is built. An edit that later replaces the type
  // through at() leaves this member as it was written here.
  out.set("path", json::Value::of(a.type == "path"));
  out.set("help", json::Value::of(""));
  out.set("hidden", json::Value::of(false));
  return out;
}

// Keeps the order given, which matters for subcommands: their order is the order of the
// alternatives in the record's variant, and swapping two of them is a breaking line in the table
// of edits.
json::Value texts(const std::vector<std::string_view>& words) {
  json::Value out = json::Value::array();
  for (std::string_view w : words) out.push(json::Value::of(w));
  return out;
}

// Members are argument ids. With required false and multiple true a group asks nothing of a line;
// required demands at least one member on it, and multiple false allows one at most.
json::Value group(std::string_view name, const std::vector<std::string_view>& members, bool required,
                  bool multiple) {
  return json::Value::object()
      .set("name", json::Value::of(name))
      .set("members", texts(members))
      .set("required", json::Value::of(required))
      .set("multiple", json::Value::of(multiple));
}

struct C {
  // The path is the full one from the program's name down, words separated by single spaces, and
  // command() takes the command's own word from its end. The record is the type name that the
  // expected lines print.
  std::string_view path, record;
  // Last words only, not full paths: "add" under "tool remote" stands for the command "tool remote
  // add", which has to be described in the same list of commands.
  std::vector<std::string_view> subcommands = {};
  bool subcommand_required = false, help_on_empty = false;
  // Ready-made JSON from group(), whereas the arguments below are still rows that command() passes
  // through argument().
  std::vector<json::Value> groups = {};
  std::vector<A> arguments = {};
};

// Turns a row into the JSON of one command. The groups and arguments keep their order, because the
// pointers used in the edits address them by index.
json::Value command(const C& c) {
  json::Value groups = json::Value::array();
  for (const json::Value& g : c.groups) groups.push(g);
  json::Value arguments = json::Value::array();
  for (const A& a : c.arguments) arguments.push(argument(a));
  json::Value aliases = json::Value::array();
  // One command alone has an alias, a hidden one, which gives the alias edits a list that starts
  // with one entry.
  if (c.path == "tool copy") {
    aliases.push(
        json::Value::object().set("word", json::Value::of("cp")).set("hidden", json::Value::of(true)));
  }
  // The word is what follows the last space of the path: for "tool remote add" that space is at
  // index 11, so the word starts at 12 and is "add". For "tool" rfind returns npos, and adding 1
  // wraps it to 0, which leaves the whole path as the word. The root alone has a version; the
  // others get null.
  return json::Value::object()
      .set("path", json::Value::of(c.path))
      .set("word", json::Value::of(c.path.substr(c.path.rfind(' ') + 1)))
      .set("about", json::Value::of("About " + std::string(c.path)))
      .set("hidden", json::Value::of(false))
      .set("aliases", std::move(aliases))
      .set("record", json::Value::of(c.record))
      .set("version", c.path == "tool" ? json::Value::of("2.3.4") : json::Value::null())
      .set("subcommand_required", json::Value::of(c.subcommand_required))
      .set("help_on_empty", json::Value::of(c.help_on_empty))
      .set("subcommands", texts(c.subcommands))
      .set("groups", std::move(groups))
      .set("arguments", std::move(arguments));
}

// Builds the description that the single edits start from, fresh on every call, so no edit can
// leak into another test. The edits address it by index: commands 0 to 4 are tool, tool copy, tool
// remote, tool remote add and tool remote drop. Inserting or moving a command here shifts the
// pointers in the edits and in the error messages that they expect.
json::Value base() {
  // Arguments 0 to 8 of /commands/1, in this order: source, dest, level, period, mode, retries,
  // force, dry_run, quiet. Hence "/commands/1/arguments/4" in an edit is --mode and ".../8" is
  // --quiet. A new argument belongs at the end, or each such pointer and message has to follow.
  const std::vector<A> copy_args = {
      {.id = "source", .position = 0, .value_name = "SOURCE", .required = true},
      {.id = "dest", .position = 1, .value_name = "DEST"},
      {.id = "level", .long_name = "level", .short_name = "l", .value_name = "LEVEL", .type = "u32"},
      {.id = "period", .long_name = "period", .value_name = "PERIOD", .type = "u64"},
      {.id = "mode", .long_name = "mode", .value_name = "MODE", .default_text = "fast"},
      {.id = "retries", .long_name = "retries", .value_name = "RETRIES", .type = "u64", .default_text = "3"},
      {.id = "force", .long_name = "force", .short_name = "f", .type = "flag"},
      {.id = "dry_run", .long_name = "dry-run", .type = "flag", .conflicts = {"Out"}},
      {.id = "quiet", .long_name = "quiet", .type = "flag"},
  };
  // The help and version flags have the shape of any argument but go under built_in, apart from
  // the commands, so they do not count among a command's arguments.
  const json::Value flag_help =
      argument({.id = "help", .long_name = "help", .short_name = "h", .type = "flag"});
  const json::Value flag_version =
      argument({.id = "version", .long_name = "version", .short_name = "V", .type = "flag"});
  json::Value commands = json::Value::array();
  // Command 0, the root: its path must equal the program's name, and its two words must each have
  // a command described below.
  commands.push(
      command({.path = "tool", .record = "Cli", .subcommands = {"copy", "remote"}, .help_on_empty = true}));
  // Group 0 has the record's name and lists all nine ids with no demand. Group 1, Out, pairs
  // --force with --mode and is what --dry-run conflicts with. Group 2, Speed, is required: a line
  // of tool copy has to give --level or --period. An id added to a group must be one of the
  // command's arguments, or the description is refused.
  commands.push(command(
      {.path = "tool copy",
       .record = "Copy",
       .groups = {group("Copy",
                        {"source", "dest", "level", "period", "mode", "retries", "force", "dry_run", "quiet"},
                        false, true),
                  group("Out", {"force", "mode"}, false, true),
                  group("Speed", {"level", "period"}, true, true)},
       .arguments = copy_args}));
  // Requires one of its two subcommands, so its record holds a plain variant; the edits that drop
  // the requirement expect the variant to become optional.
  commands.push(command({.path = "tool remote",
                         .record = "Remote",
                         .subcommands = {"add", "drop"},
                         .subcommand_required = true}));
  // The words of the path repeat what the parent lists: "add" has to stand in the subcommands of
  // tool remote, and this command has to exist for that entry, since the checker refuses a
  // description where either side is missing.
  commands.push(
      command({.path = "tool remote add",
               .record = "Add",
               .groups = {group("Add", {"name"}, false, true)},
               .arguments = {{.id = "name", .position = 0, .value_name = "NAME", .required = true}}}));
  commands.push(command({.path = "tool remote drop", .record = "Drop"}));
  // Top-level members in the order a description writes them. There is no exit_statuses here: the
  // edits that need that list add it themselves.
  return json::Value::object()
      .set("format", json::Value::of(std::int64_t{1}))
      .set("program", json::Value::of("tool"))
      .set("version", json::Value::of("2.3.4"))
      .set("built_in", json::Value::object()
                           .set("help_flag", flag_help)
                           .set("version_flag", flag_version)
                           .set("help_subcommand", json::Value::object()
                                                       .set("word", json::Value::of("help"))
                                                       .set("about", json::Value::of("Print help"))))
      .set("commands", std::move(commands));
}

// The value at a JSON pointer ("/commands/1/arguments/2/type"); a member not there is added.
json::Value& at(json::Value& v, std::string_view pointer) {
  // Walks down from the value with one token per round. For "/commands/1/type" the tokens are
  // "commands", "1" and "type"; an empty pointer gives back the value itself, which is how the top
  // is addressed. The result points into the tree, so it stays good only until a container above
  // it grows or shrinks.
  json::Value* here = &v;
  while (!pointer.empty()) {
    // What is left of the pointer starts with a slash on each round, because the cut below keeps
    // the slash in front of the next token.
    pointer.remove_prefix(1);
    // Without a further slash this is npos, so the substr below takes the rest as the last token
    // and the pointer then becomes empty, which ends the loop.
    const std::size_t slash = pointer.find('/');
    const std::string token(pointer.substr(0, slash));
    pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
    // A token is an index only when the value at hand is an array. stoul throws for a token that
    // is no number and at() for an index past the end, so a pointer that has gone stale ends the
    // test with an exception and does not edit something else.
    if (here->kind == json::Value::Kind::Array) {
      here = &here->items.at(std::stoul(token));
      continue;
    }
    // Finds the first member with the key, so where a test has added a second one of the same
    // name, the earlier one is what gets addressed.
    auto found = std::find_if(here->members.begin(), here->members.end(),
                              [&](const json::Member& m) { return m.key == token; });
    // Adds the member as null for the caller to assign, which lets one call both create and
    // overwrite. The iterator is taken anew after set, since the growing list may have moved and
    // set appends at the end.
    if (found == here->members.end()) {
      here->set(token, json::Value::null());
      found = here->members.end() - 1;
    }
    here = &found->value;
  }
  return *here;
}

// The items after the erased one move down by one place, which the callers that erase several
// items in a row have to reckon with.
void erase_item(json::Value& v, std::string_view array, std::size_t index) {
  auto& items = at(v, array).items;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
}

// The key must be present in the object: erasing the end iterator, which find_if returns for a
// missing key, is undefined. An empty object pointer means the top of the description.
void erase_member(json::Value& v, std::string_view object, std::string_view key) {
  auto& members = at(v, object).members;
  members.erase(
      std::find_if(members.begin(), members.end(), [&](const json::Member& m) { return m.key == key; }));
}

// A JSON number as a description may write it ("-0", "1.0", "1e22"), read as JSON reads it.
json::Value number(std::string_view written) {
  // Starts from an ordinary number, so that the value has the right kind, and then replaces both
  // halves. The spelling is kept beside the double because the error messages quote it, and
  // because a double alone cannot tell 18446744073709551615 from 18446744073709551616.
  json::Value out = json::Value::of(std::int64_t{0});
  out.text = std::string(written);
  out.number = std::strtod(out.text.c_str(), nullptr);
  return out;
}

// Bounds are given as text so that a test can write ones that no value of the type has, such as
// "1.0" for a whole number.
json::Value range(std::string_view min, std::string_view max) {
  return json::Value::object().set("min", number(min)).set("max", number(max));
}

// Flag --quiet counting to `max`.
void counting_quiet(json::Value& d, std::string_view max) {
  // Argument 8 of tool copy. Neither member is in base(), so the first call adds both; a second
  // call, after an edit of the released side, finds them there and changes the values.
  at(d, "/commands/1/arguments/8/counts") = json::Value::of(true);
  at(d, "/commands/1/arguments/8/count_max") = number(max);
}

// Argument 2 is --level. Applied once it adds the variable, and applied again it renames it, which
// is how the renaming edit works on top of its released one.
void level_env(json::Value& d, std::string_view variable) {
  at(d, "/commands/1/arguments/2/env") = json::Value::of(variable);
}

// Makes argument 4, --mode, a kind of the program's own. The kind and the accepted values go
// together with the type, since a custom type without a kind is refused. A second call overwrites
// the same three members, so two calls differ in the accepted values alone.
void custom_mode(json::Value& d, std::string_view accepts) {
  at(d, "/commands/1/arguments/4/type") = json::Value::of("custom");
  at(d, "/commands/1/arguments/4/kind") = json::Value::of("duration");
  at(d, "/commands/1/arguments/4/accepts") = json::Value::of(accepts);
}

// One row of the table of single edits: a change to base(), the complete report expected for it,
// and two switches for how the pair of descriptions is made.
struct Edit {
  // Also the name of the test, so letters and digits only.
  std::string_view name;
  // A plain function pointer, so the lambdas in the table cannot capture anything: an edit depends
  // on the description it is handed and on nothing else.
  void (*edit)(json::Value&);
  // In report order; where a list mixes the classes, its breaking lines come first.
  std::vector<std::string> expected;         // the comparison of the base with the edited copy
  bool backwards = false;                    // the edited copy compared with the base instead
  // Used where the edit needs something that base() lacks, such as an environment variable to
  // drop. Left null, both sides start from base() as it is.
  void (*released)(json::Value&) = nullptr;  // an edit of the base first, on both sides
};

// Stateless like the fixture of the file comparisons; the body builds its two descriptions anew
// for each row.
class OneEdit : public ::testing::TestWithParam<Edit> {};

// Makes both sides from one copy, so that they differ by the edit under test and nothing else, and
// compares them in the direction the row asks for.
TEST_P(OneEdit, IsClassifiedAsTheParserAndTheRecordsImply) {
  json::Value was = base();
  // Has to run before the copy is made. Applied afterwards it would be on one side only and be
  // reported as a difference of its own.
  if (GetParam().released != nullptr) GetParam().released(was);
  json::Value edited = was;
  GetParam().edit(edited);
  // Backwards, the edited copy plays the released description. The row for subcommand_required
  // uses that: its edit sets false, and read backwards the requirement appears, which breaks.
  const compat::Comparison c =
      GetParam().backwards ? compat::compare(edited, was) : compat::compare(was, edited);
  EXPECT_EQ(c.error, "");
  EXPECT_EQ(lines_of(c), GetParam().expected);
}

// The rows run from the shape of arguments over commands, groups, value types and defaults to the
// rest of a command. Many changes give two lines, one for the command line and one for the record,
// and the two can differ in class: making a required value optional is additive for a line, but
// changes the member from T to std::optional<T>, which breaks code that uses the record.
INSTANTIATE_TEST_SUITE_P(
    Edits, OneEdit,
    ::testing::Values(
        Edit{"Nothing", [](json::Value&) {}, {}},
        // The five that passed as additive.
        Edit{
            "PositionalBecomesATrailingList",
            [](json::Value& d) { at(d, "/commands/1/arguments/1/trailing_list") = json::Value::of(true); },
            {"breaking: tool copy: argument [DEST] now takes the rest of the line: an option after its first "
             "value is read as another value",
             "breaking: tool copy: record Copy: member dest changes from std::optional<std::string> to "
             "std::vector<std::string>"}},
        // An option given again takes a list in the record; a line of one giving still parses.
        Edit{"OptionMayBeGivenAgain",
             [](json::Value& d) {
               // Appended to the member list directly, which is sound because base() writes no
               // such member; a second one of the same name would have the description refused as
               // given twice.
               at(d, "/commands/1/arguments/2").members.push_back({"repeats", json::Value::of(true)});
             },
             {"breaking: tool copy: record Copy: member level changes from std::optional<std::uint32_t> to "
              "std::vector<std::uint32_t>",
              "additive: tool copy: option --level may be given again"}},
        Edit{"OptionNoLongerGivenAgain",
             [](json::Value& d) {
               // The same edit as in the row before, read backwards: the list in the record
               // becomes a single optional value again and the line that gives the option twice is
               // refused, so both halves break.
               at(d, "/commands/1/arguments/2").members.push_back({"repeats", json::Value::of(true)});
             },
             {"breaking: tool copy: option --level may no longer be given again",
              "breaking: tool copy: record Copy: member level changes from std::vector<std::uint32_t> to "
              "std::optional<std::uint32_t>"},
             true},
        Edit{"U32BecomesU64",
             [](json::Value& d) { at(d, "/commands/1/arguments/2/type") = json::Value::of("u64"); },
             {"breaking: tool copy: option --level: value type changed from u32 to u64: \"-0\" was read as 0 "
              "and is now refused",
              "breaking: tool copy: record Copy: member level changes from std::optional<std::uint32_t> to "
              "std::optional<std::uint64_t>"}},
        Edit{"U64BecomesText",
             [](json::Value& d) { at(d, "/commands/1/arguments/3/type") = json::Value::of("text"); },
             {"breaking: tool copy: option --period: value type changed from u64 to text: \"+5\" was read as "
              "5 "
              "and is now read as \"+5\"",
              "breaking: tool copy: record Copy: member period changes from std::optional<std::uint64_t> to "
              "std::optional<std::string>"}},
        // The gate cannot run a program's own reader: a change to or from such a kind breaks.
        Edit{"TextBecomesAKindOfTheProgramsOwn",
             [](json::Value& d) {
               // The reference stays good over the next statement, because "type" is already a
               // member and is overwritten in place; the two push_back calls grow the member list
               // of the argument itself and do not move the argument.
               json::Value& mode = at(d, "/commands/1/arguments/4");
               at(d, "/commands/1/arguments/4/type") = json::Value::of("custom");
               // The default "fast" stays, which is why the expected member is the duration type
               // itself and not an optional of it.
               mode.members.push_back({"kind", json::Value::of("duration")});
               mode.members.push_back({"accepts", json::Value::of("a duration such as 10m")});
             },
             {"breaking: tool copy: option --mode: value type changed from text to duration: its values are read "
              "by another reader",
              "breaking: tool copy: record Copy: member mode changes from std::string to the duration type"}},
        Edit{"RequiredPositionalMadeOptional",
             [](json::Value& d) { at(d, "/commands/1/arguments/0/required") = json::Value::of(false); },
             {"breaking: tool copy: record Copy: member source changes from std::string to "
              "std::optional<std::string>",
              "additive: tool copy: argument <SOURCE> no longer required"}},
        Edit{"SubcommandNoLongerRequired",
             [](json::Value& d) { at(d, "/commands/2/subcommand_required") = json::Value::of(false); },
             {"breaking: tool remote: record Remote: its subcommand's member changes from std::variant<Add, "
              "Drop> to std::optional<std::variant<Add, Drop>>",
              "additive: tool remote: a subcommand is no longer required"}},
        Edit{"SubcommandMadeRequired",
             [](json::Value& d) { at(d, "/commands/2/subcommand_required") = json::Value::of(false); },
             {"breaking: tool remote: a subcommand is now required",
              "breaking: tool remote: record Remote: its subcommand's member changes from "
              "std::optional<std::variant<Add, Drop>> to std::variant<Add, Drop>"},
             true},
        // A command removed with its subcommands is one line, and so is one added.
        Edit{"CommandRemovedWithItsSubcommands",
             [](json::Value& d) {
               // Index 2 three times and not 2, 3, 4: after each erasure the next command has
               // moved down to 2. That takes out tool remote, tool remote add and tool remote drop
               // in turn.
               for (int i = 0; i < 3; ++i) erase_item(d, "/commands", 2);
               // The root must stop listing "remote" as well, or the edited description would be
               // refused for naming a command that is not described.
               erase_item(d, "/commands/0/subcommands", 1);
             },
             {"breaking: tool remote: command removed"}},
        Edit{"CommandAddedWithItsSubcommands",
             [](json::Value& d) {
               // The same removal as above with the sides exchanged, so the three commands appear;
               // the one expected line names the topmost of them.
               for (int i = 0; i < 3; ++i) erase_item(d, "/commands", 2);
               erase_item(d, "/commands/0/subcommands", 1);
             },
             {"additive: tool remote: command added"},
             true},
        Edit{"SubcommandRemoved",
             [](json::Value& d) {
               // Command 4 is tool remote drop, the last one, so the indices of the other commands
               // stay as they are.
               erase_item(d, "/commands", 4);
               // Takes "drop" out of the list in tool remote to match. The one expected line
               // covers the alternative that the record's variant loses too; it gets no line of
               // its own.
               erase_item(d, "/commands/2/subcommands", 1);
             },
             {"breaking: tool remote drop: command removed"}},
        // Groups: what each kind demands of a line, and the conflicts that name one.
        Edit{
            "GroupTakesOneMemberOnly",
            [](json::Value& d) { at(d, "/commands/1/groups/1/multiple") = json::Value::of(false); },
            {"breaking: tool copy: flag --force and option --mode can no longer be given together (group Out "
             "takes one member only)"}},
        Edit{"GroupTakesSeveralMembersAgain",
             [](json::Value& d) { at(d, "/commands/1/groups/1/multiple") = json::Value::of(false); },
             {"additive: tool copy: flag --force and option --mode may now be given together"},
             true},
        Edit{"GroupMadeRequired",
             [](json::Value& d) { at(d, "/commands/1/groups/1/required") = json::Value::of(true); },
             {"breaking: tool copy: group Out: a line must now give one of flag --force, option --mode"}},
        Edit{
            "GroupNoLongerRequired",
            [](json::Value& d) { at(d, "/commands/1/groups/1/required") = json::Value::of(true); },
            {"additive: tool copy: group Out: a line need no longer give one of flag --force, option --mode"},
            true},
        Edit{"RequiredGroupLosesAMember",
             [](json::Value& d) { at(d, "/commands/1/groups/2/members").items.pop_back(); },
             {"breaking: tool copy: group Speed: a line must now give one of option --level"}},
        Edit{"RequiredGroupGainsAMember",
             [](json::Value& d) { at(d, "/commands/1/groups/2/members").push(json::Value::of("retries")); },
             {"additive: tool copy: group Speed: a line need no longer give one of option --level, option "
              "--period"}},
        Edit{"GroupNamedByAConflictGainsAMember",
             [](json::Value& d) { at(d, "/commands/1/groups/1/members").push(json::Value::of("quiet")); },
             {"breaking: tool copy: flag --dry-run and flag --quiet can no longer be given together (a "
              "conflict with group Out)"}},
        Edit{
            "ConflictNamesAGroup",
            [](json::Value& d) { at(d, "/commands/1/arguments/8/conflicts").push(json::Value::of("Out")); },
            {"breaking: tool copy: flag --force and flag --quiet can no longer be given together (a conflict "
             "with group Out)",
             "breaking: tool copy: option --mode and flag --quiet can no longer be given together (a "
             "conflict "
             "with group Out)"}},
        Edit{"ConflictWithAGroupDropped",
             [](json::Value& d) { at(d, "/commands/1/arguments/7/conflicts").items.clear(); },
             {"additive: tool copy: flag --dry-run and flag --force may now be given together",
              "additive: tool copy: flag --dry-run and option --mode may now be given together"}},
        Edit{"UnconstrainedGroupAdded",
             [](json::Value& d) {
               // Neither required nor limited to one member, so the new group changes nothing that
               // a line may say, and the report is expected to be empty.
               at(d, "/commands/1/groups").push(group("Loud", {"quiet", "level"}, false, true));
             },
             {}},
        // A flag's kind and the value types.
        Edit{"FlagBecomesATextOption",
             [](json::Value& d) { at(d, "/commands/1/arguments/6/type") = json::Value::of("text"); },
             {"breaking: tool copy: flag --force: value type changed from flag to text: given alone, it is "
              "now "
              "refused for want of a value",
              "breaking: tool copy: record Copy: member force changes from bool to "
              "std::optional<std::string>"}},
        Edit{"TextOptionBecomesAFlag",
             [](json::Value& d) { at(d, "/commands/1/arguments/4/type") = json::Value::of("flag"); },
             {"breaking: tool copy: option --mode: value type changed from text to flag: it takes no value, "
              "so "
              "the word after it is read as something else",
              "breaking: tool copy: record Copy: member mode changes from std::string to bool"}},
        Edit{"TextBecomesPath",
             [](json::Value& d) { at(d, "/commands/1/arguments/1/type") = json::Value::of("path"); },
             {"breaking: tool copy: record Copy: member dest changes from std::optional<std::string> to "
              "std::optional<std::filesystem::path>",
              "additive: tool copy: argument [DEST]: value type changed from text to path: every value is "
              "read "
              "alike"}},
        Edit{"TextBecomesPathWithoutARecord",
             [](json::Value& d) {
               // Without a record no member type can carry the change from text to path. The
               // change then has to be reported on the argument itself, as breaking, where the row
               // before has it as additive beside a breaking line for the member.
               at(d, "/commands/1/record") = json::Value::null();
               at(d, "/commands/1/arguments/1/type") = json::Value::of("path");
             },
             {"breaking: tool copy: record renamed from Copy to (none)",
              "breaking: tool copy: argument [DEST]: value type changed from text to path: every value is "
              "read "
              "alike, but by another accessor"}},
        Edit{"PathBecomesText",
             [](json::Value& d) { at(d, "/commands/1/arguments/1/type") = json::Value::of("path"); },
             {"breaking: tool copy: argument [DEST]: value type changed from path to text: \"\\xFF\" was "
              "read as "
              "\"\\xFF\" and is now refused",
              "breaking: tool copy: record Copy: member dest changes from "
              "std::optional<std::filesystem::path> "
              "to std::optional<std::string>"},
             true},
        // Defaults, read by the value's reader.
        Edit{"DefaultSpelledAnotherWay",
             [](json::Value& d) { at(d, "/commands/1/arguments/5/default") = json::Value::of("+3"); },
             {"text only: tool copy: option --retries: default spelled from \"3\" to \"+3\""}},
        Edit{"DefaultChanged",
             [](json::Value& d) { at(d, "/commands/1/arguments/5/default") = json::Value::of("30"); },
             {"breaking: tool copy: option --retries: default changed from \"3\" to \"30\""}},
        Edit{"DefaultAddedToAnOptionalValue",
             [](json::Value& d) { at(d, "/commands/1/arguments/3/default") = json::Value::of("5"); },
             {"breaking: tool copy: option --period: default \"5\" added",
              "breaking: tool copy: record Copy: member period changes from std::optional<std::uint64_t> to "
              "std::uint64_t"}},
        // The rest of a command.
        Edit{"SubcommandsReordered",
             [](json::Value&
                    d) { std::swap(at(d, "/commands/0/subcommands/0"), at(d, "/commands/0/subcommands/1")); },
             {"breaking: tool: subcommands listed in another order, and the alternatives of record Cli's "
              "variant "
              "with them"}},
        Edit{"OptionsReordered",
             [](json::Value&
                    d) { std::swap(at(d, "/commands/1/arguments/2"), at(d, "/commands/1/arguments/3")); },
             {"text only: tool copy: options listed in another order"}},
        Edit{"HelpOnEmptyDropped",
             [](json::Value& d) { at(d, "/commands/0/help_on_empty") = json::Value::of(false); },
             {"additive: tool: given nothing, no longer shows its help"}},
        Edit{"ShortOptionAdded",
             [](json::Value& d) { at(d, "/commands/1/arguments/8/short") = json::Value::of("q"); },
             {"additive: tool copy: flag --quiet: short option -q added"}},
        Edit{"LongNameAddedBesideAShortOne",
             [](json::Value& d) { at(d, "/commands/1/arguments/6/long") = json::Value::null(); },
             {"additive: tool copy: flag -f: long option --force added"},
             true},
        Edit{"ArgumentHidden",  // a policy, as for a command
             [](json::Value& d) { at(d, "/commands/1/arguments/8/hidden") = json::Value::of(true); },
             {"breaking: tool copy: flag --quiet: now hidden"}},
        Edit{"ArgumentShown",
             [](json::Value& d) { at(d, "/commands/1/arguments/8/hidden") = json::Value::of(true); },
             {"additive: tool copy: flag --quiet: now shown"},
             true},
        Edit{"CommandHidden",  // a policy: it parses as before
             [](json::Value& d) { at(d, "/commands/2/hidden") = json::Value::of(true); },
             {"breaking: tool remote: shown command hidden"}},
        // A line run with the variable set, leaving the argument out, parses otherwise.
        Edit{"EnvironmentVariableOfAnArgumentDropped",
             [](json::Value& d) { erase_member(d, "/commands/1/arguments/2", "env"); },
             {"breaking: tool copy: option --level: no longer reads the environment variable TOOL_LEVEL"},
             false,
             [](json::Value& d) { level_env(d, "TOOL_LEVEL"); }},
        Edit{"EnvironmentVariableOfAnArgumentRenamed",
             [](json::Value& d) { level_env(d, "TOOL_SPEED"); },
             {"breaking: tool copy: option --level: reads the environment variable TOOL_SPEED instead of "
              "TOOL_LEVEL"},
             false,
             [](json::Value& d) { level_env(d, "TOOL_LEVEL"); }},
        Edit{"EnvironmentVariableGivenToAnOptionalValue",  // as a default added
             [](json::Value& d) { level_env(d, "TOOL_LEVEL"); },
             {"breaking: tool copy: option --level: now reads the environment variable TOOL_LEVEL when the "
              "line leaves it out"}},
        Edit{"EnvironmentVariableGivenToARequiredValue",
             [](json::Value& d) {
               // A line without <SOURCE> was refused before, so reading a variable in its place
               // can only let more lines through, and that is additive. For an optional value, as
               // in the row above, the same line already parsed and now means something else.
               at(d, "/commands/1/arguments/0").set("env", json::Value::of("TOOL_SOURCE"));
             },
             {"additive: tool copy: argument <SOURCE>: now reads the environment variable TOOL_SOURCE when "
              "the line leaves it out"}},
        Edit{"OptionNoLongerGlobal",
             [](json::Value& d) { at(d, "/commands/1/arguments/2").set("global", json::Value::of(true)); },
             {"breaking: tool copy: option --level: no longer global: a command below its own refuses it"},
             true},
        Edit{"FlagCounts",
             [](json::Value& d) { counting_quiet(d, "65535"); },
             {"breaking: tool copy: record Copy: member quiet changes from bool to an unsigned integer of 16 "
              "bits or more",
              "additive: tool copy: flag --quiet counts how often it is given"}},
        Edit{"CountingFlagHeldInAByte",
             [](json::Value& d) { counting_quiet(d, "255"); },
             {"breaking: tool copy: flag --quiet: counts to 255, not 65535",
              "breaking: tool copy: record Copy: member quiet changes from an unsigned integer of 16 bits or "
              "more to std::uint8_t"},
             false,
             [](json::Value& d) { counting_quiet(d, "65535"); }},
        Edit{"CountingFlagWidened",  // the member's type changes: a records contract
             [](json::Value& d) { counting_quiet(d, "255"); },
             {"breaking: tool copy: record Copy: member quiet changes from std::uint8_t to an unsigned integer "
              "of 16 bits or more",
              "additive: tool copy: flag --quiet: counts to 65535, not 255"},
             true,
             [](json::Value& d) { counting_quiet(d, "65535"); }},
        Edit{"NumbersWrittenOtherwise",  // compared by value, as JSON reads them
             [](json::Value& d) {
               // The same number as the 1 that base() writes, spelled as a decimal; the check of
               // the format has to accept it too, not merely the comparison.
               at(d, "/format") = number("1.0");
               at(d, "/commands/1/arguments/0/position") = number("-0");
               // Relies on the released edit of this row having run first: base() has no
               // exit_statuses, and item 0 of a list that is not there could not be reached.
               at(d, "/exit_statuses/0/code") = number("-0");
             },
             {},
             false,
             [](json::Value& d) {
               // Put on both sides before the copy is made, so that the edit has a status 0 to
               // spell in another way.
               d.set("exit_statuses",
                     json::Value::array().push(json::Value::object()
                                                   .set("code", json::Value::of(std::int64_t{0}))
                                                   .set("meaning", json::Value::of("Success"))));
             }},
        Edit{"AcceptedValuesOfAKindReworded",
             [](json::Value& d) { custom_mode(d, "a duration such as 10m or 2h"); },
             {"text only: tool copy: option --mode: accepted values changed\n  was: \"a duration such as "
              "10m\"\n  now: \"a duration such as 10m or 2h\""},
             false,
             [](json::Value& d) { custom_mode(d, "a duration such as 10m"); }}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// -- descriptions of the wrong shape ------------------------------------------------------------------

struct Malformed {
  // Also the name of the test, so letters and digits only.
  std::string_view name;
  // Applied to a fresh base(), and meant to spoil one thing only, so that the error found is the
  // one the row is about.
  void (*edit)(json::Value&);
  // Written without the file name: the test puts in front whichever name the bad description had
  // in the call. A place is a JSON pointer into the description, or "the top" for the whole of it.
  std::string expected;  // the error when the current description is the edited one
};

class WrongShape : public ::testing::TestWithParam<Malformed> {};

// Checks the bad description on both sides of the comparison, since each side has to be validated
// and named. A reader that validated the current one only would pass the first half and fail the
// second.
TEST_P(WrongShape, IsRefusedNamingTheFileAndThePlace) {
  json::Value edited = base();
  GetParam().edit(edited);
  compat::Comparison c = compat::compare(base(), edited, "old.json", "new.json");
  EXPECT_EQ(c.error, "new.json: " + GetParam().expected);
  // A refused description gives no findings at all, so a caller cannot take a partial list for a
  // result.
  EXPECT_TRUE(c.differences.empty());
  c = compat::compare(edited, base(), "old.json", "new.json");
  EXPECT_EQ(c.error, "old.json: " + GetParam().expected);
}

// Each row expects one exact message. Where an edit spoils more than one rule, the row also pins
// which rule is reported, so reordering the checks can fail a row although the description is
// still refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, WrongShape,
    ::testing::Values(
        Malformed{"AnArray", [](json::Value& d) { d = json::Value::array().push(base()); },
                  "the top: expected an object, found an array"},
        Malformed{
            "AFieldOfTheWrongKind",
            [](json::Value& d) { at(d, "/commands/1/arguments/2/type") = json::Value::of(std::int64_t{5}); },
            "/commands/1/arguments/2/type: expected a string, found a number"},
        Malformed{"AMissingField",
                  [](json::Value& d) { erase_member(d, "/commands/1/arguments/0", "required"); },
                  "/commands/1/arguments/0: no member \"required\""},
        Malformed{"AMissingList", [](json::Value& d) { erase_member(d, "", "commands"); },
                  "the top: no member \"commands\""},
        Malformed{
            "AnUnknownValueType",
            [](json::Value& d) { at(d, "/commands/1/arguments/2/type") = json::Value::of("f64"); },
            "/commands/1/arguments/2/type: \"f64\" is not one of \"flag\", \"text\", \"path\", \"u64\", "
            "\"u32\", \"i64\", \"i32\", \"u16\", \"u8\", \"i8\", \"i16\", \"double\", \"custom\""},
        Malformed{"AFieldTheCheckerDoesNotKnow",
                  [](json::Value& d) { at(d, "/commands/0/exit_statuses") = json::Value::array(); },
                  "/commands/0/exit_statuses: a member this checker does not know, so it cannot tell what a "
                  "change to it does"},
        Malformed{"ACommandDescribedTwice",
                  [](json::Value& d) { at(d, "/commands/2/path") = json::Value::of("tool copy"); },
                  "/commands/2/path: \"tool copy\" is described twice, first at /commands/1"},
        Malformed{"ANegativePosition",
                  [](json::Value& d) {
                    // The whole-number rule is what fails here: -1 is a number as JSON goes, which
                    // is why the message ends with "found a number" and yet refuses it.
                    at(d, "/commands/1/arguments/0/position") = json::Value::of(std::int64_t{-1});
                  },
                  "/commands/1/arguments/0/position: expected a whole number from 0 or null, found a number"},
        Malformed{"AnotherFormat",
                  [](json::Value& d) { at(d, "/format") = json::Value::of(std::int64_t{2}); },
                  "/format: format 2, which this checker does not read (it reads format 1)"},
        // What the schema says, read from it.
        Malformed{"AWordWithASpace",
                  [](json::Value& d) { at(d, "/commands/1/word") = json::Value::of("co py"); },
                  "/commands/1/word: expected a string matching \"^[^\\\\s]+$\", found \"co py\""},
        Malformed{"ASubcommandListedTwice",
                  [](json::Value& d) { at(d, "/commands/0/subcommands").push(json::Value::of("copy")); },
                  "/commands/0/subcommands/2: \"copy\" is listed twice, first at /commands/0/subcommands/0"},
        Malformed{
            "AShortNameOfTwoLetters",
            [](json::Value& d) { at(d, "/commands/1/arguments/2/short") = json::Value::of("lv"); },
            "/commands/1/arguments/2/short: expected a string matching \"^[A-Za-z0-9]$\", found \"lv\""},
        Malformed{"AMemberGivenTwice",
                  [](json::Value& d) { at(d, "/commands/1").set("about", json::Value::of("again")); },
                  "/commands/1/about: given twice"},
        Malformed{"AnExitStatusPast255",
                  [](json::Value& d) {
                    // 256 is one more than the largest exit status the schema allows. The list is
                    // new to the description, so its only entry is at index 0, where the message
                    // points.
                    d.set("exit_statuses",
                          json::Value::array().push(json::Value::object()
                                                        .set("code", json::Value::of(std::int64_t{256}))
                                                        .set("meaning", json::Value::of(""))));
                  },
                  "/exit_statuses/0/code: expected a whole number from 0 to 255, found a number"},
        // What no schema says: one tree of commands, names that agree, versions of three numbers.
        Malformed{
            "AnArgumentIdGivenTwice",
            [](json::Value& d) { at(d, "/commands/1/arguments/1/id") = json::Value::of("source"); },
            "/commands/1/arguments/1/id: \"source\" is described twice, first at /commands/1/arguments/0"},
        // Within the engine's limits, which keep a comparison small whatever a file holds.
        Malformed{
            "AGroupMemberThatIsNoArgument",
            [](json::Value& d) { at(d, "/commands/1/groups/0/members").push(json::Value::of("nothing")); },
            "/commands/1/groups/0/members/9: \"nothing\" is no argument of the command"},
        Malformed{"MoreArgumentsThanACommandHas",
                  [](json::Value& d) {
                    // The reference is to the list's own value, so it outlasts the growth of the
                    // items inside it in the loop below.
                    json::Value& arguments = at(d, "/commands/1/arguments");
                    // A copy and not a reference, because pushing to the list may move its items
                    // and would leave a reference to the first one dangling. The loop runs while
                    // the size is at most the engine's limit and so stops one past it, at 25. The
                    // copies all have the id "source", yet the message is about the number: the
                    // count is expected to be reported before the repeated ids.
                    const json::Value first = arguments.items.front();
                    while (arguments.items.size() <= zarn::cmdline::max_args) arguments.push(first);
                  },
                  "/commands/1/arguments: 25 arguments, more than a command of the engine has (24)"},
        Malformed{"AWordThatIsNotItsPathsLast",
                  [](json::Value& d) { at(d, "/commands/4/word") = json::Value::of("add"); },
                  "/commands/4/word: \"add\" is not the last word of its path \"tool remote drop\""},
        Malformed{"ASubcommandNeverDescribed",
                  [](json::Value& d) { at(d, "/commands/0/subcommands").push(json::Value::of("sync")); },
                  "/commands/0/subcommands/2: \"sync\" names no command this description describes (none has "
                  "the path \"tool sync\")"},
        Malformed{"ACommandListedAsItsOwnSubcommand",
                  [](json::Value& d) { at(d, "/commands/0/subcommands").push(json::Value::of("tool")); },
                  "/commands/0/subcommands/2: \"tool\" names no command this description describes (none has "
                  "the path \"tool tool\")"},
        Malformed{"ACommandItsParentDoesNotList",
                  [](json::Value& d) { erase_item(d, "/commands/2/subcommands", 1); },
                  "/commands/4: \"tool remote drop\" is not among the subcommands of \"tool remote\" "
                  "(/commands/2/subcommands)"},
        Malformed{"ARootThatIsNotTheProgram",
                  [](json::Value& d) { at(d, "/program") = json::Value::of("tool2"); },
                  "/commands/0/path: \"tool\" is not the program's name, \"tool2\", which the first command, "
                  "the root, has for its path"},
        Malformed{"APositionalWithAnOptionName",
                  [](json::Value& d) { at(d, "/commands/1/arguments/0/long") = json::Value::of("source"); },
                  "/commands/1/arguments/0: a positional value (it has a position) with an option name"},
        Malformed{
            "AVersionOfTwoParts", [](json::Value& d) { at(d, "/version") = json::Value::of("2.3"); },
            "/version: \"2.3\" is not a version of three decimal numbers below 2^64, MAJOR.MINOR.PATCH"},
        Malformed{
            "AVersionPastSixtyFourBits",
            [](json::Value& d) { at(d, "/version") = json::Value::of("18446744073709551616.0.0"); },
            "/version: \"18446744073709551616.0.0\" is not a version of three decimal numbers below 2^64, "
            "MAJOR.MINOR.PATCH"},
        // What the engine's check() refuses of a declaration.
        Malformed{"ARangeBoundPastItsKind",
                  [](json::Value& d) { at(d, "/commands/1/arguments/2").set("range", range("1", "4294967296")); },
                  "/commands/1/arguments/2/range/max: 4294967296 is not a value of the type \"u32\""},
        Malformed{"ARangeBoundPastSixtyFourBits",
                  [](json::Value& d) {
                    // 18446744073709551616 is 2^64, one more than a u64 holds. The message quotes
                    // it digit by digit, which works because number() keeps the spelling.
                    at(d, "/commands/1/arguments/3").set("range", range("0", "18446744073709551616"));
                  },
                  "/commands/1/arguments/3/range/max: 18446744073709551616 is not a value of the type \"u64\""},
        Malformed{"ADecimalBoundOfAWholeNumber",
                  [](json::Value& d) { at(d, "/commands/1/arguments/2").set("range", range("1.0", "9")); },
                  "/commands/1/arguments/2/range/min: 1.0 is not a value of the type \"u32\""},
        Malformed{"ADoubleBoundItsReaderNeverReads",
                  [](json::Value& d) {
                    // The type has to change first, since --level is a u32 in base() and a bound
                    // would be judged by that type.
                    at(d, "/commands/1/arguments/2/type") = json::Value::of("double");
                    // 1e22 is finite and even exact as a double, so it is not refused for its
                    // size; the message says that this spelling is no value of the type.
                    at(d, "/commands/1/arguments/2").set("range", range("0", "1e22"));
                  },
                  "/commands/1/arguments/2/range/max: 1e22 is not a value of the type \"double\""},
        Malformed{"ARangeWhoseMinIsAboveItsMax",
                  [](json::Value& d) { at(d, "/commands/1/arguments/2").set("range", range("9", "1")); },
                  "/commands/1/arguments/2/range: its min 9 is above its max 1"},
        Malformed{"ARangeOnText",
                  [](json::Value& d) { at(d, "/commands/1/arguments/4").set("range", range("0", "1")); },
                  "/commands/1/arguments/4/range: on the type \"text\": only a number has a range"},
        Malformed{"ADefaultOutsideItsRange",
                  [](json::Value& d) { at(d, "/commands/1/arguments/5").set("range", range("5", "10")); },
                  "/commands/1/arguments/5/default: \"3\" lies outside the range 5..=10"},
        Malformed{"AKindOnATypeOfTheTable",
                  [](json::Value& d) { at(d, "/commands/1/arguments/2").set("kind", json::Value::of("size")); },
                  "/commands/1/arguments/2/kind: a kind on the type \"u32\": only a custom type has one"},
        Malformed{"ACustomTypeWithoutAKind",
                  [](json::Value& d) { at(d, "/commands/1/arguments/4/type") = json::Value::of("custom"); },
                  "/commands/1/arguments/4: a custom type without a kind that names it"},
        Malformed{"AKindNamedAsAKindOfTheTable",
                  [](json::Value& d) {
                    // Sets up a complete custom argument first, with type, kind and accepted
                    // values, so that the name put in by the next statement is all that is wrong
                    // with it.
                    custom_mode(d, "a number");
                    at(d, "/commands/1/arguments/4/kind") = json::Value::of("u64");
                  },
                  "/commands/1/arguments/4/kind: \"u64\" names a kind of the table: a kind of the program's own "
                  "has a name of its own"},
        Malformed{"ACountNoMemberHolds",
                  [](json::Value& d) { counting_quiet(d, "300"); },
                  "/commands/1/arguments/8/count_max: the largest count of no unsigned member: 255 for one of 8 "
                  "bits, 65535 (a call's limit) for a wider one"},
        Malformed{"AVersionWithAnEscape",
                  [](json::Value& d) { at(d, "/version") = json::Value::of("2.3.4\x1b[2J"); },
                  "/version: \"2.3.4\\u{1b}[2J\" is not a version of three decimal numbers below 2^64, "
                  "MAJOR.MINOR.PATCH"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// -- the engine's rules -----------------------------------------------------------------------------------

// The readers, run through the matcher, on the words whose reading differs between types.
TEST(EngineRules, TheReadersReadTheEdgeWordsAsTheEngineDoes) {
  using zarn::cmdline::ValueType;
  // Each row is a value type, a word and what the word is read as. The words lie at the limits,
  // such as 4294967295 and 4294967296 for a u32, or are spellings that the readers treat
  // differently: "-0" is read as 0 by the u32 and refused by the u64.
  const struct {
    ValueType type;
    std::string_view word;
    // The value written out again, so "007" as a u64 gives "7" while "+5" as text stays "+5";
    // nullopt means that the reader refuses the word.
    std::optional<std::string> read;
  } cases[] = {
      {ValueType::U32, "-0", "0"},
      {ValueType::U64, "-0", std::nullopt},
      {ValueType::U64, "+5", "5"},
      {ValueType::U64, "007", "7"},
      {ValueType::Text, "+5", "+5"},
      {ValueType::Text, "", ""},
      {ValueType::U64, "", std::nullopt},
      {ValueType::U32, "4294967295", "4294967295"},
      {ValueType::U32, "4294967296", std::nullopt},
      {ValueType::U64, "18446744073709551615", "18446744073709551615"},
      {ValueType::U64, "18446744073709551616", std::nullopt},
      {ValueType::Text, "\xff", std::nullopt},
      {ValueType::Path, "\xff", "\xff"},
      {ValueType::Path, "-x", "-x"},
      {ValueType::Flag, "x", std::nullopt},
      {ValueType::I64, "-5", "-5"},
      {ValueType::I64, "-9223372036854775808", "-9223372036854775808"},
      {ValueType::I64, "-9223372036854775809", std::nullopt},
      {ValueType::I32, "-0", "0"},
      {ValueType::I32, "2147483648", std::nullopt},
  };
  for (const auto& c : cases) {
    // The trace prints the number of the type and the word, which together find the failing row in
    // the table.
    EXPECT_EQ(compat::read(c.type, c.word), c.read) << static_cast<int>(c.type) << " " << c.word;
  }
}

// Of all pairs of value types, only text read as a path, and a whole number read as a wider one
// (one whose range holds the first's, but the u64, whose reader refuses "-0"), read every value
// alike; each other pair has a word among the edges that shows the difference.
TEST(EngineRules, OnlyTextToPathAndNumbersToI64ReadEveryValueAlike) {
  using zarn::cmdline::ValueType;
  namespace cl = zarn::cmdline;
  // The limits of a whole-number kind, as signed 128-bit values would compare them.
  const auto low = [](ValueType t) {
    // The smallest value of a kind: for a signed one of 8 bits it is -(2^7) = -128, for an
    // unsigned one 0. Long double gives signed and unsigned limits one type to be compared in,
    // where mixing the integer types would convert a negative limit to a large unsigned number.
    const cl::ValueKind& k = cl::value_kind_of(t);
    return k.storage == cl::Storage::Signed ? -(static_cast<long double>(1) * (1ULL << (k.bits - 1))) : 0.0L;
  };
  const auto high = [](ValueType t) {
    const cl::ValueKind& k = cl::value_kind_of(t);
    // Sixty-four bits are spelled out because shifting a 64-bit one by 64 places is undefined; the
    // narrower kinds work it out, 8 bits giving 256 - 1 = 255.
    const long double top =
        k.bits == 64 ? 18446744073709551615.0L : static_cast<long double>((1ULL << k.bits) - 1);
    // Halves the unsigned top for a signed kind: 8 bits give (255 - 1) / 2 = 127.
    return k.storage == cl::Storage::Signed ? (top - 1) / 2 : top;
  };
  // True when each value of the first kind is also one of the second and both read the same words.
  // A u32 widens to an i64, as 0 to 4294967295 lies inside its range; an i32 does not widen to a
  // u32, whose low end 0 is above -2147483648. Custom is ruled out first, so value_kind_of is not
  // called for it here.
  const auto widens = [&](ValueType from, ValueType to) {
    return from != ValueType::Custom && to != ValueType::Custom && cl::value_kind_of(from).is_integer() &&
           cl::value_kind_of(to).is_integer() && from != ValueType::U64 && to != ValueType::U64 &&
           low(to) <= low(from) && high(from) <= high(to);
  };
  // Goes over ordered pairs, so both directions of a change are tried, and each kind is also
  // paired with itself, which has to count as alike.
  for (const compat::ValueKind& from : compat::value_kinds()) {
    for (const compat::ValueKind& to : compat::value_kinds()) {
      const bool alike = from.type == to.type ||
                         (from.type == ValueType::Text && to.type == ValueType::Path) ||
                         widens(from.type, to.type);
      // Holds the classifier to the rule in both directions: a word that tells apart two kinds
      // expected to be alike fails, and so does a differing pair for which no word shows it.
      // Adding a value kind therefore brings its pairs into this test by itself.
      EXPECT_EQ(!compat::read_differently(from.type, to.type), alike) << from.name << " -> " << to.name;
    }
  }
}

// What the classifier says a member's type is, against the member types of real records: each
// supported member type, declared and derived by the engine, written out by the generator.
template <class T>
struct Spelled;
// The primary template is declared and not defined, so asking for the name of a member type that
// has no specialization here fails to compile.
template <>
struct Spelled<std::string> {
  static std::string name() { return "std::string"; }
};
template <>
struct Spelled<std::uint64_t> {
  static std::string name() { return "std::uint64_t"; }
};
template <>
struct Spelled<std::uint32_t> {
  static std::string name() { return "std::uint32_t"; }
};
template <>
struct Spelled<std::filesystem::path> {
  static std::string name() { return "std::filesystem::path"; }
};
template <>
struct Spelled<bool> {
  static std::string name() { return "bool"; }
};
// Names the inner type through its own specialization and wraps it: std::optional<std::uint64_t>
// gives "std::optional<" + "std::uint64_t" + ">".
template <class T>
struct Spelled<std::optional<T>> {
  static std::string name() { return "std::optional<" + Spelled<T>::name() + ">"; }
};
template <class T>
struct Spelled<std::vector<T>> {
  static std::string name() { return "std::vector<" + Spelled<T>::name() + ">"; }
};

// A command with no members, there to be the one alternative of the two variants below.
struct Leaf {
  static constexpr auto declaration() { return zarn::cmdline::record(zarn::cmdline::command("leaf", "")); }
};

// One member for each combination that decides a member's type: a required value, an optional one,
// one filled by a default, a flag, and a positional list. The field names double as the ids in the
// generated description, so renaming a field means renaming its key in the test's map.
struct Kinds {
  std::string text;
  std::optional<std::string> maybe_text;
  std::uint64_t big = 0;
  std::optional<std::uint64_t> maybe_big;
  std::uint32_t small = 0;
  std::optional<std::uint32_t> maybe_small;
  std::filesystem::path file;
  std::optional<std::filesystem::path> maybe_file;
  // Not an optional although a line may leave it out, since the default then fills it; the same
  // goes for the number after it.
  std::string text_by_default;
  std::uint32_t small_by_default = 0;
  bool on = false;
  // A vector declared as a positional value takes the rest of the line, which the description
  // shows as trailing_list.
  std::vector<std::string> rest;

  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    // Twelve arguments, matching the twelve members. The test compares that number with its map,
    // so a member added here needs a row there. The default "-0" of small_by_default is a word
    // that the u32 reader takes and the u64 reader would refuse.
    return cl::record(cl::command("kinds", ""), cl::option<&Kinds::text>(), cl::option<&Kinds::maybe_text>(),
                      cl::option<&Kinds::big>(), cl::option<&Kinds::maybe_big>(), cl::option<&Kinds::small>(),
                      cl::option<&Kinds::maybe_small>(), cl::option<&Kinds::file>(),
                      cl::option<&Kinds::maybe_file>(),
                      cl::option<&Kinds::text_by_default>().default_value("x"),
                      cl::option<&Kinds::small_by_default>().default_value("-0"), cl::flag<&Kinds::on>(),
                      cl::positional<&Kinds::rest>());
  }
};

struct MustChoose {
  // A plain variant has to hold an alternative, so the derived command requires a subcommand.
  std::variant<Leaf> chosen;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("must", ""), cl::subcommands<&MustChoose::chosen>());
  }
};

struct MayChoose {
  // The optional leaves room for no choice, so here the derived command must not require one.
  std::optional<std::variant<Leaf>> chosen;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("may", ""), cl::subcommands<&MayChoose::chosen>());
  }
};

// Takes a record type the whole way that a real program's grammar goes: the derived command and
// its record table are written out as JSON by the generator, and the text is parsed again. A parse
// failure is recorded, and the caller goes on with a default Value.
template <class R>
json::Value described() {
  json::ParseResult parsed =
      json::parse(docs::json_description(zarn::cmdline::command_of<R>, zarn::cmdline::record_table<R>));
  EXPECT_TRUE(parsed.value) << parsed.error;
  return parsed.value ? *parsed.value : json::Value();
}

// Compares two independent answers. One is the C++ type itself, named through decltype and
// Spelled; the other is what the classifier works out from the generated JSON. If the engine
// changed how it derives a field, or the classifier drifted from it, the two would part.
TEST(EngineRules, AMembersTypeFollowsFromItsArgumentAsInTheRecord) {
  const json::Value d = described<Kinds>();
  const std::map<std::string, std::string> members = {
      {"text", Spelled<decltype(Kinds::text)>::name()},
      {"maybe_text", Spelled<decltype(Kinds::maybe_text)>::name()},
      {"big", Spelled<decltype(Kinds::big)>::name()},
      {"maybe_big", Spelled<decltype(Kinds::maybe_big)>::name()},
      {"small", Spelled<decltype(Kinds::small)>::name()},
      {"maybe_small", Spelled<decltype(Kinds::maybe_small)>::name()},
      {"file", Spelled<decltype(Kinds::file)>::name()},
      {"maybe_file", Spelled<decltype(Kinds::maybe_file)>::name()},
      {"text_by_default", Spelled<decltype(Kinds::text_by_default)>::name()},
      {"small_by_default", Spelled<decltype(Kinds::small_by_default)>::name()},
      {"on", Spelled<decltype(Kinds::on)>::name()},
      {"rest", Spelled<decltype(Kinds::rest)>::name()},
  };
  // The reference points into d, a named local that outlives the loop; taken from the temporary
  // that described() returns it would dangle.
  const json::Value& arguments = *d.find("commands")->items.at(0).find("arguments");
  // Stops the test if a member has no row or a row no member; the lookup by id below would not
  // notice a row that no argument matches.
  ASSERT_EQ(arguments.items.size(), members.size());
  for (const json::Value& a : arguments.items) {
    // Null for a name the checker has no kind for, and the pointer is dereferenced right after,
    // hence the ASSERT.
    const compat::ValueKind* kind = compat::value_kind(a.find("type")->text);
    ASSERT_NE(kind, nullptr) << a.find("type")->text;
    // Works out the field from four facts of the description: the type, whether it is required,
    // whether it has a default, and whether it takes the rest of the line. A value with neither a
    // requirement nor a default comes out as optional, as with maybe_big; with a default it is
    // plain, as with small_by_default.
    const zarn::cmdline::FieldKind field =
        compat::field_kind(kind->type, a.find("required")->boolean, !a.find("default")->is_null(),
                           a.find("trailing_list")->boolean);
    EXPECT_EQ(compat::member_type(kind->type, field), members.at(a.find("id")->text)) << a.find("id")->text;
  }
  // The member that holds the chosen subcommand is optional exactly where none is required.
  EXPECT_TRUE(described<MustChoose>().find("commands")->items.at(0).find("subcommand_required")->boolean);
  // The described value is a temporary, but it lives to the end of the whole expression, so
  // following the pointers from find within that expression is sound.
  EXPECT_FALSE(described<MayChoose>().find("commands")->items.at(0).find("subcommand_required")->boolean);
}

// Checks the rule that decides whether breaking differences fail the gate: the current version
// must raise the minor number, or the major one, over the released version.
TEST(VersionPolicy, OnlyANewMinorOrMajorVersionMayBreak) {
  // Numbers are compared as numbers: from 1.10.24 to 1.9.30 is a step back, although "9" sorts
  // after "10" as text. 0.11.0 has a higher minor number but a lower major one, so it may not
  // break either. 4294967297 is 2^32 + 1 and would pass for 1 if cut to 32 bits; 4294967306 is
  // 2^32 + 10 and would pass for the old minor number 10. Versions that cannot be read give false.
  const struct {
    std::string_view released, current;
    bool may;
  } cases[] = {
      {"1.10.24", "1.10.25", false},
      {"1.10.24", "1.10.24", false},
      {"1.10.24", "1.11.0", true},
      {"1.10.24", "2.0.0", true},
      {"1.10.24", "1.9.30", false},
      {"1.10.24", "0.11.0", false},
      {"1.10.24", "1.x", false},
      {"", "1.11.0", false},
      // Each part whole, however large: none is cut to its first digits or wraps around.
      {"1.10.24", "4294967297.0.0", true},
      {"1.10.24", "1.4294967306.0", true},
      {"1.10.24", "1.10.24.1", false},
      {"1.10.24", "18446744073709551616.0.0", false},
      {"1.10.24", "1.11", false},
  };
  for (const auto& c : cases) {
    // The released version comes first, and the trace prints the pair in that order.
    EXPECT_EQ(compat::may_break(c.released, c.current), c.may) << c.released << " -> " << c.current;
  }
}

// The program's report and exit status, as the ctest gate sees them.
std::string run(const std::string& command, int& status) {
  // Runs a shell command, collects what it prints and hands back its exit status through the
  // reference. The command goes through the shell, so redirections and quotes work in it, and a
  // file name with special characters has to be quoted by the caller.
  std::string out;
  // Standard error joins standard output in the pipe, so the callers can compare messages of
  // either kind; an exact comparison therefore also shows that nothing else was printed on the
  // other stream.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // pclose waits for the command to end and returns a wait status, in which the exit code is
  // packed; WEXITSTATUS takes it out, so an exit with 1 arrives here as 1.
  status = WEXITSTATUS(::pclose(pipe));
  return out;
}

// Four runs of the built program: breaking under the same version, breaking under a new minor
// version, additive, and a file that is not there. Together they cover exit statuses 0, 1 and 2.
TEST(GrammarCompat, FailsOnABreakingDifferenceUnlessANewMinorVersionAllowsIt) {
  const std::string dir = ZARN_SOURCE_DIR "/tests/compat/";
  // Ends in a space, because the arguments are appended straight after it.
  const std::string checker = ZARN_BIN_DIR "/../gen/grammar_compat ";
  int status = 0;
  std::string out = run(checker + dir + "released.json " + dir + "breaking.json", status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("breaking: tool copy: alias cp removed\n"), std::string::npos) << out;
  // The two versions come from the files, and the fourteen is the number of lines expected in the
  // "breaking" row of the fixture table; a change to that fixture has to be carried over here.
  EXPECT_NE(out.find("2.3.4 against the released 2.3.4: 14 breaking, 0 additive, 0 text only\n"),
            std::string::npos)
      << out;

  // The same differences under a new minor version pass, and say why.
  json::Value next = fixture("breaking");
  // Looks at the top-level members, where the version that the policy reads is kept.
  for (auto& [key, value] : next.members) {
    if (key == "version") value = json::Value::of("2.4.0");
  }
  const std::string file = ::testing::TempDir() + "compat_next_minor.json";
  // The stream is a temporary, closed at the end of the statement, so the whole text is in the
  // file before the program is started on it.
  std::ofstream(file) << json::write(next);
  out = run(checker + dir + "released.json " + file, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("2.4.0 is a new minor or major version after 2.3.4: breaking differences are allowed\n"),
            std::string::npos)
      << out;

  // Additive differences pass without any change of version.
  out = run(checker + dir + "released.json " + dir + "additive.json", status);
  EXPECT_EQ(status, 0) << out;
  out = run(checker + dir + "released.json /nonexistent.json", status);
  EXPECT_EQ(status, 2) << out;
  // Compared whole, so a file that cannot be read must give this one line and no report after it.
  EXPECT_EQ(out, "grammar_compat: cannot read /nonexistent.json: No such file or directory\n");
}

// A file of the wrong shape is its own exit status, apart from a breaking difference, and the
// message names the file and the place in it.
TEST(GrammarCompat, RefusesADescriptionOfTheWrongShapeNamingTheFileAndThePlace) {
  const std::string checker = ZARN_BIN_DIR "/../gen/grammar_compat ";
  json::Value broken = base();
  // The same defect as in the AFieldOfTheWrongKind row, taken here through a real file and the
  // program's own output.
  at(broken, "/commands/1/arguments/2/type") = json::Value::of(std::int64_t{5});
  const std::string file = ::testing::TempDir() + "compat_wrong_shape.json";
  std::ofstream(file) << json::write(broken);
  const std::string good = ::testing::TempDir() + "compat_base.json";
  // A sound description from the same builder, so the refusal can only be about the other file.
  std::ofstream(good) << json::write(base());
  int status = 0;
  std::string out = run(checker + good + " " + file, status);
  EXPECT_EQ(status, compat::exit_unreadable);
  EXPECT_EQ(
      out, "grammar_compat: " + file + ": /commands/1/arguments/2/type: expected a string, found a number\n");
  // The bad file is now the released one; the message has to name it from that side too.
  out = run(checker + file + " " + good, status);
  EXPECT_EQ(status, compat::exit_unreadable);
  EXPECT_EQ(
      out, "grammar_compat: " + file + ": /commands/1/arguments/2/type: expected a string, found a number\n");

  out = run(checker + "--help", status);
  EXPECT_EQ(status, compat::exit_compatible);
  EXPECT_NE(out.find("Exit status:\n  0  "), std::string::npos) << out;
  // One file name where two are needed: the program answers with its usage and the status for
  // input it could not use.
  out = run(checker + good, status);
  EXPECT_EQ(status, compat::exit_unreadable);
  // rfind with position 0 tries a match at the very start only, so 0 means that the output begins
  // with the usage line, whatever follows it.
  EXPECT_EQ(out.rfind("usage: grammar_compat [--format text|json|github] RELEASED.json CURRENT.json\n", 0),
            0U)
      << out;
}

// -- texts from a file, and the schema as the gate reads it ---------------------------------------------

// Every text taken from a description reaches the report escaped as the engine escapes a typed
// word: no control, escape sequence or bidirectional override as itself, and one line per finding.
TEST(Classifier, EscapesEveryTextItTakesFromADescription) {
  const struct {
    std::string_view name;
    void (*edit)(json::Value&);
    std::vector<std::string> expected;
  } cases[] = {
      {"an alias that sets the title",
       [](json::Value& d) {
         // Pushed behind the alias cp, which stays, so the new alias is the one difference.
         at(d, "/commands/1/aliases")
             .push(json::Value::object()
                       .set("word", json::Value::of("c\x1b]0;T\x07p"))
                       .set("hidden", json::Value::of(false)));
       },
       {"additive: tool copy: alias c\\u{1b}]0;T\\u{7}p added"}},
      {"an option renamed with an escape",
       [](json::Value& d) { at(d, "/commands/1/arguments/4/long") = json::Value::of("mo\x1b[2Jde"); },
       {"breaking: tool copy: option --mode: long option --mode renamed --mo\\u{1b}[2Jde"}},
      {"an about text that turns the line around",
       [](json::Value& d) { at(d, "/commands/1/about") = json::Value::of("\xe2\x80\xae\x1b[2J"); },
       {"text only: tool copy: about text changed\n  was: \"About tool copy\"\n  now: "
        "\"\\u{202e}\\u{1b}[2J\""}},
      {"a path with a NUL",
       [](json::Value& d) {
         // The length is given because a constructor taking the literal alone would stop at the
         // NUL and keep "dr"; the five bytes are d, r, NUL, o and p.
         const std::string word("dr\0op", 5);
         // The parent's list, the command's word and its path have to be changed together: where
         // they disagree, the description is refused before anything is compared.
         at(d, "/commands/2/subcommands/1") = json::Value::of(word);
         at(d, "/commands/4/word") = json::Value::of(word);
         at(d, "/commands/4/path") = json::Value::of("tool remote " + word);
       },
       {"breaking: tool remote drop: command removed", "additive: tool remote dr\\0op: command added"}},
  };
  for (const auto& c : cases) {
    json::Value edited = base();
    c.edit(edited);
    // Compared with an unedited base() in the usual direction, released first.
    const compat::Comparison comparison = compat::compare(base(), edited);
    EXPECT_EQ(comparison.error, "") << c.name;
    EXPECT_EQ(lines_of(comparison), c.expected) << c.name;
  }
}

// The description of a grammar with a kind of its own is one the gate reads and compares.
TEST(KindOfTheProgramsOwn, ItsGrammarsDescriptionIsReadAndComparedAlike) {
  // Passes an empty record table, so the description is made from the command alone.
  const std::string text = zarn::gen::docs::json_description(zarn::cmdline::command_of<tune::Tune>, {});
  const json::ParseResult description = json::parse(text);
  ASSERT_TRUE(description.value) << description.error;
  const compat::Comparison c = compat::compare(*description.value, *description.value);
  // Checked beside the empty list, because a description that was refused would give no
  // differences either.
  EXPECT_EQ(c.error, "");
  EXPECT_TRUE(lines_of(c).empty());
}

// Two kinds of the program's own are told apart by their names alone.
TEST(KindOfTheProgramsOwn, RenamedIsAChangeOfType) {
  // Makes base() with --mode turned into a custom kind of the given name. Type, default and
  // accepted values are the same for each call, so two results differ by the name at most.
  const auto with_kind = [](std::string_view kind) {
    json::Value d = base();
    // Taken before the type is changed, which is sound because "type" exists already and is
    // overwritten without moving the argument.
    json::Value& mode = at(d, "/commands/1/arguments/4");
    at(d, "/commands/1/arguments/4/type") = json::Value::of("custom");
    mode.members.push_back({"kind", json::Value::of(kind)});
    mode.members.push_back({"accepts", json::Value::of("words")});
    return d;
  };
  // The control for the comparison below: the same name on both sides has to be no change,
  // although the program's own reader cannot be run to confirm it.
  const compat::Comparison same = compat::compare(with_kind("duration"), with_kind("duration"));
  EXPECT_EQ(same.error, "");
  EXPECT_TRUE(lines_of(same).empty());
  const compat::Comparison renamed = compat::compare(with_kind("duration"), with_kind("span"));
  EXPECT_EQ(renamed.error, "");
  EXPECT_EQ(
      lines_of(renamed),
      (std::vector<std::string>{
          "breaking: tool copy: option --mode: value type changed from duration to span: its values are "
          "read by another reader",
          "breaking: tool copy: record Copy: member mode changes from the duration type to the span type"}));
}

// The gate reads a description's shape from the one schema, and knows a reader for each value
// kind that schema names.
TEST(DescriptionSchema, NamesTheValueKindsTheGateReads) {
  // The enum is reached through the nested schema keywords down to the type of an argument. Moving
  // the argument's definition within the schema means changing this path.
  const json::Value& schema = compat::description_schema();
  const json::Value* kinds =
      schema.find("$defs")->find("argument")->find("properties")->find("type")->find("enum");
  ASSERT_NE(kinds, nullptr);
  std::vector<std::string> named, read;
  for (const json::Value& k : kinds->items) named.push_back(k.text);
  for (const compat::ValueKind& k : compat::value_kinds()) read.emplace_back(k.name);
  // Compares the vectors whole, so the table of readers must list its kinds in the same order as
  // the schema's enum, not merely hold the same names.
  EXPECT_EQ(named, read);
}

// Tries the pattern matcher on patterns of the shapes the schema uses. A search finds a match
// anywhere unless the pattern anchors it, and it counts characters, not bytes: an e with an acute
// accent is two bytes in UTF-8 and still has to fail as one character outside the class.
TEST(SchemaPattern, MatchesAsJsonSchemaAsks) {
  const struct {
    std::string_view pattern, text;
    bool found;
  } cases[] = {
      {"^[^\\s]+$", "copy", true},
      {"^[^\\s]+$", "co py", false},
      {"^[^\\s]+$", "co\xc2\xa0py", false},  // U+00A0 is white space to ECMAScript
      {"^[^\\s]+$", "", false},
      {"^[^\\s]+( [^\\s]+)*$", "tool remote add", true},
      {"^[^\\s]+( [^\\s]+)*$", "tool  remote", false},
      {"^[^\\s]+( [^\\s]+)*$", "tool ", false},
      {"^[A-Za-z0-9]$", "q", true},
      {"^[A-Za-z0-9]$", "\xc3\xa9", false},
      {"^[A-Za-z0-9]$", "qq", false},
      {"^[A-Za-z_][A-Za-z0-9_]*$", "NO_COLOR", true},
      {"^[A-Za-z_][A-Za-z0-9_]*$", "9LIVES", false},
      {"^[a-z]+(-[a-z]+)*$", "alias-removed", true},
      {"^[a-z]+(-[a-z]+)*$", "alias--removed", false},
      {"^(/[^/]*)*$", "/commands/1/arguments/2", true},
      {"^(/[^/]*)*$", "commands", false},
      {"b", "abc", true},  // unanchored: anywhere
      {"^b", "abc", false},
      {"c$", "abc", true},
      {"a|z", "xyz", true},
  };
  for (const auto& c : cases) {
    const std::optional<compat::Pattern> p = compat::Pattern::compile(c.pattern);
    // Stops on a pattern that does not compile, since the optional is dereferenced on the next
    // line.
    ASSERT_TRUE(p) << c.pattern;
    EXPECT_EQ(p->search(c.text), c.found) << c.pattern << " on " << c.text;
  }
  // Syntax beyond the subset is refused, never read as something else.
  for (std::string_view unread : {"(?=x)", "a{2}", "\\1", "[a", "(a", "a**", "\\p{L}"}) {
    // Lookahead, counted repetition, a back-reference, an unclosed class, an unclosed group, a
    // doubled star and a Unicode property: compile has to return nothing for each, so that a
    // schema using one fails plainly.
    EXPECT_FALSE(compat::Pattern::compile(unread)) << unread;
  }
  // A word of a million characters is matched without recursing on it.
  EXPECT_TRUE(compat::Pattern::compile("^[^\\s]+( [^\\s]+)*$")->search(std::string(1000000, 'x')));
}

// -- the program: reading, writing, formats
// ------------------------------------------------------------------

const std::string checker = ZARN_BIN_DIR "/../gen/grammar_compat ";
// Ends in a slash so that a file name can follow directly; one case below uses it alone, as a
// directory given in place of a file.
const std::string fixtures = ZARN_SOURCE_DIR "/tests/compat/";

// Standard error alone: standard output goes where `out_to` says.
std::string run_err(const std::string& args, const std::string& out_to, int& status) {
  // The order of the redirections matters: 2>&1 first points standard error at the pipe, and only
  // then does out_to send standard output elsewhere. The inner sh is needed because run() appends
  // a 2>&1 of its own, which would otherwise apply to the checker after out_to and send its errors
  // to the same place. The arguments stand inside single quotes, so they must hold none.
  return run("sh -c '" + checker + args + " 2>&1 " + out_to + "'", status);
}

// Drives the program through failures of reading and writing and compares its standard error and
// exit status exactly. The last field of a row is the whole expected error text, empty for the one
// run that succeeds.
TEST(GrammarCompat, ReadsAndWritesSoundlyOrSaysWhy) {
  const std::string bom = ::testing::TempDir() + "compat_bom.json";
  // The three bytes EF BB BF are the UTF-8 byte-order mark, put before a description that is sound
  // otherwise, so the mark is the one reason to refuse the file.
  std::ofstream(bom) << "\xEF\xBB\xBF" << json::write(base());
  const std::string released = fixtures + "released.json";
  // /dev/full fails each write with "No space left on device", and >&- starts the program with
  // standard output closed; in both cases a report that could not be written must not end in a
  // status of success. /dev/zero has no end, so the program has to stop at its size limit and
  // cannot read the file whole first. The printf row passes a file name holding an escape byte.
  const struct {
    std::string args, out_to;
    int status;
    std::string error;
  } cases[] = {
      {released + " " + released, ">/dev/full", compat::exit_unwritten,
       "grammar_compat: standard output: cannot write the report: No space left on device\n"},
      {"--format json " + released + " " + released, ">/dev/full", compat::exit_unwritten,
       "grammar_compat: standard output: cannot write the report: No space left on device\n"},
      {"--help", ">/dev/full", compat::exit_unwritten,
       "grammar_compat: standard output: cannot write the report: No space left on device\n"},
      {released + " " + released, ">&-", compat::exit_unwritten,
       "grammar_compat: standard output: cannot write the report: Bad file descriptor\n"},
      {released + " " + released, ">/dev/null", compat::exit_compatible, ""},
      {"/dev/zero " + released, ">/dev/null", compat::exit_unreadable,
       "grammar_compat: /dev/zero: more than 64 MiB, which no description is; not read\n"},
      {fixtures + " " + released, ">/dev/null", compat::exit_unreadable,
       "grammar_compat: cannot read " + fixtures + ": Is a directory\n"},
      {released + " " + bom, ">/dev/null", compat::exit_unreadable,
       "grammar_compat: " + bom +
           ": begins with a byte-order mark, which JSON does not allow; save it as UTF-8 without one\n"},
      {"\"$(printf \"x\\033[2J\")\" " + released, ">/dev/null", compat::exit_unreadable,
       "grammar_compat: cannot read x\\u{1b}[2J: No such file or directory\n"},
      {"--format yaml " + released + " " + released, ">/dev/null", compat::exit_unreadable,
       "grammar_compat: no format is named \"yaml\" (text, json or github)\n"},
  };
  for (const auto& c : cases) {
    int status = -1;
    // Without standard output mixed in, the row sent to /dev/null with two equal files can show
    // that a successful run leaves standard error empty.
    const std::string err = run_err(c.args, c.out_to, status);
    EXPECT_EQ(status, c.status) << c.args << " " << c.out_to;
    EXPECT_EQ(err, c.error) << c.args << " " << c.out_to;
  }
}

// Runs the checker with its JSON format and parses the answer. run() merges standard error into
// the text, so a stray message there would break the parse and fail the test.
json::Value report_of(const std::string& args, int& status) {
  json::ParseResult parsed = json::parse(run(checker + "--format json " + args, status));
  EXPECT_TRUE(parsed.value) << parsed.error;
  return parsed.value ? *parsed.value : json::Value();
}

// The schema that the reports are held to is the one kept in docs/, read from the source tree at
// test time, so a report and its published schema cannot drift apart unnoticed.
json::Value gate_schema() {
  std::ifstream in(ZARN_SOURCE_DIR "/docs/gate.schema.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  json::ParseResult parsed = json::parse(text.str());
  EXPECT_TRUE(parsed.value) << parsed.error;
  return parsed.value ? *parsed.value : json::Value();
}

// Checks the JSON report in four steps: against its schema and the library's own comparison for
// each fixture, two findings in full detail, once more under another validator, and finally that
// the schema does refuse a wrong report.
TEST(GrammarCompat, WritesItsFindingsAsJsonValidUnderItsSchema) {
  const json::Value schema = gate_schema();
  for (std::string_view current : {"breaking", "additive", "text_only", "released"}) {
    int status = -1;
    const json::Value report =
        report_of(fixtures + "released.json " + fixtures + std::string(current) + ".json", status);
    // schema_error gives the empty text for a valid document, so a failure here prints what is
    // wrong.
    EXPECT_EQ(compat::schema_error(schema, report), "") << current;
    // The status inside the report and the one the process ends with must agree; the number is
    // compared through its text.
    EXPECT_EQ(report.find("status")->text, std::to_string(status)) << current;
    // One object per finding of the text form, in its order.
    const compat::Comparison c = compat::compare(fixture("released"), fixture(current));
    // Stops here on a different length, as the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(report.find("findings")->items.size(), c.differences.size()) << current;
    for (std::size_t i = 0; i < c.differences.size(); ++i) {
      const json::Value& f = report.find("findings")->items[i];
      EXPECT_EQ(f.find("message")->text, c.differences[i].what);
      // The comparison holds a code as a value, and info() gives the name that is written for it.
      EXPECT_EQ(f.find("code")->text, compat::info(c.differences[i].code).id);
    }
  }
  int status = -1;
  const json::Value report = report_of(fixtures + "released.json " + fixtures + "breaking.json", status);
  EXPECT_EQ(status, compat::exit_breaking);
  EXPECT_EQ(report.find("verdict")->text, "breaking");
  const json::Value& first = report.find("findings")->items.at(0);
  // Compared as written text, so the order of the members is fixed along with their values. The
  // alias exists in the released file only, hence that file and its pointer as the location.
  EXPECT_EQ(json::write(first),
            json::write(json::Value::object()
                            .set("code", json::Value::of("alias-removed"))
                            .set("class", json::Value::of("breaking"))
                            .set("contract", json::Value::of("command_line"))
                            .set("location", json::Value::object()
                                                 .set("file", json::Value::of(fixtures + "released.json"))
                                                 .set("description", json::Value::of("released"))
                                                 .set("pointer", json::Value::of("/commands/1/aliases/0")))
                            .set("message", json::Value::of("tool copy: alias cp removed"))));
  // A finding on the records names that promise, and its place in the current description.
  const json::Value& member = report.find("findings")->items.at(7);
  // Finding 7, counted from 0, is the eighth line of the "breaking" fixture: member level of
  // record Copy. Adding or removing a line before it in that fixture moves it.
  EXPECT_EQ(member.find("code")->text, "member-type-changed");
  EXPECT_EQ(member.find("contract")->text, "records");
  EXPECT_EQ(member.find("location")->find("pointer")->text, "/commands/1/arguments/3");
  // And under an independent reader of JSON Schema, as a consumer of the report would check it.
  const std::string file = ::testing::TempDir() + "compat_report.json";
  // Written out for a separate process to read; the temporary stream is closed at the end of the
  // statement.
  std::ofstream(file) << json::write(report);
  // Needs python3 with its jsonschema package. The script checks the schema itself before it
  // checks the report against it; either failure raises an exception, whose trace comes back
  // through the merged standard error.
  const std::string python =
      "python3 -c 'import json, sys, jsonschema; v = "
      "jsonschema.Draft202012Validator(json.load(open(sys.argv[1]))); "
      "v.check_schema(v.schema); v.validate(json.load(open(sys.argv[2])))' " ZARN_SOURCE_DIR
      "/docs/gate.schema.json " +
      file;
  // Silence is success here: a trace, or the shell's message when the interpreter is missing,
  // would make the output differ from the empty text.
  EXPECT_EQ(run(python, status), "");
  EXPECT_EQ(status, 0);
  // The schema refuses what it should: a class the gate never writes.
  json::Value wrong = report;
  // Changes a copy, so the report stays as the program wrote it. Without this step a schema that
  // accepted anything would pass the checks above.
  at(wrong, "/findings/0/class") = json::Value::of("fatal");
  EXPECT_NE(compat::schema_error(schema, wrong), "");
}

// Covers the three levels of annotation: an error for a break that fails the gate, a notice for a
// changed text, and a warning for a break that the version allows.
TEST(GrammarCompat, WritesGitHubAnnotations) {
  int status = -1;
  std::string out =
      run(checker + "--format github " + fixtures + "released.json " + fixtures + "breaking.json", status);
  EXPECT_EQ(status, compat::exit_breaking);
  // Takes the first line with its newline. Had the output none, npos plus 1 would wrap to 0 and
  // give the empty text, which fails the comparison.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "::error file=" + fixtures +
                "released.json,title=alias-removed (breaking)::tool copy: alias cp removed\n");
  out = run(checker + "--format github " + fixtures + "released.json " + fixtures + "text_only.json", status);
  EXPECT_EQ(status, compat::exit_compatible);
  // A changed text stays one annotation; a notice, as an additive finding is.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "::notice file=" + fixtures +
                                                   "text_only.json,title=text-changed (text only)::tool "
                                                   "copy: option --mode: value name changed%0A  was: "
                                                   "\"MODE\"%0A  now: \"HOW\"\n");
  // Under a version that allows the break, a warning; ',' and ':' in the file name are escaped.
  json::Value next = fixture("breaking");
  // Raises the minor number from 2.3.4 to 2.4.0, which lets the same breaking differences pass
  // with a status of success.
  at(next, "/version") = json::Value::of("2.4.0");
  // The comma and the colon separate the properties of an annotation, so in the output they are
  // expected as %2C and %3A.
  const std::string file = ::testing::TempDir() + "compat,allowed:minor.json";
  std::ofstream(file) << json::write(next);
  // Quoted for the shell, since the name holds characters beyond plain letters.
  out = run(checker + "--format github " + fixtures + "released.json '" + file + "'", status);
  EXPECT_EQ(status, compat::exit_compatible);
  // Searched for anywhere in the output, because this finding is not the first. Its place is in
  // the current description, which is why it names the escaped file and not the released one; its
  // class still reads "breaking" although its level is a warning.
  EXPECT_NE(out.find("::warning file=" + ::testing::TempDir() +
                     "compat%2Callowed%3Aminor.json,title=position-moved (breaking)::"),
            std::string::npos)
      << out;
}

// Each code once, each in docs/gate.md's table and in --help with its class and promise.
TEST(Codes, AreListedOnceEachInTheDocsAndTheHelp) {
  // Read as text and searched for rows; nothing of the page is parsed, so the spacing of a row in
  // the table has to match exactly.
  std::ifstream in(ZARN_SOURCE_DIR "/docs/gate.md", std::ios::binary);
  std::ostringstream page;
  page << in.rdbuf();
  int status = -1;
  const std::string help = run(checker + "--help", status);
  // Collects the ids met so far, so that a repeated one shows up at its second appearance.
  std::set<std::string_view> seen;
  for (const compat::CodeInfo& c : compat::codes()) {
    // insert reports in its second half whether the id was new, so a code listed twice fails here.
    EXPECT_TRUE(seen.insert(c.id).second) << c.id;
    // The start of a table row as the page has to write it: for the code alias-removed it is "|
    // `alias-removed` | breaking | ". A code whose class changes therefore fails until its row is
    // changed too.
    const std::string row =
        "| `" + std::string(c.id) + "` | " + std::string(compat::class_name(c.kind)) + " | ";
    EXPECT_NE(page.str().find(row), std::string::npos) << row;
    // The two spaces before and the one after fix both ends of the name, so a code that is merely
    // the beginning or the end of a longer one does not count as listed.
    EXPECT_NE(help.find("  " + std::string(c.id) + " "), std::string::npos) << c.id;
  }
}

}  // namespace
