// Fuzzing the reading of a call given as JSON text (`argv_from_json`, what a program on the
// one-line main reads from standard input under <NAME>_INPUT=json) over zarn's grammar. Whatever
// the bytes, the reader either says where the text is no call, or gives the argument vector of
// the call or a refusal; a vector it gives begins with the program's name and parses, or is
// refused, without fault.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/from_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace cl = zarn::cmdline;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const cl::JsonLine call = cl::argv_from_json(zarn::cli::root_command, "zarn", text);
  if (!call.fault.empty()) {
    if (call.argv && call.argv->size() > 1) fuzz_input::finding("a fault beside a line", call.fault);
    return 0;
  }
  if (!call.argv) {
    static_cast<void>(call.argv.error().render());
    return 0;
  }
  if (call.argv->empty() || (*call.argv)[0] != "zarn")
    fuzz_input::finding("a line not begun by its program", std::string(text));
  const cl::Result<zarn::cli::Cli> parsed =
      zarn::cli::parse(cl::Argv(std::span<const std::string>(*call.argv)));
  if (!parsed) static_cast<void>(parsed.error().render());
  return 0;
}
