#include "zarn/cmdline/complete_shell.hpp"

#include <array>
#include <vector>

#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/shell_scripts.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

// Each script (zarn/cmdline/shell/, built in as shell_scripts.hpp) hands the shell's words, up to
// the cursor and with the shell's quoting removed, to the program itself, and reads back the
// answer described in the header. What bears on each script:
// - bash hands the function words split at COMP_WORDBREAKS, with the quotes as typed, and replaces
//   only the text after the last break or opening quote; so the script reads the line itself and
//   gives back, for each candidate, that text and the rest of the word quoted to fit it.
// - zsh keeps the word's quotes in `words` and gives the part before the cursor in PREFIX.
// - fish gives the words before the cursor without their quotes, and the current one as typed.
// - elvish calls a completer keyed by the program's name with the words it has read.

// A script names what it is filled with by placeholders: @@PROGRAM@@ (the program's name),
// @@VARIABLE@@ (its completion variable) and @@FUNCTION@@ (a name for its functions). "@@" begins
// a placeholder wherever it appears in a script, which the check below holds at build time, so
// no text of a script is mistaken for one; all are replaced in one pass, so no replacement is
// read again as a placeholder, whatever the program is called.
constexpr std::string_view marker = "@@";
constexpr std::array<std::string_view, 3> slots = {"PROGRAM", "VARIABLE", "FUNCTION"};

// The placeholder whose name begins at `at` in `script`, just after a marker: its index in
// `slots` and where its closing marker ends; `slots.size()` for a name that is none of them.
struct Placeholder {
  std::size_t slot;
  std::size_t end;
};
constexpr Placeholder placeholder_at(std::string_view script, std::size_t at) {
  const std::size_t close = script.find(marker, at);
  if (close == std::string_view::npos) return {slots.size(), script.size()};
  std::size_t slot = 0;
  while (slot < slots.size() && slots[slot] != script.substr(at, close - at)) ++slot;
  return {slot, close + marker.size()};
}

constexpr bool placeholders_known(std::string_view script) {
  for (std::size_t at = script.find(marker); at != std::string_view::npos; at = script.find(marker, at)) {
    const Placeholder p = placeholder_at(script, at + marker.size());
    if (p.slot == slots.size()) return false;
    at = p.end;
  }
  return true;
}
static_assert(placeholders_known(shell_scripts::complete_bash),
              "complete.bash: a \"@@\" that begins no placeholder");
static_assert(placeholders_known(shell_scripts::complete_zsh),
              "complete.zsh: a \"@@\" that begins no placeholder");
static_assert(placeholders_known(shell_scripts::complete_fish),
              "complete.fish: a \"@@\" that begins no placeholder");
static_assert(placeholders_known(shell_scripts::complete_elv),
              "complete.elv: a \"@@\" that begins no placeholder");

std::string fill(std::string_view script, const std::array<std::string, slots.size()>& values) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = script.find(marker); at != std::string_view::npos; at = script.find(marker, from)) {
    const Placeholder p = placeholder_at(script, at + marker.size());
    out.append(script.substr(from, at - from));
    out.append(values[p.slot]);
    from = p.end;
  }
  out.append(script.substr(from));
  return out;
}

// A shell name: letters, digits and underscores.
std::string identifier(std::string_view name, bool upper) {
  std::string out;
  for (char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) c = '_';
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  return out;
}

// A description on one line, so that it cannot be read as another candidate.
void append_line_safe(std::string& out, std::string_view text) {
  for (char c : text) out += c == '\n' || c == '\t' || c == '\r' ? ' ' : c;
}

}  // namespace

std::string completion_variable(const Command& root) { return identifier(root.name, true) + "_COMPLETE"; }

std::string registration_script(const Command& root, std::string_view shell) {
  const std::string_view script = shell == "bash"     ? shell_scripts::complete_bash
                                  : shell == "zsh"    ? shell_scripts::complete_zsh
                                  : shell == "fish"   ? shell_scripts::complete_fish
                                  : shell == "elvish" ? shell_scripts::complete_elv
                                                      : std::string_view();
  if (script.empty()) return {};
  return fill(script, {std::string(root.name), completion_variable(root), identifier(root.name, false)});
}

CompletionAnswer answer_completion(const Command& root, std::string_view shell, Argv argv) {
  if (argv.size() >= 2 && argv[1] == "--") {
    std::vector<std::string_view> words;
    for (std::size_t i = 2; i < argv.size(); ++i) words.push_back(argv[i]);
    const Completion c = complete(root, Argv(std::span<const std::string_view>(words)), words.size() - 1);
    std::string out;
    for (const Candidate& k : c.candidates) {
      out += k.word;
      out += '\t';
      append_line_safe(out, k.description);
      out += '\n';
    }
    if (c.files) {
      out += ":files\t";
      append_line_safe(out, c.file_prefix);
      out += '\n';
    }
    return {out, true};
  }
  const std::string variable = completion_variable(root);
  std::string script = registration_script(root, shell);
  if (!script.empty() && argv.size() == 1) return {std::move(script), true};
  // What is wrong is named as every refusal names a word: escaped, so that it cannot move the
  // cursor or start a line. A shell named rightly is not blamed for a word after the program.
  std::string out = std::string(root.name) + ": ";
  if (!script.empty() && argv.size() >= 2) {
    out += "unexpected argument '";
    append_escaped(out, argv[1], false);
    out += "' found with " + variable + " set";
  } else {
    out += variable + " is set to '";
    append_escaped(out, shell, false);
    out += "'";
  }
  out += ": it prints the completion script for bash, zsh, fish or elvish (" + variable + "=bash " +
         std::string(root.name) + "), or completes the words after '--'\n";
  return {std::move(out), false};
}

}  // namespace zarn::cmdline
