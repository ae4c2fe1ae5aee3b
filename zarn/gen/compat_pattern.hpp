// The regular expressions of a JSON Schema's `pattern`, as the gate checks a description
// against its schema: a small subset of ECMAScript's syntax (literals, classes with ranges and
// negation, \s \S \d \D \w \W, `.`, groups, `|`, `*` `+` `?`, `^` and `$` at the ends), matched
// over code points in time linear in the text, with no recursion on the text, whatever it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::gen::compat {

class Pattern {
 public:
  // Nothing when `pattern` uses syntax beyond the subset: the caller then cannot check it.
  static std::optional<Pattern> compile(std::string_view pattern);
  // Whether `text` holds a match, as JSON Schema's `pattern` asks: anywhere unless anchored.
  // A byte that is not part of valid UTF-8 is a code point of its own that no class names.
  bool search(std::string_view text) const;

 private:
  struct Range {
    char32_t from, to;
  };
  struct State {
    enum class Kind : unsigned char { Class, Empty, Match } kind = Kind::Empty;
    std::vector<Range> ranges;  // a Class: the code points it takes
    bool negated = false;
    std::vector<int> next;
  };
  std::vector<State> states_;
  int start_ = 0;
  bool anchored_start_ = false, anchored_end_ = false;

  friend class PatternParser;
};

}  // namespace zarn::gen::compat
