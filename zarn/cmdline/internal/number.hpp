// The readers of the integer value kinds (cmdline/value_kind.hpp points each row at one).
// `constexpr`, so that defaults are checked at compile time.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace zarn::cmdline::internal {

enum class NumberError : std::uint8_t {
  None,
  Empty,       // no text at all
  Negative,    // a minus sign where none is allowed
  NotDigits,   // anything but decimal digits after the sign
  OutOfRange,  // beyond the type's range
};

// One or more decimal digits, their value at most 2^64-1. Leading zeros are allowed.
constexpr NumberError parse_digits(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return NumberError::NotDigits;
  std::uint64_t v = 0;
  bool overflow = false;
  for (char c : s) {
    if (c < '0' || c > '9') return NumberError::NotDigits;
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
    v = v * 10 + d;
  }
  if (overflow) return NumberError::OutOfRange;
  out = v;
  return NumberError::None;
}

// One or more decimal digits after at most one '+', 0 to 2^64-1: a minus sign is refused as
// such, even on "-0".
constexpr NumberError read_u64(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return NumberError::Empty;
  if (s[0] == '-') return NumberError::Negative;
  if (s[0] == '+') s.remove_prefix(1);
  return parse_digits(s, out);
}

// One or more decimal digits after at most one '+' or '-', from `Low` to `High` ("-0" is 0, so
// an unsigned kind read so refuses "-1" as out of its range). The value is kept as the 64-bit
// two's complement of a negative number.
template <std::int64_t Low, std::uint64_t High>
constexpr NumberError read_integer(std::string_view s, std::uint64_t& out) {
  static_assert(Low <= 0);
  if (s.empty()) return NumberError::Empty;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  if (const NumberError e = parse_digits(s, magnitude); e != NumberError::None) return e;
  // The magnitude of `Low`, negated as unsigned so that -2^63 needs no signed value it cannot hold.
  constexpr std::uint64_t low_magnitude = ~static_cast<std::uint64_t>(Low) + 1;
  if (negative ? magnitude > low_magnitude : magnitude > High) return NumberError::OutOfRange;
  out = negative ? ~magnitude + 1 : magnitude;
  return NumberError::None;
}

}  // namespace zarn::cmdline::internal
