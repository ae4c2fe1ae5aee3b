// How the parse entry's cost grows with the grammar: a synthetic grammar of some 200 commands
// over four levels (generated into the build tree by bench/large_grammar_gen.cpp), timed on a
// fixed set of its lines (deep commands, many options, refusals), beside zarn's own parse entry
// over the 42 suite vectors in the same run. Each benchmark counts the heap of one call; the
// summary states the targets as met or missed — the large grammar's median at most 1.5 times
// zarn's, and no allocation while matching an accepted line — and the exit status is 1 when one
// is missed.
//
// The fixed set's lines are longer than zarn's vectors and half of them are refusals, so its
// median mixes the lines' shapes with the grammar's size. Beside it, pairs of lines of one shape
// (one command word and two positional values, an unknown option, ...), one line in each
// grammar, isolate the size: the summary gives each pair's ratio.
//
//   build/bin/large_grammar_bench
//   build/bin/large_grammar_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   build/bin/large_grammar_bench --allocations     # the allocation target alone, no timing target
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "large_grammar.hpp"
#include "large_grammar_lines.hpp"
#include "tests/cli_parse.hpp"
#include "zarn/cli/root.hpp"
// Replaces the global operator new for this program: included by one file of it only.
#include "bench/heap_report.hpp"

namespace {

using Words = std::span<const std::string_view>;

// The parse entry as a caller makes it: matching and extraction, the record dropped.
void large_parse(benchmark::State& state, zarn::large_grammar::Line line) {
  // A line that does not parse as the generator said would time the wrong path.
  if (zarn::large_grammar::parse(zarn::cmdline::Argv(line.words)).ok() != line.accepted) {
    state.SkipWithError(line.accepted ? "the line is refused" : "the line is accepted");
    return;
  }
  zarn::bench::run(state, [words = line.words] {
    auto cli = zarn::large_grammar::parse(zarn::cmdline::Argv(words));
    benchmark::DoNotOptimize(cli);
  });
}

void large_match(benchmark::State& state, Words words) {
  zarn::bench::run(state, [words] {
    auto m = zarn::cmdline::match(zarn::large_grammar::root(), zarn::cmdline::Argv(words));
    benchmark::DoNotOptimize(m);
  });
}

// zarn's lines of the shapes of the large grammar's `shape_lines`, by the same names.
struct ZarnShape {
  std::string_view name;
  std::vector<std::string_view> words;
};
const std::vector<ZarnShape>& zarn_shapes() {
  static const std::vector<ZarnShape> shapes = {
      {"one_command_two_positionals", {"zarn", "setup", "testid", "wait"}},
      {"one_command_positional_two_options", {"zarn", "poll", "myid", "--timeout", "7", "--setup"}},
      {"unknown_option", {"zarn", "poll", "myid", "--no-such-option"}},
      {"invalid_number", {"zarn", "poll", "myid", "--timeout", "12x"}},
      {"missing_positional", {"zarn", "poll"}},
      {"two_commands_positional_option", {"zarn", "live", "start", "waffle", "--period", "7"}},
      {"unknown_command", {"zarn", "pxll", "myid"}},
  };
  return shapes;
}

void zarn_parse(benchmark::State& state, Words words, bool accepted) {
  if (zarn::cli::parse(zarn::cmdline::Argv(words)).ok() != accepted) {
    state.SkipWithError(accepted ? "the line is refused" : "the line is accepted");
    return;
  }
  zarn::bench::run(state, [words] {
    auto cli = zarn::cli::parse(zarn::cmdline::Argv(words));
    benchmark::DoNotOptimize(cli);
  });
}

class SummaryReporter : public zarn::bench::TargetReporter {
 public:
  using TargetReporter::TargetReporter;

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    const double zarn = zarn::bench::median(medians("large_grammar/zarn_suite/", &Figures::ns));
    const double zarn_cpu = zarn::bench::median(medians("large_grammar/zarn_suite/", &Figures::cpu_ns));
    const std::vector<double> large = medians("large_grammar/parse/", &Figures::ns);
    if (!counts_only_ && !large.empty() && zarn > 0) {
      // Refusals cost more than accepted lines in any grammar (the error is built), so the
      // accepted lines are shown apart too; the target is over all of them.
      std::vector<double> accepted;
      for (const zarn::large_grammar::Line& line : zarn::large_grammar::lines) {
        auto it = figures_.find("large_grammar/parse/" + std::string(line.name));
        if (line.accepted && it != figures_.end()) accepted.push_back(zarn::bench::median(it->second.ns));
      }
      const double l = zarn::bench::median(large);
      const double l_cpu = zarn::bench::median(medians("large_grammar/parse/", &Figures::cpu_ns));
      const double a = zarn::bench::median(accepted);
      std::printf("zarn, %zu suite vectors: median %.1f ns (CPU %.1f ns)\n",
                  medians("large_grammar/zarn_suite/", &Figures::ns).size(), zarn, zarn_cpu);
      std::printf("large grammar, %zu lines: median %.1f ns (CPU %.1f ns), %.2f times zarn's (CPU %.2f)\n",
                  large.size(), l, l_cpu, l / zarn, l_cpu / zarn_cpu);
      std::printf("large grammar, %zu accepted lines: median %.1f ns, %.2f times zarn's\n", accepted.size(),
                  a, a / zarn);
      target("the large grammar's parse median at most 1.5 times zarn's", l <= 1.5 * zarn);
      shapes();
    }
    double match_allocs = -1;
    for (const auto& [name, f] : figures_) {
      if (name.rfind("large_grammar/match/", 0) == 0)
        match_allocs = std::max(match_allocs, f.counter("allocs"));
    }
    if (match_allocs >= 0)
      target("matching an accepted line of the large grammar allocates nothing", match_allocs == 0);
    std::fflush(stdout);
  }

