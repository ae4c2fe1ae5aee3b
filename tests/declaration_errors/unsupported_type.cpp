// A member of a type that no field can have.
#include <optional>
#include <string>

#include "zarn/cmdline/derive.hpp"

struct NudgeAll {
  std::string from;
  std::optional<float> delay;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("nudge-all", "Nudge every perch"), cl::positional<&NudgeAll::from>(),
                      cl::option<&NudgeAll::delay>());
  }
};

const zarn::cmdline::Command& nudge_all = zarn::cmdline::command_of<NudgeAll>;
