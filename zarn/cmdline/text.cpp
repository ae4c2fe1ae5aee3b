#include "zarn/cmdline/text.hpp"

#include <algorithm>
#include <array>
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
  // Plain ASCII, the common case, is settled in one pass that the compiler vectorises.
  unsigned char any = 0;
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  if (any < 0x80) return true;
  std::size_t i = 0;
  while (i < bytes.size()) {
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

namespace {

// Printable ASCII other than `"` and `\\`: bytes that the debug form keeps as they are, since no
// printable ASCII character is one that `needs_escape`. A table, so that scanning a run costs one
// load per byte.
constexpr std::array<bool, 256> kept_bytes = [] {
  std::array<bool, 256> kept{};
  for (int b = 0x20; b < 0x7F; ++b) kept[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return kept;
}();

constexpr bool kept_as_is(char c) { return kept_bytes[static_cast<unsigned char>(c)]; }

// Appends the debug form of the character at the start of `text`, which is not `kept_as_is`;
// returns how many bytes it took.
std::size_t append_one_escaped(std::string& out, std::string_view text, bool escape_double_quote) {
  const char c = text[0];
  switch (c) {
    case '"': out += escape_double_quote ? "\\\"" : "\""; return 1;
    case '\\': out += "\\\\"; return 1;
    case '\t': out += "\\t"; return 1;
    case '\r': out += "\\r"; return 1;
    case '\n': out += "\\n"; return 1;
    case '\0': out += "\\0"; return 1;
    default: break;
  }
  char32_t cp = 0;
  const std::size_t len = decode(text, cp);
  if (len == 0) {
    const auto b = static_cast<unsigned char>(c);
    out += "\\x";
    out += hex_digits[b >> 4];
    out += hex_digits[b & 0xF];
    return 1;
  }
  if (needs_escape(cp)) {
    out += "\\u{";
    append_hex(out, cp);
    out += '}';
  } else {
    out.append(text.data(), len);
  }
  return len;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text, bool escape_double_quote) {
  // Most text is plain ASCII: each run of it is appended in one step, and only the characters
  // between runs go through the general escaping.
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* const run = p;
    while (p != end && kept_as_is(*p)) ++p;
    if (p != run) out.append(run, static_cast<std::size_t>(p - run));
    if (p != end)
      p += append_one_escaped(out, std::string_view(p, static_cast<std::size_t>(end - p)),
                              escape_double_quote);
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
