// Records, refusals, help and the version as JSON, for programs that read what a command line
// parsed to: one line each, laid out as docs/output.schema.json describes. A record is written
// field by field in its declaration's order, as its dump and its argument vector are
// (cmdline/dump.hpp), through a table of its fields made at compile time and one writer for each
// member type, so that each record adds data and no code of its own:
//
//   {"record":"Start","fields":{"id":"waffle","period":7}}
//
// Text is written losslessly whatever its bytes (`append_json_string`, cmdline/json_writer.hpp).
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/render_options.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// The version of the layout of every line written here: a change that a reader of the layout
// would misread gets a new number.
inline constexpr std::size_t json_format = 1;

// The name of `kind` in JSON, as a refusal's `kind` and the description's codes give it:
// "argument_conflict".
std::string json_kind_name(ErrorKind kind);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class V>
void json_variant(std::string& out, const V& value, JsonWriter* path);

// Writes the value of a member of type `M` at `member`: one function for each type of member,
// shared by every field of that type, so that a record adds a table and no code of its own.
template <class M>
void json_member(std::string& out, const void* member, JsonWriter* path) {
  const M& value = *static_cast<const M*>(member);
  if constexpr (requires { value.index(); }) {
    json_variant(out, value, path);
  } else if constexpr (IsOptional<M>::value && requires { value->index(); }) {
    if (value)
      json_variant(out, *value, path);
    else
      out += "null";
  } else {
    Binding<M>::json(out, value);
  }
}

struct FieldWriter {
  std::string_view id;
  void (*write)(std::string& out, const void* member, JsonWriter* path);
};

template <Record R>
inline constexpr auto field_writers = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<FieldWriter, sizeof...(I)>{
      FieldWriter{zarn::cmdline::get<I>(declaration_of<R>.fields).arg.id,
                  &json_member<typename field_type<R, I>::member>}...};
}
(std::make_index_sequence<field_count<R>>());

// The record `name`'s JSON, each field's member found in `members`; with `path`, `word` written
// on it first.
void json_fields(std::string& out, std::string_view name, std::span<const FieldWriter> fields,
                 const void* const* members, JsonWriter* path, std::string_view word);

// `{"record":"Name","fields":{"id":value,...}}`: each field under its argument's id, as the dump
// names it, in the order in which the dump and the argument vector walk the fields
// (cmdline/dump.hpp), a subcommand's record nested as a field's value. With `path`, an array
// being written, each record's command word is written on it, from the root down.
template <Record R>
void json_record(std::string& out, const R& record, JsonWriter* path = nullptr) {
  const auto members = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<const void*, sizeof...(I)>{&(record.*(field_type<R, I>::pointer))...};
  }
  (std::make_index_sequence<field_count<R>>());
  json_fields(out, variant_name<R>, field_writers<R>, members.data(), path, command_of<R>.name);
}

// A chain of tests of the index rather than std::visit: a line is written once a process, and
// the chain is smaller than a visit's table and thunks.
template <class V>
void json_variant(std::string& out, const V& value, JsonWriter* path) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    static_cast<void>(
        ((value.index() == I && (json_record(out, *std::get_if<I>(&value), path), true)) || ...));
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
}

template <class V>
void json_variant(std::string& out, const V& value) {
  json_variant(out, value, nullptr);
}

// The line of `error`, whose grammar's commands and records `records` lists, the root first.
std::string error_json(const Error& error, const RenderOptions& options,
                       std::span<const RecordEntry> records);

}  // namespace detail

// The JSON of a record, of a variant of records or of a field's value, on one line.
template <class T>
std::string to_json(const T& value) {
  std::string out;
  if constexpr (Record<T>) {
    detail::json_record(out, value);
  } else {
    Binding<T>::json(out, value);
  }
  return out;
}

// The line for a parsed command line, with its newline:
// {"format":1,"type":"command","record":{...},"path":["zarn","live","start"]}
template <Record R>
std::string json_line(const R& record) {
  std::string out;
  JsonWriter line(out);
  line.begin('{').key("format").number(json_format).key("type").text("command").key("record");
  std::string words;
  JsonWriter path(words);
  path.begin('[');
  detail::json_record(line.value_slot(), record, &path);
  path.end(']');
  line.key("path").literal(words).end('}');
  out += '\n';
  return out;
}

// The line for an error of a parse of `R`'s grammar, with its newline: the help or the version
// that was asked for, or a refusal (the help shown because nothing was given included). Text in
// it is rendered as `options` say, never in colour.
template <Record R>
std::string json_line(const Error& error, const RenderOptions& options) {
  return detail::error_json(error, options, record_table<R>);
}

}  // namespace zarn::cmdline
