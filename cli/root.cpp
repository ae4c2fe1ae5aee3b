/*
 * Turns an argument vector into a `Cli` record and a command back into words, and ties grammar and
 * records together at compile time. `parse` matches the words first and builds the record from
 * those matches, so a refused match never reaches extraction. The assertions pair subcommands with
 * variant alternatives by index, which makes the order of both lists in root.hpp significant.
 */
#include "zarn/cli/root.hpp"

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/matches.hpp"

namespace zarn::cli {
namespace {

// "cleanup-session" names `CleanupSession`, "_echo-commune" names `EchoCommune`.
constexpr bool names_variant(std::string_view word, std::string_view variant) {
  while (!word.empty() && word[0] == '_') word.remove_prefix(1);
  std::size_t v = 0;
  bool capital = true;
  for (char c : word) {
    if (c == '-') {
      capital = true;
      continue;
    }
    const char expected = capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    // The bound is tested before `v` advances, so a word longer than the variant name fails
    // without reading past its end.
    if (v >= variant.size() || variant[v++] != expected) return false;
    capital = false;
  }
  // Rejects a name with letters left over: "stop" matches the start of "Stopped" but leaves `v` at
  // 4 of 7.
  return v == variant.size();
}

template <class V>
constexpr bool words_name_variants(const cmdline::Command& parent) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (names_variant(parent.subcommands[I]->name, std::variant_alternative_t<I, V>::name) && ...);
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
}

// A grammar fault or a record that disagrees with its declarations fails the build, so the
// extraction's type guard is unreachable in a shipped program.
static_assert(cmdline::check(root_command).ok(), "the zarn grammar has a definition fault");
static_assert(cmdline::record_agrees<Cli>(root_command), "a record disagrees with its command's arguments");
static_assert(words_name_variants<Commands>(root_command), "a command word does not name its variant");
static_assert(words_name_variants<LiveCommands>(live_command),
              "a live command word does not name its variant");

}  // namespace

bool is_command_word(std::string_view word) { return root_command.has_subcommand_named(word); }

cmdline::Result<Cli> parse(cmdline::Argv argv) {
  cmdline::Result<cmdline::Matches> matches = cmdline::match(root_command, argv);
  // The error is moved out of the local result and becomes the error of the returned
  // `Result<Cli>`.
  if (!matches) return std::move(matches).error();
  return cmdline::extract_record<Cli>(matches->root());
}

std::string dump(const Commands& command) { return cmdline::dump(command); }
std::string dump(const LiveCommands& command) { return cmdline::dump(command); }

std::vector<std::string> to_argv(const Commands& command, std::string_view program) {
  std::vector<std::string> words{std::string(program)};
  cmdline::append_variant_argv(words, command, root_command);
  return words;
}

}  // namespace zarn::cli
