// Defaults that a member's initializer gives (`std::uint32_t limit = 20;`), read when the
// record's command is derived and kept as the text a person would type.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "zarn/cmdline/declare_member.hpp"

namespace zarn::cmdline::detail {

// A default that the member's initializer gives: where the record can be made at compile time
// and the initializer gives another value than the type's empty one (`std::uint32_t limit = 20;`,
// not `= 0`, which only keeps the member from being indeterminate), for a member of an integer,
// text or an enum with words. A path cannot be made at compile time.
template <auto P>
constexpr bool initializer_differs() {
  using R = typename member_pointer<decltype(P)>::record;
  using M = member_of<P>;
  return !(R{}.*P == M{});
}

template <auto P>
concept initial_member = kind_of<P>
== FieldKind::Value&& FieldType<member_of<P>>::supported &&
    (std::is_integral_v<member_of<P>> || std::is_same_v<member_of<P>, std::string> ||
     worded_enum<member_of<P>>);

// Whether making `R` makes an std::string or a path: clang 14 cannot make libstdc++ 12's string
// at compile time where g++ can, so such a record reads no initializer on any compiler, and the
// grammar is the same whichever builds it. Only the first record of a variant is made.
template <class R>
constexpr bool holds_text();

template <class M>
struct first_record {
  using type = void;
};
template <class R, class... Rs>
struct first_record<std::variant<R, Rs...>> {
  using type = R;
};

template <class M>
constexpr bool makes_text() {
  if constexpr (worded_enum<M>) {
    return false;
  } else if constexpr (!std::is_void_v<typename first_record<M>::type>) {
    return holds_text<typename first_record<M>::type>();
  } else if constexpr (FieldType<M>::supported && FieldType<M>::kind == FieldKind::Value) {
    return FieldType<M>::type == ValueType::Text || FieldType<M>::type == ValueType::Path;
  } else {
    return false;
  }
}

template <auto P>
concept has_initializer_default =
    initial_member<P> && !holds_text<typename member_pointer<decltype(P)>::record>() && requires {
  typename std::bool_constant<initializer_differs<P>()>;
}
&&initializer_differs<P>();

// The initializer's value as a person types it, kept as constant data.
template <auto P>
struct InitialText {
  using R = typename member_pointer<decltype(P)>::record;
  using M = member_of<P>;
  static constexpr std::size_t capacity = [] {
    if constexpr (std::is_same_v<M, std::string>)
      return (R{}.*P).size();
    else
      return std::size_t{20};  // the sign and digits of any 64-bit integer
  }();
  static constexpr auto spelled = [] {
    struct {
      std::array<char, capacity> chars{};
      std::size_t size = 0;
    } out;
    if constexpr (std::is_same_v<M, std::string>) {
      const std::string v = R{}.*P;
      for (char c : v) out.chars[out.size++] = c;
    } else if constexpr (std::is_integral_v<M>) {
      const M v = R{}.*P;
      // The magnitude as unsigned, so that the most negative value has one too.
      std::uint64_t magnitude =
          v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
      std::array<char, capacity> digits{};
      std::size_t n = 0;
      do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (v < 0) out.chars[out.size++] = '-';
      while (n != 0) out.chars[out.size++] = digits[--n];
    }
    return out;
  }();
  static constexpr std::string_view text() {
    if constexpr (worded_enum<M>)
      return EnumWords<M>::word_of(R{}.*P);
    else
      return {spelled.chars.data(), spelled.size};
  }
};

}  // namespace zarn::cmdline::detail
