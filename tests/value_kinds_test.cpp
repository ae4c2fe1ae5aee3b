// The value kinds zarn's own grammar does not use, on the grammar of tests/value_kinds.hpp:
// lists that require a value, lists of every value type, signed numbers and fixed sets of
// choices, each followed through matching, extraction, the dump, the argument vector, help,
// completion, refusal, the description and the compatibility gate.
#include "tests/value_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/record.hpp"
#include "zarn/gen/compat.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace compat = zarn::gen::compat;
namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;
using kinds::Kinds;

// The command tree built from the declaration of `Kinds`. Help, usage, completion and the
// descriptions below read it directly, while parsing goes through the record type.
const cl::Command& grammar = cl::command_of<Kinds>;

// Splits at single spaces, with no quoting. The words are views into `line`, whose text must
// outlive them. Two spaces in a row give an empty word between them, but a space at the end gives
// none: "a " yields just "a", which is why the completion test adds its empty last word itself.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    // The check for npos is needed: npos + 1 wraps to 0, so the substring would be the whole line
    // again and the loop would never end.
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  return words;
}

// The first word of the line is the program's name, as in argv, so each line begins with "kinds".
cl::Result<Kinds> parse_line(std::string_view line) {
  const std::vector<std::string_view> words = split(line);
  return cl::parse<Kinds>(cl::Argv(std::span<const std::string_view>(words)));
}

// A line and what it parses to: the dump of the command, or the refusal's kind and message.
struct Case {
  std::string_view line;
  std::string_view dump;  // empty for a refusal
  cl::ErrorKind kind = cl::ErrorKind::ValueValidation;
  std::string_view message = {};
};

// Names a failing case by its line in GoogleTest's output.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.line << '"'; }

// The cases are instantiated under the prefix "Lines", which makes their suite "Lines/ValueKinds",
// apart from the plain tests below that use the name ValueKinds.
class ValueKinds : public ::testing::TestWithParam<Case> {};

