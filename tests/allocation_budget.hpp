// What extracting a record may allocate: one allocation per text longer than the string's small
// buffer and one per non-empty list; nothing else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "zarn/cmdline/record.hpp"

namespace zarn::test {

template <class T>
std::size_t allocation_budget(const T& value) {
  const std::size_t small_buffer = std::string().capacity();
  if constexpr (std::is_same_v<T, std::string>) {
    return value.size() > small_buffer ? 1 : 0;
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return value.native().size() > small_buffer ? 1 : 0;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    std::size_t n = value.empty() ? 0 : 1;
    for (const std::string& s : value) n += allocation_budget(s);
    return n;
  } else if constexpr (zarn::cmdline::Record<T>) {
    std::size_t n = 0;
    zarn::cmdline::for_each_field<T>([&](const auto& f, auto) {
      n += allocation_budget(value.*(std::remove_cvref_t<decltype(f)>::pointer));
    });
    return n;
  } else if constexpr (requires { value.valueless_by_exception(); }) {
    return std::visit([](const auto& r) { return allocation_budget(r); }, value);
  } else if constexpr (requires { value.has_value(); }) {
    return value ? allocation_budget(*value) : 0;
  } else {
    return 0;
  }
}

}  // namespace zarn::test
