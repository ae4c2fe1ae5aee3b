/*
 * Compiles a regular expression of a limited syntax into a nondeterministic automaton and searches
 * text with it. PatternParser walks the pattern once by recursive descent and appends states to
 * the Pattern, which refer to each other by index; syntax it does not know makes compile return
 * nothing. Pattern::search then follows all live states at once, one code point at a time, so it
 * never backtracks and its work per code point is bounded by the size of the automaton.
 */
#include "zarn/gen/compat_pattern.hpp"

#include <utility>

#include "zarn/cmdline/text.hpp"

namespace zarn::gen::compat {

// Builds the automaton by Thompson's construction: each piece of the pattern is a start state
// and an end state, joined by empty moves; the parser recurses on the pattern only.
class PatternParser {
 public:
  PatternParser(std::string_view p, Pattern& out) : p_(p), out_(out) {}

  bool run() {
    // The anchors are taken off both ends and kept as flags, so the parser proper never sees them.
    // A '$' right after a backslash is left for the parser.
    if (!p_.empty() && p_.front() == '^') {
      out_.anchored_start_ = true;
      p_.remove_prefix(1);
    }
    if (!p_.empty() && p_.back() == '$' && (p_.size() < 2 || p_[p_.size() - 2] != '\\')) {
      out_.anchored_end_ = true;
      p_.remove_suffix(1);
    }
    Piece whole{};
    // The parse also stops at a ')' that closes nothing, as in "a)", so stopping short of the end
    // is an error.
    if (!alternatives(whole, 0) || at_ != p_.size()) return false;
    const int match = add(Pattern::State::Kind::Match);
    link(whole.end, match);
    out_.start_ = whole.start;
    return true;
  }

 private:
  using Range = Pattern::Range;
  // A fragment under construction, by state index: indices stay valid while the vector of states
  // grows, where pointers would not.
  struct Piece {
    int start, end;
  };

  int add(Pattern::State::Kind kind) {
    out_.states_.push_back(Pattern::State{kind, {}, false, {}});
    return static_cast<int>(out_.states_.size() - 1);
  }
  void link(int from, int to) { out_.states_[static_cast<std::size_t>(from)].next.push_back(to); }
  Piece empty() {
    const int s = add(Pattern::State::Kind::Empty);
    return {s, s};
  }
  // The class state gets one move, to an empty state that serves as the end. Later links all start
  // from that empty state, so a class state keeps a single successor, which search relies on.
  Piece cls(std::vector<Range> ranges, bool negated) {
    const int s = add(Pattern::State::Kind::Class);
    out_.states_[static_cast<std::size_t>(s)].ranges = std::move(ranges);
    out_.states_[static_cast<std::size_t>(s)].negated = negated;
    const int e = add(Pattern::State::Kind::Empty);
    link(s, e);
    return {s, e};
  }

  bool alternatives(Piece& out, int depth) {
    // Bounds the recursion: the whole pattern is depth 0 and each open parenthesis adds one, so 32
    // nested groups pass and a 33rd is refused.
    if (depth > 32) return false;
    if (!sequence(out, depth)) return false;
    while (at_ < p_.size() && p_[at_] == '|') {
      ++at_;
      Piece other{};
      if (!sequence(other, depth)) return false;
      const int s = add(Pattern::State::Kind::Empty);
      const int e = add(Pattern::State::Kind::Empty);
      link(s, out.start);
      link(s, other.start);
      link(out.end, e);
      link(other.end, e);
      // Folds to the left, so "a|b|c" is built as "a|b" joined with "c". An empty branch is
      // allowed and matches the empty text.
      out = {s, e};
    }
    return true;
  }

