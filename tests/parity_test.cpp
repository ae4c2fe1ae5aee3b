// The engine through `pkgq` (tests/parity_grammar.hpp), a grammar in the shape of interfaces
// ported from other libraries: what a line parses to or how it is refused, completion, the
// description and the round trip of records, each a table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/case_names.hpp"
#include "tests/parity_grammar.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/describe.hpp"

namespace {

namespace cl = zarn::cmdline;
using parity_grammar::Arch;
using parity_grammar::Exec;
using parity_grammar::Install;
using parity_grammar::Pkgq;
using parity_grammar::Search;

struct Line {
  std::vector<std::string_view> words;  // after the program name
  std::string expected;
};

void PrintTo(const Line& line, std::ostream* os) { *os << zarn::test::command_line("pkgq", line.words); }

std::string outcome(const Line& line) {
  std::vector<std::string_view> words{"pkgq"};
  words.insert(words.end(), line.words.begin(), line.words.end());
  const auto r = parity_grammar::parse(cl::Argv(std::span<const std::string_view>(words)));
  if (!r && r.error().kind() == cl::ErrorKind::DisplayHelp) return "error display-help: help";
  if (!r) return "error " + std::string(cl::kind_name(r.error().kind())) + ": " + r.error().message();
  return cl::dump(*r);
}

class PkgqMatching : public ::testing::TestWithParam<Line> {};
TEST_P(PkgqMatching, ParsesToRecordOrRefuses) { EXPECT_EQ(outcome(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Lists, PkgqMatching,
    ::testing::Values(
        // Options between and after a list's words are options; their checks apply.
        Line{{"search", "foo", "--limit", "5", "--arch", "x86"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Search { term: [\"foo\"], limit: "
             "Some(5), arch: "
             "Some(\"x86\"), exact: false } "
             "}"},
        Line{{"search", "foo", "-l", "5", "bar", "--arch=arm", "baz"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Search { term: [\"foo\", \"bar\", "
             "\"baz\"], limit: "
             "Some(5), arch: "
             "Some(\"arm\"), "
             "exact: false } }"},
        Line{{"search", "foo", "--arch", "mips"},
             "error value-validation: invalid value 'mips' for '--arch <ARCH>'\n  [possible values: x86, "
             "arm]"},
        Line{{"search", "foo", "--limit", "1", "bar", "--exact"},
             "error argument-conflict: the argument '--exact' cannot be used with '--limit <LIMIT>'"},
        Line{{"search", "foo", "--exact", "--help"}, "error display-help: help"},
        // After `--` every word is a value, of the list as before it.
        Line{{"search", "foo", "--", "--limit", "-x"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Search { term: [\"foo\", \"--limit\", "
             "\"-x\"], "
             "limit: None, arch: None, exact: "
             "false } }"},
        Line{{"search", "--exact"},
             "error missing-required-argument: the following required argument was not provided: <TERM>..."},
        // A list that takes the rest of the line takes options as values after its first word.
        Line{{"exec", "vim", "a", "--limit", "5", "--help"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Exec { package: \"vim\", args: [\"a\", "
             "\"--limit\", \"5\", \"--help\"] } }"},
        Line{{"exec", "vim", "a", "--", "b"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Exec { package: \"vim\", args: [\"a\", "
             "\"--\", "
             "\"b\"] } }"}));

INSTANTIATE_TEST_SUITE_P(
    Global, PkgqMatching,
    ::testing::Values(
        // Before or after the subcommand, the value is the root record's.
        Line{{"-v", "exec", "vim"},
             "Pkgq { verbose: true, root: None, debug: 0, command: Exec { package: \"vim\", args: [] } }"},
        Line{{"search", "foo", "-v", "--root=/srv", "bar"},
             "Pkgq { verbose: true, root: Some(\"/srv\"), debug: 0, command: Search { term: [\"foo\", "
             "\"bar\"], limit: "
             "None, "
             "arch: None, exact: false } }"},
        Line{{"search", "-vl3", "foo"},
             "Pkgq { verbose: true, root: None, debug: 0, command: Search { term: [\"foo\"], limit: Some(3), "
             "arch: "
             "None, "
             "exact: false } }"},
        // Given twice, once on each side of the subcommand: refused as any option given twice.
        Line{{"-v", "search", "foo", "--verbose"},
             "error argument-conflict: the argument '--verbose' cannot be used multiple times"},
        // A list that takes the rest of the line takes a global option as a value too.
        Line{{"exec", "vim", "a", "-v"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Exec { package: \"vim\", args: [\"a\", "
             "\"-v\"] } "
             "}"}));

INSTANTIATE_TEST_SUITE_P(
    Repeated, PkgqMatching,
    ::testing::Values(
        // A counted flag counts each giving, in clusters and on either side of the subcommand; an
        // option given again keeps each value in order, however it is spelled.
        Line{{"-dd", "install", "vim", "-d", "--exclude", "a", "-xb", "--debug", "--exclude=c", "emacs", "-x",
              "d"},
             "Pkgq { verbose: false, root: None, debug: 4, command: Install { package: [\"vim\", \"emacs\"], "
             "exclude: [\"a\", \"b\", \"c\", \"d\"], port: [], jobs: 4, nice: -5, "
             "arch: \"arm\", only: None, also: [] } }"},
        // Each value of an option given again is checked as its kind reads it.
        Line{
            {"install", "vim", "--port", "80", "--port=70000"},
            "error value-validation: invalid value '70000' for '--port <PORT>': the number must be from 0 to "
            "65535"},
        // An option of one value given twice is refused as before.
        Line{{"install", "vim", "-j", "2", "--jobs=3"},
             "error argument-conflict: the argument '--jobs <JOBS>' cannot be used multiple times"},
        Line{{"install", "vim", "--debug=2"},
             "error too-many-values: unexpected value '2' for '--debug' found; no more were expected"}));

INSTANTIATE_TEST_SUITE_P(
    DefaultsAndEnums, PkgqMatching,
    ::testing::Values(
        // Given, each field holds its value: an enum its word's value, checked against the words.
        Line{{"install", "vim", "-j", "8", "--nice=-1", "--arch", "riscv", "--only", "x86", "--also", "arm",
              "--also", "x86"},
             "Pkgq { verbose: false, root: None, debug: 0, command: Install { package: [\"vim\"], exclude: "
             "[], "
             "port: [], jobs: 8, nice: -1, arch: \"riscv\", only: Some(\"x86\"), also: "
             "[\"arm\", \"x86\"] } }"},
        Line{
            {"install", "vim", "--arch", "mips"},
            "error value-validation: invalid value 'mips' for '--arch <ARCH>'\n  [possible values: x86, arm, "
            "riscv]"},
        Line{{"install", "vim", "--also", "x86", "--also", "X86"},
             "error value-validation: invalid value 'X86' for '--also <ALSO>'\n  [possible values: x86, arm, "
             "riscv]"}));

// A count holds at its member's largest value.
TEST(PkgqCount, HoldsAtTheLargestValue) {
  const std::string many = "-" + std::string(70000, 'd');
  const std::vector<std::string_view> line{"pkgq", many, "exec", "vim"};
  const auto r = parity_grammar::parse(cl::Argv(std::span<const std::string_view>(line)));
  ASSERT_TRUE(r) << r.error().render();
  EXPECT_EQ(r->debug, 65535);
}

// A member's initializer is its default where it gives a value other than its type's empty one,
// in a record made at compile time alike by every compiler: one that makes no text or path.
namespace initializers {
struct Defaults {
  std::uint32_t limit = 20;
  std::uint32_t zero = 0;
  std::int64_t below = -9223372036854775807 - 1;
  Arch arch = Arch::riscv;
  Arch first = Arch::x86;
  std::uint32_t given = 7;
  std::optional<std::string> note;
  std::vector<std::string> words;

  static constexpr auto declaration() {
    return cl::record(cl::command("defaults", ""), cl::option<&Defaults::limit>(),
                      cl::option<&Defaults::zero>(), cl::option<&Defaults::below>(),
                      cl::option<&Defaults::arch>(), cl::option<&Defaults::first>(),
                      cl::option<&Defaults::given>().default_value("9"), cl::option<&Defaults::note>(),
                      cl::positional<&Defaults::words>());
  }
};
constexpr std::span<const cl::Arg> args = cl::command_of<Defaults>.args;
constexpr bool defaults_to(std::size_t i, std::string_view text) {
  return args[i].has_default && !args[i].is_required && args[i].default_text == text;
}
constexpr bool required(std::span<const cl::Arg> in, std::size_t i) {
  return in[i].is_required && !in[i].has_default;
}
static_assert(defaults_to(0, "20") && args[0].default_number == 20);
static_assert(required(args, 1));
static_assert(defaults_to(2, "-9223372036854775808"));
static_assert(defaults_to(3, "riscv"));
static_assert(required(args, 4));
static_assert(defaults_to(5, "9") && args[5].default_number == 9);

struct WithText {
  std::uint32_t limit = 20;
  std::string name = "x";
  static constexpr auto declaration() {
    return cl::record(cl::command("with-text", ""), cl::option<&WithText::limit>(),
                      cl::option<&WithText::name>());
  }
};
static_assert(required(cl::command_of<WithText>.args, 0) && required(cl::command_of<WithText>.args, 1));
}  // namespace initializers

// Help marks what may be given again and shows each default as a person would type it.
TEST(PkgqHelp, MarksRepeatsAndShowsDefaults) {
  const std::vector<std::string_view> line{"pkgq", "install", "--help"};
  const auto r = parity_grammar::parse(cl::Argv(std::span<const std::string_view>(line)));
  ASSERT_FALSE(r);
  const std::string help = r.error().render();
  for (std::string_view expected : {"  -x, --exclude <EXCLUDE>...  Leave this one out\n",
                                    "      --port <PORT>...        A port to open\n",
                                    "How many at once [default: 4]\n", "Its priority [default: -5]\n",
                                    "For this architecture\n                              [default: arm] "
                                    "[possible values: x86, arm, riscv]\n",
                                    "  -d, --debug...              Trace more, each time given\n"})
    EXPECT_NE(help.find(expected), std::string::npos) << expected << "\n" << help;
}

struct CompletionCase {
  std::vector<std::string_view> words;
  std::size_t index;
  std::string expected;
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << zarn::test::shown_words(c.words) << " [" << c.index << "]";
}

class PkgqCompletion : public ::testing::TestWithParam<CompletionCase> {};
TEST_P(PkgqCompletion, OffersWhatTheParseAcceptsThere) {
  const CompletionCase& c = GetParam();
  const cl::Completion got =
      cl::complete(parity_grammar::pkgq, cl::Argv(std::span<const std::string_view>(c.words)), c.index);
  std::string shown;
  for (const cl::Candidate& candidate : got.candidates) shown += (shown.empty() ? "" : " ") + candidate.word;
  EXPECT_EQ(shown, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PkgqCompletion,
    ::testing::Values(
        // Options are offered after a list's words, as the parse reads them there.
        CompletionCase{
            {"pkgq", "search", "foo", "--"}, 3, "--limit --arch --exact --verbose --root --debug --help"},
        // A global option given above is not offered again.
        CompletionCase{
            {"pkgq", "-v", "search", "foo", "--"}, 4, "--limit --arch --exact --root --debug --help"},
        CompletionCase{{"pkgq", "search", "foo", "--limit", "5", "bar", "--a"}, 6, "--arch"},
        CompletionCase{{"pkgq", "search", "foo", "--arch", ""}, 4, "x86 arm"},
        // Not where the list takes the rest of the line.
        CompletionCase{{"pkgq", "exec", "vim", "a", "--"}, 4, ""}));

INSTANTIATE_TEST_SUITE_P(
    Repeated, PkgqCompletion,
    ::testing::Values(
        // An option given again and a counted flag are offered again; one of one value is not.
        CompletionCase{{"pkgq", "-d", "install", "vim", "-x", "a", "--jobs", "2", "--port=1", "--"},
                       9,
                       "--exclude --port --nice --arch --only --also --verbose --root --debug --help"},
        // The words of an enum, again after they were given once.
        CompletionCase{{"pkgq", "install", "vim", "--also", "arm", "--also", ""}, 6, "x86 arm riscv"},
        CompletionCase{{"pkgq", "install", "vim", "--arch=r"}, 3, "--arch=riscv"}));

// The words of a record parse back to it: a value that looks like an option is escaped.
TEST(PkgqRoundTrip, WordsParseBackToTheRecord) {
  const Pkgq records[] = {
      {false, std::nullopt, 0, Search{{"foo", "-x", "bar"}, 5, "arm", false}},
      {true, std::nullopt, 0, Search{{"-"}, std::nullopt, std::nullopt, true}},
      {true, "/srv", 0, Exec{"vim", {"-a", "--", "b"}}},
      {false, std::nullopt, 0, Exec{"-v", {}}},
      // Counted, given again, defaulted and enum fields, each written back as it reads.
      {false, std::nullopt, 3,
       Install{{"-p"},
               {"-x", "b", "b"},
               {80, 0},
               1,
               -2147483647 - 1,
               Arch::riscv,
               Arch::x86,
               {Arch::arm, Arch::arm}}},
      {false, std::nullopt, 65535, Install{{"vim"}, {}, {}, 4, -5, Arch::arm, std::nullopt, {}}},
  };
  for (const Pkgq& record : records) {
    const std::vector<std::string> words = parity_grammar::to_argv(record);
    const auto back = parity_grammar::parse(cl::Argv(std::span<const std::string>(words)));
    ASSERT_TRUE(back) << cl::dump(record) << ": " << back.error().render();
    EXPECT_EQ(*back, record) << cl::dump(*back);
  }
}

// The description says which list stops at options, and nothing more of one that does not.
std::string described(const cl::Command& c, std::string_view id) {
  std::string out;
  cl::JsonWriter json(out, -1);
  cl::describe_arg(json, c, *c.find_arg(id), 0);
  return out;
}

TEST(PkgqDescription, MarksOnlyTheListThatStopsAtOptions) {
  const std::string term = described(cl::command_of<Search>, "term");
  EXPECT_NE(term.find("\"trailing_list\":true,\"stops_at_options\":true,\"required\":true"),
            std::string::npos)
      << term;
  const std::string args = described(cl::command_of<Exec>, "args");
  EXPECT_NE(args.find("\"trailing_list\":true,\"required\":false"), std::string::npos) << args;
}

// The description says which option may be given again and which flag counts, and nothing of
// either on any other argument; an enum's words are its choices.
TEST(PkgqDescription, MarksRepeatsAndCounts) {
  const std::string exclude = described(cl::command_of<Install>, "exclude");
  EXPECT_NE(exclude.find("\"repeats\":true"), std::string::npos) << exclude;
  const std::string debug = described(cl::command_of<Pkgq>, "debug");
  EXPECT_NE(debug.find("\"type\":\"flag\""), std::string::npos) << debug;
  EXPECT_NE(debug.find("\"counts\":true"), std::string::npos) << debug;
  const std::string arch = described(cl::command_of<Install>, "arch");
  EXPECT_NE(arch.find("\"default\":\"arm\",\"conflicts\":[],\"choices\":[\"x86\",\"arm\",\"riscv\"]"),
            std::string::npos)
      << arch;
  for (const std::string& other :
       {arch, described(cl::command_of<Pkgq>, "verbose"), described(cl::command_of<Install>, "jobs")}) {
    EXPECT_EQ(other.find("\"repeats\""), std::string::npos) << other;
    EXPECT_EQ(other.find("\"counts\""), std::string::npos) << other;
  }
}

// The help of a subcommand lists the global options of the commands above it, as its own,
// whether asked for with the option or through `help`.
TEST(PkgqHelp, ListsTheGlobalOptionsAbove) {
  for (const std::vector<std::string_view>& line :
       {std::vector<std::string_view>{"pkgq", "search", "--help"}, {"pkgq", "help", "search"}}) {
    const auto r = parity_grammar::parse(cl::Argv(std::span<const std::string_view>(line)));
    ASSERT_FALSE(r);
    const std::string help = r.error().render();
    EXPECT_NE(help.find("  -v, --verbose        Say more\n      --root <DIR>     Where the packages are\n  "
                        "-d, --debug...       "
                        "Trace more, each time given\n  -h, --help"),
              std::string::npos)
        << help;
  }
}

}  // namespace

namespace {

// A subcommand's option spelled as a global option above it could not be told apart on the line.
constexpr cl::Arg global_args[] = {cl::flag("verbose", "verbose").short_option('v').global()};
constexpr cl::Arg long_again[] = {cl::flag("loud", "verbose")};
constexpr cl::Arg short_again[] = {cl::flag("loud", "loud").short_option('v')};
constexpr cl::Command long_sub = cl::command("sub", "").with_args(long_again);
constexpr cl::Command short_sub = cl::command("sub", "").with_args(short_again);
constexpr const cl::Command* long_subs[] = {&long_sub};
constexpr const cl::Command* short_subs[] = {&short_sub};
constexpr cl::Command long_root = cl::command("tool", "").with_args(global_args).with_subcommands(long_subs);
constexpr cl::Command short_root =
    cl::command("tool", "").with_args(global_args).with_subcommands(short_subs);
static_assert(cl::check(long_root).what == "an option is spelled as a global option of a command above it");
static_assert(cl::check(short_root).where == "loud");
static_assert(cl::check(parity_grammar::pkgq).ok());

}  // namespace
