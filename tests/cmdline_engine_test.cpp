// The engine against a small grammar of its own, `tool`, that exercises every facility:
// positionals, defaults, options in both spellings, short options, flags, the value types,
// trailing lists, conflicts with arguments and groups, required groups, nested and hidden
// subcommands, aliases, help and version.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "tests/case_names.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/record.hpp"

// A named namespace: the records' comparison operators are used only by some tests.
namespace engine_test {

using zarn::cmdline::ErrorKind;

// `Launch` is named `Run` in the dump, after its command word.
struct Launch {
  std::string target;
  std::string extra;
  std::uint64_t count = 0;
  std::optional<std::uint32_t> level;
  bool fast = false;
  bool slow = false;
  std::optional<std::filesystem::path> file;
  std::optional<std::string> label;

  static constexpr auto declaration() {
    return zarn::cmdline::record(
        zarn::cmdline::command("run", "Launch a target"), zarn::cmdline::positional<&Launch::target>(),
        zarn::cmdline::positional<&Launch::extra>().default_value("x"),
        zarn::cmdline::option<&Launch::count>().default_value("3").help("How many times"),
        zarn::cmdline::option<&Launch::level>(), zarn::cmdline::flag<&Launch::fast>().conflicts_with("slow"),
        zarn::cmdline::flag<&Launch::slow>(), zarn::cmdline::option<&Launch::file>(),
        zarn::cmdline::option<&Launch::label>().short_option('n').help("A label"));
  }
  friend bool operator==(const Launch&, const Launch&) = default;
};
constexpr const zarn::cmdline::Command& run_command = zarn::cmdline::command_of<Launch>;

struct Gather {
  std::string first;
  std::vector<std::string> rest;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("gather", "Gather words"),
                                 zarn::cmdline::positional<&Gather::first>(),
                                 zarn::cmdline::positional<&Gather::rest>().takes_rest());
  }
  friend bool operator==(const Gather&, const Gather&) = default;
};

struct Inner {
  bool x = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("inner", "The inner command"),
                                 zarn::cmdline::flag<&Inner::x>());
  }
  friend bool operator==(const Inner&, const Inner&) = default;
};
constexpr const zarn::cmdline::Command& inner_command = zarn::cmdline::command_of<Inner>;

struct Nest {
  std::variant<Inner> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("nest", "Nested commands").help_when_empty(),
                                 zarn::cmdline::subcommands<&Nest::command>());
  }
  friend bool operator==(const Nest&, const Nest&) = default;
};

struct Secret {
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("secret", "Hidden").hide().alias("sec"));
  }
  friend bool operator==(const Secret&, const Secret&) = default;
};

// A group that requires one of its members and allows no more.
constexpr std::string_view one_of_members[] = {"a", "b"};
constexpr zarn::cmdline::Group pick_groups[] = {{"one", one_of_members, true, false}};

struct Pick {
  bool a = false;
  bool b = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("pick", "Pick one").with_groups(pick_groups),
                                 zarn::cmdline::flag<&Pick::a>(), zarn::cmdline::flag<&Pick::b>());
  }
  friend bool operator==(const Pick&, const Pick&) = default;
};

using ToolCommands = std::variant<Launch, Gather, Nest, Secret, Pick>;
struct Tool {
  std::optional<ToolCommands> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(
        zarn::cmdline::command("tool", "A tool to test the engine").with_version("2.0.1").help_when_empty(),
        zarn::cmdline::subcommands<&Tool::command>());
  }
  friend bool operator==(const Tool&, const Tool&) = default;
};
constexpr const zarn::cmdline::Command& tool = zarn::cmdline::command_of<Tool>;

static_assert(zarn::cmdline::sound<tool>);

