// The generator of manual pages and the Markdown reference, over a grammar of the test's own
// whose texts roff and Markdown would misread: the pages pass mandoc's and groff's checks and
// read as the texts were written; hidden commands get no page; an argument without help says
// what is known of it; the program's page carries its exit status, environment and files.
#include "zarn/gen/docs.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "zarn/cmdline/check.hpp"

namespace docs = zarn::gen::docs;

namespace {

constexpr zarn::cmdline::Arg odd_args[] = {
    zarn::cmdline::positional("name").required().help(".TH a line that roff would take for a request"),
    zarn::cmdline::option("dry_run", "dry-run")
        .short_option('n')
        .default_value("-1")
        .help("'Quoted' at the start, a back\\slash, \"double\" quotes and a dash \u2014 here"),
    zarn::cmdline::option("level", "level").u32().conflicts_with("dry_run"),
    zarn::cmdline::flag("quiet", "quiet"),
    zarn::cmdline::positional("rest").trailing(),
};
constexpr zarn::cmdline::Command odd_command =
    zarn::cmdline::command("odd-one",
                           "Use <name> and *stars* and `code_span <x>`. Then more (and more. Still)")
        .with_args(odd_args);
constexpr zarn::cmdline::Command secret_command = zarn::cmdline::command("secret", "Never shown").hide();
constexpr const zarn::cmdline::Command* tool_subcommands[] = {&odd_command, &secret_command};
constexpr zarn::cmdline::Command tool =
    zarn::cmdline::command("tool", "A tool").with_version("1.0").with_subcommands(tool_subcommands);
static_assert(zarn::cmdline::check(tool).ok());

const docs::ProgramNotes notes{.exit_status = {{"0", "Fine"}, {"2", "Refused"}},
                               .environment = {{"TOOL_WIDTH", "How wide"}},
                               .files = {{"/usr/share/tool/x.json", "The description"}}};

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

TEST(ManPages, OnePagePerShownCommand) {
  std::vector<std::string> names;
  for (const docs::Page& p : docs::man_pages(tool, "2026-01-02")) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"tool", "tool-odd-one"}));
}

// The pages as `man` shows them at 80 columns, with the checkers' findings (none expected).
struct Shown {
  std::string findings;
  std::string root;
  std::string odd;
};

Shown make_pages() {
  char dir_template[] = "/tmp/zarn_docs_XXXXXX";
  const char* made = ::mkdtemp(dir_template);
  if (made == nullptr) return Shown{"mkdtemp failed: " + std::string(std::strerror(errno)), {}, {}};
  const std::filesystem::path dir(made);
  for (const docs::Page& p : docs::man_pages(tool, "2026-01-02", notes)) {
    std::ofstream(dir / (p.name + ".1")) << p.text;
  }
  Shown out;
  for (const char* name : {"tool.1", "tool-odd-one.1"}) {
    const std::string page = (dir / name).string();
    out.findings += output_of("mandoc -T lint -W warning " + page) + output_of("groff -man -ww -z " + page);
  }
  out.root = output_of("LANG=C.UTF-8 MANWIDTH=80 man -l " + (dir / "tool.1").string());
  out.odd = output_of("LANG=C.UTF-8 MANWIDTH=80 man -l " + (dir / "tool-odd-one.1").string());
  std::filesystem::remove_all(dir);
  return out;
}

const Shown& shown_pages() {
  static const Shown pages = make_pages();
  return pages;
}

// The text as man shows it with the layout taken out: runs of spaces and line ends as one space,
// so that what a reader reads is found whatever the wrapping.
std::string prose(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!space) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  return out;
}

