// What a refusal of the zarn grammar holds, read through `Error`'s accessors: the command path,
// the offending word, the argument, the detail, the missing items and the suggestions. The
// rendered texts are compared elsewhere; these are the parts a caller may read one by one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cli/root.hpp"

namespace {

using zarn::cmdline::ErrorKind;

// One command line and what every accessor must return for the error it causes. The rows below
// fill it by position, and four strings stand side by side, so swapping two of those fields still
// compiles and only shows up as failed comparisons. An empty string or list is itself an
// expectation: the accessor must return empty.
struct Refusal {
  // At least two words, since the traces read `words[1]`. The name may carry a directory:
  // "/usr/local/bin/zarn" still expects the path "zarn".
  std::vector<std::string> words;  // the program's name first
  ErrorKind kind;
  // The commands recognised before the refusal, so `live st` stops at "zarn live"; `help live
  // nothing` gives "zarn live" too, without "help".
  std::string command_path;
  // Only the part at fault, not always the whole word: "--timeot=5" gives "--timeot",
  // "--period=-7" gives "-7". Empty when the fault is that something is missing.
  std::string offending_word;
  // The known argument concerned, spelled with its value's name if it takes one. Empty when the
  // word matches no argument, and when arguments are missing, as those go in `items`.
  std::string argument;
  // Read according to `kind`: the reason a value was rejected, or, for a conflict, the other
  // argument. `--all --offline` gives "--all", while `--here --here` leaves it empty.
  std::string detail;
  // Compared as a vector, so the order counts as well as the contents.
  std::vector<std::string> items;
  // Order counts here too: `st` must give "start" before "stop".
  std::vector<std::string> suggestions;
  // The bare statement, without the "error: " prefix, tip and usage that `render()` puts around
  // it.
  std::string message;
};

// Two tests walk this table, so a new row is checked both part by part and as rendered text.
const Refusal refusals[] = {
    {{"zarn", "poll", "myid", "--timeout", "5s"},
     ErrorKind::ValueValidation,
     "zarn poll",
     "5s",
     "--timeout <TIMEOUT>",
     "expected a whole number in decimal digits",
     {},
     {},
     "invalid value '5s' for '--timeout <TIMEOUT>': expected a whole number in decimal digits"},
    {{"zarn", "live", "start", "waffle", "--period=-7"},
     ErrorKind::ValueValidation,
     "zarn live start",
     "-7",
     "--period <PERIOD>",
     "negative numbers are not allowed",
     {},
     {},
     "invalid value '-7' for '--period <PERIOD>': negative numbers are not allowed"},
    {{"zarn", "list", "--all", "--offline"},
     ErrorKind::ArgumentConflict,
     "zarn list",
     "--offline",
     "--offline",
     "--all",
     {},
     {},
     "the argument '--offline' cannot be used with '--all'"},
    {{"zarn", "list", "--here", "--here"},
     ErrorKind::ArgumentConflict,
     "zarn list",
     "--here",
     "--here",
     "",
     {},
     {},
     "the argument '--here' cannot be used multiple times"},
    {{"zarn", "setup"},
     ErrorKind::MissingRequiredArgument,
     "zarn setup",
     "",
     "",
     "",
     {"<ID>"},
     {},
     "the following required argument was not provided: <ID>"},
    {{"zarn", "_echo-commune"},
     ErrorKind::MissingRequiredArgument,
     "zarn _echo-commune",
     "",
     "",
     "",
     {"<SESSION_UUID>", "<SELF_ID>", "<PSYCHE_ID>"},
     {},
     "the following required arguments were not provided:\n  <SESSION_UUID>\n  <SELF_ID>\n  <PSYCHE_ID>"},
    {{"zarn", "foobar"},
     ErrorKind::InvalidSubcommand,
     "zarn",
     "foobar",
     "",
     "",
     {},
     {},
     "unrecognized subcommand 'foobar'"},
    {{"zarn", "live", "st"},
     ErrorKind::InvalidSubcommand,
     "zarn live",
     "st",
     "",
     "",
     {},
     {"start", "stop"},
     "unrecognized subcommand 'st'"},
    {{"/usr/local/bin/zarn", "sned", "target"},
     ErrorKind::InvalidSubcommand,
     "zarn",
     "sned",
     "",
     "",
     {},
     {"send"},
     "unrecognized subcommand 'sned'"},
    {{"zarn", "poll", "myid", "--timeot", "5"},
     ErrorKind::UnexpectedArgument,
     "zarn poll",
     "--timeot",
     "",
     "",
     {},
     {"--timeout"},
     "unexpected argument '--timeot' found"},
    {{"zarn", "poll", "myid", "--timeot=5"},
     ErrorKind::UnexpectedArgument,
     "zarn poll",
     "--timeot",
     "",
     "",
     {},
     {"--timeout"},
     "unexpected argument '--timeot' found"},
    {{"zarn", "poll", "myid", "--no-such-option=\x01"},
     ErrorKind::UnexpectedArgument,
     "zarn poll",
     "--no-such-option",
     "",
     "",
     {},
     {},
     "unexpected argument '--no-such-option' found"},
    {{"zarn", "poll", "myid", "-x\xc3\xa9"},
     ErrorKind::UnexpectedArgument,
     "zarn poll",
     "-x",
     "",
     "",
     {},
     {},
     "unexpected argument '-x' found"},
    {{"zarn", "live", "signoff", "pelto", "-m", "--x"},
     ErrorKind::InvalidValue,
     "zarn live signoff",
     "-m",
     "--message <MESSAGE>",
     "",
     {},
     {},
     "a value is required for '--message <MESSAGE>' but none was supplied"},
    {{"zarn", "whoami", "me"},
     ErrorKind::UnexpectedArgument,
     "zarn whoami",
     "me",
     "",
     "",
     {},
     {},
     "unexpected argument 'me' found"},
    {{"zarn", "poll", "myid", "--timeout"},
     ErrorKind::InvalidValue,
     "zarn poll",
     "--timeout",
     "--timeout <TIMEOUT>",
     "",
     {},
     {},
     "a value is required for '--timeout <TIMEOUT>' but none was supplied"},
    {{"zarn", "poll", "myid", "--timeout", "--setup"},
     ErrorKind::InvalidValue,
     "zarn poll",
     "--timeout",
     "--timeout <TIMEOUT>",
     "",
     {},
     {},
     "a value is required for '--timeout <TIMEOUT>' but none was supplied"},
    {{"zarn", "list", "--all=yes"},
     ErrorKind::TooManyValues,
     "zarn list",
     "yes",
     "--all",
     "",
     {},
     {},
     "unexpected value 'yes' for '--all' found; no more were expected"},
    {{"zarn", "--version=2"},
     ErrorKind::TooManyValues,
     "zarn",
     "2",
     "--version",
     "",
     {},
     {},
     "unexpected value '2' for '--version' found; no more were expected"},
    {{"zarn", "help", "live", "nothing"},
     ErrorKind::InvalidSubcommand,
     "zarn live",
     "nothing",
     "",
     "",
     {},
     {},
     "unrecognized subcommand 'nothing'"},
    {{"zarn", "send", "\xff"},
     ErrorKind::InvalidText,
     "zarn send",
     "\xff",
     "<TARGET>",
     "",
     {},
     {},
     "invalid UTF-8 was detected in the value of '<TARGET>'"},
};

// The words live in a vector that is gone, its storage written over, before the error is read:
// what the error says must not depend on the caller's words once the parse has returned.
zarn::cmdline::Error refusal_of(const std::vector<std::string>& words) {
  // On the heap so that the words can be destroyed while this function is still running, before
  // anything reads the error.
  auto copy = std::make_unique<std::vector<std::string>>(words);
  // Parses the copy, never `words`: the caller's strings stay alive, and an error pointing into
  // them would go unnoticed.
  zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(*copy));
  // EXPECT, because gtest's ASSERT macros need a function returning void.
  EXPECT_FALSE(cli.ok());
  // The same length fits the storage already held, so the characters are replaced in place: "5s"
  // becomes "##". An error still looking at them would show the marks instead of the word.
  for (std::string& w : *copy) w.assign(w.size(), '#');
  copy.reset();
  // Handed back by value, since `cli` ends with this function.
  return std::move(cli).error();
}

