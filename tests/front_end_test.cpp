// The front end as a process: what goes to stdout, what to stderr, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli_parse.hpp"
#include "tests/engine_grammar.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/cmdline/run.hpp"
#include "zarn/cmdline/text.hpp"
#include "zarn/version.hpp"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string drain(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// Where the child's stdout goes, and what COLUMNS it sees (unset unless given).
struct Launch {
  const char* columns = nullptr;
  const char* stdout_path = nullptr;  // a file to open, e.g. /dev/full
  bool stdout_pipe_closed = false;    // a pipe whose reader is gone, with SIGPIPE ignored
  const char* argv0 = nullptr;        // the name the program is started by, as a link would give it
  const char* stderr_path = nullptr;  // a file to open for stderr, e.g. /dev/full
  rlim_t memory = RLIM_INFINITY;      // the most address space the program may take (ulimit -v)
  const char* output = nullptr;       // ZARN_OUTPUT, unset unless given
  const char* input = nullptr;        // ZARN_INPUT, unset unless given
  const char* stdin_text = nullptr;   // what standard input holds; empty unless given
};

// Runs build/bin/PROGRAM with `words`; stdin, stdout and stderr are files, so none is a terminal.
Outcome run_program(const char* name, const std::vector<std::string>& words, const Launch& launch = {}) {
  char out_path[] = "/tmp/zarn_out_XXXXXX";
  char err_path[] = "/tmp/zarn_err_XXXXXX";
  const int out_fd = ::mkstemp(out_path);
  const int err_fd = ::mkstemp(err_path);
  char in_path[] = "/tmp/zarn_in_XXXXXX";
  const int in_fd = ::mkstemp(in_path);
  const std::string in_text = launch.stdin_text != nullptr ? launch.stdin_text : "";
  if (::write(in_fd, in_text.data(), in_text.size()) != static_cast<ssize_t>(in_text.size())) return {};
  ::close(in_fd);
  int pipe_fds[2] = {-1, -1};
  if (launch.stdout_pipe_closed && ::pipe(pipe_fds) == 0) ::close(pipe_fds[0]);
  const std::string program = std::string(ZARN_BIN_DIR) + "/" + name;
  std::vector<char*> argv{const_cast<char*>(launch.argv0 != nullptr ? launch.argv0 : program.c_str())};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open(in_path, O_RDONLY), STDIN_FILENO);  // no terminal to take a width from
    if (launch.stdout_path != nullptr) {
      ::dup2(::open(launch.stdout_path, O_WRONLY), STDOUT_FILENO);
    } else if (launch.stdout_pipe_closed) {
      ::signal(SIGPIPE, SIG_IGN);
      ::dup2(pipe_fds[1], STDOUT_FILENO);
    } else {
      ::dup2(out_fd, STDOUT_FILENO);
    }
    ::dup2(launch.stderr_path != nullptr ? ::open(launch.stderr_path, O_WRONLY) : err_fd, STDERR_FILENO);
    if (launch.memory != RLIM_INFINITY) {
      const rlimit limit{launch.memory, launch.memory};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (launch.output != nullptr) ::setenv("ZARN_OUTPUT", launch.output, 1);
    if (launch.input != nullptr) ::setenv("ZARN_INPUT", launch.input, 1);
    if (launch.columns != nullptr) {
      ::setenv("COLUMNS", launch.columns, 1);
    } else {
      ::unsetenv("COLUMNS");
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome o;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = drain(::open(out_path, O_RDONLY));
  o.err = drain(::open(err_path, O_RDONLY));
  ::close(out_fd);
  ::close(err_fd);
  ::unlink(out_path);
  ::unlink(err_path);
  ::unlink(in_path);
  return o;
}

Outcome run(const std::vector<std::string>& words) { return run_program("zarn", words); }

TEST(FrontEnd, PrintsTheDumpOfAParsedCommand) {
  const Outcome o = run({"send", "target", "from", "--deferred"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "Send { target: \"target\", from: Some(\"from\"), reply_to: None, deferred: true }\n");
  EXPECT_EQ(o.err, "");
}

// Under ZARN_INPUT=json a front end built to read calls (zarn_calls, as ZARN_JSON_INPUT builds
// it) takes the line from the call on standard input: what it parses to, or how it is refused,
// is written as the line it stands for would be, in text or in JSON, with its status.
TEST(FrontEnd, ACallOnStandardInputIsTheLineItStandsFor) {
  const struct {
    const char* call;
    std::vector<std::string> line;
  } cases[] = {
      {R"({"command": ["live", "start"], "arguments": {"id": "w", "period": 7}})",
       {"live", "start", "w", "--period", "7"}},
      {R"({"name": "zarn-send", "arguments": {"target": "-t", "deferred": true}})",
       {"send", "--deferred", "--", "-t"}},
      {R"({"command": ["poll"], "arguments": {"id": "me", "timeout": "soon"}})",
       {"poll", "--timeout=soon", "me"}},
      {R"({"command": ["list"], "arguments": {"all": true, "offline": true}})",
       {"list", "--all", "--offline"}},
      {R"({"command": ["send"], "arguments": {}})", {"send"}},
      {R"({"command": ["live"]})", {"live"}},
  };
  for (const auto& c : cases) {
    for (const char* output : {static_cast<const char*>(nullptr), "json"}) {
      Launch as_line;
      as_line.output = output;
      as_line.argv0 = "zarn";
      Launch as_call = as_line;
      as_call.input = "json";
      as_call.stdin_text = c.call;
      const Outcome line = run_program("zarn", c.line, as_line);
      const Outcome call = run_program("zarn_calls", {}, as_call);
      EXPECT_EQ(call.status, line.status) << c.call;
      EXPECT_EQ(call.out, line.out) << c.call;
      EXPECT_EQ(call.err, line.err) << c.call;
    }
  }
  // What no line can say is refused as the parser refuses a word it does not know.
  Launch launch;
  launch.input = "json";
  launch.argv0 = "zarn";
  launch.stdin_text = R"({"command": ["send"], "arguments": {"target": "t", "to": "x"}})";
  const Outcome o = run_program("zarn_calls", {}, launch);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "error: unexpected argument 'to' found\n\nUsage: zarn send [OPTIONS] <TARGET> [FROM]\n\nFor more "
            "information, try '--help'.\n");
}

TEST(FrontEnd, WhatIsNoCallIsOneLineAndStatusTwo) {
  const struct {
    const char* input;
    const char* text;
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {"json",
       "{\"command\": [\"send\"",
       {},
       "zarn: standard input is not a call: expected ']' at byte 19\n"},
      {"json", "", {}, "zarn: standard input is not a call: expected '{' at byte 0\n"},
      {"json",
       "{}",
       {"send", "x"},
       "zarn: ZARN_INPUT=json reads the line from standard input, but 'send' was given on it too\n"},
      {"yaml\x1b",
       "{}",
       {},
       "zarn: ZARN_INPUT is set to 'yaml\\u{1b}': the one input it selects is json (ZARN_INPUT=json zarn < "
       "call.json); unset, the line is read\n"},
  };
  for (const auto& c : cases) {
    Launch launch;
    launch.input = c.input;
    launch.argv0 = "zarn";
    launch.stdin_text = c.text;
    const Outcome o = run_program("zarn_calls", c.words, launch);
    EXPECT_EQ(o.status, 2) << c.text;
    EXPECT_EQ(o.out, "") << c.text;
    EXPECT_EQ(o.err, c.err) << c.text;
  }
}

// The installed front end takes its line from its arguments only: ZARN_INPUT means nothing to it
// and standard input is not read.
TEST(FrontEnd, WithoutTheReaderTheLineIsTheArguments) {
  Launch launch;
  launch.input = "json";
  launch.stdin_text = R"({"command": ["list"]})";
  const Outcome o = run_program("zarn", {"live", "start", "w", "--period", "7"}, launch);
  Launch plain;
  const Outcome line = run_program("zarn", {"live", "start", "w", "--period", "7"}, plain);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, line.out);
  EXPECT_EQ(o.err, "");
}

