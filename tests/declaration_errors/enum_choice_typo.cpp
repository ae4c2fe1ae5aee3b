// A choice on an enum field that the enum's words lack: it would read as the enum's first value.
#include <array>
#include <cstdint>

#include "zarn/cmdline/record.hpp"

enum class Level : std::uint8_t { low, high };
constexpr std::array<zarn::cmdline::EnumWord<Level>, 2> enum_words(Level) {
  return {{{Level::low, "low"}, {Level::high, "high"}}};
}

struct Tune {
  Level level = Level::low;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("tune", "Tune"), cl::option<&Tune::level>().one_of<"low", "hihg">());
  }
};

const zarn::cmdline::Command& tune = zarn::cmdline::command_of<Tune>;
