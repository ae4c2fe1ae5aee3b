// The value kinds zarn's own grammar does not use, on a small grammar of their own: lists that
// require a value, lists of every value type and signed numbers. Each is followed through
// matching, extraction, the dump, the argument vector, help, completion, refusal, the
// description and the compatibility gate.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/compat.hpp"
#include "tools/docs.hpp"
#include "tools/json.hpp"
#include "tools/record_names.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/record.hpp"

namespace kinds {

namespace cl = zarn::cmdline;

struct Sum {
  std::vector<std::uint64_t> n;
  static constexpr auto declaration() {
    return cl::record(cl::command("sum", "Add numbers"),
                      cl::positional<&Sum::n>().required().help("The numbers"));
  }
  friend bool operator==(const Sum&, const Sum&) = default;
};

struct Shift {
  std::int32_t by = 0;
  std::optional<std::int64_t> floor;
  std::int64_t amount = 0;
  std::vector<std::int32_t> rest;
  static constexpr auto declaration() {
    return cl::record(
        cl::command("shift", "Shift numbers"), cl::option<&Shift::by>().short_option('b').default_value("-1"),
        cl::option<&Shift::floor>(), cl::positional<&Shift::amount>(), cl::positional<&Shift::rest>());
  }
  friend bool operator==(const Shift&, const Shift&) = default;
};

struct Ids {
  std::vector<std::uint32_t> id;
  static constexpr auto declaration() {
    return cl::record(cl::command("ids", "Name ids"), cl::positional<&Ids::id>());
  }
  friend bool operator==(const Ids&, const Ids&) = default;
};

struct Files {
  std::vector<std::filesystem::path> file;
  static constexpr auto declaration() {
    return cl::record(cl::command("files", "Name files"), cl::positional<&Files::file>().required());
  }
  friend bool operator==(const Files&, const Files&) = default;
};

struct Kinds {
  std::variant<Sum, Shift, Ids, Files> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("kinds", "Every value kind").with_version("1.0"),
                      cl::subcommands<&Kinds::command>())
        .named("Kinds");
  }
  friend bool operator==(const Kinds&, const Kinds&) = default;
};

}  // namespace kinds

namespace {

namespace cl = zarn::cmdline;
using kinds::Kinds;

const cl::Command& grammar = cl::command_of<Kinds>;

std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    words.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  return words;
}

cl::Result<Kinds> parse_line(std::string_view line) {
  const std::vector<std::string_view> words = split(line);
  return cl::parse<Kinds>(cl::Argv(std::span<const std::string_view>(words)));
}

