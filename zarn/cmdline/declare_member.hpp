// What a record's member type means on the command line: the kind of field it makes (one value,
// an optional one, a flag, a list, a subcommand) and the kind of its values.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare_enum.hpp"
#include "zarn/cmdline/declare_kind.hpp"

namespace zarn::cmdline {

// How a field is given, as its member type says.
enum class FieldKind : std::uint8_t {
  Value,       // one value; required unless declared with a default
  Optional,    // one value or none
  Flag,        // no value; true when given
  List,        // a list of positional values; empty unless declared required
  Subcommand,  // the chosen subcommand's record
};

// What a member type means on the command line. Unsupported types have `supported` false.
template <class T>
struct FieldType {
  static constexpr bool supported = false;
  // Stand-ins, so that one unsupported member is one error and not one per use.
  static constexpr FieldKind kind = FieldKind::Value;
  static constexpr ValueType type = ValueType::Text;
};

template <FieldKind Kind, ValueType Type>
struct SupportedFieldType {
  static constexpr bool supported = true;
  static constexpr FieldKind kind = Kind;
  static constexpr ValueType type = Type;
};

namespace detail {

// The integer of `Bits` bits (8, 16, 32 or 64), signed or not: the member of an integer kind.
template <std::size_t Bits>
using unsigned_of =
    std::conditional_t<Bits == 8, std::uint8_t,
                       std::conditional_t<Bits == 16, std::uint16_t,
                                          std::conditional_t<Bits == 32, std::uint32_t, std::uint64_t>>>;
template <std::size_t Bits, bool Signed>
using integer_of = std::conditional_t<Signed, std::make_signed_t<unsigned_of<Bits>>, unsigned_of<Bits>>;

// The row of `value_kinds` whose plain member is `T`, or null. (A path's row is matched where
// its member type is known, in cmdline/declare_path.hpp.)
template <class T>
constexpr const ValueKind* kind_holding() {
  if constexpr (std::is_same_v<T, double>) {
    for (const ValueKind& k : value_kinds) {
      if (k.storage == Storage::Float) return &k;
    }
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    const Storage storage = std::is_same_v<T, bool> ? Storage::Flag : Storage::Text;
    for (const ValueKind& k : value_kinds) {
      if (k.storage == storage) return &k;
    }
  } else if constexpr (std::is_integral_v<T>) {
    // `char`, `long long` beside `long` and wider integers are none of the kinds' members.
    if constexpr (std::is_same_v<T, integer_of<sizeof(T) * 8, std::is_signed_v<T>>>) {
      const Storage storage = std::is_signed_v<T> ? Storage::Signed : Storage::Unsigned;
      for (const ValueKind& k : value_kinds) {
        if (k.storage == storage && k.bits == sizeof(T) * 8) return &k;
      }
    }
  }
  return nullptr;
}

}  // namespace detail

// A member of a value kind's row: one value of it, or a flag.
template <class T>
requires(detail::kind_holding<T>() != nullptr) struct FieldType<T>
    : SupportedFieldType<detail::kind_holding<T>()->storage == Storage::Flag ? FieldKind::Flag
                                                                             : FieldKind::Value,
                         detail::kind_holding<T>()->type> {
};
template <class T>
requires(FieldType<T>::supported&& FieldType<T>::kind == FieldKind::Value &&
         (FieldType<T>::type == ValueType::Custom ||
          value_kind_of(FieldType<T>::type).list_member)) struct FieldType<std::vector<T>>
    : SupportedFieldType<FieldKind::List, FieldType<T>::type> {
};
template <class T>
requires(FieldType<T>::supported&& FieldType<T>::kind == FieldKind::Value &&
         (FieldType<T>::type == ValueType::Custom ||
          value_kind_of(FieldType<T>::type).optional_member)) struct FieldType<std::optional<T>>
    : SupportedFieldType<FieldKind::Optional, FieldType<T>::type> {
};

// An enum with its words: one value of text, whose choices are the words.
template <detail::worded_enum E>
struct FieldType<E> : SupportedFieldType<FieldKind::Value, ValueType::Text> {};

namespace detail {

// A type of the program's own kind (cmdline/declare_kind.hpp) that no row of the table holds.
template <class T>
concept own_kind_type = custom_kind<T> && kind_holding<T>()
== nullptr && !worded_enum<T>;

// The type of its own kind a member of one value, an optional one or a list holds, or void.
template <class M>
struct custom_in {
  using type =
      std::conditional_t<own_kind_type<typename value_held<M>::type>, typename value_held<M>::type, void>;
};

}  // namespace detail

// A type of the program's own kind: one value of it. Traits that lack something make no field,
// which is reported as what they lack (`detail::KindFault`).
template <detail::own_kind_type T>
struct FieldType<T> : SupportedFieldType<FieldKind::Value, ValueType::Custom> {
  static constexpr bool supported = detail::complete_kind<T>;
};

template <class R>
concept Record = requires {
  R::declaration();
};

// A variant of records; one of something else, or of a record with no declaration, is no field.
template <class... Rs>
requires(Record<Rs>&&...) struct FieldType<std::variant<Rs...>>
    : SupportedFieldType<FieldKind::Subcommand, ValueType::Text> {
  static constexpr bool required = true;
};
template <class... Rs>
requires(Record<Rs>&&...) struct FieldType<std::optional<std::variant<Rs...>>>
    : SupportedFieldType<FieldKind::Subcommand, ValueType::Text> {
  static constexpr bool required = false;
};

namespace detail {

template <class P>
struct member_pointer;
template <class R, class M>
struct member_pointer<M R::*> {
  using record = R;
  using member = M;
};
template <class R, class M>
struct member_pointer<M R::*const> : member_pointer<M R::*> {};

template <auto P>
using member_of = typename member_pointer<decltype(P)>::member;

template <auto P>
inline constexpr FieldKind kind_of = FieldType<member_of<P>>::kind;

}  // namespace detail

}  // namespace zarn::cmdline
