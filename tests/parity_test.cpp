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
             "Pkgq { command: Search { term: [\"foo\"], limit: Some(5), arch: Some(\"x86\"), exact: false } "
             "}"},
        Line{{"search", "foo", "-l", "5", "bar", "--arch=arm", "baz"},
             "Pkgq { command: Search { term: [\"foo\", \"bar\", \"baz\"], limit: Some(5), arch: "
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
             "Pkgq { command: Search { term: [\"foo\", \"--limit\", \"-x\"], limit: None, arch: None, exact: "
             "false } }"},
        Line{{"search", "--exact"},
             "error missing-required-argument: the following required argument was not provided: <TERM>..."},
        // A list that takes the rest of the line takes options as values after its first word.
        Line{{"exec", "vim", "a", "--limit", "5", "--help"},
             "Pkgq { command: Exec { package: \"vim\", args: [\"a\", \"--limit\", \"5\", \"--help\"] } }"},
        Line{{"exec", "vim", "a", "--", "b"},
             "Pkgq { command: Exec { package: \"vim\", args: [\"a\", \"--\", \"b\"] } }"}));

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
        CompletionCase{{"pkgq", "search", "foo", "--"}, 3, "--limit --arch --exact --help"},
        CompletionCase{{"pkgq", "search", "foo", "--limit", "5", "bar", "--a"}, 6, "--arch"},
        CompletionCase{{"pkgq", "search", "foo", "--arch", ""}, 4, "x86 arm"},
        // Not where the list takes the rest of the line.
        CompletionCase{{"pkgq", "exec", "vim", "a", "--"}, 4, ""}));

// The words of a record parse back to it: a value that looks like an option is escaped.
TEST(PkgqRoundTrip, WordsParseBackToTheRecord) {
  const Pkgq records[] = {
      {Search{{"foo", "-x", "bar"}, 5, "arm", false}},
      {Search{{"-"}, std::nullopt, std::nullopt, true}},
      {Exec{"vim", {"-a", "--", "b"}}},
      {Exec{"-v", {}}},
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
  cl::JsonText json(out, -1);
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

}  // namespace
