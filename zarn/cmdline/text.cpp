#include "zarn/cmdline/text.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

namespace zarn::cmdline {
namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

#include "zarn/cmdline/internal/unicode_tables.inc"

bool in_ranges(std::span<const CodeRange> ranges, char32_t cp) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                             [](char32_t c, const CodeRange& r) { return c < r.first; });
  return it != ranges.begin() && cp <= std::prev(it)->last;
}

// Decodes one UTF-8 sequence at the start of `s`. Returns its length, or 0 when the bytes there
// are not a valid sequence (overlong forms, surrogates and values past U+10FFFF included).
std::size_t decode(std::string_view s, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

constexpr char hex_digits[] = "0123456789abcdef";

void append_hex(std::string& out, std::uint32_t v) {
  char buf[8];
  int n = 0;
  do {
    buf[n++] = hex_digits[v & 0xF];
    v >>= 4;
  } while (v != 0);
  while (n > 0) out += buf[--n];
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII are the common case: skip them eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      std::uint64_t chunk = 0;
      for (int k = 0; k < 8; ++k) chunk |= std::uint64_t(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
      if ((chunk & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i >= bytes.size()) break;
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = decode(bytes.substr(i), cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool needs_escape(char32_t cp) { return in_ranges(escaped_ranges, cp); }

void append_escaped(std::string& out, std::string_view text, bool escape_double_quote) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    switch (c) {
      case '"':
        out += escape_double_quote ? "\\\"" : "\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\0':
        out += "\\0";
        ++i;
        continue;
      default: break;
    }
    char32_t cp = 0;
    const std::size_t len = decode(text.substr(i), cp);
    if (len == 0) {
      out += "\\x";
      const auto b = static_cast<unsigned char>(c);
      out += hex_digits[b >> 4];
      out += hex_digits[b & 0xF];
      ++i;
      continue;
    }
    if (needs_escape(cp)) {
      out += "\\u{";
      append_hex(out, cp);
      out += '}';
    } else {
      out.append(text.data() + i, len);
    }
    i += len;
  }
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  append_escaped(out, text);
  out += '"';
  return out;
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode(text.substr(i), cp);
    if (len == 0) {  // shown as U+FFFD
      ++width;
      ++i;
      continue;
    }
    i += len;
    if (cp < 0x80) {
      width += cp >= 0x20 && cp != 0x7F ? 1 : 0;
    } else if (!in_ranges(zero_width_ranges, cp)) {
      width += in_ranges(wide_ranges, cp) ? 2 : 1;
    }
  }
  return width;
}

std::string_view unicode_version() { return unicode_tables_version; }

}  // namespace zarn::cmdline