zarn::cmdline::Result<Tool> parse(std::vector<std::string_view> words) {
  words.insert(words.begin(), "tool");
  auto m = zarn::cmdline::match(tool, zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  if (!m) return std::move(m).error();
  return zarn::cmdline::extract_record<Tool>(m->root());
}

std::string outcome(const std::vector<std::string_view>& words) {
  auto r = parse(words);
  if (!r)
    return "error " + std::string(zarn::cmdline::kind_name(r.error().kind())) + ": " + r.error().message();
  return r->command ? zarn::cmdline::dump(*r->command) : "None";
}

struct Line {
  std::vector<std::string_view> words;
  std::string expected;
};

void PrintTo(const Line& line, std::ostream* os) { *os << zarn::test::command_line("tool", line.words); }

class Matching : public ::testing::TestWithParam<Line> {};

TEST_P(Matching, ParsesToRecordOrRefuses) { EXPECT_EQ(outcome(GetParam().words), GetParam().expected); }

constexpr std::string_view run_defaults_tail =
    R"(count: 3, level: None, fast: false, slow: false, file: None, label: None })";

INSTANTIATE_TEST_SUITE_P(
    Lines, Matching,
    ::testing::Values(
        // Positionals and defaults.
        Line{{"run", "t"}, R"(Run { target: "t", extra: "x", )" + std::string(run_defaults_tail)},
        Line{{"run", "t", "e"}, R"(Run { target: "t", extra: "e", )" + std::string(run_defaults_tail)},
        // Options before, between and after positionals, in both spellings; short options.
        Line{
            {"run", "--count", "7", "t", "--level=9", "e", "-n", "nm"},
            R"(Run { target: "t", extra: "e", count: 7, level: Some(9), fast: false, slow: false, file: None, label: Some("nm") })"},
        Line{{"run", "t", "-nnm", "--label2"},
             "error unexpected-argument: unexpected argument '--label2' found"},
        Line{
            {"run", "t", "-n=v"},
            R"(Run { target: "t", extra: "x", count: 3, level: None, fast: false, slow: false, file: None, label: Some("v") })"},
        Line{
            {"run", "t", "--label="},
            R"(Run { target: "t", extra: "x", count: 3, level: None, fast: false, slow: false, file: None, label: Some("") })"},
        Line{
            {"run", "t", "--label=a=b"},
            R"(Run { target: "t", extra: "x", count: 3, level: None, fast: false, slow: false, file: None, label: Some("a=b") })"},
        Line{
            {"run", "t", "--label", "-"},
            R"(Run { target: "t", extra: "x", count: 3, level: None, fast: false, slow: false, file: None, label: Some("-") })"},
        // `--` ends the options.
        Line{{"run", "--", "--fast", "-n"},
             R"(Run { target: "--fast", extra: "-n", )" + std::string(run_defaults_tail)},
        Line{
            {"run", "-", "--fast"},
            R"(Run { target: "-", extra: "x", count: 3, level: None, fast: true, slow: false, file: None, label: None })"},
        // Integers: bounds and forms.
        Line{
            {"run", "t", "--count", "+0018446744073709551615"},
            R"(Run { target: "t", extra: "x", count: 18446744073709551615, level: None, fast: false, slow: false, file: None, label: None })"},
        Line{{"run", "t", "--count", "18446744073709551616"},
             "error value-validation: invalid value '18446744073709551616' for '--count <COUNT>': the number "
             "must be from 0 to 18446744073709551615"},
        Line{{"run", "t", "--count", "-1"},
             "error value-validation: invalid value '-1' for '--count <COUNT>': negative numbers are not "
             "allowed"},
        Line{{"run", "t", "--count=5s"},
             "error value-validation: invalid value '5s' for '--count <COUNT>': expected a whole number in "
             "decimal digits"},
        Line{{"run", "t", "--count="},
             "error value-validation: invalid value '' for '--count <COUNT>': a number is required, but the "
             "value is empty"},
        Line{{"run", "t", "--count", "+"},
             "error value-validation: invalid value '+' for '--count <COUNT>': expected a whole number in "
             "decimal digits"},
        Line{{"run", "t", "--count", "0x10"},
             "error value-validation: invalid value '0x10' for '--count <COUNT>': expected a whole number in "
             "decimal digits"},
        Line{{"run", "t", "--count", "1 000"},
             "error value-validation: invalid value '1 000' for '--count <COUNT>': expected a whole number "
             "in decimal digits"},
        Line{
            {"run", "t", "--level", "4294967295"},
            R"(Run { target: "t", extra: "x", count: 3, level: Some(4294967295), fast: false, slow: false, file: None, label: None })"},
        Line{
            {"run", "t", "--level", "-0"},
            R"(Run { target: "t", extra: "x", count: 3, level: Some(0), fast: false, slow: false, file: None, label: None })"},
        Line{{"run", "t", "--level", "4294967296"},
             "error value-validation: invalid value '4294967296' for '--level <LEVEL>': the number must be "
             "from 0 to 4294967295"},
        Line{{"run", "t", "--level=-1"},
             "error value-validation: invalid value '-1' for '--level <LEVEL>': the number must be from 0 to "
             "4294967295"},
        Line{{"run", "t", "--level=--1"},
             "error value-validation: invalid value '--1' for '--level <LEVEL>': expected a whole number in "
             "decimal digits"},
        // Missing values.
        Line{{"run", "t", "--count"},
             "error invalid-value: a value is required for '--count <COUNT>' but none was supplied"},
        Line{{"run", "t", "--label", "--fast"},
             "error invalid-value: a value is required for '--label <LABEL>' but none was supplied"},
        Line{{"run", "t", "-n"},
             "error invalid-value: a value is required for '--label <LABEL>' but none was supplied"},
        // Unknown and repeated arguments, flags with values.
        Line{{"run", "t", "--nope"}, "error unexpected-argument: unexpected argument '--nope' found"},
        Line{{"run", "t", "--nope=1"}, "error unexpected-argument: unexpected argument '--nope' found"},
        Line{{"run", "t", "-z"}, "error unexpected-argument: unexpected argument '-z' found"},
        Line{{"run", "t", "-5"}, "error unexpected-argument: unexpected argument '-5' found"},
        Line{{"run", "t", "e", "f"}, "error unexpected-argument: unexpected argument 'f' found"},
        Line{{"run", "t", "---x"}, "error unexpected-argument: unexpected argument '---x' found"},
        Line{{"run", "t", "--=x"}, "error unexpected-argument: unexpected argument '--=x' found"},
        Line{{"run", "t", "--fast=yes"},
             "error too-many-values: unexpected value 'yes' for '--fast' found; no more were expected"},
        Line{{"run", "t", "--fast", "--fast"},
             "error argument-conflict: the argument '--fast' cannot be used multiple times"},
        Line{{"run", "t", "--count", "1", "--count=2"},
             "error argument-conflict: the argument '--count <COUNT>' cannot be used multiple times"},
        // Conflicts in either order; required arguments.
        Line{{"run", "t", "--fast", "--slow"},
             "error argument-conflict: the argument '--slow' cannot be used with '--fast'"},
        Line{{"run", "--slow", "t", "--fast"},
             "error argument-conflict: the argument '--fast' cannot be used with '--slow'"},
        Line{{"run"},
             "error missing-required-argument: the following required argument was not provided: <TARGET>"},
        Line{{"run", "--fast"},
             "error missing-required-argument: the following required argument was not provided: <TARGET>"},
        // Trailing lists take every word after their first, hyphens included.
        Line{{"gather", "a"}, R"(Gather { first: "a", rest: [] })"},
        Line{{"gather", "a", "b", "--x", "-h", "--", "--help"},
             R"(Gather { first: "a", rest: ["b", "--x", "-h", "--", "--help"] })"},
        Line{{"gather", "--", "-a", "-b"}, R"(Gather { first: "-a", rest: ["-b"] })"},
        Line{{"gather", "a", "--x", "b"}, "error unexpected-argument: unexpected argument '--x' found"},
        // Nested subcommands, required subcommands and help when given nothing.
        Line{{"nest", "inner", "--x"}, "Nest { command: Inner { x: true } }"},
        Line{{"nest", "outer"}, "error invalid-subcommand: unrecognized subcommand 'outer'"},
        Line{{"nest", "--x"}, "error unexpected-argument: unexpected argument '--x' found"},
        // Hidden commands and hidden aliases parse; words are whole and case-sensitive.
        Line{{"secret"}, "Secret"}, Line{{"sec"}, "Secret"},
        Line{{"Secret"}, "error invalid-subcommand: unrecognized subcommand 'Secret'"},
        Line{{"secr"}, "error invalid-subcommand: unrecognized subcommand 'secr'"},
        Line{{"--", "run"}, "error unexpected-argument: unexpected argument 'run' found"},
        // Groups: the record's group adds nothing; a required one-of group does.
        Line{{"pick", "--a"}, "Pick { a: true, b: false }"},
        Line{{"pick"},
             "error missing-required-argument: the following required argument was not provided: <--a|--b>"},
        Line{{"pick", "--b", "--a"}, "error argument-conflict: the argument '--a' cannot be used with '--b'"},
        // Built-in help and version.
        Line{{"--version"}, "error display-version: tool 2.0.1\n"},
        Line{{"-V"}, "error display-version: tool 2.0.1\n"},
        Line{{"run", "--version"}, "error unexpected-argument: unexpected argument '--version' found"},
        Line{{"--help=x"},
             "error too-many-values: unexpected value 'x' for '--help' found; no more were expected"},
        Line{{"help", "nope"}, "error invalid-subcommand: unrecognized subcommand 'nope'"}),
    zarn::test::NamedByWords());

TEST(Matching, EmptyLineAndBareNestedCommandShowHelp) {
  EXPECT_EQ(parse({}).error().kind(), ErrorKind::DisplayHelpOnMissing);
  EXPECT_EQ(parse({"--"}).error().kind(), ErrorKind::DisplayHelpOnMissing);
  const auto nest = parse({"nest"});
  ASSERT_FALSE(nest.ok());
  EXPECT_EQ(nest.error().kind(), ErrorKind::DisplayHelpOnMissing);
  EXPECT_EQ(nest.error().command_path(), "tool nest");
}

TEST(Matching, HelpFlagAndHelpCommandNameTheirCommand) {
  for (const auto& words : std::vector<std::vector<std::string_view>>{{"nest", "inner", "--help"},
                                                                      {"nest", "inner", "-h"},
                                                                      {"help", "nest", "inner"},
                                                                      {"nest", "help", "inner"}}) {
    const auto r = parse(words);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind(), ErrorKind::DisplayHelp);
    EXPECT_EQ(&r.error().command(), &inner_command);
    EXPECT_EQ(r.error().command_path(), "tool nest inner");
  }
  // Help comes before the checks that need the whole line.
  EXPECT_EQ(parse({"run", "--help"}).error().kind(), ErrorKind::DisplayHelp);
  EXPECT_EQ(parse({"help"}).error().command_path(), "tool");
}