  bool sequence(Piece& out, int depth) {
    // Starting from an empty piece gives every atom something to be linked to, and makes an empty
    // sequence valid.
    out = empty();
    while (at_ < p_.size() && p_[at_] != '|' && p_[at_] != ')') {
      Piece atom{};
      if (!this->atom(atom, depth)) return false;
      if (at_ < p_.size() && (p_[at_] == '*' || p_[at_] == '+' || p_[at_] == '?')) {
        const char q = p_[at_++];
        const int s = add(Pattern::State::Kind::Empty);
        const int e = add(Pattern::State::Kind::Empty);
        link(s, atom.start);
        // '*' and '?' may skip the atom, through the move from s to e; '*' and '+' may repeat it,
        // through the move from its end to its start.
        if (q != '+') link(s, e);
        if (q != '?') link(atom.end, atom.start);
        link(atom.end, e);
        atom = {s, e};
        // A second quantifier is refused, which rules out lazy forms such as "a*?".
        if (at_ < p_.size() && (p_[at_] == '*' || p_[at_] == '+' || p_[at_] == '?' || p_[at_] == '{'))
          return false;
      }
      link(out.end, atom.start);
      out.end = atom.end;
    }
    return true;
  }

  // \s as ECMAScript has it: white space and line terminators.
  static std::vector<Range> spaces() {
    return {{0x09, 0x0D},     {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
            {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
  }

  // An escape's code points, and whether they are the complement of those.
  bool escape(std::vector<Range>& ranges, bool& negated) {
    if (at_ >= p_.size()) return false;
    const char c = p_[at_++];
    negated = c == 'S' || c == 'D' || c == 'W';
    switch (c) {
      case 's':
      case 'S': ranges = spaces(); return true;
      case 'd':
      case 'D': ranges = {{'0', '9'}}; return true;
      case 'w':
      case 'W': ranges = {{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}}; return true;
      case 't': ranges = {{'\t', '\t'}}; return true;
      case 'n': ranges = {{'\n', '\n'}}; return true;
      case 'r': ranges = {{'\r', '\r'}}; return true;
      default: break;
    }
    // Any other escaped punctuation stands for itself; a letter or digit would be syntax this
    // reader does not know.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return false;
    ranges = {{static_cast<unsigned char>(c), static_cast<unsigned char>(c)}};
    return true;
  }

  // One code point of the pattern, as a literal.
  bool literal(char32_t& cp) {
    const std::size_t n = zarn::cmdline::decode_utf8(p_.substr(at_), cp);
    if (n == 0) return false;
    at_ += n;
    return true;
  }

  bool bracket(Piece& out) {
    std::vector<Range> ranges;
    bool negated = false;
    if (at_ < p_.size() && p_[at_] == '^') {
      negated = true;
      ++at_;
    }
    // A ']' in first place is a literal, so "[]a]" matches either ']' or 'a'; from the second item
    // on it closes the class.
    for (bool first = true; at_ < p_.size() && (first || p_[at_] != ']'); first = false) {
      if (p_[at_] == '\\') {
        ++at_;
        std::vector<Range> part;
        bool part_negated = false;
        // A complement such as \S cannot join a bracket, since a state has one `negated` flag for
        // all its ranges.
        if (!escape(part, part_negated) || part_negated) return false;
        ranges.insert(ranges.end(), part.begin(), part.end());
        continue;
      }
      char32_t from = 0;
      if (!literal(from)) return false;
      char32_t to = from;
      // A '-' just before the closing bracket is a literal, as in "[a-]". Otherwise it makes a
      // range, whose upper end may not be an escape or lie below the lower one.
      if (at_ + 1 < p_.size() && p_[at_] == '-' && p_[at_ + 1] != ']') {
        ++at_;
        if (p_[at_] == '\\' || !literal(to) || to < from) return false;
      }
      ranges.push_back({from, to});
    }
    if (at_ >= p_.size()) return false;
    ++at_;
    out = cls(std::move(ranges), negated);
    return true;
  }

  bool atom(Piece& out, int depth) {
    // The caller has made sure that a character is left and that it is neither '|' nor ')'.
    const char c = p_[at_];
    if (c == '(') {
      ++at_;
      // Every group form that starts with "(?" is refused; plain parentheses only group.
      if (at_ < p_.size() && p_[at_] == '?') return false;
      if (!alternatives(out, depth + 1) || at_ >= p_.size() || p_[at_] != ')') return false;
      ++at_;
      return true;
    }
    if (c == '[') {
      ++at_;
      return bracket(out);
    }
    if (c == '.') {
      ++at_;
      out = cls({{'\n', '\n'}, {'\r', '\r'}, {0x2028, 0x2029}}, true);
      return true;
    }
    if (c == '\\') {
      ++at_;
      std::vector<Range> ranges;
      bool negated = false;
      if (!escape(ranges, negated)) return false;
      out = cls(std::move(ranges), negated);
      return true;
    }
    // Operators with nothing to act on, anchors inside the pattern and counted repeats such as
    // "a{2}" all end here as unsupported.
    if (c == '^' || c == '$' || c == '*' || c == '+' || c == '?' || c == '{' || c == '}' || c == ']')
      return false;
    char32_t cp = 0;
    if (!literal(cp)) return false;
    out = cls({{cp, cp}}, false);
    return true;
  }

  std::string_view p_;
  std::size_t at_ = 0;
  Pattern& out_;
};

std::optional<Pattern> Pattern::compile(std::string_view pattern) {
  Pattern out;
  if (!PatternParser(pattern, out).run()) return std::nullopt;
  return out;
}

bool Pattern::search(std::string_view text) const {
  // Marks the states entered at the current position. Each is entered once, so loops of empty
  // moves, as in "(a*)*", come to an end.
  std::vector<char> in(states_.size(), 0);
  std::vector<int> current, stack;
  bool matched = false;
  // Adds `s` and every state an empty move reaches from it; notes a match.
  const auto enter = [&](int s) {
    stack.push_back(s);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      if (in[static_cast<std::size_t>(at)] != 0) continue;
      in[static_cast<std::size_t>(at)] = 1;
      const State& state = states_[static_cast<std::size_t>(at)];
      if (state.kind == State::Kind::Match) matched = true;
      if (state.kind == State::Kind::Class) {
        current.push_back(at);
      } else {
        for (int n : state.next) stack.push_back(n);
      }
    }
  };
  enter(start_);
  for (std::size_t at = 0; at < text.size();) {
    // Without an end anchor any match will do; with one, a match counts only if it still holds
    // after the last code point.
    if (matched && !anchored_end_) return true;
    char32_t cp = 0;
    std::size_t n = zarn::cmdline::decode_utf8(text.substr(at), cp);
    if (n == 0) {
      // A byte that does not decode is taken alone as a surrogate value, 0xFF as 0xDCFF. Valid
      // UTF-8 never yields one, so such a byte cannot pass for a real character, yet '.' and
      // negated classes accept it.
      cp = 0xDC00 + static_cast<unsigned char>(text[at]);
      n = 1;
    }
    at += n;
    std::vector<int> was;
    // The old set is read while `enter` fills the new one. The marks and the match note are
    // cleared too, as they belong to one position.
    was.swap(current);
    std::fill(in.begin(), in.end(), 0);
    matched = false;
    for (int s : was) {
      const State& state = states_[static_cast<std::size_t>(s)];
      bool hit = false;
      for (const Range& r : state.ranges) hit = hit || (cp >= r.from && cp <= r.to);
      if (hit != state.negated) enter(state.next.front());
    }
    // Entering the start again at every position lets a match begin anywhere. An anchored pattern
    // starts only once, so when no state is left it can stop early: "^a+$" on "aab" gives up at
    // 'b'.
    if (!anchored_start_) enter(start_);
    if (current.empty() && !matched && anchored_start_) return false;
  }
  return matched;
}

}  // namespace zarn::gen::compat
