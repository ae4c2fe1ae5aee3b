// The kinds of value an argument takes, one row each: everything the engine and its tools know
// of a kind is read from `value_kinds`, so that a new kind is one row, its reader and its tests.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "zarn/cmdline/internal/number.hpp"

namespace zarn::cmdline {

// A kind of value, its row's place in `value_kinds`. A flag takes no value and is true or false.
// `Custom`: a kind of the program's own (cmdline/declare_kind.hpp), whose row is beside its type
// and not in the table.
enum class ValueType : std::uint8_t { Flag, Text, Path, U64, U32, I64, I32, U16, U8, I8, I16, F64, Custom };

// What a record's member of a kind holds: the storage decides the C++ type of the member.
enum class Storage : std::uint8_t {
  Flag,      // bool
  Text,      // std::string, valid UTF-8
  Path,      // std::filesystem::path (cmdline/declare_path.hpp), any bytes
  Unsigned,  // the unsigned integer of `bits` bits
  Signed,    // the signed integer of `bits` bits
  Float,     // double, kept as its bits
  Custom,    // the program's own type, read from the word as given
};

// How a record's JSON writes a value of the kind.
enum class JsonForm : std::uint8_t { Boolean, String, Number };

// Reads a word of a number kind into the bits of its value (a signed one as its 64-bit two's
// complement, a double as its IEEE bits), or says why the word is no such number. `constexpr`: defaults are
// read with it when a grammar is compiled.
using NumberReader = internal::NumberError (*)(std::string_view word, std::uint64_t& bits);

struct ValueKind {
  ValueType type;
  std::string_view id;       // its name in a grammar's description: "u64"
  std::string_view noun;     // what a programmer reading a type mismatch is told it is
  std::string_view accepts;  // what a person may give for it, in help and pages
  // Why a number beyond the kind's limits is refused; empty for a kind that is no number.
  std::string_view range;
  std::string_view member;  // the plain member type, as a programmer writes it
  Storage storage;
  std::uint8_t bits;     // of a number kind; 0 otherwise
  bool optional_member;  // a record may hold `std::optional` of the member
  bool list_member;      // a record may hold `std::vector` of the member (a trailing list)
  JsonForm json;
  NumberReader read;  // null: a kind kept as given (text, path) or a flag
  // The words at the edges of its reader that a comparison of two readers tries, beside
  // `common_edge_words`.
  std::span<const std::string_view> edges;