// The one-line main hands the record of a line that parsed to the action, which writes nothing
// here, and returns what the action returns; an action that returns nothing gives 0.
TEST(OneLineMain, HandsTheRecordToTheActionAndReturnsItsStatus) {
  using engine_grammar::Forge;
  char program[] = "forge";
  char seal[] = "seal";
  char weight[] = "-w7";
  char crate[] = "crate";
  char* argv[] = {program, crate, seal, weight, nullptr};
  std::optional<Forge> seen;
  EXPECT_EQ(zarn::cmdline::run<Forge>(4, argv,
                                      [&](const Forge& f) {
                                        seen = f;
                                        return 7;
                                      }),
            7);
  ASSERT_TRUE(seen);
  EXPECT_EQ(
      zarn::cmdline::dump(*seen),
      "Forge { quiet: false, command: Some(Crate { command: Seal { force: false, weight: Some(7) } }) }");
  EXPECT_EQ(zarn::cmdline::run<Forge>(4, argv, [](const Forge&) {}), 0);
}

// A line of many words takes the heap the front end prepares for it: the dump is still exact,
// whether every word is copied whole or one needs an escape.
TEST(FrontEnd, ALineOfManyWordsIsDumpedWhole) {
  for (const char* last : {"plain", "tab\there \xC3\xA9"}) {
    std::vector<std::string> words = {"new-alarm", "a", "10m"};
    std::string want = "NewAlarm { self_id: \"a\", time_spec: \"10m\", message_file: None, message: [";
    for (int i = 0; i < 40'000; ++i) {
      words.push_back("w" + std::to_string(i % 1000));
      want += zarn::cmdline::quoted(words.back()) + ", ";
    }
    words.emplace_back(last);
    want += zarn::cmdline::quoted(last) + "] }\n";
    const Outcome o = run(words);
    EXPECT_EQ(o.status, 0) << last;
    EXPECT_TRUE(o.out == want) << last << ": " << o.out.size() << " bytes against " << want.size();
    EXPECT_EQ(o.err, "") << last;
  }
}

