// A strict reader of the JSON the engine writes, for the tests and the fuzz target, apart from
// the writer it checks: one value (RFC 8259), UTF-8 text, and strings read back to bytes, each
// lone surrogate \udc80..\udcff as the byte it stands for (Python's surrogateescape).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zarn/cmdline/text.hpp"

namespace zarn::test {

// A member of an object; declared apart, since a pair would need `Json` complete where the
// vector of members is declared.
struct JsonMember;

// `kind` tells which of the fields below is filled; a default-made Json is already null. The
// vectors own the whole tree, so a value outlives the text it was read from.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;  // a string's bytes, a number as written, "true" or "false"
  std::vector<Json> items;
  std::vector<JsonMember> members;

  // Null when there is no such key, as with any value that is no object, whose `members` is empty.
  // With a repeated key the first one written wins. The pointer leads into `members` and lasts
  // only as long as that vector is left alone.
  inline const Json* find(std::string_view key) const;
  bool is_null() const { return kind == Kind::Null; }
};

struct JsonMember {
  std::string key;
  Json value;
};

inline const Json* Json::find(std::string_view key) const {
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  // Nothing when `text` is not one JSON value with nothing but white space after it.
  static std::optional<Json> read(std::string_view text) {
    // Checked once for the whole text, so that string() can copy unescaped bytes without looking
    // at them again.
    if (!zarn::cmdline::is_valid_utf8(text)) return std::nullopt;
    JsonReader r(text);
    Json v;
    if (!r.value(v, 0)) return std::nullopt;
    r.space();
    if (r.i_ != text.size()) return std::nullopt;
    return v;
  }

 private:
  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  // Skips white space before looking, and leaves it skipped even when `c` is not there.
  bool eat(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Takes `w` only where it starts at the cursor and does not look at what follows: in "nullx" the
  // x is left over, and the caller refuses it.
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool value(Json& v, int depth) {
    // Bounds the recursion: the outermost value has depth 0, so 65 arrays can nest and a 66th is
    // refused.
    if (depth > 64) return false;
    space();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.kind = Json::Kind::Object;
      if (eat('}')) return true;
      do {
        JsonMember m;
        // string() expects the quote at the cursor and skips no space itself. After a trailing
        // comma it meets the brace and fails.
        space();
        if (!string(m.key) || !eat(':') || !value(m.value, depth + 1)) return false;
        v.members.push_back(std::move(m));
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++i_;
      v.kind = Json::Kind::Array;
      if (eat(']')) return true;
      do {
        v.items.emplace_back();
        if (!value(v.items.back(), depth + 1)) return false;
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      v.kind = Json::Kind::String;
      return string(v.text);
    }
    // `v` comes in fresh, with its kind already Null.
    if (word("null")) return true;
    if (word("true") || word("false")) {
      v.kind = Json::Kind::Bool;
      // The word is already consumed, so its last two letters tell which it was: "ue" or "se".
      v.text = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u' ? "true" : "false";
      return true;
    }
    return number(v);
  }

  bool number(Json& v) {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const std::size_t digits = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    // At least one digit, and no leading zero: "-" and "007" are refused, "0" is taken.
    if (i_ == digits || (s_[digits] == '0' && i_ - digits > 1)) return false;
    // The engine writes whole numbers only.
    v.kind = Json::Kind::Number;
    // Kept as text, so that 18446744073709551615 stays exact, which a double could not hold.
    v.text = std::string(s_.substr(start, i_ - start));
    return true;
  }

  bool hex4(std::uint32_t& out) {
    if (i_ + 4 > s_.size()) return false;
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      const int d = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (d < 0) return false;
      out = out * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
  }

  static void utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool string(std::string& out) {
    if (i_ >= s_.size() || s_[i_] != '"') return false;
    ++i_;
    while (i_ < s_.size()) {
      const char c = s_[i_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and refused
      // as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      const char e = s_[i_++];
      switch (e) {
        case '"': out += '"'; continue;
        case '\\': out += '\\'; continue;
        case '/': out += '/'; continue;
        case 'b': out += '\b'; continue;
        case 'f': out += '\f'; continue;
        case 'n': out += '\n'; continue;
        case 'r': out += '\r'; continue;
        case 't': out += '\t'; continue;
        case 'u': break;
        default: return false;
      }
      std::uint32_t cp = 0;
      if (!hex4(cp)) return false;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        std::uint32_t low = 0;
        if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
        out += static_cast<char>(cp - 0xDC00);
        continue;
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return false;  // a lone surrogate that stands for no byte
      }
      utf8(out, cp);
    }
    // The text ended before the closing quote.
    return false;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace zarn::test