// A line and what it parses to: the dump of the command, or the refusal's kind and message.
struct Case {
  std::string_view line;
  std::string_view dump;  // empty for a refusal
  cl::ErrorKind kind = cl::ErrorKind::ValueValidation;
  std::string_view message = {};
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class ValueKinds : public ::testing::TestWithParam<Case> {};

TEST_P(ValueKinds, ParseDumpAndRoundTrip) {
  const Case& c = GetParam();
  const cl::Result<Kinds> kinds = parse_line(c.line);
  if (c.dump.empty()) {
    ASSERT_FALSE(kinds) << cl::dump(kinds->command);
    EXPECT_EQ(kinds.error().kind(), c.kind);
    EXPECT_EQ(kinds.error().message(), c.message);
    return;
  }
  ASSERT_TRUE(kinds) << kinds.error().render();
  EXPECT_EQ(cl::dump(kinds->command), c.dump);
  // The canonical words parse back to the same record.
  std::vector<std::string> words{"kinds"};
  cl::append_argv(words, kinds->command, grammar);
  const cl::Result<Kinds> again = cl::parse<Kinds>(cl::Argv(std::span<const std::string>(words)));
  ASSERT_TRUE(again) << again.error().render();
  EXPECT_EQ(*again, *kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ValueKinds,
    ::testing::Values(
        // A required list takes one value or more; without one the refusal names it.
        Case{"kinds sum 1 2 18446744073709551615", "Sum { n: [1, 2, 18446744073709551615] }"},
        Case{"kinds sum", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <N>..."},
        Case{"kinds sum 1 x", "", cl::ErrorKind::ValueValidation,
             "invalid value 'x' for '<N>...': expected a whole number in decimal digits"},
        Case{"kinds sum 1 -2", "", cl::ErrorKind::ValueValidation,
             "invalid value '-2' for '<N>...': negative numbers are not allowed"},
        Case{"kinds files", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <FILE>..."},
        Case{"kinds files a -b --c", "Files { file: [\"a\", \"-b\", \"--c\"] }"},
        Case{"kinds files -- -a", "Files { file: [\"-a\"] }"},
        // An optional list of numbers may be empty; each value is checked against its type.
        Case{"kinds ids", "Ids { id: [] }"}, Case{"kinds ids 0 4294967295", "Ids { id: [0, 4294967295] }"},
        Case{"kinds ids 4294967296", "", cl::ErrorKind::ValueValidation,
             "invalid value '4294967296' for '[ID]...': the number must be from 0 to 4294967295"},
        // Signed numbers: "-5" is a value where a signed positional comes next, and an option's
        // value after its name; any other word beginning with '-' is still an option.
        Case{"kinds shift -5", "Shift { by: -1, floor: None, amount: -5, rest: [] }"},
        Case{"kinds shift --by -3 --floor=-9223372036854775808 9223372036854775807 -2147483648 +7 -0",
             "Shift { by: -3, floor: Some(-9223372036854775808), amount: 9223372036854775807, rest: "
             "[-2147483648, 7, 0] }"},
        Case{"kinds shift -b -2 -- -1", "Shift { by: -2, floor: None, amount: -1, rest: [] }"},
        Case{"kinds shift 9223372036854775808", "", cl::ErrorKind::ValueValidation,
             "invalid value '9223372036854775808' for '<AMOUNT>': the number must be from "
             "-9223372036854775808 "
             "to 9223372036854775807"},
        Case{"kinds shift 1 2147483648", "", cl::ErrorKind::ValueValidation,
             "invalid value '2147483648' for '[REST]...': the number must be from -2147483648 to 2147483647"},
        Case{"kinds shift -x", "", cl::ErrorKind::UnexpectedArgument, "unexpected argument '-x' found"},
        Case{"kinds shift 1 --by", "", cl::ErrorKind::InvalidValue,
             "a value is required for '--by <BY>' but none was supplied"},
        Case{"kinds shift --", "", cl::ErrorKind::MissingRequiredArgument,
             "the following required argument was not provided: <AMOUNT>"}));

TEST(ValueKinds, UsageShowsARequiredListAsRequired) {
  const cl::RenderOptions plain{false, 100};
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("sum"), "kinds sum", plain), "kinds sum <N>...");
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("ids"), "kinds ids", plain), "kinds ids [ID]...");
  EXPECT_EQ(cl::usage(*grammar.find_subcommand("shift"), "kinds shift", plain),
            "kinds shift [OPTIONS] <AMOUNT> [REST]...");
}

TEST(ValueKinds, CompletionOffersFilesThroughAListOfPaths) {
  const auto complete = [](std::string_view line, bool trailing_space) {
    std::vector<std::string_view> words = split(line);
    if (trailing_space) words.emplace_back();
    return cl::complete(grammar, cl::Argv(std::span<const std::string_view>(words)), words.size() - 1);
  };
  EXPECT_TRUE(complete("kinds files", true).files);
  EXPECT_TRUE(complete("kinds files a b", true).files);
  EXPECT_FALSE(complete("kinds ids 1", true).files);
  // A word beginning with '-' before a signed positional is still offered the options.
  const cl::Completion options = complete("kinds shift -", false);
  ASSERT_FALSE(options.candidates.empty());
  EXPECT_EQ(options.candidates.front().word, "--by");
}