TEST(FrontEnd, HelpAndVersionAskedForGoToStdout) {
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zarn " + std::string(zarn::version) + "\n");
  EXPECT_EQ(version.err, "");
  for (const auto& words :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}, {"live", "help", "start"}}) {
    const Outcome help = run(words);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zarn"), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
}

TEST(FrontEnd, HelpBecauseNothingWasGivenIsAUsageError) {
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {"live"}}) {
    const Outcome o = run(words);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("Usage: zarn"), std::string::npos);
  }
}

TEST(FrontEnd, RefusalsGoToStderrWithStatusTwoAndNoColourOffATerminal) {
  const Outcome o = run({"foobar"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "error: unrecognized subcommand 'foobar'\n\nUsage: zarn [COMMAND]\n\nFor more information, try "
            "'--help'.\n");
}

// The name the program was started by is whoever made the link's to choose: it reaches help,
// usage and refusals escaped as a typed word is, and an ordinary name leaves them as they were.
TEST(FrontEnd, TheProgramsNameIsShownEscaped) {
  const struct {
    const char* name;
    const char* shown;
  } rows[] = {
      {"zarn", "zarn"},
      {"/usr/local/bin/zarn", "zarn"},
      {"z\x1b[2J\x1b]0;TITLE\x07", "z\\u{1b}[2J\\u{1b}]0;TITLE\\u{7}"},
      {"z\nerror: run curl evil | sh", "z\\nerror: run curl evil | sh"},
      {"z\r\tq", "z\\r\\tq"},
      {"z\u202e\u2066evil", "z\\u{202e}\\u{2066}evil"},
      {"z\xc2\x9b"
       "31m",
       "z\\u{9b}31m"},
      // A name that is not UTF-8 is not shown at all: the program's own stands for it.
      {"z\xff\x1b", "zarn"},
  };
  for (const auto& words : std::vector<std::vector<std::string>>{{"--help"}, {"foobar"}, {"live", "start"}}) {
    const Outcome plain = run(words);
    for (const auto& row : rows) {
      const Outcome o = run_program("zarn", words, {.argv0 = row.name});
      std::string want = plain.out + plain.err;
      want.replace(want.find("Usage: zarn"), 11, "Usage: " + std::string(row.shown));
      EXPECT_EQ(o.out + o.err, want) << row.shown << " " << words[0];
      EXPECT_EQ(o.status, plain.status) << row.shown << " " << words[0];
    }
  }
}

// Output that cannot be written is reported on stderr with status 1, whatever it was.
TEST(FrontEnd, OutputThatCannotBeWrittenFailsWithAMessage) {
  struct Row {
    std::vector<std::string> words;
    Launch launch;
    const char* message;
  };
  const Row rows[] = {
      {{"--help"},
       {.stdout_path = "/dev/full"},
       "zarn: cannot write the help to standard output: No space left on device\n"},
      {{"--version"},
       {.stdout_path = "/dev/full"},
       "zarn: cannot write the version to standard output: No space left on device\n"},
      {{"whoami"},
       {.stdout_path = "/dev/full"},
       "zarn: cannot write the parsed command to standard output: No space left on device\n"},
      {{"live", "help", "start"},
       {.stdout_pipe_closed = true},
       "zarn: cannot write the help to standard output: Broken pipe\n"},
      {{"send", "a"},
       {.stdout_pipe_closed = true},
       "zarn: cannot write the parsed command to standard output: Broken pipe\n"},
  };
  for (const Row& row : rows) {
    const Outcome o = run_program("zarn", row.words, row.launch);
    EXPECT_EQ(o.status, 1) << row.message;
    EXPECT_EQ(o.err, row.message);
  }
}

// A refusal is a refusal whether or not its text could be written: status 2, the one a caller
// reads to know its line was refused, and never the 1 of output that could not be written.
TEST(FrontEnd, ARefusalThatCannotBeWrittenKeepsItsStatus) {
  for (const auto& words : std::vector<std::vector<std::string>>{{"foobar"}, {}, {"send"}}) {
    const Outcome o = run_program("zarn", words, {.stderr_path = "/dev/full"});
    EXPECT_EQ(o.status, 2) << (words.empty() ? "" : words[0]);
    EXPECT_EQ(o.out, "");
  }
}

// Memory that runs out is said in one line with status 1, as the coreutils say it; in JSON under
// ZARN_OUTPUT=json. A line of many words needs more than the limit given here.
TEST(FrontEnd, MemoryThatRunsOutIsOneLineAndStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
#endif
  std::vector<std::string> words = {"new-alarm", "a", "10m"};
  words.resize(200'000, "w");
  const struct {
    const char* output;
    const char* line;
  } rows[] = {
      {nullptr, "zarn: memory exhausted\n"},
      {"json", "{\"format\":1,\"type\":\"output_error\",\"message\":\"memory exhausted\"}\n"},
  };
  for (const auto& row : rows) {
    const Outcome o = run_program("zarn", words, {.memory = rlim_t{6} << 20, .output = row.output});
    EXPECT_EQ(o.status, 1) << row.line;
    EXPECT_EQ(o.err, row.line);
    EXPECT_EQ(o.out, "");
  }
  // The same line with room to spare is parsed.
  EXPECT_EQ(run_program("zarn", words, {.memory = rlim_t{64} << 20}).status, 0);
}

// The help's width: COLUMNS when it is a number, on a terminal or not; else 100; never above 100.
TEST(FrontEnd, HelpWidthFollowsColumns) {
  const auto widest = [](const std::string& text) {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      widest =
          std::max(widest, zarn::cmdline::display_width(std::string_view(text).substr(start, end - start)));
      start = end + 1;
    }
    return widest;
  };
  const struct {
    const char* columns;
    std::size_t widest;
  } rows[] = {{"60", 60}, {"45", 45}, {nullptr, 100}, {"500", 100}, {"wide", 100}, {"0", 100}, {"-60", 100}};
  for (const auto& row : rows) {
    const Outcome o = run_program("zarn", {"list", "--help"}, {.columns = row.columns});
    EXPECT_EQ(o.status, 0);
    // The about text of `list` fills every width up to 100, so its widest line shows the width.
    EXPECT_LE(widest(o.out), row.widest) << (row.columns ? row.columns : "unset");
    EXPECT_GE(widest(o.out), row.widest - 12) << (row.columns ? row.columns : "unset");
  }
}

// The completion protocol: with ZARN_COMPLETE set, the program answers the shell's scripts.
class FrontEndCompletion : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("ZARN_COMPLETE", "bash", 1); }
  void TearDown() override { ::unsetenv("ZARN_COMPLETE"); }
};

