// The width that a COLUMNS value gives the help: a whole number above 0, at most 100.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "zarn/cmdline/terminal.hpp"

namespace {

TEST(ColumnsWidth, TakesAWholeNumberAndCapsIt) {
  const struct {
    std::string_view columns;
    std::optional<std::size_t> width;
  } rows[] = {
      {"60", 60},
      {"1", 1},
      {"100", 100},
      {"101", 100},
      {"007", 7},
      {"99999999999999999999999", 100},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"+60", std::nullopt},
      {" 60", std::nullopt},
      {"60 ", std::nullopt},
      {"6O", std::nullopt},
      {"wide", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(zarn::cmdline::columns_width(row.columns), row.width) << row.columns;
}

}  // namespace
