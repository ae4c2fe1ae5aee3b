// How an argument is spelled where a person reads about it: in usage lines, errors, help, pages
// and completion, and the words that describe its kind of value.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// The value name shown for `arg`: its own, or its id in capitals.
std::string value_name_of(const Arg& arg);

// How an argument is named in usage lines and errors: "<ID>", "[MODE]", "[MESSAGE]...",
// "--timeout <TIMEOUT>", "--setup", "-m <MESSAGE>" (for an option with no long name).
std::string arg_spec(const Arg& arg);

// The parts of an option's name as help, pages and completion list it: "-t", "--timeout" and
// "<TIMEOUT>", each empty where the option has none (a flag has no value). Each rendering joins
// and marks them up its own way: "-t, --timeout <TIMEOUT>" in help.
struct OptionSpelling {
  std::string short_form;
  std::string long_form;
  std::string value;
};
OptionSpelling spell_option(const Arg& arg);

// The words that describe a kind of value: its name in a grammar's description ("u64"), what a
// programmer reading a type mismatch is told it is ("an unsigned 64-bit integer"), and what a
// person may give for it ("a whole number from 0 to 18446744073709551615").
struct ValueTypeWords {
  std::string_view id;
  std::string_view noun;
  std::string_view accepts;
};
constexpr ValueTypeWords words_of(ValueType type) {
  switch (type) {
    case ValueType::Flag: return {"flag", "a flag (true or false)", "a flag, taking no value"};
    case ValueType::Text: return {"text", "text", "text"};
    case ValueType::Path: return {"path", "a path", "a file path"};
    case ValueType::U64:
      return {"u64", "an unsigned 64-bit integer", "a whole number from 0 to 18446744073709551615"};
    case ValueType::U32: return {"u32", "an unsigned 32-bit integer", "a whole number from 0 to 4294967295"};
    case ValueType::I64:
      return {"i64", "a signed 64-bit integer",
              "a whole number from -9223372036854775808 to 9223372036854775807"};
    case ValueType::I32:
      return {"i32", "a signed 32-bit integer", "a whole number from -2147483648 to 2147483647"};
  }
  return {};
}

}  // namespace zarn::cmdline
