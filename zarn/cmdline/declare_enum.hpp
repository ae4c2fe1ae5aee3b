// The words of an enumeration, declared once beside the enum: what lets a record hold an enum
// whose words a line gives, its choices listed in help and completion.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zarn::cmdline {

// One word of an enumeration, as a line gives it. The words of an enum are declared once, by a
// constexpr function `enum_words` beside the enum, found for its type (its argument is never
// read), that returns them in the order help lists them:
//
//   enum class Priority : std::uint8_t { low, normal, high };
//   constexpr std::array<zarn::cmdline::EnumWord<Priority>, 3> enum_words(Priority) {
//     return {{{Priority::low, "low"}, {Priority::normal, "normal"}, {Priority::high, "high"}}};
//   }
template <class E>
struct EnumWord {
  E value;
  std::string_view word;
};

namespace detail {

template <class E>
concept worded_enum = std::is_enum_v<E> && requires {
  enum_words(E{});
};

// The words of `E`, kept as constant data that the argument's choices point into.
template <worded_enum E>
struct EnumWords {
  static constexpr auto table = enum_words(E{});
  static constexpr auto words = [] {
    std::array<std::string_view, std::size(table)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = table[i].word;
    return out;
  }();
  // The word of `value`; empty for a value the table leaves out.
  static constexpr std::string_view word_of(E value) {
    for (const auto& w : table) {
      if (w.value == value) return w.word;
    }
    return {};
  }
  // The value of `word`, which matching has checked is one of the words.
  static constexpr E value_of(std::string_view word) {
    for (const auto& w : table) {
      if (w.word == word) return w.value;
    }
    return E{};
  }
};

// The type of the values a member of one value, an optional one or a list holds.
template <class M>
struct value_held {
  using type = M;
};
template <class T>
struct value_held<std::optional<T>> {
  using type = T;
};
template <class T>
struct value_held<std::vector<T>> {
  using type = T;
};

// The enum a member of one value, an optional one or a list holds, or void.
template <class M>
struct enum_in {
  using type =
      std::conditional_t<worded_enum<typename value_held<M>::type>, typename value_held<M>::type, void>;
};

}  // namespace detail

}  // namespace zarn::cmdline