TEST(ErrorAccessors, EachRefusalHoldsItsParts) {
  for (const Refusal& r : refusals) {
    // A line of two words shows its last one twice, as in "setup ... setup".
    SCOPED_TRACE(r.words[1] + " ... " + r.words.back());
    const zarn::cmdline::Error e = refusal_of(r.words);
    // EXPECT throughout, so one run reports every part of a row that differs.
    EXPECT_EQ(e.kind(), r.kind);
    EXPECT_EQ(e.command_path(), r.command_path);
    EXPECT_EQ(e.offending_word(), r.offending_word);
    EXPECT_EQ(e.argument(), r.argument);
    EXPECT_EQ(e.detail(), r.detail);
    EXPECT_EQ(e.items(), r.items);
    EXPECT_EQ(e.suggestions(), r.suggestions);
    EXPECT_EQ(e.message(), r.message);
  }
}

// The whole text, from an error whose words are gone, against the same line parsed from words
// that are still there.
TEST(ErrorAccessors, RenderingDoesNotReadTheCallersWords) {
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.words[1] + " ... " + r.words.back());
    // Parsed straight from the table, whose words outlive the test.
    const zarn::cmdline::Result<zarn::cli::Cli> live = zarn::cli::parse(zarn::cmdline::Argv(r.words));
    // Stops the test here, as the next line needs an error to render.
    ASSERT_FALSE(live.ok());
    const std::string expected = live.error().render();
    // Both sides come from the same parser, so this shows only that the text survives the loss of
    // the words; wording wrong on both sides would pass.
    EXPECT_EQ(refusal_of(r.words).render(), expected);
  }
}

