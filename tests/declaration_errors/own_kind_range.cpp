// A range declared on a kind of one's own, which its reader checks instead.
#include <string>
#include <string_view>

#include "zarn/cmdline/record.hpp"

struct Size {
  unsigned long bytes = 0;
};

template <>
struct zarn::cmdline::kind_traits<Size> {
  static constexpr std::string_view id = "size";
  static constexpr std::string_view noun = "a size such as 4k";
  static KindRead<Size> read(std::string_view) { return Size{}; }
  static void spell(const Size&, std::string& out) { out += "0"; }
};

struct Upload {
  Size limit;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("upload", "Upload"), cl::option<&Upload::limit>().range(1, 10));
  }
};

const zarn::cmdline::Command& upload = zarn::cmdline::command_of<Upload>;
