// A conflict that names no argument, in a grammar written out without records, checked by
// `sound`: `tool bump --quiet` names `lodu`, and a sibling follows `bump`.
#include "zarn/cmdline/check.hpp"

namespace cl = zarn::cmdline;

constexpr cl::Arg bump_args[] = {cl::flag("quiet", "quiet").conflicts_with("lodu"), cl::flag("loud", "loud")};
constexpr cl::Command bump = cl::command("bump", "Bump a perch").with_args(bump_args);
constexpr cl::Arg clear_args[] = {cl::positional("id").required()};
constexpr cl::Command clear = cl::command("clear", "Clear a perch").with_args(clear_args);
constexpr const cl::Command* perch_commands[] = {&bump, &clear};
constexpr cl::Command perch = cl::command("perch", "Manage perches").with_subcommands(perch_commands);
constexpr const cl::Command* tool_commands[] = {&perch};
constexpr cl::Command tool = cl::command("tool", "").with_subcommands(tool_commands);

static_assert(cl::sound<tool>);
static_assert(cl::check(tool).named == "lodu");
