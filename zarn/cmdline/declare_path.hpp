// `std::filesystem::path` as a record's member type: one value, read as any bytes and kept as
// given; and the member type of each row of `value_kinds`, which names a path. Apart from
// cmdline/declare.hpp so that only the units that hold a path pay for <filesystem>.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <filesystem>
#include <string>
#include <type_traits>

#include "zarn/cmdline/declare.hpp"

namespace zarn::cmdline {

template <>
struct FieldType<std::filesystem::path> : SupportedFieldType<FieldKind::Value, ValueType::Path> {};
static_assert(value_kind_of(ValueType::Path).storage == Storage::Path);

namespace detail {
template <std::size_t I>
constexpr auto plain_member_of_row() {
  constexpr const ValueKind& k = value_kinds[I];
  if constexpr (k.storage == Storage::Flag)
    return std::type_identity<bool>{};
  else if constexpr (k.storage == Storage::Text)
    return std::type_identity<std::string>{};
  else if constexpr (k.storage == Storage::Path)
    return std::type_identity<std::filesystem::path>{};
  else if constexpr (k.storage == Storage::Float)
    return std::type_identity<double>{};
  else
    return std::type_identity<integer_of<value_kinds[I].bits, value_kinds[I].storage == Storage::Signed>>{};
}
}  // namespace detail

// The plain member type of row `I` of `value_kinds`, for a reader of records that visits every
// member type a field may have (zarn/cli/fields.hpp).
template <std::size_t I>
using plain_member_t = typename decltype(detail::plain_member_of_row<I>())::type;

}  // namespace zarn::cmdline
