// What a parse costs: the parse entry over each argument vector of the 42 suite cases and over
// all of them in turn, matching alone, the dump of a record and its JSON, help and error
// rendering, and how matching, extraction, suggestions and error rendering scale with the length
// of a line.
//
// Each benchmark also reports the heap allocations and bytes of one call, counted by the global
// operator new below, and a parse its allocation budget: one per text longer than the string's
// small buffer, one per list. A summary at the end states each target that was measured — the
// median over the 42 cases, no allocation in matching, the budgets, flat time per word and per
// byte — as met or missed, and the exit status is 1 when one is missed.
//
//   build/bin/parse_bench                                  # everything
//   build/bin/parse_bench --benchmark_filter='^parse'      # the parse entry only
//   build/bin/parse_bench --benchmark_repetitions=5        # the summary takes each median
//   build/bin/parse_bench --allocations                    # the allocation targets alone
//
// With `--allocations` only the targets that are counts are stated (no allocation in matching,
// the records' budgets): CI gates on them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/allocation_budget.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/record.hpp"
// Replaces the global operator new for this program: included by one file of it only.
#include "bench/heap_report.hpp"
#include "tests/cli_parse.hpp"
#include "tests/kinds_grammar.hpp"
#include "tests/parity_grammar.hpp"

namespace {

using zarn::bench::report_heap;
using zarn::bench::run;

// -- the 42 suite vectors ------------------------------------------------------------------------------

// The argument vectors of the 42 parse cases, from the table that the self-checking executable
// registers.
const std::vector<zarn::cases::SuiteCase>& suite = zarn::cases::suite_cases();

// -- the allocation budget of a record -----------------------------------------------------------------

std::size_t parse_budget(std::span<const std::string_view> words) {
  const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(words));
  return cli ? zarn::test::allocation_budget(*cli) : 0;
}

// -- running -----------------------------------------------------------------------------------------

// The parse entry exactly as the suite calls it: the whole entry, the record dropped.
auto parse_once(std::span<const std::string_view> words) {
  return [words] {
    zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(words));
    benchmark::DoNotOptimize(cli);
  };
}

// Parse and render, as `zarn WORDS...` does on a refusal or a request for output.
auto parse_and_render_once(std::span<const std::string_view> words) {
  return [words] {
    const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(words));
    std::string out = cli ? std::string("the line parses") : cli.error().render();
    benchmark::DoNotOptimize(out);
  };
}

// -- the parse entry ---------------------------------------------------------------------------------

void parse_case(benchmark::State& state, std::span<const std::string_view> words) {
  state.counters["alloc_budget"] = static_cast<double>(parse_budget(words));
  run(state, parse_once(words));
}

// One parse per iteration, cycling through the 42 vectors, so that the time is the mean over
// them and the branch predictors cannot settle on one line. Heap figures are for all 42.
void parse_all(benchmark::State& state) {
  std::vector<std::span<const std::string_view>> lines;
  for (const zarn::cases::SuiteCase& v : suite) lines.emplace_back(v.words);
  std::size_t i = 0;
  for (auto _ : state) {
    zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(lines[i]));
    benchmark::DoNotOptimize(cli);
    i = i + 1 == lines.size() ? 0 : i + 1;
  }
  report_heap(state, [&lines] {
    for (const auto& line : lines) parse_once(line)();
  });
}

// The engine's matching alone, for telling its share from extraction's.
void match_case(benchmark::State& state, std::span<const std::string_view> words) {
  run(state, [words] {
    zarn::cmdline::Result<zarn::cmdline::Matches> m =
        zarn::cmdline::match(zarn::cli::root_command, zarn::cmdline::Argv(words));
    benchmark::DoNotOptimize(m);
  });
}

// The front end's path for a hook handler: argc/argv as `main` gets them, parse, dump.
void front_end_hook_check(benchmark::State& state) {
  static const char* const argv[] = {"/usr/local/bin/zarn", "hook-check", nullptr};
  run(state, [] {
    const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(2, argv));
    std::string out = zarn::cli::dump(*cli->command);
    benchmark::DoNotOptimize(out);
  });
}

