#include "zarn/cmdline/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "zarn/cmdline/json_writer.hpp"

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

constexpr char hex_digits[] = "0123456789abcdef";

// Eight bytes at a time: tests on a block of eight bytes that tell exactly whether any of them
// is of a kind (which one, the byte-by-byte loop that follows finds).
using Block = std::uint64_t;
constexpr Block kOnes = 0x0101010101010101;
constexpr Block kHighs = 0x8080808080808080;

Block load_block(const char* p) {
  Block b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

// Four to seven bytes as one block: two halves that overlap, read without passing either end.
Block load_short_block(const char* p, const char* end) {
  std::uint32_t low;
  std::uint32_t high;
  std::memcpy(&low, p, sizeof low);
  std::memcpy(&high, end - sizeof high, sizeof high);
  return low | (Block{high} << 32);
}

constexpr bool any_non_ascii(Block b) { return (b & kHighs) != 0; }

// Any byte that the debug form does not keep as it is: below the space, from DEL up, `"`, `\`.
constexpr bool any_escaped(Block b) {
  const Block below_space = (b - kOnes * 0x20) & ~b;
  const Block from_delete = (b + kOnes) | b;
  const Block q = b ^ (kOnes * '"');
  const Block bs = b ^ (kOnes * '\\');
  const Block quote = (q - kOnes) & ~q;
  const Block backslash = (bs - kOnes) & ~bs;
  return ((below_space | from_delete | quote | backslash) & kHighs) != 0;
}

// Skips the bytes from `p` that `keep` accepts: eight at a time while `any_stop` finds none of
// the others in a block, then one by one.
template <class AnyStop, class Keep>
[[gnu::always_inline]] inline const char* skip(const char* p, const char* end, AnyStop any_stop, Keep keep) {
  while (end - p >= 8) {
    if (any_stop(load_block(p))) break;
    p += 8;
  }
  while (p != end && keep(*p)) ++p;
  return p;
}

[[gnu::always_inline]] inline const char* skip_ascii(const char* p, const char* end) {
  // A word of four to seven bytes, the most common kind, in one step; a long text four blocks at
  // a time (a byte's high bit survives their union).
  if (end - p >= 4 && end - p < 8 && !any_non_ascii(load_short_block(p, end))) return end;
  while (end - p >= 32 &&
         !any_non_ascii(load_block(p) | load_block(p + 8) | load_block(p + 16) | load_block(p + 24)))
    p += 32;
  return skip(
      p, end, [](Block b) { return any_non_ascii(b); },
      [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// From the first byte that is not ASCII on: the general check, apart so that the common case
// stays a short loop.
bool is_valid_utf8_from(const char* p, const char* end) {
  while (p != end) {
    char32_t cp = 0;
    const std::size_t len = decode_utf8(std::string_view(p, static_cast<std::size_t>(end - p)), cp);
    if (len == 0) return false;
    p = skip_ascii(p + len, end);
  }
  return true;
}

}  // namespace

void append_utf8(std::string& out, char32_t cp) {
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

std::size_t decode_utf8(std::string_view s, char32_t& cp) {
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

bool is_valid_utf8(std::string_view bytes) {
  const char* const end = bytes.data() + bytes.size();
  const char* const p = skip_ascii(bytes.data(), end);
  return p == end || is_valid_utf8_from(p, end);
}

bool needs_escape(char32_t cp) { return in_ranges(escaped_ranges, cp); }

namespace {

// Printable ASCII other than `"` and `\\`: bytes that the debug form keeps as they are, since no
// printable ASCII character is one that `needs_escape`. A table, so that a byte costs one load.
constexpr std::array<bool, 256> kept_bytes = [] {
  std::array<bool, 256> kept{};
  for (int b = 0x20; b < 0x7F; ++b) kept[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return kept;
}();

constexpr bool kept_as_is(char c) { return kept_bytes[static_cast<unsigned char>(c)]; }

[[gnu::always_inline]] inline const char* skip_kept(const char* p, const char* end) {
  return skip(
      p, end, [](Block b) { return any_escaped(b); }, [](char c) { return kept_as_is(c); });
}

// Where the debug form goes: the escaping is written once, over an output that either counts
// the bytes or writes them, so that a caller can size its buffer once and then fill it.
struct Counter {
  std::size_t size = 0;
  void put(const char*, std::size_t n) { size += n; }
};

struct Writer {
  char* at;
  void put(const char* s, std::size_t n) {
    std::memcpy(at, s, n);
    at += n;
  }
};

// Puts the debug form of the character at the start of `text`, which is not `kept_as_is`;
// returns how many bytes it took.
template <class Out>
std::size_t put_one_escaped(Out& out, std::string_view text, bool escape_double_quote) {
  const char c = text[0];
  switch (c) {
    case '"':
      if (escape_double_quote)
        out.put("\\\"", 2);
      else
        out.put("\"", 1);
      return 1;
    case '\\': out.put("\\\\", 2); return 1;
    case '\t': out.put("\\t", 2); return 1;
    case '\r': out.put("\\r", 2); return 1;
    case '\n': out.put("\\n", 2); return 1;
    case '\0': out.put("\\0", 2); return 1;
    default: break;
  }
  char32_t cp = 0;
  const std::size_t len = decode_utf8(text, cp);
  if (len == 0) {
    const auto b = static_cast<unsigned char>(c);
    const char hex[] = {'\\', 'x', hex_digits[b >> 4], hex_digits[b & 0xF]};
    out.put(hex, sizeof hex);
    return 1;
  }
  if (!needs_escape(cp)) {
    out.put(text.data(), len);
    return len;
  }
  char buf[12] = {'\\', 'u', '{'};  // at most six hex digits, for U+10FFFF
  std::size_t n = 3;
  int shift = 20;
  while (shift > 0 && (cp >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) buf[n++] = hex_digits[(cp >> shift) & 0xF];
  buf[n++] = '}';
  out.put(buf, n);
  return len;
}

template <class Out>
void put_escaped(Out& out, std::string_view text, bool escape_double_quote) {
  // Most text is plain ASCII: each run of it is put in one step, found eight bytes at a time,
  // and only the characters between runs go through the general escaping.
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    const char* const run = p;
    p = skip_kept(p, end);
    if (p != run) out.put(run, static_cast<std::size_t>(p - run));
    if (p != end)
      p += put_one_escaped(out, std::string_view(p, static_cast<std::size_t>(end - p)), escape_double_quote);
  }
}

[[gnu::always_inline]] inline bool all_kept(std::string_view text) {
  const char* const end = text.data() + text.size();
  return skip_kept(text.data(), end) == end;
}

// The size of the debug form of `text`, which is never shorter than the text and of the same
// size only when it is the text itself.
std::size_t escaped_size(std::string_view text, bool escape_double_quote = true) {
  if (all_kept(text)) return text.size();
  Counter counter;
  put_escaped(counter, text, escape_double_quote);
  return counter.size;
}

// Writes the debug form of `text` at `out`, which has room for `escaped_size` bytes; returns its
// end.
char* write_escaped(char* out, std::string_view text, bool escape_double_quote = true) {
  Writer writer{out};
  put_escaped(writer, text, escape_double_quote);
  return writer.at;
}

// Copies `text` to `out` and returns the end: a word of four to sixteen bytes, the common kind,
// by two moves that may overlap rather than by a call.
[[gnu::always_inline]] inline char* copy_text(char* out, std::string_view text) {
  const char* const s = text.data();
  const std::size_t n = text.size();
  if (n >= 8 && n <= 16) {
    Block head = load_block(s);
    Block tail = load_block(s + n - 8);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + n - 8, &tail, sizeof tail);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, s, sizeof head);
    std::memcpy(&tail, s + n - 4, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + n - 4, &tail, sizeof tail);
  } else {
    std::memcpy(out, s, n);
  }
  return out + n;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text, bool escape_double_quote) {
  if (all_kept(text)) {
    out.append(text);
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + escaped_size(text, escape_double_quote));
  write_escaped(out.data() + at, text, escape_double_quote);
}

std::string quoted(std::string_view text) {
  std::string out(escaped_size(text) + 2, '"');
  write_escaped(out.data() + 1, text);
  return out;
}

namespace {

// The texts between brackets, each quoted, after `separator`: written in place once measured.
// `json`: a list with a text that needs an escape is JSON's, and is written text by text.
void append_list(std::string& out, std::span<const std::string> texts, std::string_view separator,
                 bool json) {
  // Measured, then written in place: a list of many texts grows `out` once, and when none needs
  // an escape (each form then is the text) the texts are copied whole.
  std::size_t size = 2 + (texts.empty() ? 0 : (texts.size() - 1) * separator.size());
  bool verbatim = true;
  for (const std::string& text : texts) {
    if (all_kept(text)) {
      size += text.size() + 2;
    } else {
      verbatim = false;
      if (json) break;
      size += escaped_size(text) + 2;
    }
  }
  if (!verbatim && json) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i != 0) out += separator;
      append_json_string(out, texts[i]);
    }
    out += ']';
    return;
  }
  const std::size_t at = out.size();
  // Grown as a string grows, and with room for what closes the records around the list and for
  // a line end, so that megabytes are not copied again for a few bytes after them.
  if (out.capacity() < at + size) out.reserve(std::max(at + size + 64, 2 * out.capacity()));
  out.resize(at + size);
  char* p = out.data() + at;
  *p++ = '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) {
      std::memcpy(p, separator.data(), separator.size());
      p += separator.size();
    }
    *p++ = '"';
    if (verbatim) {
      p = copy_text(p, texts[i]);
    } else {
      p = write_escaped(p, texts[i]);
    }
    *p++ = '"';
  }
  *p = ']';
}

}  // namespace

void append_quoted_list(std::string& out, std::span<const std::string> texts) {
  append_list(out, texts, ", ", false);
}

void append_json_list(std::string& out, std::span<const std::string> texts) {
  append_list(out, texts, ",", true);
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t len = decode_utf8(text.substr(i), cp);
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
