// Many threads parsing at once get exactly what one thread gets: the parse entry shares no
// mutable state. Run under ThreadSanitizer in CI. Usage: concurrency_test [THREADS [ROUNDS]].
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli_parse.hpp"
#include "zarn/cli/root.hpp"

namespace {

// The outcome of one parse as text: the dump, or the error's kind and message.
std::string outcome(const std::vector<std::string_view>& words) {
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  if (!cli) return std::string(zarn::cmdline::kind_name(cli.error().kind())) + ": " + cli.error().render();
  return zarn::cli::dump(*cli->command);
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : 8;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 10000;
  const auto& vectors = zarn::cases::suite_cases();
  std::vector<std::string> expected;
  for (const auto& v : vectors) expected.push_back(outcome(v.words));

  std::vector<int> mismatches(static_cast<std::size_t>(threads), 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int r = 0; r < rounds; ++r) {
        // Each thread walks the vectors from its own starting point, so different commands overlap.
        for (std::size_t i = 0; i < vectors.size(); ++i) {
          const std::size_t k = (i + static_cast<std::size_t>(t)) % vectors.size();
          if (outcome(vectors[k].words) != expected[k]) ++mismatches[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (auto& th : pool) th.join();
  int total = 0;
  for (int m : mismatches) total += m;
  const long parses = static_cast<long>(threads) * rounds * static_cast<long>(vectors.size());
  std::printf("%d threads, %ld parses: %d differed from the single-threaded result\n", threads, parses,
              total);
  return total == 0 ? 0 : 1;
}
