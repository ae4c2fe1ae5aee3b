// The number kinds beyond zarn's own (u8, i8, i16, double), declared ranges, environment
// fallbacks and a kind of the grammar's own, on the grammar of tests/kinds_grammar.hpp: each
// followed through its reader, matching, extraction, the dump, the argument vector, JSON and help.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tests/kinds_grammar.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/describe.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/record.hpp"
#include "zarn/gen/compat.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace compat = zarn::gen::compat;
namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;
using Error = cl::internal::NumberError;
using tune::Tune;

const cl::Command& grammar = cl::command_of<Tune>;

// Cuts at single spaces and knows no quoting, so a word of a test line cannot hold a space; two
// spaces in a row would give an empty word between them, while one at the very end adds nothing.
// The words are views into line, whose text must outlive them.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  return words;
}

// Hands the parse no environment, so the outcome depends on the line alone even where TUNE_PORT is
// set in the process. The local vector keeps the words in place until the parse has returned.
cl::Result<Tune> parse_line(std::string_view line) {
  const std::vector<std::string_view> words = split(line);
  return cl::parse<Tune>(cl::Argv(std::span<const std::string_view>(words)));
}

// -- the double's reader -------------------------------------------------------------------------

struct DoubleCase {
  std::string_view word;
  // Error::None marks a word that must be read; with any other error the value below is not looked
  // at and stays 0.
  Error error;
  double value = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DoubleCase; a failing case is then named by its word.
void PrintTo(const DoubleCase& c, std::ostream* out) { *out << '"' << c.word << '"'; }

class DoubleReader : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleReader, ReadsExactlyOrSaysWhy) {
  const DoubleCase& c = GetParam();
  // Takes the reader straight from the row of its kind, so these cases involve no grammar, range
  // or matching.
  const cl::ValueKind& kind = cl::value_kind_of(cl::ValueType::F64);
  // An arbitrary mark that shows whether the reader wrote anything: it must still be there after a
  // refusal.
  std::uint64_t bits = 12345;
  EXPECT_EQ(kind.read(c.word, bits), c.error);
  // Bit patterns are compared because == cannot tell -0.0 from 0.0, and the "-0" case depends on
  // that difference.
  if (c.error == Error::None)
    EXPECT_EQ(bits, std::bit_cast<std::uint64_t>(c.value)) << std::bit_cast<double>(bits);
  else
    EXPECT_EQ(bits, 12345U) << "a refused word leaves the value alone";
}

// Limits are tried from both sides: 15 significant digits pass and 16 do not, 1e-22 passes and
// 1e-23 does not, 9.99999999999999e21 passes and 1e22 does not. Zeros at the end do not count as
// significant, so the 22 digits of "1000000000000000000000" are read as 1e21, and a zero stays
// zero whatever its exponent. A digit is needed on one side of the point at least: ".5" and "5."
// are numbers, "." is not.
INSTANTIATE_TEST_SUITE_P(
    Spellings, DoubleReader,
    ::testing::Values(DoubleCase{"", Error::Empty}, DoubleCase{"0.5", Error::None, 0.5},
                      DoubleCase{"+2.5", Error::None, 2.5}, DoubleCase{"-2.5", Error::None, -2.5},
                      DoubleCase{".5", Error::None, 0.5}, DoubleCase{"5.", Error::None, 5.0},
                      DoubleCase{"007.250", Error::None, 7.25}, DoubleCase{"1e3", Error::None, 1000.0},
                      DoubleCase{"1E-3", Error::None, 0.001}, DoubleCase{"0.1", Error::None, 0.1},
                      DoubleCase{"-0", Error::None, -0.0},
                      DoubleCase{"0e99999999999999999999", Error::None, 0.0},
                      DoubleCase{"123456789012345", Error::None, 123456789012345.0},
                      DoubleCase{"1234567890123456", Error::OutOfRange},
                      DoubleCase{"1000000000000000000000", Error::None, 1e21},
                      DoubleCase{"9.99999999999999e21", Error::None, 9.99999999999999e21},
                      DoubleCase{"1e22", Error::OutOfRange}, DoubleCase{"1e-22", Error::None, 1e-22},
                      DoubleCase{"1e-23", Error::OutOfRange}, DoubleCase{"1e400", Error::OutOfRange},
                      DoubleCase{"1.", Error::None, 1.0}, DoubleCase{".", Error::NotDigits},
                      DoubleCase{"+", Error::NotDigits}, DoubleCase{"e5", Error::NotDigits},
                      DoubleCase{"5e", Error::NotDigits}, DoubleCase{"5e+", Error::NotDigits},
                      DoubleCase{"1.2.3", Error::NotDigits}, DoubleCase{"inf", Error::NotDigits},
                      DoubleCase{"nan", Error::NotDigits}, DoubleCase{"0x10", Error::NotDigits},
                      DoubleCase{"1_000", Error::NotDigits}, DoubleCase{" 5", Error::NotDigits},
                      DoubleCase{"5 ", Error::NotDigits}, DoubleCase{"--5", Error::NotDigits}));