TEST(Matching, ProgramNameIsNeverMatchedAndNamesTheUsage) {
  const std::vector<std::string_view> words = {"/usr/local/bin/other", "run"};
  const auto m = zarn::cmdline::match(tool, zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().command_path(), "other run");
  const std::vector<std::string_view> only_secret = {"run", "secret"};
  EXPECT_TRUE(
      zarn::cmdline::match(tool, zarn::cmdline::Argv(std::span<const std::string_view>(only_secret))).ok());
}

TEST(Matching, TextMustBeUtf8ButPathsKeepTheirBytes) {
  const std::string bad = "caf\xC3";
  EXPECT_EQ(parse({"run", bad}).error().kind(), ErrorKind::InvalidText);
  EXPECT_EQ(parse({"gather", "a", "ok", bad}).error().kind(), ErrorKind::InvalidText);
  EXPECT_EQ(parse({"run", "t", "--count", bad}).error().kind(), ErrorKind::InvalidText);
  const auto r = parse({"run", "t", "--file", bad});
  ASSERT_TRUE(r.ok());
  const Launch& run = std::get<Launch>(*r->command);
  EXPECT_EQ(run.file->native(), bad);
  EXPECT_EQ(zarn::cmdline::dump(run.file), R"(Some("caf\xc3"))");
  // A command word that is not valid UTF-8 is an unknown word, shown escaped.
  const auto word = parse({"\xFF"});
  EXPECT_EQ(word.error().kind(), ErrorKind::InvalidSubcommand);
  EXPECT_EQ(word.error().message(), R"(unrecognized subcommand '\xff')");
}

