// The JSON of zarn's records and errors, apart from the parse entry: written once a process, it
// is compiled for size (CMakeLists.txt), as the help and error texts are; a long list's texts
// are copied whole by the list writer (cmdline/text.cpp).
#include "zarn/cli/root.hpp"
#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/json.hpp"

namespace zarn::cli {

std::string to_json(const Commands& command) { return cmdline::to_json(command); }

std::string json_line(const Cli& cli) { return cmdline::json_line(cli); }

std::string json_line(const cmdline::Error& error, const cmdline::RenderOptions& options) {
  return cmdline::json_line<Cli>(error, options);
}

}  // namespace zarn::cli
