// `.required()` on a list of a member type no field can have: one error, about the field.
#include <vector>

#include "zarn/cmdline/record.hpp"

struct Done {
  std::vector<float> id;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("done", "Mark tasks done"), cl::positional<&Done::id>().required());
  }
};

const zarn::cmdline::Command& done = zarn::cmdline::command_of<Done>;
