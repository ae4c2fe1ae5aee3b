// An option declared on a bool, which is a flag.
#include "zarn/cmdline/record.hpp"

struct List {
  bool all = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("list", "List"), cl::option<&List::all>().help("Everything"));
  }
};

const zarn::cmdline::Command& list = zarn::cmdline::command_of<List>;
