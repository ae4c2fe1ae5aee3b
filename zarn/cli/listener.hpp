// The listener commands: `setup` registers a perch (a listener inbox), `poll` reads it.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
#include <optional>
#include <string>

namespace zarn::cli {

// -- setup ----------------------------------------------------------------------------------------

struct Setup {
  std::string id;
  std::string mode;

  static constexpr auto declaration();
  friend bool operator==(const Setup&, const Setup&) = default;
};

// -- poll -----------------------------------------------------------------------------------------

struct Poll {
  std::string id;
  std::string mode;
  bool setup = false;
  bool live = false;
  bool psyche = false;
  std::uint64_t timeout = 0;
  std::optional<std::string> session_id;
  std::optional<std::uint64_t> pulse_interval;
  bool once = false;

  static constexpr auto declaration();
  friend bool operator==(const Poll&, const Poll&) = default;
};

}  // namespace zarn::cli