// An accepted line is checked twice: its dump must match the row, and the words written back from
// the record must parse to an equal record. The second check catches a value that is dumped well
// but written so that the parser reads it otherwise, such as a negative number taken for an
// option.
TEST_P(ValueKinds, ParseDumpAndRoundTrip) {
  const Case& c = GetParam();
  const cl::Result<Kinds> kinds = parse_line(c.line);
  if (c.dump.empty()) {
    // The streamed dump is evaluated only when the assertion fails, which is when `kinds` does
    // hold a record.
    ASSERT_FALSE(kinds) << cl::dump(kinds->command);
    EXPECT_EQ(kinds.error().kind(), c.kind);
    EXPECT_EQ(kinds.error().message(), c.message);
    return;
  }
  ASSERT_TRUE(kinds) << kinds.error().render();
  EXPECT_EQ(cl::dump(kinds->command), c.dump);
  // The canonical words parse back to the same record.
  std::vector<std::string> words{"kinds"};
  // `append_argv` adds to the words already there, so the program's name has to be in place first.
  cl::append_argv(words, kinds->command, grammar);
  const cl::Result<Kinds> again = cl::parse<Kinds>(cl::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(again) << again.error().render();
  // This compares the records and not the words, since the words may differ from the line:
  // "--floor=" with its value joined, or a default left unsaid, may be written another way.
  EXPECT_EQ(*again, *kinds);
}

// A row with a dump must parse, and one with an empty dump must be refused with the given kind and
// the exact message. The long "shift" row shows the reading of signed words: `by` takes -3 from
// the next word, `floor` its minimum after '=', the first free number becomes `amount`, and the
// others go to `rest`, where "+7" is 7 and "-0" is 0. In "files -- -a" the "--" is not a value
// itself, but it lets "-a" be the first one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ValueKinds,
    ::testing::Values(
        // A required list takes one value or more; without one the refusal names it.
        Case{"kinds sum 1 2 18446744073709551615", "Sum { n: [1, 2, 18446744073709551615] }"},
        Case{"kinds sum", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <N>..."},
        Case{"kinds sum 1 x", "", cl::ErrorKind::ValueValidation,
             "invalid value 'x' for '<N>...': expected a whole number in decimal digits"},
        Case{"kinds sum 1 -2", "", cl::ErrorKind::ValueValidation,
             "invalid value '-2' for '<N>...': negative numbers are not allowed"},
        Case{"kinds files", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <FILE>..."},
        Case{"kinds files a -b --c", "Files { file: [\"a\", \"-b\", \"--c\"] }"},
        Case{"kinds files -- -a", "Files { file: [\"-a\"] }"},
        // An optional list of numbers may be empty; each value is checked against its type.
        Case{"kinds ids", "Ids { id: [] }"}, Case{"kinds ids 0 4294967295", "Ids { id: [0, 4294967295] }"},
        Case{"kinds ids 4294967296", "", cl::ErrorKind::ValueValidation,
             "invalid value '4294967296' for '[ID]...': the number must be from 0 to 4294967295"},
        // Signed numbers: "-5" is a value where a signed positional comes next, and an option's
        // value after its name; any other word beginning with '-' is still an option.
        Case{"kinds shift -5", "Shift { by: -1, floor: None, amount: -5, rest: [] }"},
        Case{"kinds shift --by -3 --floor=-9223372036854775808 9223372036854775807 -2147483648 +7 -0",
             "Shift { by: -3, floor: Some(-9223372036854775808), amount: 9223372036854775807, rest: "
             "[-2147483648, 7, 0] }"},
        Case{"kinds shift -b -2 -- -1", "Shift { by: -2, floor: None, amount: -1, rest: [] }"},
        Case{"kinds shift 9223372036854775808", "", cl::ErrorKind::ValueValidation,
             "invalid value '9223372036854775808' for '<AMOUNT>': the number must be from "
             "-9223372036854775808 "
             "to 9223372036854775807"},
        Case{"kinds shift 1 2147483648", "", cl::ErrorKind::ValueValidation,
             "invalid value '2147483648' for '[REST]...': the number must be from -2147483648 to 2147483647"},
        Case{"kinds shift -x", "", cl::ErrorKind::UnexpectedArgument, "unexpected argument '-x' found"},
        Case{"kinds shift 1 --by", "", cl::ErrorKind::InvalidValue,
             "a value is required for '--by <BY>' but none was supplied"},
        Case{"kinds shift --", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <AMOUNT>"},
        // Choices: only the declared words, for options, positionals and lists alike.
        Case{"kinds show", "Show { format: \"text\", color: None, part: [] }"},
        Case{"kinds show --format json never body head",
             "Show { format: \"json\", color: Some(\"never\"), part: [\"body\", \"head\"] }"},
        Case{"kinds show --format=jsn", "", cl::ErrorKind::ValueValidation,
             "invalid value 'jsn' for '--format <FORMAT>'\n  [possible values: text, json]"},
        Case{"kinds show always feet", "", cl::ErrorKind::ValueValidation,
             "invalid value 'feet' for '[PART]...'\n  [possible values: head, body]"},
        Case{"kinds show Auto", "", cl::ErrorKind::ValueValidation,
             "invalid value 'Auto' for '[COLOR]'\n  [possible values: auto, always, never]"}));

// "jsno" is near enough to "json" to earn a tip, which stands between the possible values and the
// usage line. "xml" resembles neither choice, so it must give no suggestion at all rather than the
// least bad one.
TEST(ValueKinds, TheRefusalOfAWrongChoiceSuggestsTheClosest) {
  const cl::Result<Kinds> wrong = parse_line("kinds show --format jsno");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().render(),
            "error: invalid value 'jsno' for '--format <FORMAT>'\n"
            "  [possible values: text, json]\n\n"
            "  tip: a similar value exists: 'json'\n\n"
            "Usage: kinds show [OPTIONS] [COLOR] [PART]...\n\n"
            "For more information, try '--help'.\n");
  const cl::Result<Kinds> far = parse_line("kinds show --format xml");
  ASSERT_FALSE(far);
  EXPECT_EQ(far.error().suggestions(), std::vector<std::string>{});
}

// The spaces before the help text are part of what is searched for, so a change to the column
// layout fails here as well as a change of wording. `[COLOR]` has no help text of its own and
// shows its choices alone.
TEST(ValueKinds, HelpListsThePossibleValues) {
  const std::string help = cl::render_help(*grammar.find_subcommand("show"), "kinds show", {false, 100});
  EXPECT_NE(help.find("--format <FORMAT>  How [default: text] [possible values: text, json]"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("[COLOR]                [possible values: auto, always, never]"), std::string::npos)
      << help;
}

// Angle brackets mark what must be given and square brackets what may be left out. `<AMOUNT>` is
// required though its declaration never says so, because its member is a plain number.
TEST(ValueKinds, UsageShowsARequiredListAsRequired) {
  const cl::RenderOptions plain{false, 100};
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("sum"), "kinds sum", plain), "kinds sum <N>...");
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("ids"), "kinds ids", plain), "kinds ids [ID]...");
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("shift"), "kinds shift", plain),
            "kinds shift [OPTIONS] <AMOUNT> [REST]...");
}

