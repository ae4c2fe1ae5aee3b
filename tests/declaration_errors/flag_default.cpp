// A default on a flag, which is false when not given.
#include <string>

#include "zarn/cmdline/derive.hpp"

struct NudgeAll {
  std::string from;
  bool quiet = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("nudge-all", "Nudge every perch"), cl::positional<&NudgeAll::from>(),
                      cl::flag<&NudgeAll::quiet>().default_value("true"));
  }
};

const zarn::cmdline::Command& nudge_all = zarn::cmdline::command_of<NudgeAll>;
