// A small grammar of the number kinds beyond zarn's own, declared ranges, environment fallbacks
// and a kind of its own (a length of time): what tests/kinds_test.cpp parses, refuses, writes
// back and describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cmdline/declare.hpp"

namespace tune {

namespace cl = zarn::cmdline;

// A whole number of seconds, typed as hours, minutes and seconds in that order: "1h30m", "90s".
struct Span {
  std::uint64_t seconds = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

}  // namespace tune

// Reading and spelling agree on the value, not on the text: "90s" reads as 90 seconds and is
// spelled "1m30s", which reads as 90 again.
template <>
struct zarn::cmdline::kind_traits<tune::Span> {
  static constexpr std::string_view id = "span";
  static constexpr std::string_view noun = "a length of time such as 90s, 10m or 1h30m";
  static constexpr KindRead<tune::Span> read(std::string_view word) {
    // An empty word would skip the loop below and come out as zero seconds, so it is refused
    // first.
    if (word.empty()) return refuse("a length of time is required, but the value is empty");
    constexpr std::string_view units = "hms";
    // Runs parallel to units: the index found there picks the factor here.
    constexpr std::uint64_t scale[] = {3600, 60, 1};
    std::uint64_t total = 0;
    std::size_t next_unit = 0;  // units come in order, each once
    while (!word.empty()) {
      std::uint64_t n = 0;
      std::size_t digits = 0;
      for (; digits < word.size() && word[digits] >= '0' && word[digits] <= '9'; ++digits) {
        // Checked before the multiplication, so that n * 10 + 9 cannot wrap.
        if (n > (~std::uint64_t{0} - 9) / 10) return refuse("the length of time is too long");
        n = n * 10 + static_cast<std::uint64_t>(word[digits] - '0');
      }
      // The search starts past the last unit used, so the m of "30s1m" is not found after its s.
      // Digits that end the word have no unit either.
      const std::size_t unit = digits < word.size() ? units.find(word[digits], next_unit) : units.npos;
      if (digits == 0 || unit == units.npos)
        return refuse("expected whole numbers each followed by h, m or s, in that order");
      // Divides instead of multiplying, so the check itself cannot wrap: 5124095576030431h just
      // fits in 64 bits, 5124095576030432h does not.
      if (n > (~std::uint64_t{0} - total) / scale[unit]) return refuse("the length of time is too long");
      total += n * scale[unit];
      next_unit = unit + 1;
      word.remove_prefix(digits + 1);
    }
    return tune::Span{total};
  }
  // Appends to out and drops units that are zero: 5400 gives 1 hour, 90 % 60 = 30 minutes and no
  // seconds, so "1h30m".
  static void spell(const tune::Span& v, std::string& out) {
    const std::uint64_t h = v.seconds / 3600, m = v.seconds / 60 % 60, s = v.seconds % 60;
    if (h != 0) out += std::to_string(h) + "h";
    if (m != 0) out += std::to_string(m) + "m";
    // Zero still needs a unit written, since read refuses an empty word.
    if (s != 0 || v.seconds == 0) out += std::to_string(s) + "s";
  }
};

namespace tune {

struct Wait {
  Span every;
  std::optional<Span> limit;
  std::vector<Span> pauses;
  static constexpr auto declaration() {
    // The tests reach every as args[0], so it has to stay the first one declared.
    return cl::record(cl::command("wait", "Wait a while"),
                      cl::option<&Wait::every>().default_value("1m").help("How often"),
                      cl::option<&Wait::limit>(), cl::positional<&Wait::pauses>().help("Pauses"));
  }
  friend bool operator==(const Wait&, const Wait&) = default;
};

struct Set {
  std::uint8_t level = 0;
  std::int8_t offset = 0;
  std::optional<std::int16_t> shift;
  double ratio = 0;
  std::uint16_t port = 0;
  std::optional<std::string> name;
  std::vector<double> weight;
  static constexpr auto declaration() {
    // The tests reach ratio as args[3] and port as args[4]: a new option belongs after them.
    return cl::record(cl::command("set", "Set the numbers"),
                      cl::option<&Set::level>().short_option('l').default_value("3").help("Its level"),
                      cl::option<&Set::offset>().default_value("-1"), cl::option<&Set::shift>(),
                      cl::option<&Set::ratio>().default_value("0.5").range(0.0, 1.0).help("A share"),
                      cl::option<&Set::port>().default_value("8080").range(1, 65535).env("TUNE_PORT"),
                      cl::option<&Set::name>().env("TUNE_NAME"),
                      cl::positional<&Set::weight>().help("Weights"));
  }
  friend bool operator==(const Set&, const Set&) = default;
};

struct Tune {
  // The order of the alternatives counts: the tests take Set as subcommands[0] and Wait as
  // subcommands[1].
  std::variant<Set, Wait> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("tune", "Tune numbers"), cl::subcommands<&Tune::command>()).named("Tune");
  }
  friend bool operator==(const Tune&, const Tune&) = default;
};

}  // namespace tune