 private:
  // Each shape's pair, and the median of their ratios: what the grammar's size costs a line.
  void shapes() {
    std::vector<double> ratios;
    std::printf("\nlines of one shape, parse median in each grammar (CPU):\n");
    for (const zarn::large_grammar::Line& line : zarn::large_grammar::shape_lines) {
      const auto large = figures_.find("large_grammar/shape/" + std::string(line.name) + "/large");
      const auto zarn = figures_.find("large_grammar/shape/" + std::string(line.name) + "/zarn");
      if (large == figures_.end() || zarn == figures_.end()) continue;
      const double l = zarn::bench::median(large->second.cpu_ns);
      const double z = zarn::bench::median(zarn->second.cpu_ns);
      if (z <= 0) continue;
      ratios.push_back(l / z);
      std::printf("  %-36s large %7.1f ns, zarn %7.1f ns: %.2f times\n", std::string(line.name).c_str(), l, z,
                  l / z);
    }
    if (!ratios.empty())
      std::printf("  median ratio over %zu shapes: %.2f\n", ratios.size(), zarn::bench::median(ratios));
  }
};

void register_all() {
  for (const zarn::large_grammar::Line& line : zarn::large_grammar::lines) {
    benchmark::RegisterBenchmark(("large_grammar/parse/" + std::string(line.name)).c_str(), large_parse,
                                 line);
  }
  // Matching allocates nothing on success; a refusal builds its error's texts.
  for (const zarn::large_grammar::Line& line : zarn::large_grammar::lines) {
    if (!line.accepted) continue;
    benchmark::RegisterBenchmark(("large_grammar/match/" + std::string(line.name)).c_str(), large_match,
                                 line.words);
  }
  for (const zarn::cases::SuiteCase& c : zarn::cases::suite_cases()) {
    benchmark::RegisterBenchmark(("large_grammar/zarn_suite/" + std::string(c.name)).c_str(), zarn_parse,
                                 Words(c.words), !std::holds_alternative<zarn::cases::Refusal>(c.expected));
  }
  for (const zarn::large_grammar::Line& line : zarn::large_grammar::shape_lines) {
    for (const ZarnShape& z : zarn_shapes()) {
      if (z.name != line.name) continue;
      const std::string name = "large_grammar/shape/" + std::string(line.name);
      benchmark::RegisterBenchmark((name + "/large").c_str(), large_parse, line);
      benchmark::RegisterBenchmark((name + "/zarn").c_str(), zarn_parse, Words(z.words), line.accepted);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return zarn::bench::run_benchmarks<SummaryReporter>(argc, argv, register_all);
}
