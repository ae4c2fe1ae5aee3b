// Fuzzing the parse entry over the grammar of every value kind zarn's own does not use
// (tests/value_kinds.hpp): required lists, lists of numbers and paths, signed numbers, choices.
// The input's bytes, split at NUL bytes, are the words after the program name. Whatever they
// are, the parse returns a record that dumps and parses back to itself from its own argument
// vector, or a refusal that renders; completion offers only words that begin with the one
// completed, and answers every request.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "tests/value_kinds.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/cmdline/record.hpp"

namespace {

namespace cl = zarn::cmdline;

using fuzz_input::finding;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> words = fuzz_input::words("kinds", data, size);
  const cl::Command& grammar = cl::command_of<kinds::Kinds>;
  const cl::Argv argv{std::span<const std::string_view>(words)};

  for (const std::size_t index : {words.size() - 1, words.size()}) {
    const std::string_view word = index < words.size() ? words[index] : std::string_view();
    for (const cl::Candidate& c : cl::complete(grammar, argv, index).candidates) {
      if (!c.word.starts_with(word)) finding("a candidate that does not begin with the word", c.word);
    }
  }
  std::vector<std::string_view> request{"kinds", "--"};
  request.insert(request.end(), words.begin(), words.end());
  if (!cl::answer_completion(grammar, "bash", cl::Argv(std::span<const std::string_view>(request))).ok)
    finding("a completion request refused", "");

  const cl::Result<kinds::Kinds> parsed = cl::parse<kinds::Kinds>(argv);
  if (!parsed) {
    if (parsed.error().render().empty())
      finding("an error that renders to nothing", parsed.error().message());
    return 0;
  }
  const std::string dumped = cl::dump(parsed->command);
  if (dumped.empty()) finding("an empty dump", "");
  std::vector<std::string> again{"kinds"};
  cl::append_argv(again, parsed->command, grammar);
  const cl::Result<kinds::Kinds> reparsed =
      cl::parse<kinds::Kinds>(cl::Argv(std::span<const std::string>(again)));
  if (!reparsed)
    finding("the argument vector of a record is refused", dumped + "\n" + reparsed.error().message());
  if (!(*reparsed == *parsed)) finding("the argument vector of a record parses to another", dumped);
  return 0;
}