TEST(Matching, MatchesAreViewsOfTheArgumentVector) {
  const std::vector<std::string> words = {"tool", "gather", "a", "b", "c"};
  const auto m = zarn::cmdline::match(tool, zarn::cmdline::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(m.ok());
  const auto gather = m->root().subcommand();
  ASSERT_TRUE(gather.has_value());
  EXPECT_EQ(gather->text("first")->data(), words[2].data());
  const zarn::cmdline::ValueList rest = gather->list("rest");
  ASSERT_EQ(rest.size(), 2U);
  EXPECT_EQ(rest[1].data(), words[4].data());
  EXPECT_EQ(gather->source("first"), zarn::cmdline::ValueSource::CommandLine);
  EXPECT_EQ(m->root().subcommand()->command().name, "gather");
}

TEST(Matching, DefaultsAreMarkedAsDefaults) {
  const char* words[] = {"tool", "run", "t"};
  const auto m = zarn::cmdline::match(tool, zarn::cmdline::Argv(3, words));
  ASSERT_TRUE(m.ok());
  const auto run = *m->root().subcommand();
  EXPECT_EQ(run.source("count"), zarn::cmdline::ValueSource::Default);
  EXPECT_EQ(run.u64("count"), 3U);
  EXPECT_EQ(run.source("level"), zarn::cmdline::ValueSource::Absent);
  EXPECT_FALSE(run.flag("fast"));
}

// A default's number is derived with the declaration, whichever of the type and the default
// was set last; the slot of an argument left out is never written, and reads as its default.
TEST(Matching, ADefaultNumberIsDerivedOnceAndReadAsTheDefault) {
  namespace cl = zarn::cmdline;
  static constexpr cl::Arg args[] = {
      cl::option("wide", "wide").u64().default_value("500"),
      cl::option("late", "late").default_value("+0042").u64(),
      cl::option("small", "small").u32().default_value("-0"),
      cl::option("top", "top").default_value("18446744073709551615").u64(),
      cl::option("word", "word").default_value("500"),
      cl::option("moved", "moved").u64().default_value("7").path(),
  };
  static_assert(args[0].default_number == 500 && args[1].default_number == 42 && args[2].default_number == 0);
  static_assert(args[3].default_number == 18446744073709551615U);
  static_assert(args[4].default_number == 0 && args[5].default_number == 0);
  static constexpr cl::Command numbers = cl::command("numbers", "").with_args(args);
  static_assert(cl::sound<numbers>);

  const char* words[] = {"numbers", "--late", "9"};
  const auto m = cl::match(numbers, cl::Argv(3, words));
  ASSERT_TRUE(m.ok());
  const cl::CommandMatches root = m->root();
  EXPECT_EQ(root.u64("wide"), 500U);
  EXPECT_EQ(root.source("wide"), cl::ValueSource::Default);
  EXPECT_EQ(root.arg("wide").source(), cl::ValueSource::Default);
  EXPECT_EQ(m->slot(0).source, cl::ValueSource::Absent);
  EXPECT_EQ(root.u64("late"), 9U);
  EXPECT_EQ(root.source("late"), cl::ValueSource::CommandLine);
  EXPECT_EQ(root.u32("small"), 0U);
  EXPECT_EQ(root.u64("top"), 18446744073709551615U);
  EXPECT_EQ(root.text("word"), "500");
  EXPECT_EQ(root.path("moved"), "7");
}

TEST(MatchingDeathTest, ReadingUnderTheWrongTypeIsAProgrammingError) {
  const char* words[] = {"tool", "run", "t"};
  const auto m = zarn::cmdline::match(tool, zarn::cmdline::Argv(3, words));
  ASSERT_TRUE(m.ok());
  const auto run = *m->root().subcommand();
  EXPECT_DEATH(static_cast<void>(run.text("count")), "Mismatch between definition and access of `count`. ");
  EXPECT_DEATH(static_cast<void>(run.flag("nothing")),
               "Mismatch between definition and access of `nothing`. ");
}

// An unchecked grammar beyond the engine's limits, met by a line: one rule for depth and width,
// in matching and completion alike. The program stops at the first command the line enters
// beyond a limit; a line that stays within them reads as usual.
namespace beyond_limits {
namespace cl = zarn::cmdline;
constexpr cl::Command fifth = cl::command("e", "");
constexpr const cl::Command* under_fourth[] = {&fifth};
constexpr cl::Command fourth = cl::command("d", "").with_subcommands(under_fourth);
constexpr const cl::Command* under_third[] = {&fourth};
constexpr cl::Command third = cl::command("c", "").with_subcommands(under_third);
constexpr const cl::Command* under_second[] = {&third};
constexpr cl::Command second = cl::command("b", "").with_subcommands(under_second);
constexpr const cl::Command* under_root[] = {&second};
constexpr cl::Command deep = cl::command("tool", "").with_subcommands(under_root);
static_assert(cl::check(deep).what == "subcommands are nested deeper than max_depth");

constexpr auto many = [] {
  std::array<cl::Arg, cl::max_args + 1> args{};
  for (cl::Arg& a : args) a = cl::flag("f", "f");
  return args;
}();
constexpr cl::Command wide_child = cl::command("w", "").with_args(many);
constexpr const cl::Command* under_narrow[] = {&wide_child};
constexpr cl::Command narrow = cl::command("tool", "").with_subcommands(under_narrow);
constexpr cl::Command wide = cl::command("tool", "").with_args(many);
}  // namespace beyond_limits

TEST(MatchingDeathTest, AnUncheckedGrammarBeyondTheLimitsStopsWhereTheLineEntersIt) {
  namespace cl = zarn::cmdline;
  const char* within[] = {"tool", "b", "c", "d"};
  const auto m = cl::match(beyond_limits::deep, cl::Argv(4, within));
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m->depth(), cl::max_depth);
  EXPECT_TRUE(cl::match(beyond_limits::narrow, cl::Argv(1, within)).ok());

  const char* too_deep[] = {"tool", "b", "c", "d", "e"};
  const char* into_wide[] = {"tool", "w"};
  const struct {
    const cl::Command& root;
    cl::Argv line;
    const char* message;
  } cases[] = {
      {beyond_limits::deep, cl::Argv(5, too_deep), "subcommands are nested deeper than max_depth"},
      {beyond_limits::narrow, cl::Argv(2, into_wide), "a command has more than max_args arguments"},
      {beyond_limits::wide, cl::Argv(1, into_wide), "a command has more than max_args arguments"},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(static_cast<void>(cl::match(c.root, c.line)), c.message) << c.line.size();
    EXPECT_DEATH(static_cast<void>(cl::complete(c.root, c.line, c.line.size())), c.message) << c.line.size();
  }
}