TEST(ManPages, TextsRoffWouldMisreadPassTheCheckersAndReadAsWritten) {
  const Shown& shown = shown_pages();
  EXPECT_EQ(shown.findings, "");
  for (const char* text :
       {"tool-odd-one - Use <name> and *stars* and `code_span <x>` SYNOPSIS",
        "tool odd-one [OPTIONS] <NAME> [REST]...", ".TH a line that roff would take for a request",
        "-n, --dry-run <DRY_RUN>",
        "'Quoted' at the start, a back\\slash, \"double\" quotes and a dash \u2014 here Default: -1",
        "tool 1.0", "2026-01-02"}) {
    EXPECT_NE(prose(shown.odd).find(text), std::string::npos) << text << "\n" << shown.odd;
  }
}

TEST(ManPages, NameIsTheFirstSentenceAndDescriptionTheWholeAbout) {
  const Shown& shown = shown_pages();
  const std::string odd = prose(shown.odd);
  EXPECT_NE(odd.find("NAME tool-odd-one - Use <name> and *stars* and `code_span <x>` SYNOPSIS"),
            std::string::npos)
      << odd;
  EXPECT_NE(odd.find("DESCRIPTION Use <name> and *stars* and `code_span <x>`. Then more (and more. Still) "),
            std::string::npos)
      << odd;
}

TEST(ManPages, ArgumentsWithoutHelpSayWhatIsKnown) {
  const std::string odd = prose(shown_pages().odd);
  for (const char* item : {
           "[REST]... Text, any number of values, to the end of the command line. ",
           "--level <LEVEL> A whole number from 0 to 4294967295, cannot be given with --dry-run <DRY_RUN>. ",
           "--quiet A flag, taking no value. ",
           // A conflict holds both ways, so the other side says so too.
           "Default: -1, cannot be given with --level <LEVEL>. ",
       }) {
    EXPECT_NE(odd.find(item), std::string::npos) << item << "\n" << odd;
  }
}

TEST(ManPages, TheProgramsPageAloneCarriesExitStatusEnvironmentAndFiles) {
  const Shown& shown = shown_pages();
  EXPECT_NE(prose(shown.root)
                .find("EXIT STATUS 0 Fine 2 Refused ENVIRONMENT TOOL_WIDTH How wide FILES "
                      "/usr/share/tool/x.json The description VERSION "),
            std::string::npos)
      << shown.root;
  EXPECT_EQ(shown.odd.find("EXIT STATUS"), std::string::npos);
  EXPECT_EQ(shown.odd.find("ENVIRONMENT"), std::string::npos);
}

// Texts that would end a quoted argument, start a request, source a file or reach the terminal.
constexpr std::string_view hostile_texts[] = {
    "2026\"\n.so /etc/hostname\n\"",
    "\r.so /etc/hostname",
    "'\\\" a comment\n'br\n.TH X",
    "\\fB\\*(Tx\\n(.g \\E",
    "\x1b[2J\x1b]0;TITLE\x07 \xc2\x9b"
    "31m \x7f",
    ". \"",
};

