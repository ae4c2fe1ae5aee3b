// What reading a call given as JSON text costs (`argv_from_json`, a program's standard input
// under <NAME>_INPUT=json): every record of the accepted lines as the JSON output writes it,
// made into its call once, then read in turn; and one call with long texts and escapes, for the
// cost per byte of the reader's strings.
//
//   build/bin/call_read_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/line_arguments.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/from_json.hpp"
#include "zarn/gen/json.hpp"

namespace {

namespace cl = zarn::cmdline;

// The call of each accepted line: its command's words and the object of its arguments, written
// as a caller sends it.
std::vector<std::string> accepted_calls() {
  std::vector<std::string> out;
  for (const zarn::test::Accepted& line : zarn::test::accepted_lines) {
    const std::optional<zarn::test::LineArguments> given = zarn::test::line_arguments(line.words);
    if (!given) continue;
    json::Value words = json::Value::array();
    for (const std::string& word : given->path) words.push(json::Value::of(word));
    json::Value call = json::Value::object();
    call.set("command", std::move(words)).set("arguments", given->arguments);
    out.push_back(json::write(call));
  }
  return out;
}

void read_accepted_calls(benchmark::State& state) {
  static const std::vector<std::string> calls = accepted_calls();
  for (auto _ : state) {
    for (const std::string& text : calls) {
      cl::JsonLine line = cl::argv_from_json(zarn::cli::root_command, "zarn", text);
      benchmark::DoNotOptimize(line);
    }
  }
  state.counters["calls"] = static_cast<double>(calls.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
}
BENCHMARK(read_accepted_calls);

void read_long_texts(benchmark::State& state) {
  std::string message = "[";
  for (int i = 0; i < 200; ++i) message += (i ? "," : "") + std::string(R"("word \"quoted\" \u00e9 tail")");
  message += "]";
  const std::string text =
      R"({"command":["new-alarm"],"arguments":{"self_id":"me","time_spec":"5m","message":)" + message + "}}";
  for (auto _ : state) {
    cl::JsonLine line = cl::argv_from_json(zarn::cli::root_command, "zarn", text);
    benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(read_long_texts);

}  // namespace

BENCHMARK_MAIN();