// -- extraction ---------------------------------------------------------------------------------------

// A record that reads a field its command's matches never fill: the extraction's own refusals.
struct Strict {
  std::string target;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("strict", ""),
                                 zarn::cmdline::positional<&Strict::target>());
  }
};
constexpr zarn::cmdline::Arg loose_args[] = {zarn::cmdline::positional("target")};
constexpr zarn::cmdline::Command loose_command = zarn::cmdline::command("loose", "").with_args(loose_args);
constexpr const zarn::cmdline::Command* loose_subcommands[] = {&loose_command};
constexpr zarn::cmdline::Command loose_root =
    zarn::cmdline::command("root", "").with_subcommands(loose_subcommands);
constexpr zarn::cmdline::Command other_command = zarn::cmdline::command("other", "");
constexpr const zarn::cmdline::Command* two_subcommands[] = {&loose_command, &other_command};
constexpr zarn::cmdline::Command strict_root =
    zarn::cmdline::command("root", "").with_subcommands(two_subcommands).require_subcommand();

// Matches of a table other than the record's own, with the same ids in another order, are read
// by id: every field still lands in its member.
constexpr zarn::cmdline::Arg reordered_run_args[] = {
    run_command.args[7], run_command.args[6], run_command.args[5], run_command.args[4],
    run_command.args[3], run_command.args[2], run_command.args[0], run_command.args[1],
};
constexpr zarn::cmdline::Command reordered_run =
    zarn::cmdline::command("run", "").with_args(reordered_run_args);

