// What a word of a command line is, before any grammar is consulted: the `--` that ends
// options, a long option (with or without `=value`), a cluster of short options, or a value.
// The walk over a line (internal/walk.hpp) reads each word through here.
#pragma once

#include <cstdint>
#include <string_view>

namespace zarn::cmdline::internal {

enum class WordKind : std::uint8_t {
  Escape,  // "--": every later word is a value
  Long,    // "--name" or "--name=value"
  Short,   // "-abc": one or more short letters, the last possibly followed by a value
  Value,   // anything else, "-" included
};

constexpr WordKind classify(std::string_view w) {
  if (w.size() > 1 && w[0] == '-') {
    if (w[1] != '-') return WordKind::Short;
    return w.size() == 2 ? WordKind::Escape : WordKind::Long;
  }
  return WordKind::Value;
}

// A long option split at its first '=': "--name=value" gives "name" and "value".
struct LongWord {
  std::string_view name;
  std::string_view value;  // empty also for "--name=": see `has_value`
  bool has_value = false;
};

// `w` is a word of kind `WordKind::Long`.
constexpr LongWord split_long(std::string_view w) {
  const std::string_view body = w.substr(2);
  const std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return LongWord{body, {}, false};
  return LongWord{body.substr(0, eq), body.substr(eq + 1), true};
}

// "-5", "-0": words that a person means as numbers, never as options.
constexpr bool is_negative_number(std::string_view w) {
  if (w.size() < 2 || w[0] != '-') return false;
  for (char c : w.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether the word after an option that expects a value is taken as that value: anything but
// another option.
constexpr bool is_option_value(std::string_view next) {
  return next.empty() || next[0] != '-' || next == "-" || is_negative_number(next);
}

// The value attached to a short option inside a cluster, `rest` being what follows its letter:
// "-mtext" and "-m=text" both give "text".
constexpr std::string_view attached_short_value(std::string_view rest) {
  return !rest.empty() && rest[0] == '=' ? rest.substr(1) : rest;
}

}  // namespace zarn::cmdline::internal
