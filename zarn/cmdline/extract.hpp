// Extraction: the record of a matched command line, read field by field from its `Matches`
// through each field's binding, in declaration order.
//
//   zarn::cmdline::Result<Cli> cli = zarn::cmdline::extract_record<Cli>(matches.root());
//
// Records are filled where they will live: the alternative is emplaced in its variant and each
// field read into its member, so that no record is built aside and moved.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

namespace detail {

// Reads the fields of `record` from field `I` on; the first that cannot be read ends it with
// its error. (Each error is returned as soon as it is made: a disengaged `std::optional<Error>`
// kept aside is a few hundred bytes to clear.)
template <Record R, std::size_t I = 0>
std::optional<Error> fill_record(const CommandMatches& m, R& record) {
  if constexpr (I == field_count<R>) {
    return std::nullopt;
  } else {
    using F = field_type<R, I>;
    constexpr std::string_view id = zarn::cmdline::get<I>(declaration_of<R>.fields).arg.id;
    if (std::optional<Error> error =
            Binding<typename F::member>::read(m, arg_index<R, I>, id, record.*(F::pointer))) {
      return error;
    }
    return fill_record<R, I + 1>(m, record);
  }
}

// Builds in `out` (a `V` or an optional `V`) the alternative of `V` that the subcommand chosen
// under `m` selects, constructed in its place and then filled.
template <class V, class Holder>
std::optional<Error> fill_variant(const CommandMatches& m, Holder& out) {
  auto sub = m.subcommand();
  if (!sub) return missing_subcommand_error(m);
  const std::size_t index = sub->position();
  if (index >= std::variant_size_v<V>) return unknown_subcommand_error(m, sub->command().name);
  using Fill = std::optional<Error> (*)(const CommandMatches&, Holder&);
  static constexpr auto fill = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Fill, sizeof...(I)>{+[](const CommandMatches& s, Holder& h) -> std::optional<Error> {
      if constexpr (std::is_same_v<Holder, V>) {
        return fill_record(s, h.template emplace<I>());
      } else {
        return fill_record(s, std::get<I>(h.emplace(std::in_place_index<I>)));
      }
    }...};
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
  return fill[index](*sub, out);
}

}  // namespace detail

// Builds `R` from the matches of its command.
template <Record R>
Result<R> extract_record(const CommandMatches& m) {
  // Filled inside the result, which is then returned as it is.
  Result<R> result(R{});
  if (std::optional<Error> error = detail::fill_record(m, *result)) result = std::move(*error);
  return result;
}

// Builds the alternative of `V` that the subcommand chosen under `m` selects.
template <class V>
Result<V> extract_variant(const CommandMatches& m) {
  Result<V> result(V{});
  if (std::optional<Error> error = detail::fill_variant<V>(m, *result)) result = std::move(*error);
  return result;
}

}  // namespace zarn::cmdline