TEST(ValueKinds, CompletionOffersFilesThroughAListOfPaths) {
  const auto complete = [](std::string_view line, bool trailing_space) {
    std::vector<std::string_view> words = split(line);
    // An empty last word stands for a cursor after a space, where a new word begins. Without it,
    // the word before the space would be the one completed.
    if (trailing_space) words.emplace_back();
    return cl::complete(grammar, cl::Argv(std::span<const std::string_view>(words)), words.size() - 1);
  };
  EXPECT_TRUE(complete("kinds files", true).files);
  EXPECT_TRUE(complete("kinds files a b", true).files);
  // The type of the list decides, not its being a list: numbers do not bring up file names.
  EXPECT_FALSE(complete("kinds ids 1", true).files);
  // A word beginning with '-' before a signed positional is still offered the options.
  const cl::Completion options = complete("kinds shift -", false);
  // The check stops the test before `front()` is called on an empty list.
  ASSERT_FALSE(options.candidates.empty());
  EXPECT_EQ(options.candidates.front().word, "--by");
  // Choices are offered wherever the value goes, and nothing else.
  const auto words = [](const cl::Completion& c) {
    std::vector<std::string> out;
    for (const cl::Candidate& candidate : c.candidates) out.push_back(candidate.word);
    return out;
  };
  EXPECT_EQ(words(complete("kinds show --format", true)), (std::vector<std::string>{"text", "json"}));
  // The word being completed is the whole "--format=j", so the candidate must carry the option's
  // name and '=' along with the choice.
  EXPECT_EQ(words(complete("kinds show --format=j", false)), std::vector<std::string>{"--format=json"});
  // The candidates are narrowed by the letters typed and stay in declared order: "a" keeps auto
  // and always and drops never.
  EXPECT_EQ(words(complete("kinds show a", false)), (std::vector<std::string>{"auto", "always"}));
  EXPECT_EQ(words(complete("kinds show never", true)), (std::vector<std::string>{"head", "body"}));
  // A list goes on offering its choices after the first value: "body" is already given, and "h"
  // still completes to "head".
  EXPECT_EQ(words(complete("kinds show never body h", false)), std::vector<std::string>{"head"});
  EXPECT_FALSE(complete("kinds show never", true).files);
}

// With a signed positional, "-5" is a value. If '5' were also a short option, the same word would
// have two meanings, so the grammar itself is refused before any line is parsed.
TEST(ValueKinds, TheGrammarCheckKeepsDigitsFromShortOptionsBesideASignedPositional) {
  static constexpr cl::Arg args[] = {cl::positional("n").i64(), cl::flag("five", "five").short_option('5')};
  static constexpr cl::Command c = cl::command("c", "").with_args(args);
  const cl::Fault f = cl::check(c);
  EXPECT_EQ(f.what, "a short letter cannot be a digit where a positional value is a signed number");
  // The fault is placed at the flag with the digit, not at the signed positional that makes the
  // digit a problem.
  EXPECT_EQ(f.where, "five");
  // The same flag beside an unsigned positional is accepted, since "-5" cannot be a value there.
  static constexpr cl::Arg unsigned_args[] = {cl::positional("n").u64(),
                                              cl::flag("five", "five").short_option('5')};
  EXPECT_TRUE(cl::check(cl::command("c", "").with_args(unsigned_args)).ok());
  static constexpr cl::Arg option_list[] = {cl::option("n", "n").i64().trailing()};
  EXPECT_EQ(cl::check(cl::command("c", "").with_args(option_list)).what,
            "only a positional argument can be a trailing list");
  // The default is one below the smallest i32, so it has the form of a number and fails on its
  // range alone.
  static constexpr cl::Arg bad_default[] = {cl::option("n", "n").i32().default_value("-2147483649")};
  EXPECT_EQ(cl::check(cl::command("c", "").with_args(bad_default)).what,
            "a default value is not valid for its value type");
}

