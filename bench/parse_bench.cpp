// What a parse costs: the parse entry over each argument vector of the 42 suite cases and over
// all of them in turn, the dump of a record, help and error rendering, and how matching,
// extraction, suggestions and error rendering scale with the length of a command line.
//
// Every benchmark reports heap allocations and bytes per iteration, counted by the global
// operator new below. At the end a summary gives the median time over the 42 cases, each case's
// allocations beside its budget (one per text longer than the string's small buffer, one per
// list), and the time per word of the scaling runs.
//
//   build/bin/parse_bench                                  # everything
//   build/bin/parse_bench --benchmark_filter='^parse/'     # the 42 cases only
//   build/bin/parse_bench --benchmark_repetitions=5        # the summary uses each case's median
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/root.hpp"
#include "cmdline/help.hpp"
#include "cmdline/record.hpp"

// -- counting the heap -------------------------------------------------------------------------------

namespace {

// Relaxed loads and stores: the benchmarks run on one thread, and a locked increment would add
// its own cost to every allocation measured.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> allocated_bytes{0};

void* counted(std::size_t size, std::size_t alignment) {
  allocations.store(allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  allocated_bytes.store(allocated_bytes.load(std::memory_order_relaxed) + size, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* counted_or_throw(std::size_t size, std::size_t alignment) {
  void* p = counted(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t n) { return counted_or_throw(n, 0); }
void* operator new[](std::size_t n) { return counted_or_throw(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return counted_or_throw(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_or_throw(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n, 0); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Allocations and bytes over the timed loop, per iteration.
class HeapCount {
 public:
  HeapCount() : count_(allocations.load()), bytes_(allocated_bytes.load()) {}
  void report(benchmark::State& state) const {
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs"] = static_cast<double>(allocations.load() - count_) / n;
    state.counters["bytes"] = static_cast<double>(allocated_bytes.load() - bytes_) / n;
  }

 private:
  std::size_t count_;
  std::size_t bytes_;
};

// -- the 42 suite vectors ------------------------------------------------------------------------------

// The argument vectors of tests/cli_parse.cpp, by case name, in the registry's order. Unused
// word slots are empty; no suite word is.
struct SuiteCase {
  std::string_view name;
  std::array<std::string_view, 8> words;

  std::span<const std::string_view> argv() const {
    const auto n = static_cast<std::size_t>(
        std::find(words.begin(), words.end(), std::string_view()) - words.begin());
    return {words.data(), n};
  }
};

constexpr SuiteCase suite[] = {
    {"parse_ask_alias", {"zarn", "ask", "target", "from"}},
    {"parse_cleanup_session", {"zarn", "cleanup-session"}},
    {"parse_cleanup_session_with_id", {"zarn", "cleanup-session", "sess123"}},
    {"parse_deliver_alias", {"zarn", "deliver", "target", "from"}},
    {"parse_doctor", {"zarn", "doctor"}},
    {"parse_doctor_fix", {"zarn", "doctor", "--fix"}},
    {"parse_gsd_setup", {"zarn", "gsd-setup"}},
    {"parse_list", {"zarn", "list"}},
    {"parse_live_amend_signoff", {"zarn", "live", "amend-signoff", "pelto", "extra", "work", "done"}},
    {"parse_live_clear_psyche", {"zarn", "live", "clear-psyche", "selfid"}},
    {"parse_live_commune", {"zarn", "live", "commune", "selfid"}},
    {"parse_live_commune_no_id", {"zarn", "live", "commune"}},
    {"parse_live_list", {"zarn", "live", "list"}},
    {"parse_live_list_psyches", {"zarn", "live", "list-psyches"}},
    {"parse_live_psyche_download", {"zarn", "live", "psyche-download", "selfid"}},
    {"parse_live_pulse_wait", {"zarn", "live", "pulse-wait", "120"}},
    {"parse_live_revive", {"zarn", "live", "revive", "myid"}},
    {"parse_live_revive_period", {"zarn", "live", "revive", "myid", "--period", "300"}},
    {"parse_live_start", {"zarn", "live", "start", "waffle"}},
    {"parse_live_start_period", {"zarn", "live", "start", "waffle", "--period", "600"}},
    {"parse_live_stop", {"zarn", "live", "stop", "myid"}},
    {"parse_live_stop_all", {"zarn", "live", "stop", "--all"}},
    {"parse_poll_all_flags", {"zarn", "poll", "myid", "listen", "--setup", "--live", "--psyche"}},
    {"parse_poll_minimal", {"zarn", "poll", "myid"}},
    {"parse_poll_session_id", {"zarn", "poll", "myid", "--session-id", "abc-123-uuid"}},
    {"parse_reboot", {"zarn", "reboot", "myid"}},
    {"parse_reboot_without_id", {"zarn", "reboot"}},
    {"parse_reply_deprecated", {"zarn", "reply", "sender", "myid"}},
    {"parse_ring", {"zarn", "ring", "target", "from"}},
    {"parse_ring_without_from", {"zarn", "ring", "target"}},
    {"parse_send", {"zarn", "send", "target", "from"}},
    {"parse_send_deferred", {"zarn", "send", "target", "from", "--deferred"}},
    {"parse_send_with_reply_to", {"zarn", "send", "target", "--reply-to", "myid"}},
    {"parse_send_without_from", {"zarn", "send", "target"}},
    {"parse_session_resume", {"zarn", "session-resume"}},
    {"parse_setup", {"zarn", "setup", "testid"}},
    {"parse_setup_with_mode", {"zarn", "setup", "testid", "wait"}},
    {"parse_stash", {"zarn", "stash", "myid"}},
    {"parse_stash_with_psyche", {"zarn", "stash", "myid", "has_psyche"}},
    {"parse_stop_all", {"zarn", "stop", "--all"}},
    {"parse_stop_id", {"zarn", "stop", "myid"}},
    {"reject_unknown_subcommand", {"zarn", "foobar"}},
};
static_assert(std::size(suite) == 42);

// -- the allocation budget of a record -----------------------------------------------------------------

const std::size_t small_buffer = std::string().capacity();

template <class T>
std::size_t budget(const T& value);

template <class R>
std::size_t record_budget(const R& record) {
  std::size_t n = 0;
  cmdline::detail::for_each_field<R>([&](auto f) { n += budget(record.*(f.member)); });
  return n;
}

// One allocation per text longer than the small buffer, one per non-empty list.
template <class T>
std::size_t budget(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value.size() > small_buffer ? 1 : 0;
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return value.native().size() > small_buffer ? 1 : 0;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    std::size_t n = value.empty() ? 0 : 1;
    for (const std::string& s : value) n += budget(s);
    return n;
  } else if constexpr (cmdline::detail::is_variant<T>::value) {
    return std::visit([](const auto& r) { return budget(r); }, value);
  } else if constexpr (cmdline::Record<T>) {
    return record_budget(value);
  } else if constexpr (requires { value.has_value(); *value; }) {
    return value ? budget(*value) : 0;
  } else {
    return 0;
  }
}

std::size_t parse_budget(std::span<const std::string_view> words) {
  const cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
  return cli ? budget(*cli) : 0;
}

// -- the parse entry ---------------------------------------------------------------------------------

// Exactly as the suite calls it: the whole entry, and the record dropped.
void parse_case(benchmark::State& state, const SuiteCase& c) {
  const std::span<const std::string_view> words = c.argv();
  state.counters["alloc_budget"] = static_cast<double>(parse_budget(words));
  const HeapCount heap;
  for (auto _ : state) {
    cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
    benchmark::DoNotOptimize(cli);
  }
  heap.report(state);
}

// One parse per iteration, cycling through the 42 vectors, so that the time is the mean over
// them and the branch predictors cannot settle on one line.
void parse_all(benchmark::State& state) {
  std::array<std::span<const std::string_view>, std::size(suite)> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = suite[i].argv();
  std::size_t i = 0;
  const HeapCount heap;
  for (auto _ : state) {
    cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(lines[i]));
    benchmark::DoNotOptimize(cli);
    i = i + 1 == lines.size() ? 0 : i + 1;
  }
  heap.report(state);
}

// The engine's matching alone, for telling its share from extraction's.
void match_case(benchmark::State& state, const SuiteCase& c) {
  const std::span<const std::string_view> words = c.argv();
  const HeapCount heap;
  for (auto _ : state) {
    cmdline::Result<cmdline::Matches> m = cmdline::match(zarn::cli::root_command, cmdline::Argv(words));
    benchmark::DoNotOptimize(m);
  }
  heap.report(state);
}

// The front end's whole path for a hook handler: argc/argv as main gets them, parse, dump.
void front_end_hook_check(benchmark::State& state) {
  const char* const argv[] = {"/usr/local/bin/zarn", "hook-check", nullptr};
  const HeapCount heap;
  for (auto _ : state) {
    const cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(2, argv));
    std::string out = zarn::cli::dump(*cli->command);
    benchmark::DoNotOptimize(out);
  }
  heap.report(state);
}

// -- dump and rendering ------------------------------------------------------------------------------

void dump_record(benchmark::State& state, std::span<const std::string_view> words) {
  const cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
  if (!cli || !cli->command) {
    state.SkipWithError("the line does not parse");
    return;
  }
  const HeapCount heap;
  for (auto _ : state) {
    std::string out = zarn::cli::dump(*cli->command);
    benchmark::DoNotOptimize(out);
  }
  heap.report(state);
}

void render_root_help(benchmark::State& state) {
  const HeapCount heap;
  for (auto _ : state) {
    std::string out = cmdline::render_help(zarn::cli::root_command, "zarn", cmdline::RenderOptions{});
    benchmark::DoNotOptimize(out);
  }
  heap.report(state);
}

// Parse and render, as `zarn WORDS...` does on a refusal or a request for output.
void parse_and_render(benchmark::State& state, std::span<const std::string_view> words) {
  const HeapCount heap;
  for (auto _ : state) {
    const cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
    if (cli) {
      state.SkipWithError("the line parses");
      return;
    }
    std::string out = cli.error().render();
    benchmark::DoNotOptimize(out);
  }
  heap.report(state);
}

// -- scaling -----------------------------------------------------------------------------------------

// A command line built once, outside the timed loop: `zarn new-alarm self 10m` and then the
// words that a benchmark adds. Word texts are kept in one buffer so that building is cheap.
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
  state.counters[std::string(name)] =
      benchmark::Counter(static_cast<double>(per), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void run_parse(benchmark::State& state, std::span<const std::string_view> words) {
  const HeapCount heap;
  for (auto _ : state) {
    cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
    benchmark::DoNotOptimize(cli);
  }
  heap.report(state);
}

void run_parse_and_render(benchmark::State& state, std::span<const std::string_view> words) {
  const HeapCount heap;
  for (auto _ : state) {
    cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(cmdline::Argv(words));
    if (cli) {
      state.SkipWithError("the line parses");
      return;
    }
    std::string out = cli.error().render();
    benchmark::DoNotOptimize(out);
  }
  heap.report(state);
}

// `zarn new-alarm self 10m w w w ...`: matching and extraction of N message words.
void scale_new_alarm_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.repeat("word", n);
  run_parse(state, line.argv());
  report_per(state, "per_word", n);
}

// `zarn new-alarm self 10m <1 MB>`: one long argument, checked as UTF-8 and copied once.
void scale_new_alarm_one_argument(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.add(std::string(n, 'a'));
  run_parse(state, line.argv());
  report_per(state, "per_byte", n);
}

// The last of N message words is not UTF-8: every word is checked, then the error rendered.
void scale_invalid_text_after_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "new-alarm", "self", "10m"});
  line.repeat("word", n - 1).add("bad\xff");
  run_parse_and_render(state, line.argv());
  report_per(state, "per_word", n);
}

// A long word in command position: the suggestion must not compare it at length, and the
// error shows it escaped once.
void scale_unknown_subcommand(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn"});
  line.add(std::string(n, 's'));
  run_parse_and_render(state, line.argv());
  report_per(state, "per_byte", n);
}

// A long unknown option, with a suggestion sought among the command's options.
void scale_unknown_option(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "send", "target"});
  line.add("--" + std::string(n, 'd'));
  run_parse_and_render(state, line.argv());
  report_per(state, "per_byte", n);
}

