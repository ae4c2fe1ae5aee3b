// A value type changed between two releases: widened (every word the old type took, the new one
// takes too) is additive, narrowed or changed to an unknown type is breaking.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tools/compat.hpp"
#include "tools/docs.hpp"
#include "tools/json.hpp"
#include "zarn/cmdline/check.hpp"

namespace {

namespace cl = zarn::cmdline;

// Four copies of one command differ only in the type that --value takes, so comparing two of them
// isolates a type change. Each command is rendered to its JSON description and parsed back before
// the comparison, so the expected texts depend on the description carrying the value type.
constexpr cl::Arg text_args[] = {cl::option("value", "value")};
constexpr cl::Arg path_args[] = {cl::option("value", "value").path()};
constexpr cl::Arg u32_args[] = {cl::option("value", "value").u32()};
constexpr cl::Arg u64_args[] = {cl::option("value", "value").u64()};
constexpr cl::Command as_text = cl::command("tool", "A tool").with_args(text_args);
constexpr cl::Command as_path = cl::command("tool", "A tool").with_args(path_args);
constexpr cl::Command as_u32 = cl::command("tool", "A tool").with_args(u32_args);
constexpr cl::Command as_u64 = cl::command("tool", "A tool").with_args(u64_args);

json::Value description(const cl::Command& root) {
  const json::ParseResult parsed = json::parse(docs::json_description(root, docs::RecordNames{"Tool", {}}));
  EXPECT_TRUE(parsed.value) << parsed.error;
  // EXPECT_TRUE records a failed parse but does not stop the function, so an empty result falls
  // back to a default Value here.
  return parsed.value.value_or(json::Value());
}

// Each difference as "class: what", one a line.
std::string differences(const cl::Command& released, const cl::Command& current) {
  const compat::Comparison c = compat::compare(description(released), description(current));
  // Starting from the error text makes a failed comparison show up in the mismatch instead of
  // reading as no differences.
  std::string out = c.error;
  for (const compat::Difference& d : c.differences) {
    out += std::string(compat::class_name(d.kind)) + ": " + d.what + "\n";
  }
  return out;
}

TEST(CompatTypes, WideningIsAdditiveAndNarrowingBreaking) {
  struct Case {
    const cl::Command& released;
    const cl::Command& current;
    std::string_view expected;
  };
  // A number such as 7 is also text, so u64 to text widens, while text to u32 would lose a word
  // like "abc". The whole output is matched, so an extra difference fails the case too.
  const Case cases[] = {
      {as_text, as_path, "additive: tool: option --value: value type widened from text to path\n"},
      {as_path, as_text, "breaking: tool: option --value: value type narrowed from path to text\n"},
      {as_u32, as_u64, "additive: tool: option --value: value type widened from u32 to u64\n"},
      {as_u64, as_text, "additive: tool: option --value: value type widened from u64 to text\n"},
      {as_text, as_u32, "breaking: tool: option --value: value type narrowed from text to u32\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(differences(c.released, c.current), c.expected);
}

}  // namespace
