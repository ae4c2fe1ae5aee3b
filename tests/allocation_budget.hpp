// What extracting a record may allocate: one allocation per text longer than the string's small
// buffer and one per non-empty list; for a path, what `std::filesystem::path` itself allocates
// (see `path_allocations`); nothing else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "zarn/cli/fields.hpp"
#include "zarn/cli/root.hpp"

namespace zarn::test {

// What building a `std::filesystem::path` from its text allocates. libstdc++ keeps the
// components of a path beside its text, each a path of its own: besides the text (one allocation
// when longer than the small buffer) it allocates the list of components when there are two or
// more, and each component longer than the small buffer. So
// "/home/agent/projects/zarn/alarms/next-message.txt" costs three (the text, the list of seven
// components, "next-message.txt"), "/a/b/c/d/e/f/g/h" two, "next-message.txt" one, "a/b" one,
// "notes.txt" none. No reading of the value can avoid it: the type splits its text whenever
// it is given one. Where the library keeps the text alone, the text is all it costs.
inline std::size_t path_allocations(const std::filesystem::path& value) {
  const std::size_t small_buffer = std::string().capacity();
  std::size_t n = value.native().size() > small_buffer ? 1 : 0;
#if defined(__GLIBCXX__)
  // Walking the components reads the list in place: it allocates nothing.
  std::size_t components = 0;
  std::size_t long_components = 0;
  for (const std::filesystem::path& c : value) {
    ++components;
    long_components += c.native().size() > small_buffer ? 1 : 0;
  }
  if (components >= 2) n += 1 + long_components;
#endif
  return n;
}

template <class T>
std::size_t allocation_budget(const T& value) {
  const std::size_t small_buffer = std::string().capacity();
  if constexpr (std::is_same_v<T, std::string>) {
    return value.size() > small_buffer ? 1 : 0;
  } else if constexpr (std::is_same_v<T, std::filesystem::path>) {
    return path_allocations(value);
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    std::size_t n = value.empty() ? 0 : 1;
    for (const std::string& s : value) n += allocation_budget(s);
    return n;
  } else if constexpr (std::is_same_v<T, zarn::cli::Commands> || std::is_same_v<T, zarn::cli::LiveCommands>) {
    std::size_t n = 0;
    for (const zarn::cli::Field& f : zarn::cli::fields(value)) {
      n += std::visit([](const auto* member) { return allocation_budget(*member); }, f.value);
    }
    // The subcommand a record holds is no field of it.
    if constexpr (std::is_same_v<T, zarn::cli::Commands>) {
      if (const auto* live = std::get_if<zarn::cli::Live>(&value)) n += allocation_budget(live->command);
    }
    return n;
  } else if constexpr (std::is_same_v<T, zarn::cli::Cli>) {
    return allocation_budget(value.command);
  } else if constexpr (requires { value.has_value(); }) {
    return value ? allocation_budget(*value) : 0;
  } else {
    return 0;
  }
}

}  // namespace zarn::test