// The argument `id` of command `command` in a description.
const json::Value& described_arg(const json::Value& description, std::string_view command,
                                 std::string_view id) {
  // The command is found by its full path, program name included, as in "kinds sum".
  for (const json::Value& c : description.find("commands")->items) {
    if (c.find("path")->text != command) continue;
    for (const json::Value& a : c.find("arguments")->items) {
      if (a.find("id")->text == id) return a;
    }
  }
  // The function returns a reference, so the fallback must outlive the call. ADD_FAILURE records
  // the failure but does not leave the function, which still has to return something.
  static const json::Value none;
  ADD_FAILURE() << command << " " << id << " is not described";
  return none;
}

// The record table of `Kinds` is passed here, while `gate` below passes none. The value returned
// owns everything in it, and `described_arg` hands out references into it, so a caller must keep
// it in a variable for as long as it uses them.
json::Value description_of(const cl::Command& root) {
  return *json::parse(docs::json_description(root, zarn::cmdline::record_table<Kinds>)).value;
}

TEST(ValueKinds, TheDescriptionCarriesTypesAndRequiredLists) {
  const json::Value d = description_of(grammar);
  const json::Value& n = described_arg(d, "kinds sum", "n");
  EXPECT_EQ(n.find("type")->text, "u64");
  EXPECT_TRUE(n.find("required")->boolean);
  EXPECT_TRUE(n.find("trailing_list")->boolean);
  EXPECT_EQ(described_arg(d, "kinds shift", "amount").find("type")->text, "i64");
  EXPECT_EQ(described_arg(d, "kinds shift", "rest").find("type")->text, "i32");
  // `id` is a list as `n` is, but it was declared without `required`, so the two together show
  // that the description keeps these properties apart.
  EXPECT_FALSE(described_arg(d, "kinds ids", "id").find("required")->boolean);
  const json::Value* choices = described_arg(d, "kinds show", "format").find("choices");
  // An argument without choices has no "choices" member and `find` then gives null, so the pointer
  // is checked before it is used.
  ASSERT_NE(choices, nullptr);
  ASSERT_EQ(choices->items.size(), 2U);
  EXPECT_EQ(choices->items[1].text, "json");
  // An argument of any text has no such member, so that descriptions without choices stay as they were.
  EXPECT_EQ(described_arg(d, "kinds files", "file").find("choices"), nullptr);
}

// The choices take two forms. `format` has help text, so they follow it in parentheses after the
// default; `color` has none, so they become the description itself and begin with a capital.
TEST(ValueKinds, TheReferenceListsTheChoices) {
  const std::string reference = docs::markdown_reference(grammar);
  EXPECT_NE(reference.find("- `--format <FORMAT>`: How (default: `text`) (one of `text`, `json`)\n"),
            std::string::npos)
      << reference;
  EXPECT_NE(reference.find("- `[COLOR]`: One of `auto`, `always`, `never`\n"), std::string::npos)
      << reference;
}

// The classes the gate gives a change from `before` to `after` of one argument.
std::vector<std::string> gate(const cl::Arg& before, const cl::Arg& after) {
  // The arrays are named variables because the commands built from them are still read when the
  // descriptions are written below.
  const cl::Arg was[] = {before};
  const cl::Arg now[] = {after};
  // Both commands have the same name and version, so the argument is the one thing that can
  // differ.
  const cl::Command released = cl::command("p", "").with_version("1.0.0").with_args(was);
  const cl::Command current = cl::command("p", "").with_version("1.0.0").with_args(now);
  // Both descriptions are made with no record table. That is why a changed value type is judged by
  // the accessor that reads it from the matches, as the test of signed types below expects.
  const compat::Comparison c = compat::compare(*json::parse(docs::json_description(released, {})).value,
                                               *json::parse(docs::json_description(current, {})).value);
  std::vector<std::string> out;
  for (const compat::Difference& d : c.differences)
    out.push_back(std::string(compat::class_name(d.kind)) + ": " + d.what);
  return out;
}

