// Records, refusals, help and the version as JSON, for programs that read what a command line
// parsed to: one line each, laid out as docs/output.schema.json describes. A record is written
// through the same walk of its fields as its dump and its argument vector (cmdline/dump.hpp):
//
//   {"record":"Start","fields":{"id":"waffle","period":7}}
//
// Text is written losslessly whatever its bytes (`append_json_string`, cmdline/text.hpp).
#pragma once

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
#include "zarn/cmdline/render_options.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// The version of the layout of every line written here: a change that a reader of the layout
// would misread gets a new number.
inline constexpr int json_format = 1;

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Constant text, made at compile time, so that writing it is one append.
template <std::size_t N>
struct Text {
  std::array<char, N> chars{};
  constexpr std::size_t add(std::size_t at, std::string_view s) {
    for (char c : s) chars[at++] = c;
    return at;
  }
  std::string_view view() const { return {chars.data(), N}; }
};

// `{"record":"Name","fields":{`
template <Record R>
inline constexpr auto json_head = [] {
  constexpr std::string_view open = "{\"record\":\"";
  constexpr std::string_view fields = "\",\"fields\":{";
  Text<open.size() + variant_name<R>.size() + fields.size()> t;
  t.add(t.add(t.add(0, open), variant_name<R>), fields);
  return t;
}();

// `"id":`, after a comma but for the first field.
template <Record R, std::size_t I>
inline constexpr auto json_key = [] {
  constexpr std::string_view id = zarn::cmdline::get<I>(declaration_of<R>.fields).arg.id;
  Text<id.size() + (I != 0 ? 4 : 3)> t;
  t.add(t.add(t.add(0, I != 0 ? ",\"" : "\""), id), "\":");
  return t;
}();

template <class V>
void json_variant(std::string& out, const V& value, std::string* path);

// `{"record":"Name","fields":{"id":value,...}}`: each field under its argument's id, as the dump
// names it, through the walk of the fields that the dump and the argument vector take
// (cmdline/dump.hpp), a subcommand's record nested as a field's value. Names and ids are
// identifiers, which JSON takes as they are. With `path`, each record's command word is
// appended to it, after a comma, as the walk goes down.
template <Record R>
void json_record(std::string& out, const R& record, std::string* path = nullptr) {
  if (path != nullptr) {
    *path += ',';
    append_json_string(*path, command_of<R>.name);
  }
  out += json_head<R>.view();
  for_each_field<R>([&](const auto& f, auto i) {
    using F = std::remove_cvref_t<decltype(f)>;
    out += json_key<R, decltype(i)::value>.view();
    const auto& value = record.*(F::pointer);
    if constexpr (F::is_argument) {
      Binding<typename F::member>::json(out, value);
    } else if constexpr (IsOptional<typename F::member>::value) {
      if (value)
        json_variant(out, *value, path);
      else
        out += "null";
    } else {
      json_variant(out, value, path);
    }
  });
  out += "}}";
}

// A chain of tests of the index rather than std::visit: a line is written once a process, and
// the chain is smaller than a visit's table and thunks.
template <class V>
void json_variant(std::string& out, const V& value, std::string* path) {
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

// Every command of `R`'s grammar with its record's name: `R`'s first, then those below it, depth
// first. Made at compile time, so that finding the record of a command costs a loop at run time
// and no code for each record.
struct RecordEntry {
  const Command* command;
  std::string_view name;
};

template <Record R>
constexpr std::size_t record_count() {
  using V = subcommand_variant<R>;
  if constexpr (std::is_void_v<V>) {
    return 1;
  } else {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (std::size_t{1} + ... + record_count<std::variant_alternative_t<I, V>>());
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
}

template <Record R>
inline constexpr auto record_table = [] {
  std::array<RecordEntry, record_count<R>()> out{};
  out[0] = RecordEntry{&command_of<R>, variant_name<R>};
  using V = subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    std::size_t n = 1;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (([&] {
         for (const RecordEntry& e : record_table<std::variant_alternative_t<I, V>>) out[n++] = e;
       }()),
       ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
  return out;
}();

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
  std::string out = "{\"format\":" + std::to_string(json_format) + ",\"type\":\"command\",\"record\":";
  std::string path;
  detail::json_record(out, record, &path);
  path[0] = '[';  // for the comma before the first word
  out += ",\"path\":";
  out += path;
  out += "]}\n";
  return out;
}

// The line for an error of a parse of `R`'s grammar, with its newline: the help or the version
// that was asked for, or a refusal (the help shown because nothing was given included). Text in
// it is rendered as `options` say, never in colour.
template <Record R>
std::string json_line(const Error& error, const RenderOptions& options) {
  return detail::error_json(error, options, detail::record_table<R>);
}

}  // namespace zarn::cmdline