// -- dump and rendering ------------------------------------------------------------------------------

// The record of `words` written out by `write`: as its dump, or as JSON, which is to cost at most
// half as much again.
using RecordWriter = std::string (*)(const zarn::cli::Commands&);
void write_record(benchmark::State& state, std::span<const std::string_view> words, RecordWriter write) {
  const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(words));
  if (!cli || !cli->command) {
    state.SkipWithError("the line does not parse");
    return;
  }
  const zarn::cli::Commands& command = *cli->command;
  run(state, [&command, write] {
    std::string out = write(command);
    benchmark::DoNotOptimize(out);
  });
}

void dump_record(benchmark::State& state, std::span<const std::string_view> words) {
  write_record(state, words, [](const zarn::cli::Commands& c) { return zarn::cli::dump(c); });
}

void json_record(benchmark::State& state, std::span<const std::string_view> words) {
  write_record(state, words, [](const zarn::cli::Commands& c) { return zarn::cli::to_json(c); });
}

void render_root_help(benchmark::State& state) {
  run(state, [] {
    std::string out =
        zarn::cmdline::render_help(zarn::cli::root_command, "zarn", zarn::cmdline::RenderOptions{});
    benchmark::DoNotOptimize(out);
  });
}

void parse_and_render(benchmark::State& state, std::span<const std::string_view> words) {
  run(state, parse_and_render_once(words));
}

// -- scaling -----------------------------------------------------------------------------------------

// A command line built once, outside the timed loop, from a head and the words a benchmark adds.
class LongLine {
 public:
  explicit LongLine(std::vector<std::string_view> head) : words_(std::move(head)) {}
  LongLine& repeat(std::string_view word, std::size_t n) {
    words_.insert(words_.end(), n, word);
    return *this;
  }
  LongLine& add(std::string text) {
    texts_.push_back(std::make_unique<std::string>(std::move(text)));
    words_.emplace_back(*texts_.back());
    return *this;
  }
  std::span<const std::string_view> argv() const { return words_; }

 private:
  std::vector<std::string_view> words_;
  std::vector<std::unique_ptr<std::string>> texts_;
};

// Time per unit of `per`, shown as the inverse of a rate: flat across sizes means linear.
void report_per(benchmark::State& state, std::string_view name, std::size_t per) {
  state.counters[std::string(name)] = benchmark::Counter(
      static_cast<double>(per), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// `zarn new-alarm self 10m w w w ...`: matching and extraction of N message words.
void scale_new_alarm_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.repeat("word", n);
  state.counters["alloc_budget"] = static_cast<double>(parse_budget(line.argv()));
  run(state, parse_once(line.argv()));
  report_per(state, "per_word", n);
}

// The record of `zarn new-alarm self 10m w w w ...` written out (`dump_record` or
// `json_record`): N message words.
using LineWriter = void (*)(benchmark::State&, std::span<const std::string_view>);
void scale_new_alarm_words_written(benchmark::State& state, LineWriter write) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.repeat("word", n);
  write(state, line.argv());
  report_per(state, "per_word", n);
}

// `zarn new-alarm self 10m <N bytes>`: one long argument, checked as UTF-8 and copied once.
void scale_new_alarm_one_argument(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.add(std::string(n, 'a'));
  state.counters["alloc_budget"] = static_cast<double>(parse_budget(line.argv()));
  run(state, parse_once(line.argv()));
  report_per(state, "per_byte", n);
}

// The last of N message words is not UTF-8: every word is checked, then the error rendered.
void scale_invalid_text_after_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.repeat("word", n - 1).add("bad\xff");
  run(state, parse_and_render_once(line.argv()));
  report_per(state, "per_word", n);
}

