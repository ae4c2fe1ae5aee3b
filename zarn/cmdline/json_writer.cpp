#include "zarn/cmdline/json_writer.hpp"

#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

namespace {

constexpr bool plain(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A run of printable ASCII, the usual text, in one step.
    std::size_t end = i;
    while (end < bytes.size() && plain(bytes[end])) ++end;
    out.append(bytes, i, end - i);
    if (end == bytes.size()) break;
    i = end;
    const char c = bytes[i];
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '\n' || c == '\t' || c == '\r') {
      out += '\\';
      out += c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : c;
      ++i;
      continue;
    }
    // A sequence of valid UTF-8 as it is, unless the text form escapes its character (a C1
    // control, a line or paragraph separator, a bidirectional control...), which is then \uXXXX
    // (a pair of surrogates above U+FFFF); else the byte, as \u00XX below 0x80 (a control
    // character or DEL) and as the lone surrogate \udcXX from 0x80 on.
    char32_t cp = 0;
    const std::size_t length = b >= 0x80 ? decode_utf8(bytes.substr(i), cp) : 0;
    if (length != 0) {
      i += length;
      if (!needs_escape(cp)) {
        out.append(bytes, i - length, length);
        continue;
      }
      const auto unit = [&](char32_t u) {
        const char e[] = {'\\',        'u', hex[(u >> 12) & 0xF], hex[(u >> 8) & 0xF], hex[(u >> 4) & 0xF],
                          hex[u & 0xF]};
        out.append(e, sizeof e);
      };
      if (cp < 0x10000) {
        unit(cp);
      } else {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
      continue;
    }
    const char u[] = {'\\', 'u', b < 0x80 ? '0' : 'd', b < 0x80 ? '0' : 'c', hex[b >> 4], hex[b & 0xF]};
    out.append(u, sizeof u);
    ++i;
  }
  out += '"';
}

void JsonWriter::next() {
  if (!first_) out_ += ',';
  first_ = false;
  if (pretty_) {
    out_ += '\n';
    out_.append(2 * static_cast<std::size_t>(depth_), ' ');
  }
}

void JsonWriter::value() {
  if (!after_key_) next();
  after_key_ = false;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  next();
  append_json_string(out_, name);
  out_ += pretty_ ? ": " : ":";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::begin(char bracket) {
  value();
  out_ += bracket;
  ++depth_;
  first_ = true;
  return *this;
}

JsonWriter& JsonWriter::end(char bracket) {
  --depth_;
  if (!first_ && pretty_) {
    out_ += '\n';
    out_.append(2 * static_cast<std::size_t>(depth_), ' ');
  }
  out_ += bracket;
  first_ = false;
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view bytes) {
  value();
  append_json_string(out_, bytes);
  return *this;
}

JsonWriter& JsonWriter::text_or_null(std::string_view text) {
  return text.empty() ? literal("null") : this->text(text);
}

JsonWriter& JsonWriter::literal(std::string_view json) {
  value();
  out_ += json;
  return *this;
}

JsonWriter& JsonWriter::number(std::uint64_t n) {
  char digits[20];
  char* p = digits + sizeof digits;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return literal(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}

}  // namespace zarn::cmdline
