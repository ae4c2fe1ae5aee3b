// Reading the integer value types. `constexpr`, so that defaults are checked at compile time.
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

// One or more decimal digits after at most one '+', 0 to 2^64-1.
constexpr NumberError parse_u64(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return NumberError::Empty;
  if (s[0] == '-') return NumberError::Negative;
  if (s[0] == '+') s.remove_prefix(1);
  return parse_digits(s, out);
}

// One or more decimal digits after at most one '+' or '-': the sign and the magnitude.
constexpr NumberError parse_signed_magnitude(std::string_view s, bool& negative, std::uint64_t& magnitude) {
  if (s.empty()) return NumberError::Empty;
  negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  return parse_digits(s, magnitude);
}

// One or more decimal digits after at most one '+' or '-', read as a signed 64-bit number and
// then required to lie in 0 to 2^32-1 (so "-0" is 0).
constexpr NumberError parse_u32(std::string_view s, std::uint32_t& out) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (const NumberError e = parse_signed_magnitude(s, negative, magnitude); e != NumberError::None) return e;
  if (negative && magnitude != 0) return NumberError::OutOfRange;
  if (magnitude > std::numeric_limits<std::uint32_t>::max()) return NumberError::OutOfRange;
  out = static_cast<std::uint32_t>(magnitude);
  return NumberError::None;
}

// One or more decimal digits after at most one '+' or '-', -2^63 to 2^63-1.
constexpr NumberError parse_i64(std::string_view s, std::int64_t& out) {
  bool negative = false;
  std::uint64_t magnitude = 0;
  if (const NumberError e = parse_signed_magnitude(s, negative, magnitude); e != NumberError::None) return e;
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > max + (negative ? 1 : 0)) return NumberError::OutOfRange;
  // Negated as unsigned, so that -2^63 needs no signed value it cannot hold.
  out = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
  return NumberError::None;
}

// As `parse_i64`, then required to lie in -2^31 to 2^31-1.
constexpr NumberError parse_i32(std::string_view s, std::int32_t& out) {
  std::int64_t n = 0;
  if (const NumberError e = parse_i64(s, n); e != NumberError::None) return e;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return NumberError::OutOfRange;
  out = static_cast<std::int32_t>(n);
  return NumberError::None;
}

}  // namespace zarn::cmdline::internal