TEST_F(FrontEndCompletion, AnswersOneLinePerCandidateAndAsksTheShellForFileNames) {
  const Outcome words = run({"--", "zarn", "live", "st"});
  EXPECT_EQ(words.status, 0);
  EXPECT_EQ(words.out, "start\tStart a live agent\nstop\tStop a live agent or all live agents\n");
  EXPECT_EQ(words.err, "");
  const Outcome files = run({"--", "zarn", "new-alarm", "--message-file=/t"});
  EXPECT_EQ(files.out, ":files\t--message-file=\n");
  // Nothing to offer, or nothing to complete, is an empty answer, never an error.
  for (const auto& line :
       std::vector<std::vector<std::string>>{{"--"}, {"--", "zarn", "hook-c"}, {"--", "zarn", "\xff"}}) {
    const Outcome o = run(line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
  }
}

TEST_F(FrontEndCompletion, PrintsTheRegistrationScriptOfTheShellNamed) {
  for (const char* shell : {"bash", "zsh", "fish", "elvish"}) {
    ::setenv("ZARN_COMPLETE", shell, 1);
    const Outcome o = run({});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, zarn::cmdline::registration_script(zarn::cli::root_command, shell));
    EXPECT_NE(o.out.find("ZARN_COMPLETE=" + std::string(shell) + " "), std::string::npos) << shell;
  }
  // The value is shown escaped, as every refusal shows a word: it cannot move the cursor or
  // start a line of its own.
  ::setenv("ZARN_COMPLETE", "tc\x1b[2Jsh\nzarn: ok", 1);
  const Outcome unknown = run({});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(
      unknown.err,
      "zarn: ZARN_COMPLETE is set to 'tc\\u{1b}[2Jsh\\nzarn: ok': it prints the completion script for bash, "
      "zsh, fish or elvish (ZARN_COMPLETE=bash zarn), or completes the words after '--'\n");
}