// A default is read by the same reader when the grammar is compiled.
static_assert(cl::command_of<tune::Set>.args[3].default_number == std::bit_cast<std::uint64_t>(0.5));

// -- lines -----------------------------------------------------------------------------------------

// A line and what it parses to: the dump and the JSON of the command, or the refusal's message.
struct Case {
  std::string_view line;
  std::string_view dump;  // empty for a refusal
  // For a line that parses this is compared with to_json, for a refused one with the text of
  // message().
  std::string_view json_or_message;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.line << '"'; }

// One body serves the three suites below: number kinds, declared ranges and the span kind differ
// in their cases only.
class Lines : public ::testing::TestWithParam<Case> {};

// An accepted line goes through four steps: parse, dump, JSON, then back to words and through the
// parser once more. A refused line ends at its message, since there is no record to write.
TEST_P(Lines, ParseDumpJsonAndRoundTrip) {
  const Case& c = GetParam();
  const cl::Result<Tune> parsed = parse_line(c.line);
  if (c.dump.empty()) {
    // The streamed part is evaluated only when the assertion fails, that is when there is a
    // command to dump; the assertion on success below relies on the same for its error.
    ASSERT_FALSE(parsed) << cl::dump(parsed->command);
    EXPECT_EQ(parsed.error().message(), c.json_or_message);
    return;
  }
  ASSERT_TRUE(parsed) << parsed.error().render();
  EXPECT_EQ(cl::dump(parsed->command), c.dump);
  EXPECT_EQ(cl::to_json(parsed->command), c.json_or_message);
  // The canonical words parse back to the same record, a double to the same bits.
  std::vector<std::string> words{"tune"};
  // Adds the words below the root only, which is why the vector starts out with the program's own
  // word.
  cl::append_argv(words, parsed->command, grammar);
  const cl::Result<Tune> again = cl::parse<Tune>(cl::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(again) << again.error().render();
  // Uses the defaulted comparisons of Tune, Set, Wait and Span, so a member added to one of them
  // is covered without a change here.
  EXPECT_EQ(*again, *parsed);
}

// Each integer kind is tried at its limits and one step past them: 255 and 256 for level, -128 and
// -129 for offset. What is written back is the value, not the word typed, so 2.50 becomes 2.5 and
// 1e-3 becomes 0.001. The word -0.25 stands after "--" to be taken as a weight and not as an
// option.
INSTANTIATE_TEST_SUITE_P(
    NumberKinds, Lines,
    ::testing::Values(
        Case{
            "tune set",
            "Set { level: 3, offset: -1, shift: None, ratio: 0.5, port: 8080, name: None, weight: [] }",
            R"({"record":"Set","fields":{"level":3,"offset":-1,"shift":null,"ratio":0.5,"port":8080,"name":null,"weight":[]}})"},
        Case{
            "tune set -l 255 --offset=-128 --shift=-32768 --ratio 1e-3 0.1 2.50 1e21",
            "Set { level: 255, offset: -128, shift: Some(-32768), ratio: 0.001, port: 8080, name: None, "
            "weight: [0.1, 2.5, "
            "1e+21] }",
            R"({"record":"Set","fields":{"level":255,"offset":-128,"shift":-32768,"ratio":0.001,"port":8080,"name":null,"weight":[0.1,2.5,1e+21]}})"},
        Case{
            "tune set --offset 127 --shift 32767 --ratio=-0",
            "Set { level: 3, offset: 127, shift: Some(32767), ratio: -0, port: 8080, name: None, weight: [] "
            "}",
            R"({"record":"Set","fields":{"level":3,"offset":127,"shift":32767,"ratio":-0,"port":8080,"name":null,"weight":[]}})"},
        Case{
            "tune set -- -0.25",
            "Set { level: 3, offset: -1, shift: None, ratio: 0.5, port: 8080, name: None, weight: [-0.25] }",
            R"({"record":"Set","fields":{"level":3,"offset":-1,"shift":null,"ratio":0.5,"port":8080,"name":null,"weight":[-0.25]}})"},
        Case{"tune set -l 256", "",
             "invalid value '256' for '--level <LEVEL>': the number must be from 0 to 255"},
        Case{"tune set -l -1", "",
             "invalid value '-1' for '--level <LEVEL>': the number must be from 0 to 255"},
        Case{"tune set --offset=-129", "",
             "invalid value '-129' for '--offset <OFFSET>': the number must be from -128 to 127"},
        Case{"tune set --offset 128", "",
             "invalid value '128' for '--offset <OFFSET>': the number must be from -128 to 127"},
        Case{"tune set --shift 32768", "",
             "invalid value '32768' for '--shift <SHIFT>': the number must be from -32768 to 32767"},
        Case{"tune set --ratio nan", "",
             "invalid value 'nan' for '--ratio <RATIO>': expected a decimal number such as 0.25 or 1e-3"},
        Case{"tune set 1 inf", "",
             "invalid value 'inf' for '[WEIGHT]...': expected a decimal number such as 0.25 or 1e-3"},
        Case{"tune set 1e22", "",
             "invalid value '1e22' for '[WEIGHT]...': the number must have at most 15 significant digits, "
             "none past the 22nd decimal place, and be less than 1e22 in size"}));

// Both bounds belong to the range, so ports 1 and 65535 and the ratios 0 and 1 are accepted. A
// refusal names the declared bounds: 0 is a valid u16, yet the message for --port says 1 to 65535.
// The last two cases show which message applies when the word itself cannot be read exactly.
INSTANTIATE_TEST_SUITE_P(
    DeclaredRanges, Lines,
    ::testing::Values(
        Case{
            "tune set --port 1 --ratio 1",
            "Set { level: 3, offset: -1, shift: None, ratio: 1, port: 1, name: None, weight: [] }",
            R"({"record":"Set","fields":{"level":3,"offset":-1,"shift":null,"ratio":1,"port":1,"name":null,"weight":[]}})"},
        Case{
            "tune set --port=65535 --ratio=0",
            "Set { level: 3, offset: -1, shift: None, ratio: 0, port: 65535, name: None, weight: [] }",
            R"({"record":"Set","fields":{"level":3,"offset":-1,"shift":null,"ratio":0,"port":65535,"name":null,"weight":[]}})"},
        Case{"tune set --port 0", "",
             "invalid value '0' for '--port <PORT>': the number must be from 1 to 65535"},
        Case{"tune set --port 65536", "",
             "invalid value '65536' for '--port <PORT>': the number must be from 1 to 65535"},
        Case{"tune set --ratio 1.5", "",
             "invalid value '1.5' for '--ratio <RATIO>': the number must be from 0 to 1"},
        Case{"tune set --ratio=-0.25", "",
             "invalid value '-0.25' for '--ratio <RATIO>': the number must be from 0 to 1"},
        // Within the range, but past what a double reads exactly: the kind's limits are said.
        Case{"tune set --ratio 0.99999999999999999", "",
             "invalid value '0.99999999999999999' for '--ratio <RATIO>': the number must have at most 15 "
             "significant digits, none past the 22nd decimal place, and be less than 1e22 in size"},
        Case{"tune set --ratio 1e-23", "",
             "invalid value '1e-23' for '--ratio <RATIO>': the number must have at most 15 significant "
             "digits, none past the 22nd decimal place, and be less than 1e22 in size"}));

// Spans appear in the dump and the JSON as quoted text in their canonical form: 90s comes back as
// 1m30s and 61s as 1m1s. The refusals carry the very words of the kind's own read, placed behind
// the usual naming of the argument. The last case is one hour more than 64 bits of seconds can
// hold.
INSTANTIATE_TEST_SUITE_P(
    OwnKind, Lines,
    ::testing::Values(
        Case{"tune wait", R"(Wait { every: "1m", limit: None, pauses: [] })",
             R"({"record":"Wait","fields":{"every":"1m","limit":null,"pauses":[]}})"},
        Case{"tune wait --every 1h30m --limit=90s 0s 2h 61s",
             R"(Wait { every: "1h30m", limit: Some("1m30s"), pauses: ["0s", "2h", "1m1s"] })",
             R"({"record":"Wait","fields":{"every":"1h30m","limit":"1m30s","pauses":["0s","2h","1m1s"]}})"},
        Case{"tune wait --every 10x", "",
             "invalid value '10x' for '--every <EVERY>': expected whole numbers each followed by h, m or s, "
             "in "
             "that order"},
        Case{"tune wait --every=-5m", "",
             "invalid value '-5m' for '--every <EVERY>': expected whole numbers each followed by h, m or s, "
             "in "
             "that order"},
        Case{"tune wait 30s1m", "",
             "invalid value '30s1m' for '[PAUSES]...': expected whole numbers each followed by h, m or s, in "
             "that order"},
        Case{"tune wait --limit 5124095576030432h", "",
             "invalid value '5124095576030432h' for '--limit <LIMIT>': the length of time is too long"}));

// The kind's row is what help, pages and the description read; a default it refuses is a fault
// of the grammar.
TEST(OwnKind, DescribedShownAndChecked) {
  // Index 1 is Wait, the second alternative of Tune's variant.
  const cl::Command& wait = *grammar.subcommands[1];
  const cl::Arg& every = wait.args[0];
  // The type says only that the kind is not one of zarn's own; which one it is comes from the row
  // that ArgFacts finds.
  EXPECT_EQ(every.type, cl::ValueType::Custom);
  EXPECT_EQ(cl::ArgFacts(wait, every).kind().id, "span");
  std::string json;
  cl::JsonWriter out(json, -1);
  cl::describe_arg(out, wait, every, std::nullopt);
  // Looks for a fragment and not the whole object, so other members may come and go; the three
  // members searched for must stay adjacent and in this order.
  EXPECT_NE(
      json.find(R"("type":"custom","kind":"span","accepts":"a length of time such as 90s, 10m or 1h30m")"),
      std::string::npos)
      << json;
  const std::string help = cl::render_help(wait, "tune wait", {});
  // The line break is part of the search, so nothing may follow the default on that line.
  EXPECT_NE(help.find("--every <EVERY>  How often [default: 1m]\n"), std::string::npos) << help;
  std::string page;
  // A page is picked by its name; if none matches, page stays empty and the search below fails.
  // The noun is written in lower case in kind_traits, and the page starts its sentence with it in
  // upper case.
  for (const docs::Page& p : docs::man_pages(grammar, "2026-01-02")) {
    if (p.name.find("wait") != std::string::npos) page = p.text;
  }
  EXPECT_NE(page.find("A length of time such as 90s, 10m or 1h30m, default: 1m."), std::string::npos) << page;
  // An empty text means that no fault was found. The whole grammar has to pass before single
  // arguments are spoiled below.
  EXPECT_EQ(cl::check(grammar).what, "");
  // Four of the cases start from the declared every and change one thing, so the fault can only
  // come from that change. "10x" and "2h" are both text to the compiler; it is the kind's own read
  // that tells them apart. The last case claims a kind of its own without supplying a row for it.
  const struct {
    cl::Arg arg;
    std::string_view fault;
  } cases[] = {
      {every.default_value("10x"), "a default value is not valid for its value type"},
      {every.default_value("2h"), ""},
      {every.range(1, 5), "only a number can have a range"},
      {every.one_of(std::span(&every.id, 1)), "only a text argument can have a fixed set of choices"},
      {cl::option("n", "n").of_kind(cl::ValueType::Custom),
       "an argument of a kind of its own needs the kind's row, and only it has one"},
  };
  for (const auto& c : cases) {
    const cl::Arg args[] = {c.arg};
    // The loop variable is a reference into cases, so the pointer difference is the index of the
    // failing case; a copy would break that.
    EXPECT_EQ(cl::check(cl::command("probe", "").with_args(args)).what, c.fault) << &c - cases;
  }
}

// -- environment fallback --------------------------------------------------------------------------

// A test's own environment: the process's is never read unless asked for.
struct Variables {
  std::vector<std::pair<std::string_view, std::string_view>> set;
  // Plain function and untyped pointer, the pair that environment() hands over: self must point to
  // a Variables. The first entry of a name wins. A variable set to an empty text is returned as
  // found, which differs from nullopt for one that is not set.
  static std::optional<std::string_view> lookup(const void* self, std::string_view name) {
    for (const auto& [k, v] : static_cast<const Variables*>(self)->set) {
      if (k == name) return v;
    }
    return std::nullopt;
  }
  // Keeps a pointer to this object, which must therefore outlive the parse. A temporary will do
  // when the parse is part of the same full expression.
  cl::Environment environment() const { return {&Variables::lookup, this}; }
};

cl::Result<Tune> parse_with(std::string_view line, const Variables& vars) {
  const std::vector<std::string_view> words = split(line);
  return cl::parse<Tune>(cl::Argv(std::span<const std::string_view>(words)), vars.environment());
}

TEST(Environment, FillsWhatTheLineLeavesOutAndIsWrittenBackAsTyped) {
  // The second value looks like shell syntax on purpose: it must arrive character for character.
  const Variables vars{{{"TUNE_PORT", "9000"}, {"TUNE_NAME", "$HOME `id`"}}};
  const cl::Result<Tune> parsed = parse_with("tune set", vars);
  ASSERT_TRUE(parsed) << parsed.error().render();
  const tune::Set& set = std::get<tune::Set>(parsed->command);
  // The variable takes precedence over the declared default of 8080.
  EXPECT_EQ(set.port, 9000);
  EXPECT_EQ(set.name, "$HOME `id`") << "a variable's value is taken as it is, never expanded";
  std::vector<std::string> words;
  cl::append_argv(words, parsed->command, grammar);
  // Values from variables and defaults are spelled out like typed ones, so these words give the
  // same record where no variable is set. The empty shift and the empty list of weights leave no
  // word.
  EXPECT_EQ(words, (std::vector<std::string>{"set", "--level=3", "--offset=-1", "--ratio=0.5", "--port=9000",
                                             "--name=$HOME `id`"}));
  // The line wins over the variable.
  const cl::Result<Tune> typed = parse_with("tune set --port 7", vars);
  ASSERT_TRUE(typed);
  // Three sources in order: the line's 7 beats the variable's 9000, which beat the default of
  // 8080.
  EXPECT_EQ(std::get<tune::Set>(typed->command).port, 7);
  // Without an environment handed to it the parse reads none, whatever the process has.
  ::setenv("TUNE_PORT", "9001", 1);
  const cl::Result<Tune> pure = parse_line("tune set");
  ASSERT_TRUE(pure);
  // The process has 9001 at this point, and still the default applies.
  EXPECT_EQ(std::get<tune::Set>(pure->command).port, 8080);
  const std::vector<std::string_view> line{"tune", "set"};
  // The same words once more, now with the process's environment passed in explicitly, which is
  // what makes 9001 count.
  const cl::Result<Tune> process = cl::parse<Tune>(cl::Argv(std::span(line)), cl::process_environment());
  ::unsetenv("TUNE_PORT");
  ASSERT_TRUE(process);
  EXPECT_EQ(std::get<tune::Set>(process->command).port, 9001);
}

// Values from a variable meet the same checks as typed ones: the spelling, the declared range and
// emptiness. The last case shows that a variable set to nothing counts as given, so it is refused
// and does not fall back to 8080.
TEST(Environment, AWrongValueIsRefusedNamingTheVariable) {
  const struct {
    std::string_view value;
    std::string_view message;
  } cases[] = {
      {"x",
       "invalid value 'x' for '--port <PORT>' from the environment variable TUNE_PORT: expected a whole "
       "number in "
       "decimal digits"},
      {"0",
       "invalid value '0' for '--port <PORT>' from the environment variable TUNE_PORT: the number must be "
       "from 1 "
       "to 65535"},
      {"",
       "invalid value '' for '--port <PORT>' from the environment variable TUNE_PORT: a number is required, "
       "but the value is empty"},
  };
  for (const auto& c : cases) {
    // The temporary lives until parse_with has returned, which is as long as the lookup needs it.
    const cl::Result<Tune> parsed = parse_with("tune set", Variables{{{"TUNE_PORT", c.value}}});
    ASSERT_FALSE(parsed) << c.value;
    EXPECT_EQ(parsed.error().message(), c.message);
    EXPECT_EQ(parsed.error().exit_code(), 2);
  }
}

// A required argument given by its variable alone is given: the line is complete without it.
TEST(Environment, SatisfiesARequiredArgument) {
  static constexpr cl::Arg args[] = {cl::option("key", "key").required().env("PROBE_KEY")};
  static constexpr cl::Command root = cl::command("probe", "").with_args(args);
  const std::string_view words[] = {"probe"};
  const cl::Argv argv{std::span<const std::string_view>(words)};
  const Variables vars{{{"PROBE_KEY", "k1"}}};
  // Stops at matching, since this small program has no record to extract into; values are asked
  // for by the argument's id.
  const cl::Result<cl::Matches> given = cl::match(root, argv, vars.environment());
  ASSERT_TRUE(given) << given.error().render();
  EXPECT_EQ(given->root().text("key"), "k1");
  // The match remembers where a value came from, so one from a variable can be told from a typed
  // one.
  EXPECT_EQ(given->root().source("key"), cl::ValueSource::Environment);
  // The counterpart: the same line without the variable is refused, so the variable alone made it
  // complete above.
  const cl::Result<cl::Matches> unset = cl::match(root, argv, Variables{}.environment());
  ASSERT_FALSE(unset);
  EXPECT_EQ(unset.error().kind(), cl::ErrorKind::MissingRequiredArgument);
}

// -- help, description and declaration checks ----------------------------------------------------

TEST(RangeAndEnvironment, ShownInHelpPagesAndDescription) {
  // Index 0 is Set, the first alternative of Tune's variant.
  const cl::Command& set = *grammar.subcommands[0];
  const std::string help = cl::render_help(set, "tune set", {});
  // Notes follow the help text in a fixed order, default, range, then variable, and the line break
  // shows that nothing comes after them. Bounds of a double are written in their shortest form, 0
  // and not 0.0.
  EXPECT_NE(help.find("A share [default: 0.5] [range: 0..=1]\n"), std::string::npos) << help;
  // This option has no help text, so the notes take its place in the column; the run of spaces
  // depends on the widest option of the command.
  EXPECT_NE(help.find("--port <PORT>      [default: 8080] [range: 1..=65535] [env: TUNE_PORT]\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("--name <NAME>      [env: TUNE_NAME]\n"), std::string::npos) << help;
  std::string json;
  cl::JsonWriter port(json, -1);
  cl::describe_arg(port, set, set.args[4], std::nullopt);
  EXPECT_NE(json.find(R"("range":{"min":1,"max":65535},"env":"TUNE_PORT")"), std::string::npos) << json;
  // Emptied and given a new writer, so that the fragment looked for next cannot be found in what
  // was written for port.
  json.clear();
  cl::JsonWriter ratio(json, -1);
  cl::describe_arg(ratio, set, set.args[3], std::nullopt);
  EXPECT_NE(json.find(R"("range":{"min":0,"max":1})"), std::string::npos) << json;
  // The manual page states both beside the option.
  std::string page;
  for (const docs::Page& p : docs::man_pages(grammar, "2026-01-02")) {
    // If no page name contains "set", page stays empty and the search below fails.
    if (p.name.find("set") != std::string::npos) page = p.text;
  }
  EXPECT_NE(
      page.find(
          "default: 8080, range 1..=65535, taken from the environment variable TUNE_PORT when not given."),
      std::string::npos)
      << page;
}

TEST(RangeAndEnvironment, DeclarationFaultsAreFound) {
  constexpr std::string_view not_of_kind = "a bound of a range is not a value of its argument's type";
  // Broken in two ways below: "1X" starts with a digit and "A-B" has a hyphen. "N_1" shows that a
  // digit is fine later on.
  constexpr std::string_view bad_name =
      "an environment variable's name must be letters, digits and '_', not first a digit";
  // A flag takes no value and a list takes several, so neither has the one value a variable could
  // supply.
  constexpr std::string_view not_one =
      "only an argument of one value can fall back to an environment variable";
  // A bound must itself be a value of the argument's type: -1 is no u32, 256 no u8, 0.5 no whole
  // number. For a double it must also be exact, and 2^53 + 1 is the first whole number a double
  // cannot hold; infinity, NaN and -1e22 lie outside what its reader takes. Of the two cases
  // without a fault, one uses the full width of an i8 and the other mixes a whole bound with a
  // fractional one.
  const struct {
    cl::Arg arg;
    std::string_view fault;
  } cases[] = {
      {cl::option("n", "n").u32().range(-1, 5), not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::U8).range(0, 256), not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::I8).range(-129, 0), not_of_kind},
      {cl::option("n", "n").u32().range(0.5, 1.0), not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(0, (std::int64_t{1} << 53) + 1), not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(0.0, std::numeric_limits<double>::infinity()),
       not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(std::numeric_limits<double>::quiet_NaN(), 1.0),
       not_of_kind},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(-1e22, 0.0), not_of_kind},
      {cl::option("n", "n").u32().range(5, 1), "a range's low bound is above its high bound"},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(0.5, -0.5),
       "a range's low bound is above its high bound"},
      {cl::option("n", "n").u32().range(1, 5).default_value("9"), "a default lies outside its range"},
      {cl::option("n", "n").range(1, 5), "only a number can have a range"},
      {cl::option("n", "n").env("1X"), bad_name},
      {cl::option("n", "n").env("A-B"), bad_name},
      {cl::flag("n", "n").env("N"), not_one},
      {cl::positional("n").list().env("N"), not_one},
      {cl::option("n", "n").of_kind(cl::ValueType::I8).range(-128, 127).default_value("-128").env("N_1"), ""},
      {cl::option("n", "n").of_kind(cl::ValueType::F64).range(-1, 2.5).default_value("2.5"), ""},
  };
  for (const auto& c : cases) {
    const cl::Arg args[] = {c.arg};
    const cl::Command command = cl::command("probe", "").with_args(args);
    // The text must match in full, and an empty one stands for a declaration without a fault.
    EXPECT_EQ(cl::check(command).what, c.fault) << &c - cases;
  }
}

