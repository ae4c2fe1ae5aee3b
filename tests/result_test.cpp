// Misuse of the public types is impossible or loud in every build, Release included: reading the
// side a `Result` does not hold aborts with a message naming what was read, and an `Argv` cannot
// view a list written in place, which would be gone before the view is read.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

#include "zarn/cli/root.hpp"

namespace {

static_assert(!std::is_constructible_v<zarn::cmdline::Argv, std::initializer_list<std::string_view>>,
              "an Argv must not view a list that dies at the end of its declaration");
static_assert(std::is_constructible_v<zarn::cmdline::Argv, std::span<const std::string_view>>);

TEST(ResultDeathTest, ReadingTheValueOfAnErrorAbortsNamingTheRead) {
  const zarn::cmdline::Result<zarn::cli::Cli> refused = zarn::cli::parse({"zarn", "foobar"});
  ASSERT_FALSE(refused);
  EXPECT_DEATH(static_cast<void>(refused.value()),
               "^Result::value\\(\\) read while the result holds an error of kind invalid-subcommand\n");
  EXPECT_DEATH(static_cast<void>(*refused), "^Result::operator\\* read while the result holds an error");
  EXPECT_DEATH(static_cast<void>(refused->command),
               "^Result::operator-> read while the result holds an error");
}

TEST(ResultDeathTest, ReadingTheErrorOfAValueAbortsNamingTheRead) {
  const zarn::cmdline::Result<zarn::cli::Cli> parsed = zarn::cli::parse({"zarn", "doctor"});
  ASSERT_TRUE(parsed);
  EXPECT_DEATH(static_cast<void>(parsed.error()),
               "^Result::error\\(\\) read while the result holds a value\n");
}

}  // namespace