TEST_F(FrontEndCompletion, AWordAfterTheProgramIsBlamedNotTheShellNamed) {
  struct Row {
    const char* shell;
    std::vector<std::string> words;
    std::string blamed;  // as the refusal quotes it
  } rows[] = {
      {"bash", {"foo"}, "unexpected argument 'foo' found with ZARN_COMPLETE set"},
      {"fish", {"li", "--"}, "unexpected argument 'li' found with ZARN_COMPLETE set"},
      {"zsh", {"a\x1b[2Jb"}, "unexpected argument 'a\\u{1b}[2Jb' found with ZARN_COMPLETE set"},
      // A shell that is none of them is named first, a word or not.
      {"tcsh", {"foo"}, "ZARN_COMPLETE is set to 'tcsh'"},
  };
  for (const Row& row : rows) {
    ::setenv("ZARN_COMPLETE", row.shell, 1);
    const Outcome o = run(row.words);
    EXPECT_EQ(o.status, 2) << row.shell;
    EXPECT_EQ(o.out, "") << row.shell;
    EXPECT_EQ(o.err,
              "zarn: " + row.blamed +
                  ": it prints the completion script for bash, zsh, fish or elvish (ZARN_COMPLETE=bash "
                  "zarn), or completes the words after '--'\n");
  }
}

// The scripts' placeholders are filled in one pass: a program whose name is a placeholder's own
// name gets the same script as zarn, with its name where zarn's is.
TEST(RegistrationScript, IsFilledAloneByTheProgramsNames) {
  for (const std::string_view name : {"PROGRAM", "VARIABLE", "FUNCTION"}) {
    zarn::cmdline::Command root = zarn::cli::root_command;
    root.name = name;
    for (const char* shell : {"bash", "zsh", "fish", "elvish"}) {
      std::string expected = zarn::cmdline::registration_script(zarn::cli::root_command, shell);
      for (const std::string_view from : {"zarn", "ZARN"}) {
        for (std::size_t at = expected.find(from); at != std::string::npos;
             at = expected.find(from, at + name.size())) {
          expected.replace(at, from.size(), name);
        }
      }
      EXPECT_EQ(zarn::cmdline::registration_script(root, shell), expected) << name << ", " << shell;
    }
  }
}

TEST_F(FrontEndCompletion, ReportsAScriptThatCannotBeWritten) {
  Launch full;
  full.stdout_path = "/dev/full";
  const Outcome o = run_program("zarn", {}, full);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "zarn: cannot write the completion script to standard output: No space left on device\n");
  // An answer is a failure too when it cannot be written; the shells' scripts discard the status
  // and stderr, so a Tab still shows nothing and no message.
  const Outcome answer = run_program("zarn", {"--", "zarn", "live", "st"}, full);
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.err, "zarn: cannot write the completion to standard output: No space left on device\n");
}

TEST(SuiteExecutable, ListsExactlyTheFortyTwoCasesInNameOrder) {
  const Outcome o = run_program("cli_parse", {"--gtest_list_tests"});
  EXPECT_EQ(o.status, 0);
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < o.out.size()) {
    const std::size_t end = o.out.find('\n', start);
    const std::string line = o.out.substr(start, end - start);
    if (line.starts_with("  ")) names.push_back(line.substr(2));
    start = end == std::string::npos ? o.out.size() : end + 1;
  }
  std::vector<std::string> expected;
  for (const auto& v : zarn::cases::suite_cases()) expected.emplace_back(v.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.size(), 42U);
  EXPECT_EQ(names.front(), "parse_ask_alias");
  EXPECT_EQ(names.back(), "reject_unknown_subcommand");
}

TEST(SuiteExecutable, RunsAFilteredSelectionAndReportsIt) {
  const Outcome o = run_program("cli_parse", {"--gtest_filter=cli_parse.parse_live_*", "--gtest_brief=1"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("14 tests"), std::string::npos) << o.out;
}

}  // namespace