TEST(ErrorAccessors, ACopyReadsAsTheOriginal) {
  // A misspelt option is used because it yields a suggestion, "--timeout", so the copied list is
  // not empty.
  const zarn::cmdline::Error e = refusal_of({"zarn", "poll", "myid", "--timeot", "5"});
  // Must stay a real copy: the reference the lint would prefer would compare the error with
  // itself.
  const zarn::cmdline::Error copy = e;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.render(), e.render());
  EXPECT_EQ(copy.suggestions(), e.suggestions());
}

// The tips that are not suggestions, whole: each is made of the words of the line.
TEST(ErrorAccessors, TipsQuoteTheWordsOfTheLine) {
  const struct {
    std::vector<std::string> words;
    std::string text;
  } cases[] = {
      {{"zarn", "poll", "myid", "--qqq=a\x01"},
       "error: unexpected argument '--qqq' found\n\n"
       "  tip: to pass '--qqq=a\\u{1}' as a value, use '-- --qqq=a\\u{1}'\n\n"
       "Usage: zarn poll [OPTIONS] <ID> [MODE]\n\nFor more information, try '--help'.\n"},
      {{"zarn", "send", "t", "-\x01"},
       "error: unexpected argument '-\\u{1}' found\n\n"
       "  tip: to pass '-\\u{1}' as a value, use '-- -\\u{1}'\n\n"
       "Usage: zarn send [OPTIONS] <TARGET> [FROM]\n\nFor more information, try '--help'.\n"},
      {{"zarn", "poll", "myid", "--timeout", "--setup"},
       "error: a value is required for '--timeout <TIMEOUT>' but none was supplied\n\n"
       "  tip: to pass '--setup' as the value, use '--timeout=--setup'\n\n"
       "Usage: zarn poll [OPTIONS] <ID> [MODE]\n\nFor more information, try '--help'.\n"},
      {{"zarn", "live", "signoff", "pelto", "-m", "--x"},
       "error: a value is required for '--message <MESSAGE>' but none was supplied\n\n"
       "  tip: to pass '--x' as the value, use '-m=--x'\n\n"
       "Usage: zarn live signoff [OPTIONS] <ID> [HAS_PSYCHE]\n\nFor more information, try '--help'.\n"},
      {{"zarn", "whoami", "--nope"},
       "error: unexpected argument '--nope' found\n\n"
       "Usage: zarn whoami\n\nFor more information, try '--help'.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.back());
    // The words are overwritten before rendering, so a tip that still says '--setup' shows that
    // the error keeps its own text, even for a word that is not the offending one.
    EXPECT_EQ(refusal_of(c.words).render(), c.text);
  }
}

}  // namespace