TEST(Extraction, ARecordIsReadByIdFromAnotherTable) {
  const char* words[] = {"run", "t", "--level", "4", "-n", "L", "--slow", "--file", "f.txt"};
  const auto own = zarn::cmdline::match(run_command, zarn::cmdline::Argv(9, words));
  const auto other = zarn::cmdline::match(reordered_run, zarn::cmdline::Argv(9, words));
  ASSERT_TRUE(own.ok());
  ASSERT_TRUE(other.ok());
  const auto from_own = zarn::cmdline::extract_record<Launch>(own->root());
  const auto from_other = zarn::cmdline::extract_record<Launch>(other->root());
  ASSERT_TRUE(from_own.ok());
  ASSERT_TRUE(from_other.ok());
  const Launch expected{"t", "x", 3, 4, false, true, std::filesystem::path("f.txt"), "L"};
  EXPECT_EQ(*from_own, expected);
  EXPECT_EQ(*from_other, expected);
}

TEST(Extraction, MissingFieldsAndSubcommandsAreRefusedAgainstTheRoot) {
  const char* words[] = {"root", "loose"};
  const auto m = zarn::cmdline::match(loose_root, zarn::cmdline::Argv(2, words));
  ASSERT_TRUE(m.ok());
  const auto strict = zarn::cmdline::extract_variant<std::variant<Strict>>(m->root());
  ASSERT_FALSE(strict.ok());
  EXPECT_EQ(strict.error().kind(), ErrorKind::MissingRequiredArgument);
  EXPECT_EQ(strict.error().message(), "the following required argument was not provided: target");
  EXPECT_EQ(strict.error().render(),
            "error: the following required argument was not provided: target\n\nUsage: root [COMMAND]\n\n"
            "For more information, try '--help'.\n");

  const char* bare[] = {"root"};
  const auto none = zarn::cmdline::match(loose_root, zarn::cmdline::Argv(1, bare));
  ASSERT_TRUE(none.ok());
  const auto missing = zarn::cmdline::extract_variant<std::variant<Strict>>(none->root());
  EXPECT_EQ(missing.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(missing.error().message(), "a subcommand is required but one was not provided");

  // A word the record's variant has no alternative for.
  const char* other[] = {"root", "other"};
  const auto unknown = zarn::cmdline::match(strict_root, zarn::cmdline::Argv(2, other));
  ASSERT_TRUE(unknown.ok());
  const auto extracted = zarn::cmdline::extract_variant<std::variant<Strict>>(unknown->root());
  EXPECT_EQ(extracted.error().kind(), ErrorKind::InvalidSubcommand);
  EXPECT_EQ(extracted.error().message(), "the subcommand 'other' wasn't recognized");
}

TEST(Matching, ARequiredSubcommandIsNamedWithTheChoices) {
  const char* words[] = {"root"};
  const auto m = zarn::cmdline::match(strict_root, zarn::cmdline::Argv(1, words));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().kind(), ErrorKind::MissingSubcommand);
  EXPECT_EQ(m.error().render(),
            "error: 'root' requires a subcommand but one was not provided\n  [subcommands: loose, other]\n\n"
            "Usage: root <COMMAND>\n\nFor more information, try '--help'.\n");
  // The name the program was started by is shown escaped, in the message as in the usage.
  const char* named[] = {"/bin/r\x1b[2J\nerror: x"};
  const auto hostile = zarn::cmdline::match(strict_root, zarn::cmdline::Argv(1, named));
  ASSERT_FALSE(hostile.ok());
  EXPECT_EQ(
      hostile.error().render(),
      "error: 'r\\u{1b}[2J\\nerror: x' requires a subcommand but one was not provided\n  [subcommands: "
      "loose, other]\n\nUsage: r\\u{1b}[2J\\nerror: x <COMMAND>\n\nFor more information, try '--help'.\n");
}

