// The checks of the parse cases and the form of their failures. A check that does not hold
// throws a `CaseFailure` with the exact message and the place of the check; the test that runs
// the case reports it there. A case never catches its own failure.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#if __has_include(<source_location>)
#include <source_location>
#endif

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/dump.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cases {

using namespace zarn::cli;

// -- where a check stands --------------------------------------------------------------------------

#if defined(__cpp_lib_source_location)
using Location = std::source_location;
#else
// clang 14 has no std::source_location, but has the builtins it is made of.
struct Location {
  static constexpr Location current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                    unsigned column = __builtin_COLUMN()) {
    Location l;
    l.file_ = file;
    l.line_ = line;
    l.column_ = column;
    return l;
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }
  constexpr unsigned column() const { return column_; }

 private:
  const char* file_ = "";
  unsigned line_ = 0;
  unsigned column_ = 0;
};
#endif

// This unit's path from the project root, as the registry and the reports name it.
inline constexpr std::string_view source_file = "tests/cli_parse.cpp";

struct CaseFailure {
  std::string message;
  Location where;
};

[[noreturn]] inline void fail(std::string message, Location where = Location::current()) {
  throw CaseFailure{std::move(message), where};
}

// -- checks ------------------------------------------------------------------------------------------

inline std::string diagnostic(const zarn::cmdline::Error& e) {
  return "Error { kind: " + std::string(zarn::cmdline::kind_name(e.kind())) +
         ", message: " + zarn::cmdline::quoted(e.message()) + " }";
}

// Steps 1 to 3 of a record case: the parse succeeds and yields a command.
inline Commands parse_command(std::initializer_list<std::string_view> words,
                              Location where = Location::current()) {
  zarn::cmdline::Result<Cli> cli = parse(zarn::cmdline::Argv(words));
  if (!cli) fail("called `Result::unwrap()` on an `Err` value: " + diagnostic(cli.error()), where);
  if (!cli->command) fail("called `Option::unwrap()` on a `None` value", where);
  return std::move(*cli->command);
}

// Step 4: the command is the expected variant, else the mismatch text and the dump of what was found.
template <class R>
const R& expect(const Commands& command, std::string_view mismatch, Location where = Location::current()) {
  if (const R* r = std::get_if<R>(&command)) return *r;
  fail(std::string(mismatch) + dump(command), where);
}

template <class R>
const R& expect_live(const Commands& command, std::string_view mismatch,
                     Location where = Location::current()) {
  if (const Live* live = std::get_if<Live>(&command)) {
    if (const R* r = std::get_if<R>(&live->command)) return *r;
  }
  fail(std::string(mismatch) + dump(command), where);
}

// An equality check: the field's value against the expected one, both shown in dump form.
template <class T, class U>
void check_eq(const T& actual, const U& expected, Location where = Location::current()) {
  const T wanted(expected);
  if (actual == wanted) return;
  fail("assertion `left == right` failed\n  left: " + zarn::cmdline::dump(actual) +
           "\n right: " + zarn::cmdline::dump(wanted),
       where);
}

// A pattern check: the command is `expected`, variant and fields alike.
template <class R>
void check_matches(const Commands& command, const R& expected, std::string_view text, Location where) {
  const R* r = std::get_if<R>(&command);
  if (r == nullptr || !(*r == expected)) fail("assertion failed: " + std::string(text), where);
}

inline std::optional<std::string> some(const char* text) { return std::string(text); }
inline std::optional<std::uint64_t> some(std::uint64_t n) { return n; }
inline constexpr std::nullopt_t none = std::nullopt;
using Words = std::vector<std::string>;

// A truth check, and a pattern check, report the condition as written here.
#define CHECK(condition)                                                                        \
  do {                                                                                          \
    if (!(condition))                                                                           \
      ::zarn::cases::fail("assertion failed: " #condition, ::zarn::cases::Location::current()); \
  } while (false)
#define CHECK_MATCHES(command, ...)                                                                   \
  ::zarn::cases::check_matches(command, __VA_ARGS__, "matches!(" #command ",\n    " #__VA_ARGS__ ")", \
                               ::zarn::cases::Location::current())

// A case: its body, and a descriptor that knows the line its name stands on.
struct CaseDescriptor {
  std::string_view name;
  bool ignored;
  std::string_view file;
  unsigned start_line;
  unsigned start_column;
  unsigned end_line;
  unsigned end_column;
  void (*body)();
};

// The column at which a case's name begins: right after "CASE(" at the start of its line.
inline constexpr unsigned name_column = 6;

#define CASE(name)                                                                        \
  void name();                                                                            \
  constexpr ::zarn::cases::CaseDescriptor name##_case{                                    \
      #name,                                                                              \
      false,                                                                              \
      ::zarn::cases::source_file,                                                         \
      __LINE__,                                                                           \
      ::zarn::cases::name_column,                                                         \
      __LINE__,                                                                           \
      static_cast<unsigned>(::zarn::cases::name_column + std::string_view(#name).size()), \
      &name};                                                                             \
  void name()

}  // namespace zarn::cases