// A long word in command position: the suggestion must not compare it at length, and the
// error shows it escaped.
void scale_unknown_subcommand(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn"});
  line.add(std::string(n, 's'));
  run(state, parse_and_render_once(line.argv()));
  report_per(state, "per_byte", n);
}

// A long unknown option, with a suggestion sought among the command's options.
void scale_unknown_option(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "send", "target"});
  line.add("--" + std::string(n, 'd'));
  run(state, parse_and_render_once(line.argv()));
  report_per(state, "per_byte", n);
}

// A long value that is not a number: validated once, shown escaped.
void scale_invalid_number(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "live", "start", "waffle", "--period"});
  line.add(std::string(n, '7') + "s");
  run(state, parse_and_render_once(line.argv()));
  report_per(state, "per_byte", n);
}

// N words after a command that takes none: refused at the first, whatever follows.
void scale_unexpected_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "hook-check"});
  line.repeat("extra", n);
  run(state, parse_and_render_once(line.argv()));
  report_per(state, "per_word", n);
}

// -- the summary ---------------------------------------------------------------------------------------

// The console report, and after it the figures that the targets are stated in.
class SummaryReporter : public zarn::bench::TargetReporter {
 public:
  using TargetReporter::TargetReporter;

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");

    std::vector<double> case_medians;
    double max_allocs = 0;
    double max_bytes = 0;
    for (const zarn::cases::SuiteCase& c : suite) {
      auto it = figures_.find("parse/" + std::string(c.name));
      if (it == figures_.end()) continue;
      case_medians.push_back(median(it->second.ns));
      max_allocs = std::max(max_allocs, it->second.counter("allocs"));
      max_bytes = std::max(max_bytes, it->second.counter("bytes"));
    }
    if (!case_medians.empty() && !counts_only_) {
      const double m = median(case_medians);
      std::printf(
          "parse over %zu suite cases: median %.1f ns (fastest %.1f, slowest %.1f); heap per parse: "
          "at most %.0f allocations, %.0f bytes\n",
          case_medians.size(), m, *std::min_element(case_medians.begin(), case_medians.end()),
          *std::max_element(case_medians.begin(), case_medians.end()), max_allocs, max_bytes);
      target("median parse over the suite cases at most 250 ns", m <= 250);
    }

    double match_allocs = -1;
    for (const auto& [name, f] : figures_) {
      if (name.rfind("match/", 0) == 0) match_allocs = std::max(match_allocs, f.counter("allocs"));
    }
    if (match_allocs >= 0) target("matching allocates nothing", match_allocs == 0);

    bool any_budget = false;
    bool within = true;
    for (const auto& [name, f] : figures_) {
      const auto budget = f.counters.find("alloc_budget");
      if (budget == f.counters.end()) continue;
      any_budget = true;
      if (f.counter("allocs") <= budget->second) continue;
      std::printf("  %s: %.0f allocations, budget %.0f\n", name.c_str(), f.counter("allocs"), budget->second);
      within = false;
    }
    if (any_budget) target("records allocate one per text beyond the small buffer and one per list", within);

    // Per word or byte, each size against the smallest size past 1 (where fixed costs still
    // dominate): within 3x is flat, leaving room for caches and a shared machine; a quadratic
    // step between 100 words and a million would be 10,000x.
    std::map<std::string, std::vector<std::pair<std::string, double>>> families;
    for (const auto& [name, f] : figures_) {
      for (const char* unit : {"per_word", "per_byte"}) {
        if (auto it = f.counters.find(unit); it != f.counters.end()) {
          families[name.substr(0, name.rfind('/'))].emplace_back(name, it->second * 1e9);
          std::printf("  %-46s %12.3f ns %-8s %6.0f allocs\n", name.c_str(), it->second * 1e9, unit,
                      f.counter("allocs"));
        }
      }
    }
    bool flat = true;
    for (const auto& [family, sizes] : families) {
      if (sizes.size() < 3) continue;
      const double reference = sizes[1].second;
      for (std::size_t i = 2; i < sizes.size(); ++i) flat = flat && sizes[i].second <= 3 * reference;
    }
    if (!families.empty() && !counts_only_) target("time per word and per byte stays flat", flat);
    std::fflush(stdout);
  }

 private:
  static double median(const std::vector<double>& v) { return zarn::bench::median(v); }
};

