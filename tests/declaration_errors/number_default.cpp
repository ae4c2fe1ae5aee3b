// A default written as a number where the text a person types is expected.
#include <cstdint>

#include "zarn/cmdline/record.hpp"

struct Search {
  std::uint32_t limit;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("search", "Search"), cl::option<&Search::limit>().default_value(20));
  }
};

const zarn::cmdline::Command& search = zarn::cmdline::command_of<Search>;
