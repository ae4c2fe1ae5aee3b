// ZARN_OUTPUT=json: the front end's choice of stream, status and line, its refusal of another
// value, and where the engine finds the offending word; the schema and the values are checked
// over every line by validate_output.py.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/zarn_line.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string drain(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY);
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  ::unlink(path);
  return text;
}

// Runs bin/zarn with `words` and ZARN_OUTPUT set to `output` (unset when null); stdout goes to
// `stdout_path` when one is given.
Outcome run(const std::vector<std::string>& words, const char* output = "json",
            const char* stdout_path = nullptr) {
  char out_path[] = "/tmp/zarn_json_out_XXXXXX";
  char err_path[] = "/tmp/zarn_json_err_XXXXXX";
  const int out_fd = ::mkstemp(out_path);
  const int err_fd = ::mkstemp(err_path);
  const std::string program = std::string(ZARN_BIN_DIR) + "/zarn";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(stdout_path != nullptr ? ::open(stdout_path, O_WRONLY) : out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    if (output != nullptr)
      ::setenv("ZARN_OUTPUT", output, 1);
    else
      ::unsetenv("ZARN_OUTPUT");
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out_fd);
  ::close(err_fd);
  Outcome o;
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = drain(out_path);
  o.err = drain(err_path);
  return o;
}

// The line's `type`, or why there is none: not one line, or not JSON.
std::string type_of(const std::string& line) {
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1) return "not one line";
  const auto v = json::parse(line).value;
  if (!v) return "not JSON";
  const json::Value* type = v->find("type");
  return type != nullptr ? type->text : "no type";
}

TEST(JsonOutput, EachLineGoesWhereItsTextWouldWithTheSameStatus) {
  struct Case {
    std::vector<std::string> words;
    bool on_stdout;
    int status;
    std::string_view type;
  };
  const Case cases[] = {
      {{"live", "start", "waffle", "--period", "7"}, true, 0, "command"},
      {{"--help"}, true, 0, "help"},
      {{"help", "live", "start"}, true, 0, "help"},
      {{"-V"}, true, 0, "version"},
      {{}, false, 2, "error"},  // help shown because nothing was given
      {{"live"}, false, 2, "error"},
      {{"sedn", "x"}, false, 2, "error"},
      {{"new-alarm", "a", "10m", "\xff"}, false, 2, "error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        zarn::test::command_line("zarn", std::vector<std::string_view>(c.words.begin(), c.words.end())));
    const Outcome o = run(c.words);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(type_of(c.on_stdout ? o.out : o.err), c.type);
    EXPECT_EQ(c.on_stdout ? o.err : o.out, "");
  }
}

TEST(JsonOutput, AnotherValueIsRefusedAndAnEmptyOneIsText) {
  const Outcome refused = run({"send", "x"}, "yaml");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("ZARN_OUTPUT is set to 'yaml'"), std::string::npos) << refused.err;
  const Outcome empty = run({"send", "x"}, "");
  const Outcome unset = run({"send", "x"}, nullptr);
  EXPECT_EQ(empty.out, unset.out);
  EXPECT_EQ(empty.out, "Send { target: \"x\", from: None, reply_to: None, deferred: false }\n");
}

TEST(JsonOutput, OutputThatCannotBeWrittenIsAJsonLineOnStderrWithStatusOne) {
  const Outcome o = run({"send", "x"}, "json", "/dev/full");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(type_of(o.err), "output_error") << o.err;
}

// The word is found by where it lies, not by its text: a repeated word is reported where it
// offends, a word cut from a cluster where the cluster is, an option that lacks its value or
// conflicts where the option is, and an empty attached value where its option is.
TEST(JsonOutput, TheOffendingWordsIndexIsWhereItStands) {
  struct Case {
    zarn::test::Words words;
    std::string_view word;  // empty: none
    std::string_view index;
  };
  const Case cases[] = {
      {{"send", "x", "x", "x"}, "x", "4"},
      {{"help", "nosuch", "nosuch"}, "nosuch", "2"},
      {{"_psyche-wrapper", "5m", "5m", "2", "main"}, "5m", "3"},
      {{"list", "--all", "-ao"}, "-a", "3"},
      {{"doctor", "--fix=yes"}, "yes", "2"},
      {{"send", "--reply-to", "--deferred", "t"}, "--reply-to", "2"},
      {{"poll", "me", "--timeout="}, "", "3"},
      {{"list", "--all", "--offline"}, "--offline", "3"},
      {{"send"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zarn::test::joined(c.words));
    // Each word in storage of its own, as a program's arguments are (equal literals may share it).
    const std::vector<std::string> owned(c.words.begin(), c.words.end());
    const auto r = zarn::test::parse(zarn::test::Words(owned.begin(), owned.end()));
    ASSERT_FALSE(r.ok());
    const auto line = json::parse(zarn::cli::json_line(r.error(), {})).value;
    ASSERT_TRUE(line.has_value());
    const json::Value* word = line->find("word");
    const json::Value* index = line->find("index");
    ASSERT_TRUE(word != nullptr && index != nullptr);
    EXPECT_EQ(word->is_null() ? "" : word->text, c.word);
    EXPECT_EQ(index->is_null() ? "" : index->text, c.index);
  }
}

}  // namespace

// The JSON path of a help or a refusal starts with the program's name as the grammar declares
// it, however the program was invoked; the text keeps the name it was invoked by.
TEST(JsonPath, StartsWithTheGrammarsNameWhateverTheProgramIsCalled) {
  const struct {
    std::vector<std::string> words;
    std::string path;
    std::string_view text_start;
  } cases[] = {
      {{"/usr/local/bin/foo", "help", "help"}, R"("path":["zarn","help"])", "Print this message"},
      {{"foo", "help", "live"}, R"("path":["zarn","live"])", ""},
      {{"my zarn", "help", "help"}, R"("path":["zarn","help"])", ""},
      {{"foo", "help", "live", "start"}, R"("path":["zarn","live","start"])", ""},
      {{"foo", "help", "nosuch"}, R"("path":["zarn"])", "error: unrecognized subcommand"},
      {{"foo", "live", "nosuch"}, R"("path":["zarn","live"])", "error: unrecognized subcommand"},
      {{"my zarn", "send"}, R"("path":["zarn","send"])", "error: the following required"},
  };
  for (const auto& c : cases) {
    const auto parsed = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string>(c.words)));
    ASSERT_FALSE(parsed) << c.words[0];
    const std::string line = zarn::cli::json_line(parsed.error(), {});
    EXPECT_NE(line.find(c.path), std::string::npos) << c.words[0] << ' ' << c.words[1] << ": " << line;
    const std::string text = parsed.error().render();
    EXPECT_EQ(text.find(c.text_start), 0U) << text;
    // The text names the program as it was invoked.
    const std::string invoked = c.words[0].substr(c.words[0].rfind('/') + 1);
    if (text.find("Usage: ") != std::string::npos) {
      EXPECT_NE(text.find("Usage: " + invoked), std::string::npos) << text;
    }
  }
}