// Grammars that use what zarn's does not: lists that stop at options, global and counted flags,
// repeated options, enums, defaults from initializers, number kinds, ranges and the environment.
// One parse per iteration, cycling through the lines, as parse_all does for zarn's 42, so that the
// two means compare per line.
constexpr std::string_view feature_lines[][12] = {
    {"pkgq", "-v", "search", "vim", "emacs", "--limit", "5", "--arch", "x86"},
    {"pkgq", "search", "foo", "bar", "-vd", "-d", "--root=/opt"},
    {"pkgq", "install", "a", "b", "-x", "c", "--exclude=d", "--port", "80", "--port", "443", "-j8"},
    {"pkgq", "install", "vim", "--arch", "riscv", "--also", "x86", "--also", "arm", "--nice", "-3"},
    {"pkgq", "exec", "vim", "--", "-u", "NONE", "+q"},
    {"tune", "set", "--level", "200", "--offset", "-7", "--ratio", "0.125", "1.5", "2e-3"},
    {"tune", "set", "--port", "443", "--shift=-300", "--name", "x"},
};
// The same features one or two a line, in lines as long as zarn's (three to five words): the
// lines above hold about nine words each, twice zarn's, so this is the per-line comparison.
constexpr std::string_view short_feature_lines[][12] = {
    {"pkgq", "-d", "search", "vim"},
    {"pkgq", "search", "vim", "-vd"},
    {"pkgq", "search", "vim", "--arch", "x86"},
    {"pkgq", "install", "vim", "-x", "a"},
    {"pkgq", "install", "vim", "--port", "443"},
    {"pkgq", "exec", "vim", "--", "-u"},
    {"tune", "set", "--level", "200"},
    {"tune", "set", "--ratio", "0.125"},
    {"tune", "set", "--offset", "-7"},
};

