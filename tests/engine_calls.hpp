// Lines of the engine's test grammars (tests/parity_grammar.hpp `pkgq`, tests/kinds_grammar.hpp
// `tune`) for calls given as data: each with the command it runs, and the object of arguments a
// record's JSON gives that command. Shared by the round trip of calls and the tool schemas' test.
#pragma once

#include <string_view>
#include <vector>

#include "zarn/gen/json.hpp"

namespace zarn::test {

struct EngineLine {
  std::string_view program;  // "pkgq" or "tune"
  std::vector<std::string_view> path;
  std::vector<std::string_view> words;  // after the program's name
};

// Lists, options given again, counted and global flags, enums and the number kinds.
inline const std::vector<EngineLine> engine_lines = {
    {"pkgq", {"search"}, {"search", "foo", "--limit", "5", "--arch", "x86"}},
    {"pkgq", {"search"}, {"-v", "search", "foo", "-", "bar", "--exact", "-dd"}},
    {"pkgq", {"exec"}, {"--root", "/srv", "exec", "vim", "x", "-a", "--", "b"}},
    {"pkgq", {"exec"}, {"exec", "--", "-v"}},
    {"pkgq", {"install"}, {"install", "--", "-p", "q"}},
    {"pkgq", {"install"}, {"install", "p", "-x", "b", "-x=-y", "--port", "80", "--port", "0", "-j", "1"}},
    {"pkgq", {"install"}, {"install", "vim", "--nice", "-2147483648", "--arch", "riscv", "--only", "x86"}},
    {"pkgq", {"install"}, {"install", "vim", "--also", "arm", "--also", "arm", "-d", "-d", "-d", "-v"}},
    {"tune", {"set"}, {"set"}},
    {"tune",
     {"set"},
     {"set", "-l", "255", "--offset=-128", "--shift=-32768", "--ratio", "1e-3", "0.1", "2.50", "1e21"}},
    {"tune", {"set"}, {"set", "--offset", "127", "--shift", "32767", "--ratio=-0", "--name=-n"}},
    {"tune", {"set"}, {"set", "--port", "1", "--", "-0.25"}},
};

// The arguments a record's JSON holds: its fields and those of the records within it, those not
// null, as one object, as a caller gives them to the innermost command.
inline void gather(const zarn::gen::json::Value& record, zarn::gen::json::Value& arguments) {
  for (const zarn::gen::json::Member& m : record.find("fields")->members) {
    if (m.value.kind == zarn::gen::json::Value::Kind::Object && m.value.find("fields") != nullptr) {
      gather(m.value, arguments);
    } else if (!m.value.is_null()) {
      arguments.set(m.key, m.value);
    }
  }
}

}  // namespace zarn::test
