// The self-checking executable: the 42 named parse cases of the zarn grammar (tests/cli_parse.hpp).
// Each case parses one fixed argument vector and checks the whole record it gets; a failing check
// throws, and the test registered for the case reports it at the case's line. The runner is
// GoogleTest, so its command line (filters, listing, repeat, shuffle, reports) is GoogleTest's own.
#include "tests/cli_parse.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zarn::cases::SuiteCase;

// What the runner is told of a case.
struct CaseDescriptor {
  std::string_view name;
  bool ignored;
  std::string_view file;
  unsigned start_line;
  unsigned start_column;
  unsigned end_line;
  unsigned end_column;
  const SuiteCase* body;
};

// The cases sorted by name, byte order, each name once.
std::vector<CaseDescriptor> registry() {
  std::vector<CaseDescriptor> all;
  for (const SuiteCase& c : zarn::cases::suite_cases()) {
    const auto column = zarn::cases::name_column;
    all.push_back({c.name, false, zarn::cases::source_file, c.line, column, c.line,
                   static_cast<unsigned>(column + c.name.size()), &c});
  }
  std::sort(all.begin(), all.end(),
            [](const CaseDescriptor& a, const CaseDescriptor& b) { return a.name < b.name; });
  const auto twice =
      std::adjacent_find(all.begin(), all.end(),
                         [](const CaseDescriptor& a, const CaseDescriptor& b) { return a.name == b.name; });
  if (twice != all.end()) {
    std::fprintf(stderr, "two cases are named %.*s\n", static_cast<int>(twice->name.size()),
                 twice->name.data());
    std::exit(2);
  }
  return all;
}

// Runs one case; its failure becomes a GoogleTest failure at the case's line.
class RegisteredCase : public ::testing::Test {
 public:
  explicit RegisteredCase(const SuiteCase& body) : body_(body) {}
  void TestBody() override {
    try {
      zarn::cases::run_case(body_);
    } catch (const zarn::cases::CaseFailure& failure) {
      ADD_FAILURE_AT(std::string(zarn::cases::source_file).c_str(), static_cast<int>(failure.line))
          << failure.message;
    }
  }

 private:
  const SuiteCase& body_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (const CaseDescriptor& c : registry()) {
    const std::string name = c.ignored ? "DISABLED_" + std::string(c.name) : std::string(c.name);
    ::testing::RegisterTest("cli_parse", name.c_str(), nullptr, nullptr, std::string(c.file).c_str(),
                            static_cast<int>(c.start_line),
                            [body = c.body]() -> ::testing::Test* { return new RegisteredCase(*body); });
  }
  return RUN_ALL_TESTS();
}
