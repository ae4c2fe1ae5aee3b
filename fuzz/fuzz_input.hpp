// What the fuzz targets share: the words of a command line read from the fuzzer's input, and
// how a finding stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_input {

// The program name, then the input's words: NUL bytes separate them, so an empty input is no
// word at all and a lone NUL is two empty words.
inline std::vector<std::string_view> words(std::string_view program, const std::uint8_t* data,
                                           std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out{program};
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    out.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  if (size == 0) out.pop_back();
  return out;
}

// A fault found: what it is and the text that shows it, then the abort that libFuzzer reports.
[[noreturn]] inline void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace fuzz_input
