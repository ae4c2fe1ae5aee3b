// The expected texts of rendered snapshots, kept as files in tests/snapshots/ so that the one
// command that regenerates what the grammar gives (`cmake --build --preset default --target
// regenerate`) rewrites them, and their diff is what review reads.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace zarn::test {

// The snapshot `name`, byte for byte; empty when it cannot be read, which no rendering matches.
inline std::string snapshot(std::string_view name) {
  std::ifstream in(ZARN_SOURCE_DIR "/tests/snapshots/" + std::string(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace zarn::test
