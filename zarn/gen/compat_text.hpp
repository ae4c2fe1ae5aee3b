// How the gate shows a text it read from a file (a path, a word, a version, a file's name): in
// the engine's debug form, as the engine shows a word a user typed, so that no control, escape
// sequence or byte that is not UTF-8 reaches a terminal or a log as it is.
#pragma once

#include <string>
#include <string_view>

#include "zarn/cmdline/text.hpp"

namespace zarn::gen::compat {

// `text` escaped, without quotes: a name or a path within a sentence.
inline std::string said(std::string_view text) {
  std::string out;
  zarn::cmdline::append_escaped(out, text, false);
  return out;
}

// `text` escaped between double quotes: a value or a text that may hold spaces.
inline std::string quoted(std::string_view text) { return zarn::cmdline::quoted(text); }

}  // namespace zarn::gen::compat