// -- the gate ----------------------------------------------------------------------------------------

// The description of a one-option program whose --port is `port`, read back as the gate reads it.
json::Value described(const cl::Arg& port) {
  const cl::Arg args[] = {port};
  const cl::Command root = cl::command("probe", "A probe").with_args(args);
  json::ParseResult read = json::parse(docs::json_description(root, {}));
  // An EXPECT and not an ASSERT, because an ASSERT returns without a value and does not compile in
  // a function that has to return one. The caller gets a null value after a failure.
  EXPECT_TRUE(read.value) << read.error;
  return read.value ? *read.value : json::Value::null();
}

TEST(RangeAndEnvironment, TheGateCallsANarrowedRangeBreakingAndAWiderOneAdditive) {
  const cl::Arg port = cl::option("port", "port").of_kind(cl::ValueType::U16).default_value("80");
  const cl::Arg ratio = cl::option("port", "port").of_kind(cl::ValueType::F64).default_value("0.5");
  // Narrowed means that some value accepted before is now refused. A u16 without a range takes 0,
  // so adding 1 to 65535 already narrows it. Going from 1..1024 to 0..1023 gains 0 but loses 1024,
  // and the loss decides: the one finding is range-narrowed.
  const struct {
    cl::Arg was, now;
    std::string_view code;  // empty: no finding
  } cases[] = {
      {port, port.range(1, 65535), "range-narrowed"},
      {port.range(1, 65535), port, "range-widened"},
      {port.range(1, 65535), port.range(1, 1024), "range-narrowed"},
      {port.range(1, 1024), port.range(1, 65535), "range-widened"},
      {port.range(1, 1024), port.range(0, 1023), "range-narrowed"},
      {port.range(1, 1024), port.range(1, 1024), ""},
      {ratio.range(0.0, 1.0), ratio.range(0.0, 0.75), "range-narrowed"},
      {ratio.range(0.25, 1.0), ratio.range(0.0, 1.0), "range-widened"},
  };
  for (const auto& c : cases) {
    // The older description comes first; swapped, narrowed and widened would trade places.
    const compat::Comparison result = compat::compare(described(c.was), described(c.now));
    // Differences are worth reading only once the comparison itself has gone through, so an error
    // ends the test here.
    ASSERT_EQ(result.error, "");
    std::vector<std::string_view> codes;
    for (const compat::Difference& d : result.differences) codes.push_back(compat::info(d.code).id);
    // Comparing the whole list also rules out a second finding beside the expected one.
    if (c.code.empty())
      EXPECT_TRUE(codes.empty()) << &c - cases;
    else
      EXPECT_EQ(codes, std::vector<std::string_view>{c.code}) << &c - cases;
  }
}

}  // namespace
