// How a table test shows its row: the command line it feeds, in the test's name and in every
// failure report, instead of GoogleTest's byte dump of the row.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "zarn/cmdline/text.hpp"

namespace zarn::test {

// The words as a person would type them: plain words as they are, others quoted and escaped
// ("", "two words", "caf\xc3").
template <class Words>
std::string shown_words(const Words& words) {
  std::string out;
  for (const auto& word : words) {
    const std::string_view w = word;
    if (!out.empty()) out += ' ';
    bool plain = !w.empty();
    for (char c : w) plain = plain && c > ' ' && c < 0x7F && c != '"' && c != '\\';
    if (plain) {
      out += w;
    } else {
      out += zarn::cmdline::quoted(w);
    }
  }
  return out;
}

// `program` and its words: "zarn send target".
template <class Words>
std::string command_line(std::string_view program, const Words& words) {
  std::string out(program);
  if (!std::empty(words)) out += ' ' + shown_words(words);
  return out;
}

// A test name made of the row's words: "3_send_target_deferred". Letters and digits are kept,
// every other run of bytes becomes one '_'; the row's index keeps names apart.
struct NamedByWords {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    std::string name = std::to_string(info.index);
    bool gap = true;
    for (const auto& word : info.param.words) {
      gap = true;
      for (char c : std::string_view(word)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
          gap = true;
          continue;
        }
        if (gap) name += '_';
        name += c;
        gap = false;
      }
    }
    return name.size() > 80 ? name.substr(0, 80) : name;
  }
};

}  // namespace zarn::test
