// A record written back out: as text (the dump, `Setup { id: "testid", mode: "listen" }`) and
// as the canonical argument vector that parses back to it.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/derive.hpp"

namespace zarn::cmdline {

namespace detail {

// `Name`, or `Name { field: value, ... }`.
template <Record R>
void dump_record(std::string& out, const R& record) {
  out += variant_name<R>;
  if constexpr (field_count<R> != 0) {
    out += " { ";
    for_each_field<R>([&](const auto& f, auto i) {
      using F = std::remove_cvref_t<decltype(f)>;
      if (i != 0) out += ", ";
      out += f.arg.id;
      out += ": ";
      binding_of<F>::dump(out, record.*(F::pointer));
    });
    out += " }";
  }
}

template <class V>
void dump_variant(std::string& out, const V& value) {
  std::visit([&out](const auto& r) { dump_record(out, r); }, value);
}

// Appends the words that give `record` on `command`: options as `--name=value` and flags only
// when true, then `--` if a positional value begins with a hyphen, then the positional values,
// then the words of the subcommand.
template <Record R>
void append_record(std::vector<std::string>& out, const R& record, const Command& command) {
  ArgvWriter w{out, {}, false, {}};
  for_each_field<R>([&](const auto& f, auto i) {
    using F = std::remove_cvref_t<decltype(f)>;
    binding_of<F>::append(w, record.*(F::pointer), command, arg_index<R, decltype(i)::value>);
  });
  if (w.needs_escape) out.emplace_back("--");
  out.insert(out.end(), std::make_move_iterator(w.positionals.begin()),
             std::make_move_iterator(w.positionals.end()));
  out.insert(out.end(), std::make_move_iterator(w.subcommand.begin()),
             std::make_move_iterator(w.subcommand.end()));
}

template <class V>
void append_variant(std::vector<std::string>& out, const V& value, const Command& parent) {
  std::visit(
      [&](const auto& r) {
        const Command& sub = *parent.subcommands[value.index()];
        out.emplace_back(sub.name);
        append_record(out, r, sub);
      },
      value);
}

}  // namespace detail

// The text form of a record, of a variant of records or of a field's value (`Some(600)`).
template <class T>
std::string dump(const T& value) {
  std::string out;
  if constexpr (Record<T>) {
    detail::dump_record(out, value);
  } else {
    Binding<T>::dump(out, value);
  }
  return out;
}

// Appends the words of the subcommand `value` of `parent`: its word, then its own words.
template <class V>
void append_argv(std::vector<std::string>& out, const V& value, const Command& parent) {
  detail::append_variant(out, value, parent);
}

}  // namespace zarn::cmdline
