// The parse cases and the form of their failures. A case is a row of the table in
// tests/cli_parse.hpp: its name, its command line, and the record it must parse to (with the
// fields it checks), or a refusal. A check that does not hold throws a `CaseFailure` with the exact message
// and the line of the case's row; the test that runs the case reports it there. A case never catches its own
// failure.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cli/fields.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/dump.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cases {

using namespace zarn::cli;

// The unit the cases stand in, from the project's root, as the registry and the reports name it.
inline constexpr std::string_view source_file = "tests/cli_parse.hpp";

struct CaseFailure {
  std::string message;
  unsigned line;
};

[[noreturn]] inline void fail(std::string message, unsigned line) {
  throw CaseFailure{std::move(message), line};
}

// -- what a case expects ---------------------------------------------------------------------------

// How a record case compares the command it parses to with the one it expects.
enum class Compare : unsigned char {
  // The variant (for `live`, the subcommand), else the mismatch text and the dump of the command
  // found; then each field that the case checks, in declaration order: a flag by a truth check
  // ("assertion failed: !deferred"), any other field by an equality check that shows both sides
  // in dump form.
  Fields,
  // The variant and every field at once, else the mismatch text and the dump of the command found.
  Shape,
  // The variant and every field at once, else "assertion failed: " and the pattern as written.
  Pattern,
};

struct Record {
  Commands command;
  Compare compare;
  std::string_view text;  // the mismatch text, or the pattern as written
  // The ids of the fields that `Compare::Fields` checks; empty: every field. A field left out
  // is not checked, whatever its value.
  std::vector<std::string_view> checked = {};
};

// A refusal: any error passes; a parsed line fails with `message`.
struct Refusal {
  std::string_view message;
};

inline Record fields(Commands command, std::string_view mismatch,
                     std::vector<std::string_view> checked = {}) {
  return {std::move(command), Compare::Fields, mismatch, std::move(checked)};
}
inline Record shape(Commands command, std::string_view mismatch) {
  return {std::move(command), Compare::Shape, mismatch};
}
inline Refusal refused(std::string_view message) { return {message}; }
// The pattern is reported as written here, so the expected command is written once.
#define MATCHES(...)                                                     \
  ::zarn::cases::Record {                                                \
    ::zarn::cli::Commands{__VA_ARGS__}, ::zarn::cases::Compare::Pattern, \
        "matches!(command,\n    " #__VA_ARGS__ ")"                       \
  }

// Where a case's name stands: the line of its row, whose name begins at `name_column`.
struct Named {
  std::string_view name;
  unsigned line;
};
#define NAMED(name) \
  ::zarn::cases::Named { #name, __LINE__ }
inline constexpr unsigned name_column = 14;  // `      {NAMED(` comes before it

struct SuiteCase {
  SuiteCase(Named named, std::vector<std::string_view> argv, std::variant<Record, Refusal> expect)
      : name(named.name), line(named.line), words(std::move(argv)), expected(std::move(expect)) {}

  std::string_view name;
  unsigned line;
  std::vector<std::string_view> words;  // the program name first
  std::variant<Record, Refusal> expected;
};

// -- checks ------------------------------------------------------------------------------------------

inline std::string diagnostic(const zarn::cmdline::Error& e) {
  return "Error { kind: " + std::string(zarn::cmdline::kind_name(e.kind())) +
         ", message: " + zarn::cmdline::quoted(e.message()) + " }";
}

// The first steps of a record case: the parse succeeds and yields a command.
inline Commands parse_command(const std::vector<std::string_view>& words, unsigned line) {
  zarn::cmdline::Result<Cli> cli = parse(zarn::cmdline::Argv(std::span<const std::string_view>(words)));
  if (!cli) fail("called `Result::unwrap()` on an `Err` value: " + diagnostic(cli.error()), line);
  if (!cli->command) fail("called `Option::unwrap()` on a `None` value", line);
  return std::move(*cli->command);
}

// An equality check: the field's value against the expected one, both shown in dump form.
template <class T>
void check_eq(const T& actual, const T& expected, unsigned line) {
  if (actual == expected) return;
  fail("assertion `left == right` failed\n  left: " + zarn::cmdline::dump(actual) +
           "\n right: " + zarn::cmdline::dump(expected),
       line);
}

// Each field of `found` that is `checked` (all when that is empty) against `expected`, two
// records of the same type, in declaration order.
inline void check_fields(const zarn::cli::Fields& found, const zarn::cli::Fields& expected,
                         const std::vector<std::string_view>& checked, unsigned line) {
  for (std::size_t i = 0; i < found.size(); ++i) {
    const zarn::cli::Field& field = found[i];
    if (!checked.empty() && std::find(checked.begin(), checked.end(), field.id) == checked.end()) continue;
    std::visit(
        [&](const auto* actual) {
          const auto& wanted = *std::get<std::remove_cvref_t<decltype(actual)>>(expected[i].value);
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(wanted)>, bool>) {
            if (*actual != wanted)
              fail((wanted ? "assertion failed: " : "assertion failed: !") + std::string(field.id), line);
          } else {
            check_eq(*actual, wanted, line);
          }
        },
        field.value);
  }
}

// The variant, then the fields; for `live`, the subcommand and its fields.
inline void compare_fields(const Commands& found, const Record& record, unsigned line) {
  const Commands& expected = record.command;
  const std::string_view mismatch = record.text;
  const auto mismatched = [&] { fail(std::string(mismatch) + dump(found), line); };
  if (found.index() != expected.index()) mismatched();
  if (const Live* wanted = std::get_if<Live>(&expected)) {
    const Live& actual = std::get<Live>(found);
    if (actual.command.index() != wanted->command.index()) mismatched();
    check_fields(zarn::cli::fields(actual.command), zarn::cli::fields(wanted->command), record.checked, line);
  } else {
    check_fields(zarn::cli::fields(found), zarn::cli::fields(expected), record.checked, line);
  }
}

// Runs one case: its failure is thrown, never caught here.
inline void run_case(const SuiteCase& c) {
  if (const Refusal* refusal = std::get_if<Refusal>(&c.expected)) {
    if (parse(zarn::cmdline::Argv(std::span<const std::string_view>(c.words)))) {
      fail(std::string(refusal->message), c.line);
    }
    return;
  }
  const Record& record = std::get<Record>(c.expected);
  const Commands found = parse_command(c.words, c.line);
  switch (record.compare) {
    case Compare::Fields: compare_fields(found, record, c.line); return;
    case Compare::Shape:
      if (!(found == record.command)) fail(std::string(record.text) + dump(found), c.line);
      return;
    case Compare::Pattern:
      if (!(found == record.command)) fail("assertion failed: " + std::string(record.text), c.line);
      return;
  }
}

}  // namespace zarn::cases
