// A flag declared on a signed number, which cannot count.
#include <cstdint>

#include "zarn/cmdline/record.hpp"

struct Tool {
  std::int32_t verbose = 0;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("tool", "A tool"), cl::flag<&Tool::verbose>().short_option('v'));
  }
};

const zarn::cmdline::Command& tool = zarn::cmdline::command_of<Tool>;
