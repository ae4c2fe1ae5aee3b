// The engine through `pkgq` (tests/parity_grammar.hpp), a grammar in the shape of interfaces
// ported from other libraries: what a line parses to or how it is refused, completion, the
// description and the round trip of records, each a table.
#include <gtest/gtest.h>

#include <cstddef>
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
using parity_grammar::Exec;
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
             "Pkgq { verbose: false, root: None, command: Search { term: [\"foo\"], limit: Some(5), arch: "
             "Some(\"x86\"), exact: false } "
             "}"},
        Line{{"search", "foo", "-l", "5", "bar", "--arch=arm", "baz"},
             "Pkgq { verbose: false, root: None, command: Search { term: [\"foo\", \"bar\", \"baz\"], limit: "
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
             "Pkgq { verbose: false, root: None, command: Search { term: [\"foo\", \"--limit\", \"-x\"], "
             "limit: None, arch: None, exact: "
             "false } }"},
        Line{{"search", "--exact"},
             "error missing-required-argument: the following required argument was not provided: <TERM>..."},
        // A list that takes the rest of the line takes options as values after its first word.
        Line{{"exec", "vim", "a", "--limit", "5", "--help"},
             "Pkgq { verbose: false, root: None, command: Exec { package: \"vim\", args: [\"a\", "
             "\"--limit\", \"5\", \"--help\"] } }"},
        Line{{"exec", "vim", "a", "--", "b"},
             "Pkgq { verbose: false, root: None, command: Exec { package: \"vim\", args: [\"a\", \"--\", "
             "\"b\"] } }"}));

INSTANTIATE_TEST_SUITE_P(
    Global, PkgqMatching,
    ::testing::Values(
        // Before or after the subcommand, the value is the root record's.
        Line{{"-v", "exec", "vim"},
             "Pkgq { verbose: true, root: None, command: Exec { package: \"vim\", args: [] } }"},
        Line{{"search", "foo", "-v", "--root=/srv", "bar"},
             "Pkgq { verbose: true, root: Some(\"/srv\"), command: Search { term: [\"foo\", \"bar\"], limit: "
             "None, "
             "arch: None, exact: false } }"},
        Line{{"search", "-vl3", "foo"},
             "Pkgq { verbose: true, root: None, command: Search { term: [\"foo\"], limit: Some(3), arch: "
             "None, "
             "exact: false } }"},
        // Given twice, once on each side of the subcommand: refused as any option given twice.
        Line{{"-v", "search", "foo", "--verbose"},
             "error argument-conflict: the argument '--verbose' cannot be used multiple times"},
        // A list that takes the rest of the line takes a global option as a value too.
        Line{{"exec", "vim", "a", "-v"},
             "Pkgq { verbose: false, root: None, command: Exec { package: \"vim\", args: [\"a\", \"-v\"] } "
             "}"}));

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
        CompletionCase{{"pkgq", "search", "foo", "--"}, 3, "--limit --arch --exact --verbose --root --help"},
        // A global option given above is not offered again.
        CompletionCase{{"pkgq", "-v", "search", "foo", "--"}, 4, "--limit --arch --exact --root --help"},
        CompletionCase{{"pkgq", "search", "foo", "--limit", "5", "bar", "--a"}, 6, "--arch"},
        CompletionCase{{"pkgq", "search", "foo", "--arch", ""}, 4, "x86 arm"},
        // Not where the list takes the rest of the line.
        CompletionCase{{"pkgq", "exec", "vim", "a", "--"}, 4, ""}));

// The words of a record parse back to it: a value that looks like an option is escaped.
TEST(PkgqRoundTrip, WordsParseBackToTheRecord) {
  const Pkgq records[] = {
      {false, std::nullopt, Search{{"foo", "-x", "bar"}, 5, "arm", false}},
      {true, std::nullopt, Search{{"-"}, std::nullopt, std::nullopt, true}},
      {true, "/srv", Exec{"vim", {"-a", "--", "b"}}},
      {false, std::nullopt, Exec{"-v", {}}},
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

// The help of a subcommand lists the global options of the commands above it, as its own,
// whether asked for with the option or through `help`.
TEST(PkgqHelp, ListsTheGlobalOptionsAbove) {
  for (const std::vector<std::string_view>& line :
       {std::vector<std::string_view>{"pkgq", "search", "--help"}, {"pkgq", "help", "search"}}) {
    const auto r = parity_grammar::parse(cl::Argv(std::span<const std::string_view>(line)));
    ASSERT_FALSE(r);
    const std::string help = r.error().render();
    EXPECT_NE(
        help.find(
            "  -v, --verbose        Say more\n      --root <DIR>     Where the packages are\n  -h, --help"),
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