// A long value that is not a number: validated once, shown escaped once.
void scale_invalid_number(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "live", "start", "waffle", "--period"});
  line.add(std::string(n, '7') + "s");
  run_parse_and_render(state, line.argv());
  report_per(state, "per_byte", n);
}

// N words after a command that takes none: refused at the first, whatever follows.
void scale_unexpected_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "hook-check"});
  line.repeat("extra", n);
  run_parse_and_render(state, line.argv());
  report_per(state, "per_word", n);
}

// `zarn help live start x x x ...`: the help command reads every word it is given.
void scale_help_words(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  LongLine line({"zarn", "help"});
  line.repeat("live", n);
  run_parse_and_render(state, line.argv());
  report_per(state, "per_word", n);
}

// -- the summary ---------------------------------------------------------------------------------------

// The console report, and after it the figures that the targets are stated in.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      Figures& f = figures_[r.benchmark_name()];
      f.ns.push_back(r.GetAdjustedRealTime() * to_ns(r.time_unit));
      for (const char* name : {"allocs", "bytes", "alloc_budget", "per_word", "per_byte"}) {
        if (auto it = r.counters.find(name); it != r.counters.end()) f.counters[name] = it->second.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<double> medians;
    double max_allocs = 0;
    double max_bytes = 0;
    std::size_t over_budget = 0;
    for (const SuiteCase& c : suite) {
      auto it = figures_.find("parse/" + std::string(c.name));
      if (it == figures_.end()) continue;
      medians.push_back(median(it->second.ns));
      const auto& counters = it->second.counters;
      max_allocs = std::max(max_allocs, counters.at("allocs"));
      max_bytes = std::max(max_bytes, counters.at("bytes"));
      if (counters.at("allocs") > counters.at("alloc_budget")) {
        std::printf("over budget: %s: %.2f allocations, budget %.0f\n", std::string(c.name).c_str(),
                    counters.at("allocs"), counters.at("alloc_budget"));
        ++over_budget;
      }
    }
    if (!medians.empty()) {
      std::printf("\nparse over %zu suite cases: median %.1f ns, fastest %.1f ns, slowest %.1f ns\n",
                  medians.size(), median(medians), *std::min_element(medians.begin(), medians.end()),
                  *std::max_element(medians.begin(), medians.end()));
      std::printf("heap per parse: at most %.2f allocations and %.0f bytes; %zu case(s) over budget\n",
                  max_allocs, max_bytes, over_budget);
    }
    bool header = false;
    for (const auto& [name, f] : figures_) {
      if (name.rfind("scale/", 0) != 0) continue;
      if (!header) std::printf("\nscaling (time per unit, allocations per parse):\n");
      header = true;
      for (const char* unit : {"per_word", "per_byte"}) {
        if (auto it = f.counters.find(unit); it != f.counters.end()) {
          std::printf("  %-48s %10.3f ns %s  %8.0f allocs\n", name.c_str(), it->second * 1e9,
                      unit, f.counters.at("allocs"));
        }
      }
    }
    std::fflush(stdout);
  }

 private:
  struct Figures {
    std::vector<double> ns;
    std::map<std::string, double> counters;
  };

  static double to_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }

  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::map<std::string, Figures> figures_;
};

