// What the benchmark programs share: the heap of one call, counted by the global operator new of
// tests/counting_heap.hpp, which this header brings in (so a program includes it from one file
// only), and the median that their figures are stated in.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/counting_heap.hpp"

namespace zarn::bench {

// The allocations and bytes of one more run of `once`, after the timed loop: exact counts, and
// none of the benchmark library's own.
template <class F>
void report_heap(benchmark::State& state, F&& once) {
  const std::size_t count = zarn::test::allocations.load();
  const std::size_t bytes = zarn::test::allocated_bytes.load();
  once();
  // Read both before the counters' own map allocates.
  const auto n = static_cast<double>(zarn::test::allocations.load() - count);
  const auto size = static_cast<double>(zarn::test::allocated_bytes.load() - bytes);
  state.counters["allocs"] = n;
  state.counters["bytes"] = size;
}

// Times `once`, then counts the heap of one more call.
template <class F>
void run(benchmark::State& state, F once) {
  for (auto _ : state) once();
  report_heap(state, once);
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double to_ns(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  return 1;
}

// The command line for Google Benchmark, without our own `--allocations`: with it, only the
// targets that are counts are stated, which hold on any machine however loaded, and each
// benchmark runs briefly, since its heap is counted on one call after the timed loop (a minimum
// time given on the command line still wins, coming after ours). `argv` ends with a null.
struct Arguments {
  std::vector<char*> argv;
  bool counts_only = false;
};

inline Arguments arguments(int argc, char** argv) {
  static char brief[] = "--benchmark_min_time=0.001";
  Arguments a;
  a.argv.push_back(argv[0]);
  for (int i = 1; i < argc; ++i)
    a.counts_only = a.counts_only || std::string_view(argv[i]) == "--allocations";
  if (a.counts_only) a.argv.push_back(brief);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--allocations") a.argv.push_back(argv[i]);
  }
  a.argv.push_back(nullptr);
  return a;
}

// The console report, keeping each benchmark's figures for the targets that a program states
// after it: its times (the median of its repetitions when only aggregates are reported) and its
// counters. A program derives from it and states its targets in `Finalize`.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter(OutputOptions options, bool counts_only)
      : ConsoleReporter(options), counts_only_(counts_only) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool median_run = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median_run)) continue;
      Figures& f = figures_[r.run_name.str()];
      const double unit = to_ns(r.time_unit);
      if (median_run) {
        f.ns.assign(1, r.GetAdjustedRealTime() * unit);
        f.cpu_ns.assign(1, r.GetAdjustedCPUTime() * unit);
        f.from_median = true;
      } else if (!f.from_median) {
        f.ns.push_back(r.GetAdjustedRealTime() * unit);
        f.cpu_ns.push_back(r.GetAdjustedCPUTime() * unit);
      }
      for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
    }
  }

  // Whether every target that was measured was met.
  bool all_met() const { return all_met_; }

 protected:
  struct Figures {
    std::vector<double> ns;
    std::vector<double> cpu_ns;
    bool from_median = false;
    std::map<std::string, double> counters;
    double counter(const std::string& name) const {
      const auto it = counters.find(name);
      return it == counters.end() ? 0 : it->second;
    }
  };

  // The median of each benchmark whose name begins with `prefix`, in real or CPU time.
  std::vector<double> medians(const std::string& prefix, std::vector<double> Figures::*times) const {
    std::vector<double> out;
    for (const auto& [name, f] : figures_) {
      if (name.rfind(prefix, 0) == 0) out.push_back(median(f.*times));
    }
    return out;
  }

  void target(const char* what, bool met) {
    std::printf("%s: %s\n", met ? "met" : "MISSED", what);
    all_met_ = all_met_ && met;
  }

  std::map<std::string, Figures> figures_;
  bool counts_only_;

 private:
  bool all_met_ = true;
};

// A benchmark program's main: reads the command line (`--allocations` and Google Benchmark's
// own), registers the benchmarks, runs them under `Reporter` (a `TargetReporter`), in colour on a
// terminal unless NO_COLOR is set, and exits with 1 when a target is missed.
template <class Reporter, class Register>
int run_benchmarks(int argc, char** argv, Register register_benchmarks) {
  Arguments args = arguments(argc, argv);
  int n = static_cast<int>(args.argv.size()) - 1;
  benchmark::Initialize(&n, args.argv.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.argv.data())) return 1;
  register_benchmarks();
  const char* no_color = std::getenv("NO_COLOR");
  const bool color = isatty(STDOUT_FILENO) != 0 && (no_color == nullptr || *no_color == '\0');
  Reporter reporter(color ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None,
                    args.counts_only);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.all_met() ? 0 : 1;
}

}  // namespace zarn::bench