// Every line of a page is a request the generator writes or a text line that starts none, the
// title line has its five arguments, and no control character is left.
std::string page_faults(const std::string& page) {
  std::string faults;
  std::size_t start = 0;
  while (start < page.size()) {
    const std::size_t end = page.find('\n', start);
    const std::string line = page.substr(start, end - start);
    start = end == std::string::npos ? page.size() : end + 1;
    if (line.starts_with(".TH ")) {
      if (std::count(line.begin(), line.end(), '"') != 6) faults += "title line: " + line + "\n";
    } else if (line.starts_with(".") || line.starts_with("'")) {
      bool known = false;
      for (std::string_view request : {".SH ", ".TP", ".br", ".nh", ".ad l", ".BR "})
        known = known || line.starts_with(request);
      if (!known) faults += "request: " + line + "\n";
    }
    for (const char c : line) {
      if ((static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) faults += "control character: " + line + "\n";
    }
    // A C1 control, raw or named to roff, which groff would print as it is.
    if (line.find("\xc2\x9b") != std::string::npos || line.find("\\[u008") != std::string::npos ||
        line.find("\\[u009") != std::string::npos)
      faults += "C1 control: " + line + "\n";
  }
  return faults;
}

TEST(ManPages, HostileTextsStartNoRequestEndNoArgumentAndReachNoTerminal) {
  for (const std::string_view text : hostile_texts) {
    const zarn::cmdline::Arg args[] = {
        zarn::cmdline::option("level", "level").default_value(text).help(text),
        zarn::cmdline::option("mode", "mode").one_of(std::span(&text, 1)),
    };
    const zarn::cmdline::Command sub = zarn::cmdline::command("sub", text).with_args(args);
    const zarn::cmdline::Command* subs[] = {&sub};
    const zarn::cmdline::Command root =
        zarn::cmdline::command("tool", text).with_version(text).with_subcommands(subs);
    const docs::ProgramNotes hostile_notes{
        .exit_status = {{text, text}}, .environment = {{text, text}}, .files = {{text, text}}};
    for (const docs::Page& p : docs::man_pages(root, text, hostile_notes))
      EXPECT_EQ(page_faults(p.text), "") << testing::PrintToString(text) << "\n" << p.text;
  }
}

// What man shows of a title line whose date would source a file: the date as written.
TEST(ManPages, ADateThatWouldSourceAFileIsShownAsWritten) {
  char dir_template[] = "/tmp/zarn_docs_XXXXXX";
  const char* made = ::mkdtemp(dir_template);
  ASSERT_NE(made, nullptr);
  const std::filesystem::path dir(made);
  const std::filesystem::path sourced = dir / "sourced";
  std::ofstream(sourced) << "SOURCED_FILE_TEXT\n";
  const std::string date = "2026\"\n.so " + sourced.string() + "\n\"";
  std::ofstream(dir / "tool.1") << docs::man_pages(tool, date).front().text;
  const std::string page = output_of("LANG=C.UTF-8 MANWIDTH=200 man -l " + (dir / "tool.1").string());
  std::filesystem::remove_all(dir);
  EXPECT_EQ(page.find("SOURCED_FILE_TEXT"), std::string::npos) << page;
  EXPECT_NE(prose(page).find("2026\" .so " + sourced.string() + " \""), std::string::npos) << page;
}

TEST(ManPages, ShortAboutKeepsTheFirstSentenceWithinTheLimit) {
  const struct {
    std::string_view about;
    std::size_t limit;
    std::string_view expected;
  } cases[] = {
      {"Poll for incoming messages", 40, "Poll for incoming messages"},
      {"List active perches. Default emits one terse line (TAG:id)", 40, "List active perches"},
      {"Use info.json and x.y. Then", 40, "Use info.json and x.y"},
      // A full stop inside a remark ends no sentence; the remark goes first when too long.
      {"Schedule a reminder (formerly elsewhere; moved. See 18.7)", 40, "Schedule a reminder"},
      {"Send a message to a target perch (fire-and-forget)", 60,
       "Send a message to a target perch (fire-and-forget)"},
      // Then words, at a space, with an ellipsis; no comma left hanging.
      {"Write a per-(self_id, project) drift marker so future runs skip", 34,
       "Write a per-(self_id, project)\u2026"},
      {"Write a per-(self_id, project) drift marker", 12, "Write a\u2026"},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 5, "\u00e9\u00e9\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(docs::short_about(c.about, c.limit), c.expected) << c.about;
}

// -- writing the files --------------------------------------------------------------------------

struct GeneratorRun {
  int status = -1;
  std::string err;
};

// The generator over `tool` as a program, in a child process whose files may grow to at most
// `file_size` bytes (a disk that fills up): its exit status and standard error.
GeneratorRun run_generator(std::vector<std::string> args, rlim_t file_size = RLIM_INFINITY) {
  char err_template[] = "/tmp/zarn_docs_err_XXXXXX";
  const int err_fd = ::mkstemp(err_template);
  if (err_fd < 0) return {};
  args.insert(args.begin(), "/some/where/tool-gen");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(err_fd, STDERR_FILENO);
    const rlimit limit{file_size, file_size};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // A write past the limit then fails with EFBIG rather than ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    ::_exit(docs::generator_main(tool, static_cast<int>(argv.size()), argv.data(), {}, notes));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  GeneratorRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::ifstream in(err_template);
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ::close(err_fd);
  ::unlink(err_template);
  return run;
}

// Every file below `dir` with its text.
std::map<std::string, std::string> files_below(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    out[std::filesystem::relative(entry.path(), dir).string()].assign(std::istreambuf_iterator<char>(in),
                                                                      std::istreambuf_iterator<char>());
  }
  return out;
}

// A write that fails leaves every file as it was, with nothing beside it, and is reported once:
// one line naming the program, the file and the reason, and status 1.
TEST(Generator, AFailedWriteLeavesEveryFileAsItWasAndSaysWhyOnce) {
  char dir_template[] = "/tmp/zarn_docs_XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::filesystem::path dir(dir_template);
  const std::filesystem::path out = dir / "out";
  ASSERT_EQ(run_generator({"all", out.string(), "2026-01-02"}).status, 0);
  // Each file holds a text of its own, which a later run must either replace whole or keep.
  for (const auto& [name, text] : files_below(out))
    std::ofstream(out / name, std::ios::binary) << "old " << name;
  const std::map<std::string, std::string> before = files_below(out);
  std::ofstream(dir / "plain") << "a file, not a folder";

  const struct {
    std::vector<std::string> args;
    rlim_t file_size;
    std::string expected_err;
  } cases[] = {
      // The disk fills up while the first file is written, with every file there already.
      {{"all", out.string(), "2026-01-02"},
       100,
       "tool-gen: cannot write " + (out / "commands.md").string() + ": File too large\n"},
      {{"description", (out / "commands.json").string()},
       100,
       "tool-gen: cannot write " + (out / "commands.json").string() + ": File too large\n"},
      {{"description", "/dev/full"},
       RLIM_INFINITY,
       "tool-gen: cannot write /dev/full: No space left on device\n"},
      // A folder that cannot be made: one line for the whole run, not one per file.
      {{"all", (dir / "plain" / "out").string(), "2026-01-02"},
       RLIM_INFINITY,
       "tool-gen: cannot write " + (dir / "plain" / "out" / "commands.md").string() + ": Not a directory\n"},
  };
  for (const auto& c : cases) {
    const GeneratorRun run = run_generator(c.args, c.file_size);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(run.err, c.expected_err) << c.args[1];
    EXPECT_EQ(files_below(out), before) << c.args[1];
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  std::filesystem::remove_all(dir);
}

// A file that is a symbolic link stays one, and what it leads to is replaced; a target that is
// no regular file is written in place.
TEST(Generator, ALinkStaysALinkAndADeviceIsWrittenInPlace) {
  char dir_template[] = "/tmp/zarn_docs_XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::filesystem::path dir(dir_template);
  std::ofstream(dir / "real.json") << "old";
  std::filesystem::create_symlink("real.json", dir / "commands.json");
  EXPECT_EQ(run_generator({"description", (dir / "commands.json").string()}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "commands.json"));
  EXPECT_EQ(files_below(dir).at("real.json"), docs::json_description(tool, {}, notes));
  EXPECT_EQ(run_generator({"description", "/dev/null"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  std::filesystem::remove_all(dir);
}

TEST(MarkdownReference, EscapesMarkupOutsideCodeSpans) {
  const std::string md = docs::markdown_reference(tool);
  EXPECT_NE(md.find("\nUse \\<name\\> and \\*stars\\* and `code_span <x>`. Then more (and more. Still)\n"),
            std::string::npos)
      << md;
  EXPECT_NE(
      md.find(
          "- `-n`, `--dry-run <DRY_RUN>`: 'Quoted' at the start, a back\\\\slash, \"double\" quotes and a "
          "dash \u2014 here (default: `-1`) (cannot be given with `--level <LEVEL>`)\n"),
      std::string::npos)
      << md;
  EXPECT_EQ(md.find("secret"), std::string::npos);
}

}  // namespace
