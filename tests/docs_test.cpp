// The generator of manual pages and the Markdown reference, over a grammar of the test's own
// whose texts roff and Markdown would misread: the pages pass mandoc's and groff's checks and
// read as the texts were written; hidden commands get no page.
#include "tools/docs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
};
constexpr zarn::cmdline::Command odd_command =
    zarn::cmdline::command("odd-one", "Use <name> and *stars* and `code_span <x>`").with_args(odd_args);
constexpr zarn::cmdline::Command secret_command = zarn::cmdline::command("secret", "Never shown").hide();
constexpr const zarn::cmdline::Command* tool_subcommands[] = {&odd_command, &secret_command};
constexpr zarn::cmdline::Command tool =
    zarn::cmdline::command("tool", "A tool").with_version("1.0").with_subcommands(tool_subcommands);
static_assert(zarn::cmdline::check(tool).ok());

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

TEST(ManPages, TextsRoffWouldMisreadPassTheCheckersAndReadAsWritten) {
  char dir_template[] = "/tmp/zarn_docs_XXXXXX";
  const std::filesystem::path dir(::mkdtemp(dir_template));
  const std::string page = (dir / "tool-odd-one.1").string();
  for (const docs::Page& p : docs::man_pages(tool, "2026-01-02")) {
    std::ofstream(dir / (p.name + ".1")) << p.text;
  }
  EXPECT_EQ(output_of("mandoc -T lint -W warning " + page), "");
  EXPECT_EQ(output_of("groff -man -ww -z " + page), "");
  const std::string shown = output_of("LANG=C.UTF-8 MANWIDTH=200 man -l " + page);
  for (const char* text :
       {"tool-odd-one - Use <name> and *stars* and `code_span <x>`", "tool odd-one [OPTIONS] <NAME>",
        ".TH a line that roff would take for a request", "-n, --dry-run <DRY_RUN>",
        "'Quoted' at the start, a back\\slash, \"double\" quotes and a dash \u2014 here [default: -1]",
        "tool 1.0", "2026-01-02"}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
  std::filesystem::remove_all(dir);
}

TEST(MarkdownReference, EscapesMarkupOutsideCodeSpans) {
  const std::string md = docs::markdown_reference(tool);
  EXPECT_NE(md.find("\nUse \\<name\\> and \\*stars\\* and `code_span <x>`\n"), std::string::npos) << md;
  EXPECT_NE(
      md.find(
          "- `-n`, `--dry-run <DRY_RUN>`: 'Quoted' at the start, a back\\\\slash, \"double\" quotes and a "
          "dash \u2014 here (default: `-1`)\n"),
      std::string::npos)
      << md;
  EXPECT_EQ(md.find("secret"), std::string::npos);
}

}  // namespace
