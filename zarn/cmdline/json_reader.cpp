/*
 * Checks JSON text while moving one cursor, at_, through it, handing strings out decoded and
 * numbers as written. A caller asks next what kind of value begins at the cursor, which stays on
 * that byte, and then calls the function that reads it, as skip does for a value nobody wants.
 * When a reading function returns false the caller has to stop, since the cursor stays where
 * reading broke off. Text after a value is left for the caller to check.
 */
#include "zarn/cmdline/json_reader.hpp"

#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// Only the first fault is kept, so an outer function may report a vaguer one on its way out
// without hiding the cause.
bool JsonReader::fail_at(std::string_view what, std::size_t at) {
  if (fault_.empty()) fault_ = std::string(what) + " at byte " + std::to_string(at);
  return false;
}

bool JsonReader::fail_whole(std::string_view what) {
  if (fault_.empty()) fault_ = what;
  return false;
}

void JsonReader::space() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
    ++at_;
}

bool JsonReader::expect(char c) {
  if (eat(c)) return true;
  const char what[] = {'e', 'x', 'p', 'e', 'c', 't', 'e', 'd', ' ', '\'', c, '\'', '\0'};
  return fail(what);
}

JsonReader::Next JsonReader::next() {
  space();
  if (at_ == text_.size()) return Next::Other;
  switch (text_[at_]) {
    case '{': return Next::Object;
    case '[': return Next::Array;
    case '"': return Next::String;
    case 't': return Next::True;
    case 'f': return Next::False;
    case 'n': return Next::Null;
    case '-': return Next::Number;
    default: return text_[at_] >= '0' && text_[at_] <= '9' ? Next::Number : Next::Other;
  }
}

// Counts one more open bracket, which object and array take off again only when they close without
// a fault. As skip recurses through them, the limit also bounds the stack: 64 levels pass and the
// 65th fails.
bool JsonReader::enter() {
  // Said at the bracket just read, the one too deep.
  if (++depth_ > max_depth) return fail_at("values nested too deeply", at_ - 1);
  return true;
}

std::string JsonReader::named(std::string_view name) {
  std::string out = "'";
  append_escaped(out, name, false);
  return out + "'";
}

// Adds to what out already holds, and on failure leaves there the part read so far.
bool JsonReader::string(std::string& out) {
  if (!expect('"')) return false;
  while (at_ < text_.size()) {
    // A run of bytes that stand for themselves is copied at once.
    const std::size_t run = at_;
    while (at_ < text_.size()) {
      const auto b = static_cast<unsigned char>(text_[at_]);
      if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
      ++at_;
    }
    out.append(text_, run, at_ - run);
    if (at_ == text_.size()) break;
    const auto b = static_cast<unsigned char>(text_[at_]);
    if (b == '"') {
      ++at_;
      return true;
    }
    if (b < 0x20) return fail("a control character in a string");
    if (b >= 0x80) {
      char32_t cp = 0;
      const std::size_t length = decode_utf8(text_.substr(at_), cp);
      if (length == 0) return fail("invalid UTF-8");
      out.append(text_, at_, length);
      at_ += length;
      continue;
    }
    // The backslash's place is kept because the cursor has moved on by the time a bad escape is
    // reported.
    const std::size_t escape = at_++;
    if (at_ == text_.size()) break;
    switch (text_[at_++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u':
        if (!code_point(out, escape)) return false;
        break;
      default: return fail_at("an unknown escape", escape);
    }
  }
  return fail("an unterminated string");
}

// After "\u": four hex digits, with a surrogate pair's second half, as UTF-8.
bool JsonReader::code_point(std::string& out, std::size_t escape) {
  unsigned cp = 0;
  if (!hex4(cp)) return false;
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    unsigned low = 0;
    if (text_.substr(at_, 2) != "\\u") return fail_at("a lone surrogate", escape);
    at_ += 2;
    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail_at("a lone surrogate", escape);
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
    out += static_cast<char>(cp - 0xDC00);
    return true;
  } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
    return fail_at("a lone surrogate", escape);
  }
  append_utf8(out, cp);
  return true;
}

// cp has to be zero on entry, as each digit is shifted into it: 00e9 goes through 0, 0 and 14 to
// 233. The end of the text reads as a zero byte and so fails as a digit.
bool JsonReader::hex4(unsigned& cp) {
  for (int i = 0; i < 4; ++i, ++at_) {
    const char c = at_ < text_.size() ? text_[at_] : '\0';
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return fail("a malformed \\u escape");
    cp = cp * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

bool JsonReader::number(std::string_view& out) {
  space();
  const std::size_t start = at_;
  const auto digit = [&] { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; };
  // Each part needs a digit where it begins: the fault is the byte that is not one.
  const auto digits = [&] {
    if (!digit()) return fail("a malformed number");
    while (digit()) ++at_;
    return true;
  };
  if (at_ < text_.size() && text_[at_] == '-') ++at_;
  if (at_ < text_.size() && text_[at_] == '0') {
    ++at_;
    // A leading zero stands alone: 01 is refused at its second byte, while 0, -0 and 0.5 pass.
    if (digit()) return fail("a malformed number");
  } else if (!digits()) {
    return false;
  }
  if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return false;
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (!digits()) return false;
  }
  // This is a view into the text being read, so it is valid only as long as that text is.
  out = text_.substr(start, at_ - start);
  return true;
}

// Compares no more bytes than w has: trueish passes as true, with the cursor left before ish.
bool JsonReader::word(std::string_view w) {
  space();
  for (std::size_t i = 0; i < w.size(); ++i, ++at_) {
    if (at_ == text_.size() || text_[at_] != w[i]) return fail("an unexpected character");
  }
  return true;
}

bool JsonReader::skip() {
  std::string ignored;
  std::string_view number_text;
  switch (next()) {
    // The keys are dropped, but object still refuses one given twice.
    case Next::Object: return object([&](std::string_view, std::size_t) { return skip(); });
    case Next::Array: return array([&] { return skip(); });
    case Next::String: return string(ignored);
    case Next::Number: return number(number_text);
    case Next::True: return word("true");
    case Next::False: return word("false");
    case Next::Null: return word("null");
    case Next::Other: break;
  }
  return fail("expected a value");
}

}  // namespace zarn::cmdline
