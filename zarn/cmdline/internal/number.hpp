// The readers of the number value kinds (cmdline/value_kind.hpp points each row at one).
// `constexpr`, so that defaults are checked at compile time.
#pragma once

#include <bit>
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

// The powers of ten that a double holds exactly.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal number into the bits of the nearest double: an optional '+' or '-', digits with at
// most one '.' among or around them (at least one digit), then an optional exponent, 'e' or 'E'
// and a signed whole number. Read exactly, by one rounded multiplication or division of two
// doubles that hold their values exactly, so the word may have at most 15 significant digits,
// none past the 22nd decimal place, and be less than 1e22: a general conversion costs a program
// hundreds of kilobytes, and a command line's ratios and scales fit well inside. No "inf",
// "nan", hexadecimal, '_' or space: each is refused as not a decimal number.
constexpr NumberError read_double(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return NumberError::Empty;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::uint64_t significand = 0;
  int significant = 0;  // digits in `significand`, leading zeros not counted
  int digits = 0;
  int scale = 0;  // the power of ten `significand` is multiplied by
  bool point = false;
  bool too_many = false;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++digits;
    if (point) --scale;
    if (significand == 0 && c == '0') continue;
    if (significant < 18) {
      significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
      ++significant;
    } else {
      // A digit beyond those kept: a zero only scales the value, any other is one too many.
      ++scale;
      too_many = too_many || c != '0';
    }
  }
  if (digits == 0) return NumberError::NotDigits;
  if (i < s.size()) {
    if (s[i] != 'e' && s[i] != 'E') return NumberError::NotDigits;
    std::string_view e = s.substr(i + 1);
    bool e_negative = false;
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) {
      e_negative = e[0] == '-';
      e.remove_prefix(1);
    }
    std::uint64_t exponent = 0;
    const NumberError error = parse_digits(e, exponent);
    if (error == NumberError::NotDigits) return error;
    if (significand != 0 && (error != NumberError::None || exponent > 400)) return NumberError::OutOfRange;
    if (significand != 0) scale += e_negative ? -static_cast<int>(exponent) : static_cast<int>(exponent);
  }
  if (too_many) return NumberError::OutOfRange;
  // Trailing zeros of the significand belong to the scale.
  while (significand != 0 && significand % 10 == 0) {
    significand /= 10;
    --significant;
    ++scale;
  }
  double value = 0;
  if (significand != 0) {
    if (significant > 15 || scale < -22 || scale + significant > 22) return NumberError::OutOfRange;
    value = static_cast<double>(significand);
    if (scale < 0) value /= exact_powers_of_ten[-scale];
    if (scale > 0) value *= exact_powers_of_ten[scale];
  }
  out = std::bit_cast<std::uint64_t>(negative ? -value : value);
  return NumberError::None;
}

}  // namespace zarn::cmdline::internal