// Requiring more of a caller breaks lines that worked, and requiring less does not. In both
// directions the message writes the argument as it was before the change: `[N]...` when it becomes
// required, `<N>...` when it no longer is.
TEST(ValueKinds, TheGateClassesListsAndSignedTypes) {
  const cl::Arg list = cl::positional("n").u64().trailing();
  EXPECT_EQ(gate(list, list.required()),
            std::vector<std::string>{"breaking: p: argument [N]...: optional argument made required"});
  EXPECT_EQ(gate(list.required(), list),
            std::vector<std::string>{"additive: p: argument <N>... no longer required"});
  // `one` has no value type yet. The calls below each yield a changed argument and leave `one` as
  // it is, so it serves as the base of all the pairs.
  const cl::Arg one = cl::positional("n").required();
  // Without a record, a value is read through the matches, whose accessor of the old type no
  // longer reads it; and a value read differently is named.
  EXPECT_EQ(
      gate(one.i32(), one.i64()),
      std::vector<std::string>{"breaking: p: argument <N>: value type changed from i32 to i64: every value "
                               "is read alike, but by another accessor"});
  // Each u32 from 0 to 4294967295 fits an i64, so no word changes its meaning, yet the change
  // still counts as breaking because of the accessor.
  EXPECT_EQ(
      gate(one.u32(), one.i64()),
      std::vector<std::string>{"breaking: p: argument <N>: value type changed from u32 to i64: every value "
                               "is read alike, but by another accessor"});
  // Here a word does change: an i64 reads "-0" as 0, while a u64 refuses any minus sign. The gate
  // names one such word as its proof, not all of them; "-1" would be refused as well.
  EXPECT_EQ(
      gate(one.i64(), one.u64()),
      std::vector<std::string>{
          "breaking: p: argument <N>: value type changed from i64 to u64: \"-0\" was read as 0 and is now "
          "refused"});
  // The word named is 4294967295, the largest u32, which an i64 holds and which lies above the i32
  // limit of 2147483647.
  EXPECT_EQ(gate(one.i64(), one.i32()),
            std::vector<std::string>{"breaking: p: argument <N>: value type changed from i64 to i32: "
                                     "\"4294967295\" was read as 4294967295 and is now refused"});
}

// A change is breaking when a word accepted before may now be refused, and additive when the
// option merely accepts more.
TEST(ValueKinds, TheGateClassesChoices) {
  static constexpr std::string_view two[] = {"text", "json"};
  static constexpr std::string_view three[] = {"text", "json", "yaml"};
  static constexpr std::string_view other[] = {"text", "xml"};
  const cl::Arg format = cl::option("format", "format");
  EXPECT_EQ(gate(format.one_of(two), format.one_of(three)),
            std::vector<std::string>{"additive: p: option --format: choice yaml added"});
  EXPECT_EQ(gate(format.one_of(three), format.one_of(two)),
            std::vector<std::string>{"breaking: p: option --format: choice yaml removed"});
  // Replacing a choice is reported as two differences, the removal first and then the addition,
  // and not as one renaming.
  EXPECT_EQ(gate(format.one_of(two), format.one_of(other)),
            (std::vector<std::string>{"breaking: p: option --format: choice json removed",
                                      "additive: p: option --format: choice xml added"}));
  // Going from any text to a fixed set refuses words that used to pass, so it is breaking even
  // though the option had no choices to lose. The opposite change, below, is additive.
  EXPECT_EQ(gate(format, format.one_of(two)),
            std::vector<std::string>{"breaking: p: option --format takes only a fixed set of choices"});
  EXPECT_EQ(gate(format.one_of(two), format),
            std::vector<std::string>{"additive: p: option --format takes any value, not only its choices"});
}

TEST(ValueKinds, TheGrammarCheckRefusesChoicesItCannotHonour) {
  static constexpr std::string_view numbers[] = {"1", "2"};
  static constexpr std::string_view twice[] = {"a", "a"};
  static constexpr std::string_view dashed[] = {"a", "-b"};
  // Checks a command whose one argument is `a` and gives the text of the fault, which is empty
  // when the grammar is accepted.
  const auto fault = [](const cl::Arg& a) {
    const cl::Arg args[] = {a};
    return cl::check(cl::command("c", "").with_args(args)).what;
  };
  // The words "1" and "2" would be valid numbers; it is the u64 type that is refused. The same
  // choices pass on a text argument in the last line of this test.
  EXPECT_EQ(fault(cl::option("n", "n").u64().one_of(numbers)),
            "only a text argument can have a fixed set of choices");
  EXPECT_EQ(fault(cl::option("n", "n").one_of(twice)), "a choice is listed twice");
  EXPECT_EQ(fault(cl::option("n", "n").one_of(dashed)),
            "a choice must be a non-empty word not starting with '-'");
  // "3" is not among the choices "1" and "2", so an option left out would take a value that could
  // not be given on the line. With "2" as the default, the next check finds no fault, which also
  // shows that choices made of digits are allowed.
  EXPECT_EQ(fault(cl::option("n", "n").one_of(numbers).default_value("3")),
            "a default must be one of the choices");
  EXPECT_EQ(fault(cl::option("n", "n").one_of(numbers).default_value("2")), "");
}

}  // namespace
