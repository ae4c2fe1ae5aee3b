// `RenderOptions`: how a rendered text may look. Rendering takes them as parameters; reading
// them from a terminal and the environment is the business of `terminal.hpp`.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>

namespace zarn::cmdline {

// Help is never wrapped wider than this, however wide the terminal: long lines read badly.
inline constexpr std::size_t max_width = 100;

struct RenderOptions {
  bool color = false;             // ANSI colour and bold
  std::size_t width = max_width;  // columns to wrap help at
};

}  // namespace zarn::cmdline
