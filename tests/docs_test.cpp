// The generator of manual pages and the Markdown reference, over a grammar of the test's own
// whose texts roff and Markdown would misread: the pages pass mandoc's and groff's checks and
// read as the texts were written; hidden commands get no page; an argument without help says
// what is known of it; the program's page carries its exit status, environment and files.
#include "tools/docs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zarn/cmdline/check.hpp"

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
