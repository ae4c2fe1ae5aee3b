// Extraction: the record of a matched command line, read field by field from its `Matches`
// through each field's binding, in declaration order.
//
//   zarn::cmdline::Result<Cli> cli = zarn::cmdline::extract_record<Cli>(matches.root());
//
// Records are filled where they will live: the alternative is emplaced in its variant and each
// field read into its member, so that no record is built aside and moved. The one error a line
// can meet is made where the result keeps it; a field that reads builds none.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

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

// Reads field `I` of `record`. False, with `error` set, when it cannot be read: a field of one
// value without one, or a subcommand the record has no alternative for. Fields that always read
// (optional values, flags, lists) compile to no error path at all.
template <Record R, std::size_t I>
bool fill_field(const CommandMatches& m, bool own_table, R& record, std::optional<Error>& error) {
  using F = field_type<R, I>;
  using B = binding_of<F>;
  if constexpr (!F::is_argument) {
    return B::read(m, record.*(F::pointer), error);
  } else {
    constexpr std::string_view id = zarn::cmdline::get<I>(declaration_of<R>.fields).arg.id;
    const ArgMatches arg = own_table ? m.arg_at(arg_index<R, I>) : m.arg(arg_index<R, I>, id);
    if (B::read(arg, record.*(F::pointer))) [[likely]]
      return true;
    error = missing_field_error(m, id);
    return false;
  }
}

// Reads the fields of `record` in order; the first that cannot be read ends it with its error.
// Matches made against the record's own table (the usual case) hold each field's argument where
// the field order puts it, so each read goes straight to its slot; matches of another table with
// the same ids are read by id.
template <Record R>
bool fill_record(const CommandMatches& m, R& record, std::optional<Error>& error) {
  const bool own_table = &m.command() == &command_of<R>;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (fill_field<R, I>(m, own_table, record, error) && ...);
  }
  (std::make_index_sequence<field_count<R>>());
}

// Builds in `out` (a `V` or an optional `V`) the alternative of `V` that the subcommand chosen
// under `m` selects, constructed in its place and then filled.
template <class V, class Holder>
bool fill_variant(const CommandMatches& m, Holder& out, std::optional<Error>& error) {
  auto sub = m.subcommand();
  if (!sub) {
    error = missing_subcommand_error(m);
    return false;
  }
  const std::size_t index = sub->position();
  if (index >= std::variant_size_v<V>) {
    error = unknown_subcommand_error(m, sub->command().name);
    return false;
  }
  using Fill = bool (*)(const CommandMatches&, Holder&, std::optional<Error>&);
  static constexpr auto fill = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Fill, sizeof...(I)>{+[](const CommandMatches& s, Holder& h, std::optional<Error>& e) {
      if constexpr (std::is_same_v<Holder, V>) {
        return fill_record(s, h.template emplace<I>(), e);
      } else {
        return fill_record(s, std::get<I>(h.emplace(std::in_place_index<I>)), e);
      }
    }...};
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
  return fill[index](*sub, out, error);
}

// Fills `value` inside a result, which is then returned as it is; an error replaces it.
template <class T, class Fill>
Result<T> extract_into(Fill fill) {
  Result<T> result(T{});
  std::optional<Error> error;
  if (!fill(*result, error)) result = std::move(*error);
  return result;
}

}  // namespace detail

// Builds `R` from the matches of its command.
template <Record R>
Result<R> extract_record(const CommandMatches& m) {
  return detail::extract_into<R>(
      [&](R& record, std::optional<Error>& error) { return detail::fill_record(m, record, error); });
}

// Builds the alternative of `V` that the subcommand chosen under `m` selects.
template <class V>
Result<V> extract_variant(const CommandMatches& m) {
  return detail::extract_into<V>(
      [&](V& value, std::optional<Error>& error) { return detail::fill_variant<V>(m, value, error); });
}

}  // namespace zarn::cmdline