template <std::size_t N, class Parse>
void parse_features(benchmark::State& state, const std::string_view (&table)[N][12], Parse parse_line) {
  std::vector<std::vector<std::string_view>> lines;
  for (const auto& line : table) {
    std::vector<std::string_view> words;
    for (std::string_view w : line) {
      if (!w.empty()) words.push_back(w);
    }
    lines.push_back(std::move(words));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const std::vector<std::string_view>& words = lines[i];
    const bool ok = parse_line(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
    if (!ok) state.SkipWithError("a feature line was refused");
    benchmark::DoNotOptimize(ok);
    i = i + 1 == lines.size() ? 0 : i + 1;
  }
}

template <std::size_t N>
void features_in_turn(benchmark::State& state, const std::string_view (&table)[N][12]) {
  const zarn::cmdline::Environment env{
      [](const void*, std::string_view name) -> std::optional<std::string_view> {
        if (name == "TUNE_NAME") return "from the environment";
        return std::nullopt;
      },
      nullptr};
  parse_features(state, table, [&](zarn::cmdline::Argv argv) {
    if (argv[0] == "pkgq") return static_cast<bool>(parity_grammar::parse(argv));
    return static_cast<bool>(zarn::cmdline::parse<tune::Tune>(argv, env));
  });
}

void register_all() {
  for (const zarn::cases::SuiteCase& c : suite) {
    benchmark::RegisterBenchmark(("parse/" + std::string(c.name)).c_str(), parse_case,
                                 std::span<const std::string_view>(c.words));
  }
  benchmark::RegisterBenchmark("parse_all/42_in_turn", parse_all);
  benchmark::RegisterBenchmark("parse_all/features_in_turn",
                               [](benchmark::State& state) { features_in_turn(state, feature_lines); });
  benchmark::RegisterBenchmark("parse_all/short_features_in_turn",
                               [](benchmark::State& state) { features_in_turn(state, short_feature_lines); });
  for (const zarn::cases::SuiteCase& c : suite) {
    benchmark::RegisterBenchmark(("match/" + std::string(c.name)).c_str(), match_case,
                                 std::span<const std::string_view>(c.words));
  }
  // Beyond the suite: a path, which the record holds as `std::filesystem::path`.
  static constexpr std::string_view message_file[] = {
      "zarn", "new-alarm",      "self",
      "10m",  "--message-file", "/home/agent/projects/zarn/alarms/next-message.txt"};
  benchmark::RegisterBenchmark("parse_extra/new_alarm_message_file", parse_case,
                               std::span<const std::string_view>(message_file));
  benchmark::RegisterBenchmark("front_end/hook_check_parse_and_dump", front_end_hook_check);

  static constexpr std::string_view poll[] = {"zarn",    "poll",   "myid",    "listen",
                                              "--setup", "--live", "--psyche"};
  static constexpr std::string_view amend[] = {"zarn",  "live", "amend-signoff", "pelto",
                                               "extra", "work", "done"};
  static constexpr std::string_view unknown[] = {"zarn", "foobar"};
  static constexpr std::string_view near_miss[] = {"zarn", "sned", "target"};
  static constexpr std::string_view bad_period[] = {"zarn", "live", "start", "waffle", "--period", "7s"};
  static constexpr std::string_view help[] = {"zarn", "--help"};
  benchmark::RegisterBenchmark("dump/poll_all_flags", dump_record, std::span<const std::string_view>(poll));
  benchmark::RegisterBenchmark("dump/live_amend_signoff", dump_record,
                               std::span<const std::string_view>(amend));
  benchmark::RegisterBenchmark("json/poll_all_flags", json_record, std::span<const std::string_view>(poll));
  benchmark::RegisterBenchmark("json/live_amend_signoff", json_record,
                               std::span<const std::string_view>(amend));
  benchmark::RegisterBenchmark("render/root_help", render_root_help);
  benchmark::RegisterBenchmark("render/parse_and_render_root_help", parse_and_render,
                               std::span<const std::string_view>(help));
  benchmark::RegisterBenchmark("render/unknown_subcommand", parse_and_render,
                               std::span<const std::string_view>(unknown));
  benchmark::RegisterBenchmark("render/unknown_subcommand_with_suggestion", parse_and_render,
                               std::span<const std::string_view>(near_miss));
  benchmark::RegisterBenchmark("render/invalid_number", parse_and_render,
                               std::span<const std::string_view>(bad_period));

  const auto words = [](benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(100)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
  };
  const auto bytes = [](benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
  };
  words(benchmark::RegisterBenchmark("scale/new_alarm_words", scale_new_alarm_words));
  words(
      benchmark::RegisterBenchmark("scale/new_alarm_words_dump", scale_new_alarm_words_written, dump_record));
  words(
      benchmark::RegisterBenchmark("scale/new_alarm_words_json", scale_new_alarm_words_written, json_record));
  bytes(benchmark::RegisterBenchmark("scale/new_alarm_one_argument_bytes", scale_new_alarm_one_argument));
  words(benchmark::RegisterBenchmark("scale/invalid_text_after_words", scale_invalid_text_after_words));
  words(benchmark::RegisterBenchmark("scale/unexpected_words", scale_unexpected_words));
  bytes(benchmark::RegisterBenchmark("scale/unknown_subcommand_bytes", scale_unknown_subcommand));
  bytes(benchmark::RegisterBenchmark("scale/unknown_option_bytes", scale_unknown_option));
  bytes(benchmark::RegisterBenchmark("scale/invalid_number_bytes", scale_invalid_number));
}

}  // namespace

int main(int argc, char** argv) {
  return zarn::bench::run_benchmarks<SummaryReporter>(argc, argv, register_all);
}
