// The command line of `serve`: one record, its numbers of several kinds, a port with a range
// and an environment variable to fall back to, and a duration, a kind of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <zarn/cmdline/declare.hpp>

// A duration as a person types it: whole numbers each followed by its unit, hours, minutes and
// seconds in that order ("90s", "10m", "1h30m"); written back in the same form.
template <>
struct zarn::cmdline::kind_traits<std::chrono::seconds> {
  static constexpr std::string_view id = "duration";
  static constexpr std::string_view noun = "a duration such as 90s, 10m or 1h30m";

  static constexpr KindRead<std::chrono::seconds> read(std::string_view word) {
    constexpr std::string_view units = "hms";
    constexpr std::int64_t scale[] = {3600, 60, 1};
    constexpr std::int64_t most = std::chrono::seconds::max().count();
    if (word.empty()) return refuse("a duration is required, but the value is empty");
    std::int64_t total = 0;
    std::size_t next = 0;  // the first unit that may still come
    while (!word.empty()) {
      std::int64_t n = 0;
      std::size_t digits = 0;
      for (; digits < word.size() && word[digits] >= '0' && word[digits] <= '9'; ++digits) {
        const std::int64_t digit = word[digits] - '0';
        if (n > (most - digit) / 10) return refuse("the duration is too long");
        n = n * 10 + digit;
      }
      const std::size_t unit = digits < word.size() ? units.find(word[digits], next) : units.npos;
      if (digits == 0 || unit == units.npos)
        return refuse("expected whole numbers each followed by h, m or s, in that order, such as 1h30m");
      if (n > (most - total) / scale[unit]) return refuse("the duration is too long");
      total += n * scale[unit];
      next = unit + 1;
      word.remove_prefix(digits + 1);
    }
    return std::chrono::seconds(total);
  }

  static void spell(const std::chrono::seconds& d, std::string& out) {
    const std::int64_t s = d.count();
    if (s >= 3600) out += std::to_string(s / 3600) + 'h';
    if (s % 3600 >= 60) out += std::to_string(s % 3600 / 60) + 'm';
    if (s % 60 != 0 || s == 0) out += std::to_string(s % 60) + 's';
  }
};

namespace serve {

namespace cl = zarn::cmdline;

struct Serve {
  std::string root;           // the folder served
  std::uint16_t port = 8080;  // 1 to 65535, or SERVE_PORT when not given
  double ratio = 1.0;         // the share of requests answered, 0 to 1
  std::chrono::seconds timeout{30};
  std::optional<std::int8_t> nice;  // -20 to 19
  bool verbose = false;

  static constexpr auto declaration() {
    return cl::record(cl::command("serve", "Serve a folder over HTTP").with_version("1.0.0"),
                      cl::positional<&Serve::root>().help("The folder to serve"),
                      cl::option<&Serve::port>()
                          .short_option('p')
                          .default_value("8080")
                          .range(1, 65535)
                          .env("SERVE_PORT")
                          .help("The port to listen on"),
                      cl::option<&Serve::ratio>().default_value("1").range(0.0, 1.0).help(
                          "The share of requests to answer"),
                      cl::option<&Serve::timeout>()
                          .value_name("DURATION")
                          .default_value("30s")
                          .help("How long a request may take"),
                      cl::option<&Serve::nice>().range(-20, 19).help("The priority to run at"),
                      cl::flag<&Serve::verbose>().short_option('v').help("Say what is served"))
        .named("Serve");
  }
};

}  // namespace serve