  constexpr bool is_number() const { return read != nullptr; }
  // Values of a signed kind may begin with '-': a word such as "-5" fills such an argument
  // instead of being read as an option.
  constexpr bool is_signed() const { return storage == Storage::Signed || storage == Storage::Float; }
  constexpr bool is_integer() const { return storage == Storage::Unsigned || storage == Storage::Signed; }
  // Every kind but a path takes valid UTF-8 only.
  constexpr bool utf8_only() const { return storage != Storage::Path; }
};

namespace internal {

inline constexpr std::string_view no_edges[] = {""};
inline constexpr std::string_view u64_edges[] = {"18446744073709551615", "18446744073709551616"};
inline constexpr std::string_view u32_edges[] = {"4294967295", "4294967296"};
inline constexpr std::string_view u16_edges[] = {"65535", "65536"};
inline constexpr std::string_view i64_edges[] = {"9223372036854775807", "9223372036854775808",
                                                 "-9223372036854775808", "-9223372036854775809"};
inline constexpr std::string_view i32_edges[] = {"2147483647", "2147483648", "-2147483648", "-2147483649"};
inline constexpr std::string_view u8_edges[] = {"255", "256"};
inline constexpr std::string_view i8_edges[] = {"127", "128", "-128", "-129"};
inline constexpr std::string_view i16_edges[] = {"32767", "32768", "-32768", "-32769"};
inline constexpr std::string_view double_edges[] = {"0.5",
                                                    ".5",
                                                    "5.",
                                                    "1e3",
                                                    "1E-3",
                                                    "-0.0",
                                                    "2.50",
                                                    "inf",
                                                    "nan",
                                                    "0x10",
                                                    "1_000",
                                                    "1e22",
                                                    "9.99999999999999e21",
                                                    "1e-22",
                                                    "1e-23",
                                                    "123456789012345",
                                                    "1234567890123456"};

}  // namespace internal

// Words every pair of readers is tried with: signs, leading zeros, the empty word, bytes that
// are not UTF-8 and one that is.
inline constexpr std::string_view common_edge_words[] = {
    "", "0", "5", "+5", "007", "-0", "-1", "+", "-", "x", "5x", " 5", "-5", "\xff", "\xc3\xa9",
};

// Rows in the order of `ValueType`.
inline constexpr ValueKind value_kinds[] = {
    {ValueType::Flag,
     "flag",
     "a flag (true or false)",
     "a flag, taking no value",
     "",
     "bool",
     Storage::Flag,
     0,
     false,
     false,
     JsonForm::Boolean,
     nullptr,
     {}},
    {ValueType::Text, "text", "text", "text", "", "std::string", Storage::Text, 0, true, true,
     JsonForm::String, nullptr, internal::no_edges},
    {ValueType::Path, "path", "a path", "a file path", "", "std::filesystem::path", Storage::Path, 0, true,
     true, JsonForm::String, nullptr, internal::no_edges},
    {ValueType::U64, "u64", "an unsigned 64-bit integer", "a whole number from 0 to 18446744073709551615",
     "the number must be from 0 to 18446744073709551615", "std::uint64_t", Storage::Unsigned, 64, true, true,
     JsonForm::Number, internal::read_u64, internal::u64_edges},
    {ValueType::U32, "u32", "an unsigned 32-bit integer", "a whole number from 0 to 4294967295",
     "the number must be from 0 to 4294967295", "std::uint32_t", Storage::Unsigned, 32, true, true,
     JsonForm::Number, internal::read_integer<0, 4294967295U>, internal::u32_edges},
    {ValueType::I64, "i64", "a signed 64-bit integer",
     "a whole number from -9223372036854775808 to 9223372036854775807",
     "the number must be from -9223372036854775808 to 9223372036854775807", "std::int64_t", Storage::Signed,
     64, true, true, JsonForm::Number,
     internal::read_integer<std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()>,
     internal::i64_edges},
    {ValueType::I32, "i32", "a signed 32-bit integer", "a whole number from -2147483648 to 2147483647",
     "the number must be from -2147483648 to 2147483647", "std::int32_t", Storage::Signed, 32, true, true,
     JsonForm::Number, internal::read_integer<-2147483648LL, 2147483647U>, internal::i32_edges},
    {ValueType::U16, "u16", "an unsigned 16-bit integer", "a whole number from 0 to 65535",
     "the number must be from 0 to 65535", "std::uint16_t", Storage::Unsigned, 16, true, true,
     JsonForm::Number, internal::read_integer<0, 65535U>, internal::u16_edges},
    {ValueType::U8, "u8", "an unsigned 8-bit integer", "a whole number from 0 to 255",
     "the number must be from 0 to 255", "std::uint8_t", Storage::Unsigned, 8, true, true, JsonForm::Number,
     internal::read_integer<0, 255U>, internal::u8_edges},
    {ValueType::I8, "i8", "a signed 8-bit integer", "a whole number from -128 to 127",
     "the number must be from -128 to 127", "std::int8_t", Storage::Signed, 8, true, true, JsonForm::Number,
     internal::read_integer<-128, 127U>, internal::i8_edges},
    {ValueType::I16, "i16", "a signed 16-bit integer", "a whole number from -32768 to 32767",
     "the number must be from -32768 to 32767", "std::int16_t", Storage::Signed, 16, true, true,
     JsonForm::Number, internal::read_integer<-32768, 32767U>, internal::i16_edges},
    {ValueType::F64, "double", "a double",
     "a decimal number such as 0.25 or 1e-3, of at most 15 significant digits, none past the 22nd "
     "decimal place, less than 1e22 in size",
     "the number must have at most 15 significant digits, none past the 22nd decimal place, and be "
     "less than 1e22 in size",
     "double", Storage::Float, 64, true, true, JsonForm::Number, internal::read_double,
     internal::double_edges},
};

// Whether a word is a value of a kind of the program's own; if not, `why` says why, as its
// refusal says it (constant text).
using WordCheck = bool (*)(std::string_view word, std::string_view& why);

// A kind of the program's own: its row, as help, pages and the description read any kind's, and
// its reader, which the matcher and `check()` run.
struct OwnKind {
  ValueKind row;
  WordCheck check;
};

// The row of a kind of the table; a kind of the program's own has its row beside its type, which
// its arguments point to (`Arg::kind`).
constexpr const ValueKind& value_kind_of(ValueType type) {
  return value_kinds[static_cast<std::size_t>(type)];
}

// The row of the kind whose description names it `id`, or null.
constexpr const ValueKind* kind_named(std::string_view id) {
  for (const ValueKind& k : value_kinds) {
    if (k.id == id) return &k;
  }
  return nullptr;
}

// A kind of the program's own is not: a word that begins with '-' is an option there.
constexpr bool is_signed(ValueType t) { return t != ValueType::Custom && value_kind_of(t).is_signed(); }

// Why `word` was refused by the reader of `kind`, as a refusal says it.
constexpr std::string_view number_problem(internal::NumberError e, const ValueKind& kind) {
  switch (e) {
    case internal::NumberError::Empty: return "a number is required, but the value is empty";
    case internal::NumberError::Negative: return "negative numbers are not allowed";
    case internal::NumberError::NotDigits:
      return kind.is_integer() ? "expected a whole number in decimal digits"
                               : "expected a decimal number such as 0.25 or 1e-3";
    case internal::NumberError::OutOfRange: return kind.range;
    case internal::NumberError::None: break;
  }
  return "";
}

// A bound of a declared range as the programmer wrote it: a whole number (signed or not) or a
// double, its bits as `NumberReader` keeps a value of that form.
struct NumberBound {
  Storage form = Storage::Unsigned;  // Unsigned, Signed or Float
  std::uint64_t bits = 0;
};

template <class N>
constexpr NumberBound number_bound(N n) {
  if constexpr (std::is_floating_point_v<N>)
    return {Storage::Float, std::bit_cast<std::uint64_t>(static_cast<double>(n))};
  else if constexpr (std::is_signed_v<N>)
    return {Storage::Signed, static_cast<std::uint64_t>(static_cast<std::int64_t>(n))};
  else
    return {Storage::Unsigned, static_cast<std::uint64_t>(n)};
}

// `bound` as the bits of a value of `kind`, when it is one: a whole number within the kind's
// limits for an integer kind, a finite double less than 1e22 in size or a whole number of at most
// 2^53 for the double.
constexpr bool bound_of_kind(const ValueKind& kind, NumberBound bound, std::uint64_t& out) {
  if (kind.storage == Storage::Float) {
    if (bound.form == Storage::Float) {
      // A value its reader reads: finite, and less than 1e22 in size (a NaN fails both tests).
      const double d = std::bit_cast<double>(bound.bits);
      if (!(d > -1e22 && d < 1e22)) return false;
      out = bound.bits;
      return true;
    }
    constexpr std::uint64_t exact = std::uint64_t{1} << 53;
    const bool negative = bound.form == Storage::Signed && static_cast<std::int64_t>(bound.bits) < 0;
    const std::uint64_t magnitude = negative ? ~bound.bits + 1 : bound.bits;
    if (magnitude > exact) return false;
    const double d = static_cast<double>(magnitude);
    out = std::bit_cast<std::uint64_t>(negative ? -d : d);
    return true;
  }
  if (!kind.is_integer() || bound.form == Storage::Float) return false;
  const std::uint64_t top = kind.bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kind.bits) - 1;
  const bool negative = bound.form == Storage::Signed && static_cast<std::int64_t>(bound.bits) < 0;
  if (kind.storage == Storage::Unsigned) {
    if (negative || bound.bits > top) return false;
  } else if (negative ? ~bound.bits + 1 > (top >> 1) + 1 : bound.bits > (top >> 1)) {
    return false;
  }
  out = bound.bits;
  return true;
}

