// A small grammar of the number kinds beyond zarn's own, declared ranges and environment
// fallbacks: what tests/kinds_test.cpp parses, refuses, writes back and describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/declare.hpp"

namespace tune {

namespace cl = zarn::cmdline;

struct Set {
  std::uint8_t level = 0;
  std::int8_t offset = 0;
  std::optional<std::int16_t> shift;
  double ratio = 0;
  std::uint16_t port = 0;
  std::optional<std::string> name;
  std::vector<double> weight;
  static constexpr auto declaration() {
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
  std::variant<Set> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("tune", "Tune numbers"), cl::subcommands<&Tune::command>()).named("Tune");
  }
  friend bool operator==(const Tune&, const Tune&) = default;
};

}  // namespace tune
