// Whether a command line stays compatible with one released before it: two JSON descriptions of
// a grammar (the generator's `description`) compared, and every difference classified by what
// it does to a caller.
//
//   breaking   a line that worked may now fail or mean something else: a command, alias or
//              option removed or renamed, a value type narrowed, an optional argument made
//              required, a default removed or changed, a new conflict, a positional moved, a
//              shown command hidden
//   additive   every line that worked still works alike: a new command, a new optional option,
//              a new alias, a value type widened, a requirement or conflict dropped
//   text only  what a person reads: about and help texts, value names, the order of listings
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/json.hpp"

namespace compat {

enum class Class : std::uint8_t { Breaking, Additive, TextOnly };

// "breaking", "additive", "text only".
std::string_view class_name(Class c);

struct Difference {
  Class kind;
  std::string what;  // "zarn send: alias deliver removed"; a changed text follows on two lines
};

struct Comparison {
  std::vector<Difference> differences;  // breaking first, then additive, then text only
  std::string error;                    // a description that cannot be read as one; then no differences
};

Comparison compare(const json::Value& released, const json::Value& current);

// Under the project's policy a release may break compatibility only with a new minor or major
// version: "1.11.0" may break "1.10.24", "1.10.25" may not. False when either is not MAJOR.MINOR...
bool may_break(std::string_view released_version, std::string_view current_version);

// The checker's report: each difference with its class, a count, and the verdict.
//   grammar_compat RELEASED.json CURRENT.json
// Exits 0 when nothing breaks or the version allows it, 1 when a breaking difference is not
// allowed, 2 when a file cannot be read or is no description.
int compat_main(int argc, const char* const* argv);

}  // namespace compat
