// The engine through `forge` (tests/engine_grammar.hpp), the grammar of what zarn's grammar does
// not use: matching and its refusals, completion, help, the dump and the round trip, each a table
// of command lines.
#include "tests/engine_grammar.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/case_names.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;
using engine_grammar::Crate;
using engine_grammar::Forge;
using engine_grammar::Open;
using engine_grammar::Pack;
using engine_grammar::Purge;
using engine_grammar::Show;

// One row of the matching and refusal tables. The words are views of string literals, so copying a
// row into the test's parameter leaves them valid. What expected holds depends on the suite that
// reads it: the text of outcome() under ForgeMatching, the text of rendered() under ForgeRefusal.
struct Line {
  std::vector<std::string_view> words;  // after the program name
  std::string expected;
  // Last, so that a row can leave it out and run as "forge". The refusal table sets it where the
  // text must not depend on how the program was called: "/usr/bin/forge" still has to give "Usage:
  // forge crate <COMMAND>".
  std::string_view program = "forge";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line.
// A failed row is then shown as its command line and not as raw bytes.
void PrintTo(const Line& line, std::ostream* os) {
  *os << zarn::test::command_line(line.program, line.words);
}

// Puts the program name in front, since the parser is given a whole argument vector and counts its
// words from the program at 0. Only the vector is new: its views still point at the characters the
// row refers to.
std::vector<std::string_view> with_program(const Line& line) {
  std::vector<std::string_view> words{line.program};
  words.insert(words.end(), line.words.begin(), line.words.end());
  return words;
}

// The dump of what the line parses to, or the kind and message of its refusal.
std::string outcome(const Line& line) {
  // The vector has a name because a span does not own what it covers: the words must still be
  // there while the result is read below, after the call to parse has ended.
  const std::vector<std::string_view> words = with_program(line);
  const auto r = engine_grammar::parse(cl::Argv(std::span<const std::string_view>(words)));
  // Help and version come back through the error branch too, so {"-q", "-V"} gives "error
  // display-version: forge 0.9.1" with the newline of the message kept. The kind is part of the
  // text, so a row fails if the wording is right but the kind is not. Usage and tips are not in
  // message(); rendered() is there for those.
  if (!r) return "error " + std::string(cl::kind_name(r.error().kind())) + ": " + r.error().message();
  return cl::dump(*r);
}

// What a person sees of a refusal: the rendered error, usage and tips included.
std::string rendered(const Line& line) {
  // Named for the same reason as in outcome(): the span points into it, and the result is used
  // after the call.
  const std::vector<std::string_view> words = with_program(line);
  const auto r = engine_grammar::parse(cl::Argv(std::span<const std::string_view>(words)));
  // A refusal renders with "error: " in front, so the "accepted: " prefix keeps a line that parses
  // by mistake from matching an expected refusal, and the dump after it shows what it was taken
  // for.
  return r ? "accepted: " + cl::dump(*r) : r.error().render();
}

// Empty, but needed: GoogleTest ties a TEST_P and its rows together by the fixture's name. The two
// suites over Line each have a class, so neither runs the other's rows.
class ForgeMatching : public ::testing::TestWithParam<Line> {};
TEST_P(ForgeMatching, ParsesToRecordOrRefuses) { EXPECT_EQ(outcome(GetParam()), GetParam().expected); }

// Some rows traced. In "-ba" the option -b takes the rest of the cluster, so brief is "a", all
// stays false and there is no conflict. In "-n==x" one '=' is dropped and the name is "=x". In
// "-avV /v" two flags are set and V takes the next word. "-n -a" is refused, as a separate word
// with a dash is not taken as the value, while the attached "-n=-x" is. The byte 0xff passes as a
// vault, which is a path, but a brief has to be UTF-8. "+007" reads as 7 and "-0" as 0, while "-1"
// is out of range.
INSTANTIATE_TEST_SUITE_P(
    Lines, ForgeMatching,
    ::testing::Values(
        // Given nothing, the root shows its help; given only its flag, it parses.
        Line{{},
             "error display-help-on-missing: Make and keep crates\n\nUsage: forge [OPTIONS] [COMMAND]\n\n"
             "Commands:\n  pack   Pack items into a crate\n  show   Show a crate's contents\n"
             "  crate  Work on crates\n  help   Print this message or the help of the given subcommand(s)\n\n"
             "Options:\n  -q, --quiet    Print nothing\n  -h, --help     Print help\n  -V, --version  Print "
             "version\n"},
        Line{{"-q"}, "Forge { quiet: true, command: None }"},
        Line{{"--quiet", "pack"},
             "Forge { quiet: true, command: Some(Pack { all: false, brief: None, verbose: false, name: None, "
             "vault: None, level: 7, item: None }) }"},
        Line{{"-q", "-V"}, "error display-version: forge 0.9.1\n"},
        // A conflict names the later of the two first; within one cluster, the later letter.
        Line{{"pack", "-ab", "v"},
             "error argument-conflict: the argument '--brief <BRIEF>' cannot be used with '--all'"},
        Line{{"pack", "-a", "-bv"},
             "error argument-conflict: the argument '--brief <BRIEF>' cannot be used with '--all'"},
        Line{{"pack", "-b", "v", "-a"},
             "error argument-conflict: the argument '--all' cannot be used with '--brief <BRIEF>'"},
        Line{{"pack", "-ba"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"a\"), verbose: false, "
             "name: None, vault: None, level: 7, item: None }) }"},
        // An option with only a short name, its value attached, after '=' or in the next word.
        Line{{"pack", "-n==x"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "Some(\"=x\"), vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-n=-x"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "Some(\"-x\"), vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-nfoo", "it"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "Some(\"foo\"), vault: None, level: 7, item: Some(\"it\") }) }"},
        Line{{"pack", "-n", "foo"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "Some(\"foo\"), vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-n", "-a"},
             "error invalid-value: a value is required for '-n <NAME>' but none was supplied"},
        // The root's -V is its version; pack's is a path of its own.
        Line{{"-V"}, "error display-version: forge 0.9.1\n"},
        Line{{"pack", "-V/tmp/x"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "None, vault: Some(\"/tmp/x\"), level: 7, item: None }) }"},
        Line{{"pack", "-V=/tmp/x"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "None, vault: Some(\"/tmp/x\"), level: 7, item: None }) }"},
        Line{{"pack", "-avV", "/v"},
             "Forge { quiet: false, command: Some(Pack { all: true, brief: None, verbose: true, name: None, "
             "vault: Some(\"/v\"), level: 7, item: None }) }"},
        Line{{"pack", "-V", "\xff"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "None, vault: Some(\"\\xff\"), level: 7, item: None }) }"},
        Line{{"pack", "-V"},
             "error invalid-value: a value is required for '--vault <VAULT>' but none was supplied"},
        Line{{"pack", "--version"}, "error unexpected-argument: unexpected argument '--version' found"},
        Line{{"pack", "--vault=/x", "--level", "0"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "None, vault: Some(\"/x\"), level: 0, item: None }) }"},
        Line{{"pack", "--level", "4294967296"},
             "error value-validation: invalid value '4294967296' for '--level <LEVEL>': the number must be "
             "from 0 to 4294967295"},
        // UTF-8 at the edges of each length: the shortest of two, three and four bytes and the
        // longest of each, against the overlong forms just below and the first code point past U+10FFFF.
        Line{{"pack", "-b", "\xc2\x80"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\\u{80}\"), verbose: "
             "false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xdf\xbf"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\xdf\xbf\"), verbose: "
             "false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xe0\xa0\x80"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\xe0\xa0\x80\"), verbose: "
             "false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xef\xbf\xbf"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\\u{ffff}\"), verbose: "
             "false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xf0\x90\x80\x80"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\xf0\x90\x80\x80\"), "
             "verbose: false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xf4\x8f\xbf\xbf"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: Some(\"\\u{10ffff}\"), verbose: "
             "false, name: None, vault: None, level: 7, item: None }) }"},
        Line{{"pack", "-b", "\xc1\xbf"},
             "error invalid-text: invalid UTF-8 was detected in the value of '--brief <BRIEF>'"},
        Line{{"pack", "-b", "\xe0\x9f\xbf"},
             "error invalid-text: invalid UTF-8 was detected in the value of '--brief <BRIEF>'"},
        Line{{"pack", "-b", "\xf0\x8f\xbf\xbf"},
             "error invalid-text: invalid UTF-8 was detected in the value of '--brief <BRIEF>'"},
        Line{{"pack", "-b", "\xf4\x90\x80\x80"},
             "error invalid-text: invalid UTF-8 was detected in the value of '--brief <BRIEF>'"},
        // A group that takes one member only, a required group, a conflict with a group.
        Line{{"show", "--json", "--from-stdin"},
             "Forge { quiet: false, command: Some(Show { json: true, plain: false, csv: false, from_file: "
             "None, from_stdin: true, raw: false, wide: false, mono: false }) }"},
        Line{{"show", "-f", "in", "--from-stdin", "--plain"},
             "Forge { quiet: false, command: Some(Show { json: false, plain: true, csv: false, from_file: "
             "Some(\"in\"), from_stdin: true, raw: false, wide: false, mono: false }) }"},
        Line{{"show", "--json", "--plain", "--from-stdin"},
             "error argument-conflict: the argument '--plain' cannot be used with '--json'"},
        Line{{"show", "--csv", "--from-stdin", "--json"},
             "error argument-conflict: the argument '--json' cannot be used with '--csv'"},
        Line{{"show", "--json"},
             "error missing-required-argument: the following required argument was not provided: "
             "<--from-file <FROM_FILE>|--from-stdin>"},
        Line{{"show"},
             "error missing-required-argument: the following required argument was not provided: "
             "<--from-file <FROM_FILE>|--from-stdin>"},
        Line{{"show", "--raw", "--from-stdin"},
             "Forge { quiet: false, command: Some(Show { json: false, plain: false, csv: false, from_file: "
             "None, from_stdin: true, raw: true, wide: false, mono: false }) }"},
        Line{{"show", "--raw", "--csv", "--from-stdin"},
             "error argument-conflict: the argument '--csv' cannot be used with '--raw'"},
        Line{{"show", "--from-stdin", "--csv", "--raw"},
             "error argument-conflict: the argument '--raw' cannot be used with '--csv'"},
        // --wide and --mono name each other, each after a conflict of its own.
        Line{{"show", "--wide", "--mono", "--from-stdin"},
             "error argument-conflict: the argument '--mono' cannot be used with '--wide'"},
        Line{{"show", "--mono", "--wide", "--from-stdin"},
             "error argument-conflict: the argument '--wide' cannot be used with '--mono'"},
        Line{{"show", "--wide", "--raw", "--from-stdin"},
             "error argument-conflict: the argument '--raw' cannot be used with '--wide'"},
        Line{{"show", "--mono", "--from-stdin", "--csv"},
             "error argument-conflict: the argument '--csv' cannot be used with '--mono'"},
        Line{{"show", "--wide", "--from-stdin", "--csv"},
             "Forge { quiet: false, command: Some(Show { json: false, plain: false, csv: true, from_file: "
             "None, from_stdin: true, raw: false, wide: true, mono: false }) }"},
        // A hidden subcommand parses, but is not among the choices a refusal lists.
        Line{{"crate"},
             "error missing-subcommand: 'forge crate' requires a subcommand but one was not provided\n  "
             "[subcommands: open, seal]"},
        Line{{"crate", "purge"}, "Forge { quiet: false, command: Some(Crate { command: Purge }) }"},
        Line{{"crate", "open", "--key", "k", "box"},
             "Forge { quiet: false, command: Some(Crate { command: Open { crate: \"box\", key: \"k\" } }) }"},
        Line{
            {"crate", "open", "box"},
            "error missing-required-argument: the following required argument was not provided: --key <KEY>"},
        Line{{"crate", "seal", "--force"},
             "Forge { quiet: false, command: Some(Crate { command: Seal { force: true, weight: None } }) }"},
        // A 16-bit number: the kind's own range, and the edges that it reads as the wider kinds do.
        Line{{"crate", "seal", "-w", "65535"},
             "Forge { quiet: false, command: Some(Crate { command: Seal { force: false, weight: Some(65535) "
             "} }) }"},
        Line{{"crate", "seal", "--weight=+007"},
             "Forge { quiet: false, command: Some(Crate { command: Seal { force: false, weight: Some(7) } }) "
             "}"},
        Line{{"crate", "seal", "-w=-0"},
             "Forge { quiet: false, command: Some(Crate { command: Seal { force: false, weight: Some(0) } }) "
             "}"},
        Line{{"crate", "seal", "--weight", "65536"},
             "error value-validation: invalid value '65536' for '--weight <WEIGHT>': the number must be from "
             "0 to "
             "65535"},
        Line{{"crate", "seal", "-w=-1"},
             "error value-validation: invalid value '-1' for '--weight <WEIGHT>': the number must be from 0 "
             "to "
             "65535"},
        // `help` names the built-in subcommand only where there are subcommands.
        Line{{"help", "pack", "help"}, "error invalid-subcommand: unrecognized subcommand 'help'"},
        Line{{"help", "crate", "open", "help"}, "error invalid-subcommand: unrecognized subcommand 'help'"},
        Line{{"help", "crate", "purge"},
             "error display-help: Empty every crate\n\nUsage: forge crate purge\n\nOptions:\n  -h, --help  "
             "Print help\n"},
        Line{{"crate", "help", "help"},
             "error display-help: Print this message or the help of the given subcommand(s)\n\n"
             "Usage: forge crate help [COMMAND]...\n\nArguments:\n  [COMMAND]...  Print help for the "
             "subcommand(s)\n\n"
             "Options:\n  -h, --help    Print help\n"},
        Line{{"pack", "help"},
             "Forge { quiet: false, command: Some(Pack { all: false, brief: None, verbose: false, name: "
             "None, vault: None, level: 7, item: Some(\"help\") }) }"}),
    zarn::test::NamedByWords{});

// The same kind of row as ForgeMatching, judged by the whole rendered text, so the blank lines,
// the order of message, tip, usage and closing hint, and the last newline all count.
class ForgeRefusal : public ::testing::TestWithParam<Line> {};
TEST_P(ForgeRefusal, RendersAsAPersonSeesIt) { EXPECT_EQ(rendered(GetParam()), GetParam().expected); }

// The rows come in near pairs. "--versio" is pointed at --version on the root but at --verbose on
// pack. "sea" brings up 'seal', while "purg", one letter short of purge, brings up no tip. The
// advice for a word with a dash depends on where it could go: after "-n" it is the value, so the
// tip is "-n=-a"; the unknown "-x" could be pack's item, so the tip is "-- -x". Changing the
// wording of a tip, or adding an option with a name close to these, changes the expected text
// here.
INSTANTIATE_TEST_SUITE_P(
    Lines, ForgeRefusal,
    ::testing::Values(
        // Only the root has --version: a near miss on a subcommand is not pointed at it.
        Line{
            {"pack", "--versio"},
            "error: unexpected argument '--versio' found\n\n  tip: a similar argument exists: '--verbose'\n\n"
            "Usage: forge pack [OPTIONS] [ITEM]\n\nFor more information, try '--help'.\n"},
        Line{
            {"--versio"},
            "error: unexpected argument '--versio' found\n\n  tip: a similar argument exists: '--version'\n\n"
            "Usage: forge [OPTIONS] [COMMAND]\n\nFor more information, try '--help'.\n"},
        // The built-in --help is among the names a near miss is compared with.
        Line{{"pack", "--hel"},
             "error: unexpected argument '--hel' found\n\n  tip: a similar argument exists: '--help'\n\n"
             "Usage: forge pack [OPTIONS] [ITEM]\n\nFor more information, try '--help'.\n"},
        // A program name that is not UTF-8 gives way to the grammar's own.
        Line{{"--bogus"},
             "error: unexpected argument '--bogus' found\n\nUsage: forge [OPTIONS] [COMMAND]\n\nFor more "
             "information, try '--help'.\n",
             "/x/\xff"},
        Line{{"crate"},
             "error: 'forge crate' requires a subcommand but one was not provided\n  [subcommands: open, "
             "seal]\n\n"
             "Usage: forge crate <COMMAND>\n\nFor more information, try '--help'.\n",
             "/usr/bin/forge"},
        // A hidden subcommand is never suggested.
        Line{{"crate", "purg"},
             "error: unrecognized subcommand 'purg'\n\nUsage: forge crate <COMMAND>\n\nFor more information, "
             "try '--help'.\n"},
        Line{{"crate", "sea"},
             "error: unrecognized subcommand 'sea'\n\n  tip: a similar subcommand exists: 'seal'\n\n"
             "Usage: forge crate <COMMAND>\n\nFor more information, try '--help'.\n"},
        // The tips spell the option as it has to be written: a short name alone is "-n=".
        Line{{"pack", "-n", "-a"},
             "error: a value is required for '-n <NAME>' but none was supplied\n\n"
             "  tip: to pass '-a' as the value, use '-n=-a'\n\n"
             "Usage: forge pack [OPTIONS] [ITEM]\n\nFor more information, try '--help'.\n"},
        Line{{"pack", "-x"},
             "error: unexpected argument '-x' found\n\n  tip: to pass '-x' as a value, use '-- -x'\n\n"
             "Usage: forge pack [OPTIONS] [ITEM]\n\nFor more information, try '--help'.\n"}),
    zarn::test::NamedByWords{});

// The path of a command from the program on, to any depth asked, never past the line's.
TEST(ForgeCommandPath, NamesTheCommandsGivenUpToTheDepthAsked) {
  // The program is given with its directory, and the expected paths begin with plain "forge":
  // command_path shows the last part of the name.
  const std::vector<std::string_view> words{"/usr/bin/forge", "crate", "seal"};
  // This stops at the match and builds no record, because command_path reads the match itself.
  const auto m = cl::match(engine_grammar::forge, cl::Argv(std::span<const std::string_view>(words)));
  // An assertion and not an expectation, since the lines below dereference the match and must not
  // run without one.
  ASSERT_TRUE(m);
  EXPECT_EQ(cl::command_path(*m, 1), "forge");
  EXPECT_EQ(cl::command_path(*m, 2), "forge crate");
  EXPECT_EQ(cl::command_path(*m, 3), "forge crate seal");
  // The depth counts names, the program's included, so this line has three to give. A depth above
  // max_depth must give those same three and not read beyond them.
  EXPECT_EQ(cl::command_path(*m, cl::max_depth + 1), "forge crate seal");
}

// Completion of the word at `index` (the words include the program's): the candidates' words,
// or "files after <prefix>" when the shell is to complete a file name.
struct CompletionCase {
  // Unlike the words of Line, these begin with the program, so that index can be applied to them
  // directly.
  std::vector<std::string_view> words;
  // Counted from 0 at the program, so 1 is the first word after it. In the rows below it is the
  // position of the last word, the one still being typed.
  std::size_t index;
  // Candidates are joined by single spaces in the order they are offered, so a row fixes the order
  // as well as the set.
  std::string expected;
};

// Prints the index in brackets after the words, since the same words completed at another position
// would be another case.
void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << zarn::test::shown_words(c.words) << " [" << c.index << "]";
}

// The rows check that completion follows the same rules as matching: an option that would be
// refused after the words already given should not be offered.
class ForgeCompletion : public ::testing::TestWithParam<CompletionCase> {};
TEST_P(ForgeCompletion, OffersWhatTheParseAcceptsThere) {
  const CompletionCase& c = GetParam();
  // The span covers the words of the parameter itself, which GoogleTest keeps for the whole test,
  // so no local copy is needed here as it is in outcome().
  const cl::Completion got =
      cl::complete(engine_grammar::forge, cl::Argv(std::span<const std::string_view>(c.words)), c.index);
  // The result is flattened to one text, so that a failure shows everything offered and not just
  // the first difference. The separator is left out while the text is still empty.
  std::string shown;
  for (const cl::Candidate& candidate : got.candidates) shown += (shown.empty() ? "" : " ") + candidate.word;
  // Comes after the candidates and is not an alternative to them, so a result with both would show
  // both. The prefix is the part of the word that stands before the file name: for "-aV/tm" it is
  // "-aV", for "--vault=/t" it is "--vault=". The quotes mark where it begins and ends.
  if (got.files) shown += (shown.empty() ? "" : " ") + ("files after '" + std::string(got.file_prefix) + "'");
  EXPECT_EQ(shown, c.expected);
}

// How the rows narrow the offer: after "-q" the root no longer lists --quiet or -q, and after "-h"
// pack lists neither spelling of help. --json takes away --plain and --csv, which share its group,
// and --raw, which conflicts with that group. --raw takes away those three and also --wide,
// although --wide with --raw is a conflict the other way round. --mono removes --csv and --wide
// and leaves --json and --plain. An empty word brings up the subcommands after "crate", but the
// options after "pack", which has no subcommands.
INSTANTIATE_TEST_SUITE_P(
    Lines, ForgeCompletion,
    ::testing::Values(
        CompletionCase{{"forge", ""}, 1, "pack show crate help"},
        CompletionCase{{"forge", "-"}, 1, "--quiet -q --help -h --version -V"},
        CompletionCase{{"forge", "-q", "-"}, 2, "--help -h --version -V"},
        CompletionCase{{"forge", "-V", "-"}, 2, "--quiet -q --help -h"},
        CompletionCase{
            {"forge", "pack", "-h", "-"}, 3, "--all -a --brief -b --verbose -v -n --vault -V --level"},
        CompletionCase{{"forge", "pack", "--help=x", "--"}, 3, "--all --brief --verbose --vault --level"},
        // The built-in options given on the root do not count on the subcommand.
        CompletionCase{{"forge", "--help", "pack", "--h"}, 3, "--help"},
        CompletionCase{{"forge", "-h", "pack", "-"},
                       3,
                       "--all -a --brief -b --verbose -v -n --vault -V --level --help -h"},
        CompletionCase{{"forge", "--version", "pack", "--v"}, 3, "--verbose --vault"},
        // pack's own -V takes a path, attached or not.
        CompletionCase{{"forge", "pack", "-V/tm"}, 2, "files after '-V'"},
        CompletionCase{{"forge", "pack", "-aV/tm"}, 2, "files after '-aV'"},
        CompletionCase{{"forge", "pack", "-V=/t"}, 2, "files after '-V='"},
        CompletionCase{{"forge", "pack", "--vault=/t"}, 2, "files after '--vault='"},
        CompletionCase{{"forge", "pack", "-V", ""}, 3, "files after ''"},
        CompletionCase{{"forge", "pack", "-n", ""}, 3, ""}, CompletionCase{{"forge", "pack", "-n"}, 2, "-n"},
        CompletionCase{
            {"forge", "pack", ""}, 2, "--all -a --brief -b --verbose -v -n --vault -V --level --help -h"},
        // What a conflict excludes, either way round, is not offered.
        CompletionCase{{"forge", "pack", "-a", "-"}, 3, "--verbose -v -n --vault -V --level --help -h"},
        CompletionCase{{"forge", "pack", "-b", "x", "-"}, 4, "--verbose -v -n --vault -V --level --help -h"},
        CompletionCase{{"forge", "show", "--json", "--"}, 3, "--from-file --from-stdin --wide --mono --help"},
        CompletionCase{{"forge", "show", "--raw", "--"}, 3, "--from-file --from-stdin --mono --help"},
        CompletionCase{
            {"forge", "show", "--wide", "--"}, 3, "--json --plain --csv --from-file --from-stdin --help"},
        CompletionCase{
            {"forge", "show", "--mono", "--"}, 3, "--json --plain --from-file --from-stdin --raw --help"},
        CompletionCase{{"forge", "show", "-f", ""}, 3, "files after ''"},
        // A hidden subcommand is not offered.
        CompletionCase{{"forge", "crate", ""}, 2, "open seal help"},
        CompletionCase{{"forge", "crate", "p"}, 2, ""},
        CompletionCase{{"forge", "help", "crate", ""}, 3, "open seal help"},
        CompletionCase{{"forge", "help", "pack", ""}, 3, ""}),
    zarn::test::NamedByWords{});

// Round trip: the record, the words `to_argv` writes for it, and that they parse back to it.
struct RoundTrip {
  // The starting point of the trip. It has to be a record that some command line can give, since
  // its words are parsed again: a Show without a source, for example, would be refused for its
  // required group.
  Forge record;
  // The exact words expected from to_argv, the program's name first. They own their characters, as
  // to_argv builds them anew and does not point into literals.
  std::vector<std::string> words;
};

// A failed case is shown as the dump of its record, the same form the matching table compares.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << cl::dump(c.record); }

// Builds a record inside an expression, so that a table row can name just the fields it cares
// about. R has to be written out and Set is deduced, as in made<Pack>([](Pack& p) { p.name = "=x";
// }).
template <class R, class Set>
R made(Set set) {
  // The fields that set does not touch keep the record's own defaults. That is where the 7 in
  // "--level=7" comes from in rows that never assign a level.
  R r;
  set(r);
  return r;
}
// Wraps a subcommand's record in the root's. quiet stays at its default, which is why the words of
// these rows have no "--quiet". The argument is taken by value and moved in, so a row can pass a
// Pack, a Show or a Crate and have it converted on the way.
Forge of(engine_grammar::Commands command) {
  Forge f;
  f.command = std::move(command);
  return f;
}

// Two separate promises are checked: how the words are spelled, and that they mean the same record
// when parsed. The first alone would accept a spelling that the parser reads differently; the
// second alone would let the spelling change unnoticed.
class ForgeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};
TEST_P(ForgeRoundTrip, WordsParseBackToTheRecord) {
  EXPECT_EQ(engine_grammar::to_argv(GetParam().record), GetParam().words);
  // The check returns its finding as text and not as a bool, so a mismatch explains itself in the
  // test's output.
  EXPECT_EQ(engine_grammar::round_trip_failure(GetParam().record), "");
}

// What the rows say of to_argv: the long name is used where there is one, and the value is
// attached with '='. An option that was not given is left out, but the level is written even at
// its default of 7. Positional words come last, after "--" when they begin with a dash, so
// Open{"-o", "-k"} becomes "--key=-k -- -o" although the crate is the first field. Without a name
// generator, GoogleTest numbers these cases by position, so inserting a row renames the ones after
// it.
INSTANTIATE_TEST_SUITE_P(
    Records, ForgeRoundTrip,
    ::testing::Values(
        // (An empty line shows the help: the record of nothing given has no words.)
        RoundTrip{made<Forge>([](Forge& f) { f.quiet = true; }), {"forge", "--quiet"}},
        // A value that begins with '=' keeps it after the short name's own '='.
        RoundTrip{of(made<Pack>([](Pack& p) { p.name = "=x"; })), {"forge", "pack", "-n==x", "--level=7"}},
        RoundTrip{of(made<Pack>([](Pack& p) {
                    p.brief = "";
                    // Has to be written attached, as "-n=-x". As two words, "-n" and "-x", it
                    // would be refused for want of a value, as the matching table shows for "-n
                    // -a".
                    p.name = "-x";
                    // A positional has no name to be attached to, so the words need "--" before
                    // it; otherwise "-i" would be read as an option.
                    p.item = "-i";
                  })),
                  {"forge", "pack", "--brief=", "-n=-x", "--level=7", "--", "-i"}},
        RoundTrip{of(made<Pack>([](Pack& p) {
                    p.all = p.verbose = true;
                    p.name = "";
                    // Becomes "--vault==v": the first '=' ends the name and the rest is the value,
                    // so the second one survives the parse.
                    p.vault = "=v";
                    // Zero is a value like any other here and must be written: left out, the level
                    // would come back as 7.
                    p.level = 0;
                  })),
                  {"forge", "pack", "--all", "--verbose", "-n=", "--vault==v", "--level=0"}},
        RoundTrip{of(made<Show>([](Show& s) {
                    // --csv and --wide may stand together, as the matching table shows; with mono
                    // in place of wide the words would be refused as a conflict.
                    s.csv = s.wide = true;
                    // This also meets the required group of --from-file and --from-stdin, without
                    // which the words would not parse back.
                    s.from_file = "-";
                  })),
                  {"forge", "show", "--csv", "--from-file=-", "--wide"}},
        RoundTrip{made<Forge>([](Forge& f) {
                    f.quiet = true;
                    // purge is hidden from help, completion and tips, but it still has to be
                    // written and parsed like any other subcommand.
                    f.command = Crate{Purge{}};
                  }),
                  {"forge", "--quiet", "crate", "purge"}},
        RoundTrip{of(Crate{Open{"-o", "-k"}}), {"forge", "crate", "open", "--key=-k", "--", "-o"}}));

// Help, wrapped to a width: the rows of a command, and where a `[default: ...]` note goes, which
// stays whole: on the line of its help when it fits to the last column, else on the next.
struct HelpCase {
  // One name for each level, such as {"crate", "open"}. The test looks them up in turn from the
  // root.
  std::vector<std::string_view> path;  // the commands below the root
  // The number of columns a line may fill, the last one included: a line of 68 characters still
  // fits at 68.
  std::size_t width;
  std::string expected;
};

// The width is printed as well, because several rows differ in nothing else.
void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << zarn::test::command_line("forge", c.path) << " at " << c.width;
}

class ForgeHelp : public ::testing::TestWithParam<HelpCase> {};
TEST_P(ForgeHelp, ListsAndWrapsTheCommand) {
  // The walk goes down the grammar by name, and the path grows with it, as the usage line needs
  // the whole chain: for {"crate", "open"} it ends as "forge crate open".
  const cl::Command* c = &engine_grammar::forge;
  std::string path = "forge";
  for (std::string_view word : GetParam().path) {
    c = c->find_subcommand(word);
    // A misspelled name in a row ends the test here. With an expectation the loop would go on and
    // use a null command.
    ASSERT_NE(c, nullptr);
    path += " " + std::string(word);
  }
  EXPECT_EQ(cl::render_help(*c, path, cl::RenderOptions{false, GetParam().width}), GetParam().expected);
}

// The part of pack's help that is the same at the widths tested. Its longest option row, that of
// --vault, has 23 columns of names and 23 of text, 46 in all, so nothing here wraps even at 54. A
// longer text or another option has to be checked against that narrowest width.
constexpr std::string_view pack_help_head =
    "Pack items into a crate\n\nUsage: forge pack [OPTIONS] [ITEM]\n\nArguments:\n  [ITEM]\n\nOptions:\n"
    "  -a, --all            Pack everything\n  -b, --brief <BRIEF>  A note on the crate\n"
    "  -v, --verbose        Say what is packed\n  -n <NAME>            The crate's name\n"
    "  -V, --vault <VAULT>  Where the crate is kept\n";

// Sets the level's row between the fixed rows, where it falls in the order of the options. The
// caller gives it with its newline, and with its continuation lines already indented.
std::string pack_help(std::string_view level_row) {
  return std::string(pack_help_head) + std::string(level_row) + "  -h, --help           Print help\n";
}

// The widths sit on both sides of each break. The text of --level starts after 23 columns and is
// 32 long, so it ends at 55; a space and the 12 characters of "[default: 7]" bring it to 68. At 68
// it all fits on one line, and at 67 the whole note moves down. At 55 the text still fits by
// itself. At 54 "packed" wraps, and the note follows it on the second line, which has room: 23 + 6
// + 1 + 12 is 42.
INSTANTIATE_TEST_SUITE_P(
    Widths, ForgeHelp,
    ::testing::Values(
        HelpCase{{"pack"},
                 80,
                 pack_help("      --level <LEVEL>  How tightly the items are packed [default: 7]\n")},
        HelpCase{{"pack"},
                 68,
                 pack_help("      --level <LEVEL>  How tightly the items are packed [default: 7]\n")},
        HelpCase{{"pack"},
                 67,
                 pack_help("      --level <LEVEL>  How tightly the items are packed\n"
                           "                       [default: 7]\n")},
        HelpCase{{"pack"},
                 55,
                 pack_help("      --level <LEVEL>  How tightly the items are packed\n"
                           "                       [default: 7]\n")},
        HelpCase{{"pack"},
                 54,
                 pack_help("      --level <LEVEL>  How tightly the items are\n"
                           "                       packed [default: 7]\n")},
        HelpCase{{"crate", "open"},
                 80,
                 "Open a crate\n\nUsage: forge crate open [OPTIONS] --key <KEY> <CRATE>\n\nArguments:\n  "
                 "<CRATE>\n\n"
                 "Options:\n      --key <KEY>  The crate's key\n  -h, --help       Print help\n"},
        HelpCase{{"crate"},
                 80,
                 "Work on crates\n\nUsage: forge crate <COMMAND>\n\nCommands:\n  open  Open a crate\n"
                 "  seal  Seal the open crate\n  help  Print this message or the help of the given "
                 "subcommand(s)\n\n"
                 "Options:\n  -h, --help  Print help\n"},
        HelpCase{{"show"},
                 80,
                 "Show a crate's contents\n\nUsage: forge show [OPTIONS]\n\nOptions:\n      --json\n      "
                 "--plain\n"
                 "      --csv\n  -f, --from-file <FROM_FILE>\n      --from-stdin\n      --raw\n      --wide\n"
                 "      --mono\n  -h, --help                   Print help\n"}));

// The JSON interface on a grammar of one's own: a record's line with its path, and a refusal of
// a letter after the first of a short cluster, which is reported at the cluster's index.
TEST(ForgeJson, ARecordAndALetterCutFromAClusterAreWrittenForAnyGrammar) {
  // Mixes a root flag, a cluster, an attached number and a positional, so the line below shows a
  // flag as true, an option not given as null and the level as a bare 3.
  const std::vector<std::string> words{"forge", "-q", "pack", "-av", "--level=3", "box"};
  const auto record = engine_grammar::parse(cl::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(record.ok());
  // The line is compared as text, so the order of the keys and the closing newline are part of
  // what is checked. The path lists the commands alone, without the options between them.
  EXPECT_EQ(cl::json_line(*record),
            "{\"format\":1,\"type\":\"command\",\"record\":{\"record\":\"Forge\",\"fields\":{"
            "\"quiet\":true,\"command\":{\"record\":\"Pack\",\"fields\":{\"all\":true,\"brief\":null,"
            "\"verbose\":true,\"name\":null,\"vault\":null,\"level\":3,\"item\":\"box\"}}}},"
            "\"path\":[\"forge\",\"pack\"]}\n");

  struct Case {
    std::vector<std::string> words;  // each in storage of its own, as a program's arguments are
    // The refused letter with a dash of its own, which need not be a word of the command line:
    // "-vx" is reported as "-x".
    std::string_view word;
    // Text and not a number, because it is compared with the text of the parsed JSON value.
    std::string_view index;
  };
  // The index counts from the program at 0, so the cluster after "pack" is 2, and "-ax" behind
  // "-v" and "box" is 4. In "-xv" the first letter is already refused, and the word is still "-x"
  // and not the whole cluster.
  const Case cases[] = {
      {{"forge", "pack", "-vx"}, "-x", "2"},
      {{"forge", "pack", "-v", "box", "-ax"}, "-x", "4"},
      {{"forge", "pack", "-xv"}, "-x", "2"},
  };
  for (const Case& c : cases) {
    // The cases share the assertions below, so a failure needs the words to tell which one it came
    // from.
    SCOPED_TRACE(zarn::test::shown_words(c.words));
    const auto r = engine_grammar::parse(cl::Argv(std::span<const std::string>(c.words)));
    ASSERT_FALSE(r.ok());
    // Forge is named outright because there is no record to pass, only the refusal. The line is
    // read back as JSON, so the test depends on two of its keys and not on the rest of the text.
    // The parsed value is kept in a local because the pointers taken next point into it.
    const auto line = json::parse(cl::json_line<Forge>(r.error(), {})).value;
    ASSERT_TRUE(line.has_value());
    const json::Value* word = line->find("word");
    const json::Value* index = line->find("index");
    // Both keys must be there before either is dereferenced; a missing one ends the test with a
    // failure and not a crash.
    ASSERT_TRUE(word != nullptr && index != nullptr);
    EXPECT_EQ(word->text, c.word);
    EXPECT_EQ(index->text, c.index);
  }
}

}  // namespace
