// Fuzzing the parse entry: the input's bytes, split at NUL bytes, are the words after the
// program name. Whatever they are, the parse returns — a record that dumps and comes back
// unchanged from its own argument vector, or a refusal that renders to a non-empty text of a
// known kind — without a crash, a leak, undefined behaviour or an exception. Completion of the
// same words answers every request, and offers only words that begin with the one completed; on
// a line the parse accepts, it agrees with the parse inside every word. Its JSON line is one line
// of JSON that gives back the bytes of the words it echoes.
//
// An input whose first word is "forge" fuzzes the engine's test grammar instead
// (tests/engine_grammar.hpp), with that word as its program name: it has what zarn's grammar
// lacks (groups, a short-only option, a subcommand's own -V, a hidden subcommand under a
// required one). For zarn, such a line is an unknown command and nothing after it is read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "tests/completion_agreement.hpp"
#include "tests/engine_grammar.hpp"
#include "tests/round_trip.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

using fuzz_input::finding;

void check_completion(const zarn::cmdline::Command& root, const std::vector<std::string_view>& words) {
  const zarn::cmdline::Argv argv{std::span<const std::string_view>(words)};
  for (const std::size_t index : {words.size() - 1, words.size() / 2, words.size()}) {
    const std::string_view word = index < words.size() ? words[index] : std::string_view();
    for (const zarn::cmdline::Candidate& c : zarn::cmdline::complete(root, argv, index).candidates) {
      if (!c.word.starts_with(word)) finding("a candidate that does not begin with the word", c.word);
    }
  }
  std::vector<std::string_view> request{words[0], "--"};
  request.insert(request.end(), words.begin(), words.end());
  if (!zarn::cmdline::answer_completion(root, "bash",
                                        zarn::cmdline::Argv(std::span<const std::string_view>(request)))
           .ok) {
    finding("a completion request refused", "");
  }
}

void scalars_of(const json::Value& v, std::set<std::string>& out) {
  if (v.kind == json::Value::Kind::String || v.kind == json::Value::Kind::Number) out.insert(v.text);
  for (const json::Value& item : v.items) scalars_of(item, out);
  for (const auto& [key, value] : v.members) scalars_of(value, out);
}

void check_json(const std::vector<std::string_view>& words,
                const zarn::cmdline::Result<zarn::cli::Cli>& cli) {
  const std::string line = cli ? zarn::cli::json_line(*cli) : zarn::cli::json_line(cli.error(), {});
  if (line.empty() || line.find('\n') + 1 != line.size()) finding("a JSON line that is not one line", line);
  const std::optional<json::Value> v = json::parse(line).value;
  if (!v) finding("a JSON line that does not parse", line);
  if (!cli) {
    const json::Value* word = v->find("word");
    const json::Value* index = v->find("index");
    if (word == nullptr || index == nullptr) return;  // help or the version
    if (!word->is_null() && word->text != cli.error().offending_word())
      finding("the word comes back otherwise", line);
    if (!index->is_null()) {
      const std::size_t i = std::stoul(index->text);
      if (i >= words.size() || words[i].find(word->text) == std::string_view::npos)
        finding("the word is not where its index says", line);
    }
    if (v->find("rendered")->text != cli.error().render())
      finding("the rendered text comes back otherwise", line);
    return;
  }
  // Each value of the canonical words, which give the same record, is among the line's texts and
  // numbers, and so is each command word.
  std::set<std::string> scalars;
  scalars_of(*v, scalars);
  bool escaped = false;
  const std::vector<std::string> canonical = zarn::cli::to_argv(*cli->command);
  for (std::size_t i = 1; i < canonical.size(); ++i) {
    std::string_view w = canonical[i];
    if (!escaped && w == "--") {
      escaped = true;
      continue;
    }
    // A word of a trailing list after its first is written as it is, whatever it looks like.
    if (scalars.count(std::string(w)) != 0) continue;
    if (!escaped && w.starts_with('-')) {
      const std::size_t equals = w.find('=');
      if (equals == std::string_view::npos) continue;  // a flag
      w.remove_prefix(equals + 1);
      if (scalars.count(std::string(w)) != 0) continue;
    }
    finding("a word that does not come back from the JSON", std::string(w));
  }
}

void check_refusal(const zarn::cmdline::Error& e) {
  if (zarn::cmdline::kind_name(e.kind()) == "unknown") finding("an error of no known kind", e.message());
  if (e.render().empty() || e.render(zarn::cmdline::RenderOptions{true, 40}).empty()) {
    finding("an error that renders to nothing", std::string(zarn::cmdline::kind_name(e.kind())));
  }
}

void check_agreement(const zarn::cmdline::Command& root, const std::vector<std::string_view>& words) {
  // Cut short within long words: the cuts past that read the same steps again.
  if (const std::string d = zarn::test::completion_disagreements(root, words, 16); !d.empty()) {
    finding("completion disagrees with the parse", d);
  }
}

void fuzz_forge(const std::vector<std::string_view>& words) {
  check_completion(engine_grammar::forge, words);
  const auto forge = engine_grammar::parse(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  if (!forge) return check_refusal(forge.error());
  check_agreement(engine_grammar::forge, words);
  if (zarn::cmdline::dump(*forge).empty()) finding("an empty dump", "");
  if (const std::string failure = engine_grammar::round_trip_failure(*forge); !failure.empty()) {
    finding("to_argv does not round-trip", failure);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> words = fuzz_input::words("zarn", data, size);

  try {
    if (words.size() > 1 && words[1] == "forge") {
      fuzz_forge(std::vector<std::string_view>(words.begin() + 1, words.end()));
      return 0;
    }
    check_completion(zarn::cli::root_command, words);
    const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
    if (!cli) {
      check_refusal(cli.error());
      check_json(words, cli);
      return 0;
    }
    if (!cli->command) finding("a record without a command", "");
    check_agreement(zarn::cli::root_command, words);
    check_json(words, cli);
    const std::string dumped = zarn::cli::dump(*cli->command);
    if (dumped.empty()) finding("an empty dump", "");
    if (const std::string failure = zarn::test::round_trip_failure(*cli->command); !failure.empty()) {
      finding("to_argv does not round-trip", failure);
    }
  } catch (...) {
    finding("an exception left the parse entry", "");
  }
  return 0;
}
