#include "zarn/cmdline/internal/similar.hpp"

#include <algorithm>
#include <array>

namespace zarn::cmdline::internal {

std::size_t closest(std::string_view word, std::span<const std::string_view> candidates,
                    std::span<std::string_view> out) {
  constexpr std::size_t limit = 64;
  if (word.empty() || word.size() > limit) return 0;
  // Jaro similarity: shared characters within a window, and how many of them are out of order.
  auto jaro = [](std::string_view a, std::string_view b) {
    if (a == b) return 1.0;
    const std::size_t window =
        std::max(a.size(), b.size()) / 2 == 0 ? 0 : std::max(a.size(), b.size()) / 2 - 1;
    std::array<bool, limit> a_hit{};
    std::array<bool, limit> b_hit{};
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::size_t lo = i > window ? i - window : 0;
      const std::size_t hi = std::min(b.size(), i + window + 1);
      for (std::size_t j = lo; j < hi; ++j) {
        if (b_hit[j] || a[i] != b[j]) continue;
        a_hit[i] = b_hit[j] = true;
        ++matches;
        break;
      }
    }
    if (matches == 0) return 0.0;
    std::size_t transpositions = 0;
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a_hit[i]) continue;
      while (!b_hit[j]) ++j;
      if (a[i] != b[j]) ++transpositions;
      ++j;
    }
    const double m = static_cast<double>(matches);
    return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
            (m - static_cast<double>(transpositions) / 2.0) / m) /
           3.0;
  };
  // A word that begins a candidate is a prefix of what was meant: every candidate it begins is as
  // close as any other ("st" may be "start" or "stop" alike), whatever their lengths make of the
  // score below.
  std::size_t n = 0;
  for (std::string_view c : candidates) {
    if (c.size() > word.size() && c.size() <= limit && c.starts_with(word) && n < out.size()) out[n++] = c;
  }
  if (n > 0) return n;
  // Otherwise scores are compared exactly: two words are as close only when the measure gives
  // both the same score.
  double best_score = 0.7;
  for (std::string_view c : candidates) {
    if (c.empty() || c.size() > limit) continue;
    const double score = jaro(word, c);
    if (score < best_score) continue;
    if (score > best_score) {
      best_score = score;
      n = 0;
    } else if (n == 0) {
      continue;  // only as close as the threshold, which is not close enough
    }
    if (n < out.size()) out[n++] = c;
  }
  return n;
}

}  // namespace zarn::cmdline::internal
