// The columns a text takes on a terminal, by which help is aligned and wrapped: control
// characters take none, combining marks none, wide characters two, a byte that is not UTF-8 one
// (it is shown as U+FFFD).
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "zarn/cmdline/text.hpp"

namespace {

TEST(DisplayWidth, CountsTheColumnsEachCharacterTakes) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"", 0},          {"abc", 3},          {"a\tb", 2}, {"\x1f\x7f", 0}, {" ~", 2}, {"caf\xc3\xa9", 4},
      {"e\xcc\x81", 1}, {"\xe4\xb8\xad", 2}, {"\xff", 1},
  };
  for (const auto& [text, width] : cases) {
    EXPECT_EQ(zarn::cmdline::display_width(text), width) << zarn::cmdline::quoted(text);
  }
}

}  // namespace
