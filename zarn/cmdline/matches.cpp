/*
 * Runs a parse and answers the by-id questions put to its outcome. A match builds the `Matches`
 * inside the `Result` it will return and lets a `Matcher` fill it in place, so success needs no
 * copy of the slot arrays. Later reads go from a level to its command's declarations, and from a
 * declaration's index to its slot. Asking for an undeclared id or the wrong type aborts the
 * process, while errors in the user's line come back as an `Error`.
 */
#include "zarn/cmdline/matches.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "zarn/cmdline/internal/matcher.hpp"
#include "zarn/cmdline/internal/walk.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// -- reading matches ---------------------------------------------------------------------------

namespace {

[[noreturn]] void type_guard_failure(std::string_view id, const std::string& explanation) {
  std::fprintf(stderr, "Mismatch between definition and access of `%.*s`. %s\n", static_cast<int>(id.size()),
               id.data(), explanation.c_str());
  std::abort();
}

}  // namespace

ArgMatches CommandMatches::arg(std::string_view id) const {
  const Matches::Level& l = all_->level(level_);
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    // Slots follow declaration order from the level's first: with `first_slot` 3, the argument at
    // index 2 reads slot 5.
    if (detail::same_word(c.args[i].id, id)) return ArgMatches(*all_, c.args[i], l.first_slot + i);
  }
  type_guard_failure(id, "The command `" + std::string(c.name) + "` declares no argument of that id.");
}

ValueSource CommandMatches::source(std::string_view id) const {
  const Matches::Level& l = all_->level(level_);
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    // Asking through `ArgMatches` rather than the raw slot lets a left-out argument with a default
    // answer `Default`, not `Absent`.
    if (detail::same_word(c.args[i].id, id)) return ArgMatches(*all_, c.args[i], l.first_slot + i).source();
  }
  return ValueSource::Absent;
}

// `type` and `list` describe the attempted read; the declared side of the message comes from
// `arg_`.
void ArgMatches::mistyped(ValueType type, bool list) const {
  const Arg& a = *arg_;
  type_guard_failure(a.id, "It is declared as " + std::string(a.kind().noun) + (a.has_list() ? " list" : "") +
                               " but read as " + std::string(value_kind_of(type).noun) +
                               (list ? " list" : "") + ".");
}

std::string command_path(const Matches& m, std::size_t depth) {
  std::string path(m.bin_name());
  // Level 0 is the root, already named by `bin_name()`, so a depth of 0 or 1 gives that name
  // alone. The second bound keeps the loop off levels that were never initialised.
  for (std::size_t i = 1; i < depth && i < m.depth(); ++i) {
    path += ' ';
    path += m.level(i).command->name;
  }
  return path;
}

// -- matching ----------------------------------------------------------------------------------

Result<Matches> match(const Command& root, Argv argv) {
  Result<Matches> result(Matches{argv});
  Matcher matcher(root, *result);
  // The error replaces the partly filled matches that `matcher` refers to, so the matcher must not
  // be used after this.
  if (!matcher.run(root)) result = std::move(matcher).error();
  return result;
}

Result<Matches> match(const Command& root, Argv argv, const Environment& env) {
  Result<Matches> result(Matches{argv});
  Matcher matcher(root, *result);
  // Must precede `run`, which does the whole walk.
  matcher.environment(env);
  if (!matcher.run(root)) result = std::move(matcher).error();
  return result;
}

namespace {

std::optional<std::string_view> process_variable(const void*, std::string_view name) {
  // A declared name is short; a longer one is simply not looked up.
  std::array<char, 256> z{};
  // `>=` keeps one byte for the terminator: 255 characters fit, 256 do not.
  if (name.size() >= z.size()) return std::nullopt;
  // `copy` writes no terminator; the zeros already in `z` end the name for `getenv`.
  name.copy(z.data(), name.size());
  // Set but empty is unset, as for every variable the engine reads, so that `NAME= prog` turns
  // the fallback off.
  const char* value = std::getenv(z.data());
  if (value == nullptr || *value == '\0') return std::nullopt;
  // The view points into the process's environment, not into `z`, so changing that variable while
  // the matches are in use can invalidate it.
  return std::string_view(value);
}

}  // namespace

Environment process_environment() { return {&process_variable, nullptr}; }

}  // namespace zarn::cmdline