TEST(ValueKinds, TheGrammarCheckKeepsDigitsFromShortOptionsBesideASignedPositional) {
  static constexpr cl::Arg args[] = {cl::positional("n").i64(), cl::flag("five", "five").short_option('5')};
  static constexpr cl::Command c = cl::command("c", "").with_args(args);
  const cl::Fault f = cl::check(c);
  EXPECT_EQ(f.what, "a short letter cannot be a digit where a positional value is a signed number");
  EXPECT_EQ(f.where, "five");
  static constexpr cl::Arg unsigned_args[] = {cl::positional("n").u64(),
                                              cl::flag("five", "five").short_option('5')};
  EXPECT_TRUE(cl::check(cl::command("c", "").with_args(unsigned_args)).ok());
  static constexpr cl::Arg option_list[] = {cl::option("n", "n").i64().trailing()};
  EXPECT_EQ(cl::check(cl::command("c", "").with_args(option_list)).what,
            "only a positional argument can be a trailing list");
  static constexpr cl::Arg bad_default[] = {cl::option("n", "n").i32().default_value("-2147483649")};
  EXPECT_EQ(cl::check(cl::command("c", "").with_args(bad_default)).what,
            "a default value is not valid for its value type");
}

// The argument `id` of command `command` in a description.
const json::Value& described_arg(const json::Value& description, std::string_view command,
                                 std::string_view id) {
  for (const json::Value& c : description.find("commands")->items) {
    if (c.find("path")->text != command) continue;
    for (const json::Value& a : c.find("arguments")->items) {
      if (a.find("id")->text == id) return a;
    }
  }
  static const json::Value none;
  ADD_FAILURE() << command << " " << id << " is not described";
  return none;
}

json::Value description_of(const cl::Command& root) {
  return *json::parse(docs::json_description(root, docs::record_names<Kinds>())).value;
}

TEST(ValueKinds, TheDescriptionCarriesTypesAndRequiredLists) {
  const json::Value d = description_of(grammar);
  const json::Value& n = described_arg(d, "kinds sum", "n");
  EXPECT_EQ(n.find("type")->text, "u64");
  EXPECT_TRUE(n.find("required")->boolean);
  EXPECT_TRUE(n.find("trailing_list")->boolean);
  EXPECT_EQ(described_arg(d, "kinds shift", "amount").find("type")->text, "i64");
  EXPECT_EQ(described_arg(d, "kinds shift", "rest").find("type")->text, "i32");
  EXPECT_FALSE(described_arg(d, "kinds ids", "id").find("required")->boolean);
}

// The classes the gate gives a change from `before` to `after` of one argument.
std::vector<std::string> gate(const cl::Arg& before, const cl::Arg& after) {
  const cl::Arg was[] = {before};
  const cl::Arg now[] = {after};
  const cl::Command released = cl::command("p", "").with_version("1.0.0").with_args(was);
  const cl::Command current = cl::command("p", "").with_version("1.0.0").with_args(now);
  const compat::Comparison c = compat::compare(*json::parse(docs::json_description(released, {})).value,
                                               *json::parse(docs::json_description(current, {})).value);
  std::vector<std::string> out;
  for (const compat::Difference& d : c.differences)
    out.push_back(std::string(compat::class_name(d.kind)) + ": " + d.what);
  return out;
}

TEST(ValueKinds, TheGateClassesListsAndSignedTypes) {
  const cl::Arg list = cl::positional("n").u64().trailing();
  EXPECT_EQ(gate(list, list.required()),
            std::vector<std::string>{"breaking: p: argument [N]...: optional argument made required"});
  EXPECT_EQ(gate(list.required(), list),
            std::vector<std::string>{"additive: p: argument <N>... no longer required"});
  const cl::Arg one = cl::positional("n").required();
  EXPECT_EQ(gate(one.i32(), one.i64()),
            std::vector<std::string>{"additive: p: argument <N>: value type widened from i32 to i64"});
  EXPECT_EQ(gate(one.u32(), one.i64()),
            std::vector<std::string>{"additive: p: argument <N>: value type widened from u32 to i64"});
  EXPECT_EQ(gate(one.i64(), one.u64()),
            std::vector<std::string>{"breaking: p: argument <N>: value type changed from i64 to u64"});
  EXPECT_EQ(gate(one.i64(), one.i32()),
            std::vector<std::string>{"breaking: p: argument <N>: value type narrowed from i64 to i32"});
}

}  // namespace
