// The dump names of a grammar of records (zarn/cmdline/declare.hpp, derive.hpp), in the shape of its
// commands, for the generator to write beside each command.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "tools/docs.hpp"
#include "zarn/cmdline/derive.hpp"

namespace docs {

template <zarn::cmdline::Record R>
RecordNames record_names() {
  RecordNames out{zarn::cmdline::variant_name<R>, {}};
  using V = zarn::cmdline::detail::subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (out.subcommands.push_back(record_names<std::variant_alternative_t<I, V>>()), ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
  return out;
}

}  // namespace docs
