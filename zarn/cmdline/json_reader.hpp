// The one reader of JSON text (RFC 8259), for the engine's call reader and the tools' tree: a
// cursor over the text that reads one piece at a time and builds nothing, so that each user keeps
// only what it needs. Every fault is the first one met, said with the byte where the text goes
// wrong: "expected ':' at byte 12".
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace zarn::cmdline {

class JsonReader {
 public:
  // What begins at the cursor, once white space is passed: `Other` is the end of the text or a
  // byte that begins no value.
  enum class Next : unsigned char { Object, Array, String, Number, True, False, Null, Other };

  // Objects and arrays deeper than this are a fault rather than a walk.
  static constexpr int max_depth = 64;

  explicit JsonReader(std::string_view text) : text_(text) {}

  // The first fault met, with where it was met; empty while there is none.
  const std::string& fault() const { return fault_; }
  bool failed() const { return !fault_.empty(); }
  // Each returns false, so that a reader can `return r.fail(...)`.
  bool fail(std::string_view what) { return fail_at(what, at_); }
  bool fail_at(std::string_view what, std::size_t at);
  // A fault of what was read as a whole, which no one byte is the place of.
  bool fail_whole(std::string_view what);

  void space();
  bool peek(char c) {
    space();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool eat(char c) {
    if (!peek(c)) return false;
    ++at_;
    return true;
  }
  bool expect(char c);
  bool at_end() {
    space();
    return at_ == text_.size();
  }
  Next next();
  // Where the cursor stands, in bytes from the start of the text.
  std::size_t offset() const { return at_; }
  // The text from `begin` to the cursor: a value as written, once it is read.
  std::string_view text_since(std::size_t begin) const { return text_.substr(begin, at_ - begin); }

  // The members of an object, each read by `member(key, at)` once its key and colon are read,
  // `at` where the key begins. A key given twice in one object is a fault, as JSON leaves its
  // meaning open.
  template <class Member>
  bool object(Member&& member) {
    if (!expect('{') || !enter()) return false;
    // Ordered, so that finding a key given twice costs a logarithm of the keys whatever they are.
    std::set<std::string, std::less<>> keys;
    if (!eat('}')) {
      do {
        if (!peek('"')) return fail("expected a member's name");
        const std::size_t key_at = at_;
        std::string read;
        if (!string(read)) return false;
        const auto [key, fresh] = keys.insert(std::move(read));
        if (!fresh) return fail_at("the member " + named(*key) + " given twice", key_at);
        if (!expect(':') || !member(std::string_view(*key), key_at)) return false;
      } while (eat(','));
      if (!expect('}')) return false;
    }
    --depth_;
    return true;
  }
  // The items of an array, each read by `item()`.
  template <class Item>
  bool array(Item&& item) {
    if (!expect('[') || !enter()) return false;
    if (!eat(']')) {
      do {
        if (!item()) return false;
      } while (eat(','));
      if (!expect(']')) return false;
    }
    --depth_;
    return true;
  }

  // A string, its escapes decoded, appended to `out`; a lone \udc80 to \udcff is the byte it
  // stands for, as the engine's writer writes a byte that is not UTF-8.
  bool string(std::string& out);
  // A number as written, checked against JSON's grammar and given as its text, so that no digit
  // is lost to a conversion.
  bool number(std::string_view& out);
  // `true`, `false` or `null`, as `w`.
  bool word(std::string_view w);
  // Reads through any value, checking its form.
  bool skip();

  // `name` quoted and escaped as a refusal shows a word, so that a fault cannot move the cursor
  // of the terminal it is read on.
  static std::string named(std::string_view name);

 private:
  bool enter();
  bool code_point(std::string& out, std::size_t escape);
  bool hex4(unsigned& cp);

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  std::string fault_;
};

}  // namespace zarn::cmdline