// Words near each other: "li" is as close to `list` and `live` (and to the hidden `lisp`), and
// "--ast" to `--fast` and `--last`.
constexpr zarn::cmdline::Command list_command = zarn::cmdline::command("list", "List");
constexpr zarn::cmdline::Command live_command = zarn::cmdline::command("live", "Live");
constexpr zarn::cmdline::Command lisp_command = zarn::cmdline::command("lisp", "Lisp").hide();
constexpr zarn::cmdline::Command start_command = zarn::cmdline::command("start", "Start");
constexpr zarn::cmdline::Command stop_command = zarn::cmdline::command("stop", "Stop");
constexpr const zarn::cmdline::Command* near_subcommands[] = {&list_command, &live_command, &lisp_command,
                                                              &start_command, &stop_command};
constexpr zarn::cmdline::Arg near_args[] = {zarn::cmdline::flag("fast", "fast"),
                                            zarn::cmdline::flag("last", "last")};
constexpr zarn::cmdline::Command near_root =
    zarn::cmdline::command("near", "Near words").with_args(near_args).with_subcommands(near_subcommands);
static_assert(zarn::cmdline::check(near_root).ok());

TEST(Matching, EverySuggestionAsCloseAsTheBestIsShown) {
  const auto rendered = [](std::vector<std::string_view> words) {
    words.insert(words.begin(), "near");
    const auto m =
        zarn::cmdline::match(near_root, zarn::cmdline::Argv(std::span<const std::string_view>(words)));
    return m ? std::string("accepted") : m.error().render();
  };
  EXPECT_EQ(rendered({"sto", "x"}), R"(error: unrecognized subcommand 'sto'

  tip: a similar subcommand exists: 'stop'

Usage: near [OPTIONS] [COMMAND]

For more information, try '--help'.
)");
  EXPECT_EQ(rendered({"li", "x"}), R"(error: unrecognized subcommand 'li'

  tip: some similar subcommands exist: 'list', 'live'

Usage: near [OPTIONS] [COMMAND]

For more information, try '--help'.
)");
  // A word that begins several shown words makes each of them as close, whatever their lengths.
  EXPECT_EQ(rendered({"st", "x"}), R"(error: unrecognized subcommand 'st'

  tip: some similar subcommands exist: 'start', 'stop'

Usage: near [OPTIONS] [COMMAND]

For more information, try '--help'.
)");
  EXPECT_EQ(rendered({"--ast"}), R"(error: unexpected argument '--ast' found

  tip: some similar arguments exist: '--fast', '--last'

Usage: near [OPTIONS] [COMMAND]

For more information, try '--help'.
)");
}

// However many subcommands a command has, each shown one may be suggested: the last of seventy
// here.
constexpr auto many_names = [] {
  std::array<std::array<char, 3>, 69> out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = {'w', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return out;
}();
constexpr auto many_commands = [] {
  std::array<zarn::cmdline::Command, 70> out{};
  for (std::size_t i = 0; i < many_names.size(); ++i)
    out[i] = zarn::cmdline::command(std::string_view(many_names[i].data(), 3), "A word");
  out[69] = zarn::cmdline::command("zebra", "The last word");
  return out;
}();
constexpr auto many_subcommands = [] {
  std::array<const zarn::cmdline::Command*, 70> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = &many_commands[i];
  return out;
}();
constexpr zarn::cmdline::Command many_root =
    zarn::cmdline::command("many", "Many words").with_subcommands(many_subcommands);
static_assert(zarn::cmdline::check(many_root).ok());

TEST(Matching, AnyShownSubcommandMayBeSuggested) {
  const std::string_view words[] = {"many", "zebar"};
  const auto m =
      zarn::cmdline::match(many_root, zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  ASSERT_FALSE(m);
  EXPECT_EQ(m.error().suggestions(), std::vector<std::string>{"zebra"});
}

}  // namespace engine_test