void register_all() {
  for (const SuiteCase& c : suite) {
    benchmark::RegisterBenchmark(("parse/" + std::string(c.name)).c_str(), parse_case, c);
  }
  benchmark::RegisterBenchmark("parse_all/42_in_turn", parse_all);
  for (const SuiteCase& c : suite) {
    benchmark::RegisterBenchmark(("match/" + std::string(c.name)).c_str(), match_case, c);
  }
  benchmark::RegisterBenchmark("front_end/hook_check_parse_and_dump", front_end_hook_check);

  static constexpr std::string_view poll[] = {"zarn", "poll", "myid", "listen", "--setup", "--live", "--psyche"};
  static constexpr std::string_view amend[] = {"zarn", "live", "amend-signoff", "pelto", "extra", "work", "done"};
  static constexpr std::string_view unknown[] = {"zarn", "foobar"};
  static constexpr std::string_view near_miss[] = {"zarn", "sned", "target"};
  static constexpr std::string_view bad_period[] = {"zarn", "live", "start", "waffle", "--period", "7s"};
  static constexpr std::string_view help[] = {"zarn", "--help"};
  benchmark::RegisterBenchmark("dump/poll_all_flags", dump_record, std::span<const std::string_view>(poll));
  benchmark::RegisterBenchmark("dump/live_amend_signoff", dump_record, std::span<const std::string_view>(amend));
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
  bytes(benchmark::RegisterBenchmark("scale/new_alarm_one_argument_bytes", scale_new_alarm_one_argument));
  words(benchmark::RegisterBenchmark("scale/invalid_text_after_words", scale_invalid_text_after_words));
  words(benchmark::RegisterBenchmark("scale/unexpected_words", scale_unexpected_words));
  words(benchmark::RegisterBenchmark("scale/help_words", scale_help_words));
  bytes(benchmark::RegisterBenchmark("scale/unknown_subcommand_bytes", scale_unknown_subcommand));
  bytes(benchmark::RegisterBenchmark("scale/unknown_option_bytes", scale_unknown_option));
  bytes(benchmark::RegisterBenchmark("scale/invalid_number_bytes", scale_invalid_number));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_all();
  const char* no_color = std::getenv("NO_COLOR");
  const bool color = isatty(STDOUT_FILENO) != 0 && (no_color == nullptr || *no_color == '\0');
  SummaryReporter reporter(color ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
