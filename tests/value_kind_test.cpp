// The table of value kinds: each number kind's reader at the edges of its range, each row's
// member type read back to the row, and the description's schema naming exactly the table's kinds.
#include "zarn/cmdline/value_kind.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cli/fields.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/gen/json.hpp"

namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;
using cl::ValueType;
using Error = cl::internal::NumberError;

// One row of the table below: the word handed to the reader of the kind `type`, and what must come
// back. A row for a refused word leaves `value` at 0, and the test does not compare it.
struct ReadCase {
  ValueType type;
  std::string_view word;
  Error error;
  std::int64_t value = 0;  // as the signed reading of the bits; a u64 above 2^63 is negative here
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its kind and
// quoted word, where it would otherwise print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << cl::value_kind_of(c.type).id << " \"" << c.word << '"';
}

class Reader : public ::testing::TestWithParam<ReadCase> {};

// The reader is taken from the table row of the kind, so the test goes through the same function
// pointer or member that the row offers to its callers.
TEST_P(Reader, ReadsTheWordOrSaysWhy) {
  const ReadCase& c = GetParam();
  const cl::ValueKind& kind = cl::value_kind_of(c.type);
  ASSERT_TRUE(kind.is_number());
  // A marker that no accepted word in the rows reads as, so that a reader which writes its output
  // before refusing the word is caught below.
  std::uint64_t bits = 12345;
  EXPECT_EQ(kind.read(c.word, bits), c.error);
  if (c.error == Error::None) {
    // The whole 64 bits are compared, so a reader of a narrower signed kind must extend the sign:
    // "-5" as an i32 must leave the bits of the 64-bit -5. The largest u64 has every bit set and
    // so reads as -1 here.
    EXPECT_EQ(static_cast<std::int64_t>(bits), c.value);
  } else {
    EXPECT_EQ(bits, 12345U) << "a refused word leaves the value alone";
    EXPECT_FALSE(cl::number_problem(c.error, kind).empty());
  }
}

// The literal 9223372036854775808 does not fit a signed 64-bit integer, and the minus sign is
// applied after the literal is read, so the minimum is built from the largest value instead.
constexpr std::int64_t i64_min = -9223372036854775807LL - 1;

// The rows take words on both sides of each limit, and the places where the kinds differ: "-0" is
// refused as negative for a u64 but reads as 0 for a u32, where "-1" is out of range. A word of
// too many digits with an 'x' at its end is NotDigits, so a reader cannot stop at the overflow; it
// has to look at the rest of the word first.
INSTANTIATE_TEST_SUITE_P(
    ValueKinds, Reader,
    ::testing::Values(
        ReadCase{ValueType::U64, "", Error::Empty}, ReadCase{ValueType::U64, "+5", Error::None, 5},
        ReadCase{ValueType::U64, "007", Error::None, 7}, ReadCase{ValueType::U64, "-0", Error::Negative},
        ReadCase{ValueType::U64, "+", Error::NotDigits}, ReadCase{ValueType::U64, "5x", Error::NotDigits},
        ReadCase{ValueType::U64, "18446744073709551615", Error::None, -1},
        ReadCase{ValueType::U64, "18446744073709551616", Error::OutOfRange},
        ReadCase{ValueType::U64, "99999999999999999999x", Error::NotDigits},
        ReadCase{ValueType::U32, "-0", Error::None, 0}, ReadCase{ValueType::U32, "-1", Error::OutOfRange},
        ReadCase{ValueType::U32, "-", Error::NotDigits}, ReadCase{ValueType::U32, "", Error::Empty},
        ReadCase{ValueType::U32, "4294967295", Error::None, 4294967295},
        ReadCase{ValueType::U32, "4294967296", Error::OutOfRange},
        ReadCase{ValueType::I64, "-9223372036854775808", Error::None, i64_min},
        ReadCase{ValueType::I64, "-9223372036854775809", Error::OutOfRange},
        ReadCase{ValueType::I64, "9223372036854775807", Error::None, 9223372036854775807},
        ReadCase{ValueType::I64, "9223372036854775808", Error::OutOfRange},
        ReadCase{ValueType::I64, "+-1", Error::NotDigits}, ReadCase{ValueType::I32, "-5", Error::None, -5},
        ReadCase{ValueType::I32, "-2147483648", Error::None, -2147483648LL},
        ReadCase{ValueType::I32, "-2147483649", Error::OutOfRange},
        ReadCase{ValueType::I32, "2147483647", Error::None, 2147483647},
        ReadCase{ValueType::I32, "2147483648", Error::OutOfRange}));

// Each row's member type is read back to the row: declarations, bindings and zarn's fields
// find every kind through it.
template <std::size_t... I>
constexpr bool members_map_back(std::index_sequence<I...>) {
  // The fold joins one comparison per index with &&, so a single row whose member type is
  // unsupported or leads to another kind makes the whole result false.
  return ((cl::FieldType<cl::plain_member_t<I>>::supported &&
           cl::FieldType<cl::plain_member_t<I>>::type == cl::value_kinds[I].type) &&
          ...);
}
// The count comes from the table itself, so a row added there is checked here with no change to
// this line.
static_assert(members_map_back(std::make_index_sequence<std::size(cl::value_kinds)>{}));
// `long long` is a type distinct from `long` even at the same width, so this line holds where
// std::int64_t is `long`.
static_assert(!cl::FieldType<long long>::supported && !cl::FieldType<char>::supported &&
              !cl::FieldType<float>::supported && !cl::FieldType<long double>::supported);

// The requires-expression turns a FieldValue that cannot be built from a pointer to T into false,
// where writing the construction directly would stop the compilation.
template <class T>
constexpr bool field_may_hold = requires(const T* p) {
  zarn::cli::FieldValue(p);
};
// The last term is the negative case: without it, a FieldValue that accepted a pointer to anything
// would pass too.
static_assert(field_may_hold<std::optional<std::int64_t>> && field_may_hold<std::vector<std::uint64_t>> &&
              field_may_hold<std::vector<std::filesystem::path>> && !field_may_hold<std::optional<bool>>);

TEST(ValueKindTable, TheSchemaNamesEveryKindOfTheTableAndNoOther) {
  std::ifstream in(ZARN_SOURCE_DIR "/docs/commands.schema.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto schema = json::parse(text.str());
  ASSERT_TRUE(schema.value) << schema.error;
  // The one "enum" of the schema is the argument's type.
  std::vector<std::string> named;
  // A walk of the whole schema with its own stack instead of recursion. The pointers lead into
  // `schema.value`, which must stay unchanged until the loop ends.
  std::vector<const json::Value*> todo{&*schema.value};
  while (!todo.empty()) {
    const json::Value* v = todo.back();
    todo.pop_back();
    for (const auto& [key, member] : v->members) {
      // The key is matched at any depth, so a second "enum" anywhere in the schema would add its
      // words to `named` and fail the comparison at the end.
      if (key == "enum")
        for (const json::Value& word : member.items) named.push_back(word.text);
      todo.push_back(&member);
    }
    for (const json::Value& item : v->items) todo.push_back(&item);
  }
  std::vector<std::string> ids;
  for (const cl::ValueKind& k : cl::value_kinds) ids.emplace_back(k.id);
  // A kind of the program's own is "custom" there, named by the argument's "kind".
  ids.emplace_back("custom");
  // Vectors compare in order, so the schema must list the kinds in the order of the table, with
  // "custom" last.
  EXPECT_EQ(named, ids);
}

}  // namespace