// Whether value `a` is below value `b`, both the bits of values of `kind`.
constexpr bool number_below(const ValueKind& kind, std::uint64_t a, std::uint64_t b) {
  if (kind.storage == Storage::Float) return std::bit_cast<double>(a) < std::bit_cast<double>(b);
  if (kind.storage == Storage::Signed) return static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b);
  return a < b;
}

namespace internal {

// The rows are in the order of the enumeration, a number kind's range is said alike in help and
// in its refusal, and its bits fit its storage.
constexpr bool rows_agree() {
  for (std::size_t i = 0; i < std::size(value_kinds); ++i) {
    const ValueKind& k = value_kinds[i];
    if (static_cast<std::size_t>(k.type) != i) return false;
    const bool integer = k.is_integer();
    const bool number = integer || k.storage == Storage::Float;
    if (number != k.is_number() || number != !k.range.empty()) return false;
    if (number && (k.bits == 0 || k.bits > 64 || (k.bits & (k.bits - 1)) != 0)) return false;
    if (!number && k.bits != 0) return false;
    if (integer) {
      const std::string_view said = "the number must be from ";
      const std::string_view shown = "a whole number from ";
      if (!k.range.starts_with(said) || !k.accepts.starts_with(shown) ||
          k.range.substr(said.size()) != k.accepts.substr(shown.size()))
        return false;
    }
    if ((k.json == JsonForm::Number) != number ||
        (k.json == JsonForm::Boolean) != (k.storage == Storage::Flag))
      return false;
  }
  return true;
}
static_assert(rows_agree(), "a row of value_kinds disagrees with itself or is out of order");

}  // namespace internal

}  // namespace zarn::cmdline
