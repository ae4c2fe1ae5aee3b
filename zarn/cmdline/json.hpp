// Records, refusals, help and the version as JSON, for programs that read what a command line
// parsed to: one line each, laid out as docs/output.schema.json describes. A record is written
// through the same walk of its fields as its dump and its argument vector (cmdline/dump.hpp):
//
//   {"record":"Start","fields":{"id":"waffle","period":7,"quiet":false,"tags":[],"from":null}}
//
// Text is written losslessly whatever its bytes (`append_json_string`, cmdline/text.hpp).
#pragma once

#include <cstddef>
#include <optional>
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

// `{"record":"Name","fields":{"id":value,...}}`: each field under its argument's id, as the dump
// names it, a subcommand's record nested as a field's value. Names and ids are identifiers, which
// JSON takes as they are.
template <Record R>
void json_record(std::string& out, const R& record) {
  out += "{\"record\":\"";
  out += variant_name<R>;
  out += "\",\"fields\":{";
  for_each_field<R>([&](const auto& f, auto i) {
    using F = std::remove_cvref_t<decltype(f)>;
    out += i != 0 ? ",\"" : "\"";
    out += f.arg.id;
    out += "\":";
    Binding<typename F::member>::json(out, record.*(F::pointer));
  });
  out += "}}";
}

template <class V>
void json_variant(std::string& out, const V& value) {
  std::visit([&out](const auto& r) { json_record(out, r); }, value);
}

// The words of the commands that `record` and the records it holds were parsed from, each after
// a comma.
template <Record R>
void json_path(std::string& out, const R& record) {
  out += ',';
  append_json_string(out, command_of<R>.name);
  for_each_field<R>([&](const auto& f, auto) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (!F::is_argument) {
      const auto& held = record.*(F::pointer);
      const auto visit = [&out](const auto& v) {
        std::visit([&out](const auto& r) { json_path(out, r); }, v);
      };
      if constexpr (IsOptional<std::remove_cvref_t<decltype(held)>>::value) {
        if (held) visit(*held);
      } else {
        visit(held);
      }
    }
  });
}

// Finds `target` among `R`'s command and those below it: its record's name, and its path from
// the root in the grammar's words appended to `path`. False, `path` as it was, when it is none
// of them (the built-in `help` subcommand).
template <Record R>
bool find_record(const Command& target, std::string& path, std::string_view& name) {
  const std::size_t size = path.size();
  if (size != 0) path += ' ';
  path += command_of<R>.name;
  if (&target == &command_of<R>) {
    name = variant_name<R>;
    return true;
  }
  using V = subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    const bool found = [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (find_record<std::variant_alternative_t<I, V>>(target, path, name) || ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
    if (found) return true;
  }
  path.resize(size);
  return false;
}

// `path` names the error's command in the grammar's words ("zarn live start"), `record` is its
// record's name, or empty.
std::string error_json(const Error& error, const RenderOptions& options, std::string_view path,
                       std::string_view record);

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
// {"format":1,"type":"command","path":["zarn","live","start"],"record":{...}}
template <Record R>
std::string json_line(const R& record) {
  std::string out = "{\"format\":" + std::to_string(json_format) + ",\"type\":\"command\",\"path\":[";
  const std::size_t open = out.size();
  detail::json_path(out, record);
  out.erase(open, 1);  // the comma before the first word
  out += "],\"record\":";
  detail::json_record(out, record);
  out += "}\n";
  return out;
}

// The line for an error of a parse of `R`'s grammar, with its newline: the help or the version
// that was asked for, or a refusal (the help shown because nothing was given included). Text in
// it is rendered as `options` say, never in colour.
template <Record R>
std::string json_line(const Error& error, const RenderOptions& options) {
  std::string path;
  std::string_view record;
  if (!detail::find_record<R>(error.command(), path, record)) path = error.command_path();
  return detail::error_json(error, options, path, record);
}

}  // namespace zarn::cmdline
