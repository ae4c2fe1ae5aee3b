// Fuzzing the tools' tree of JSON (zarn::gen::json::parse, how the gate reads a description) on
// the engine's reader. Whatever the bytes, the reader says where the text goes wrong or gives a
// tree; a tree written out and read again is the same tree, written the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.hpp"
#include "zarn/gen/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace json = zarn::gen::json;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const json::ParseResult read = json::parse(text);
  if (!read.value) {
    if (read.error.find(" at byte ") == std::string::npos)
      fuzz_input::finding("a fault not placed", read.error);
    return 0;
  }
  const std::string written = json::write(*read.value);
  const json::ParseResult again = json::parse(written);
  if (!again.value) fuzz_input::finding("what was written does not read back", written + "\n" + again.error);
  if (json::write(*again.value) != written) fuzz_input::finding("a tree read back differs", written);
  return 0;
}
