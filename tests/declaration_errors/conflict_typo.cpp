// A conflict that names no argument of its command: `dealy` for `delay`.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "zarn/cmdline/derive.hpp"

// The checked type: its fields are named by member pointers, which the compiler resolves, but a
// conflict is named by text, so a misspelt one is still valid C++ here.
struct NudgeAll {
  std::string from;
  std::optional<std::uint64_t> delay;
  bool quiet = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("nudge-all", "Nudge every perch"), cl::positional<&NudgeAll::from>(),
                      cl::option<&NudgeAll::delay>(), cl::flag<&NudgeAll::quiet>().conflicts_with("dealy"));
  }
};

// A sibling with no fields, placed ahead of the faulty command in the root's variant.
struct Other {
  static constexpr auto declaration() { return zarn::cmdline::record(zarn::cmdline::command("other", "")); }
};

struct Root {
  std::variant<Other, NudgeAll> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("root", ""),
                                 zarn::cmdline::subcommands<&Root::command>());
  }
};

// Asserted on the root's command, not on `NudgeAll` itself.
static_assert(zarn::cmdline::sound_records<zarn::cmdline::command_of<Root>>);
