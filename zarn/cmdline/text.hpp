// Text helpers shared by matching, rendering and the dump: UTF-8 checks, the debug escaping of
// text, and display widths. Character properties come from tables generated from ICU and
// checked in, so they are the same on every host.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zarn::cmdline {

bool is_valid_utf8(std::string_view bytes);

// Decodes the UTF-8 sequence at the start of `s` into `cp`: its length, or 0 when the bytes there
// are no valid sequence (overlong forms, surrogates and values past U+10FFFF included). `s` is not
// empty.
std::size_t decode_utf8(std::string_view s, char32_t& cp);

// Appends `cp`, a scalar value (not a surrogate, at most U+10FFFF), to `out` in UTF-8.
void append_utf8(std::string& out, char32_t cp);

// Whether the debug form writes `cp` as \u{...}: characters that are not printable (controls,
// format characters, surrogates, private use, unassigned, separators other than the space) and
// combining marks.
bool needs_escape(char32_t cp);

// Appends `text` in its debug form, without the enclosing quotes: a backslash before `"` (when
// `escape_double_quote`) and `\`; \t \r \n \0; other characters that `needs_escape` as \u{hex};
// bytes that are not valid UTF-8 as \xHH. A single quote is kept as it is.
void append_escaped(std::string& out, std::string_view text, bool escape_double_quote = true);

// `text` between double quotes, escaped as above: the dump form of a string.
std::string quoted(std::string_view text);

// Appends the dump form of a list of texts, each quoted as above: `["a", "b\tc"]`.
void append_quoted_list(std::string& out, std::span<const std::string> texts);

// Columns that `text` takes in a terminal: combining and format characters take none, wide
// East Asian characters two, everything else one.
std::size_t display_width(std::string_view text);

// The Unicode version of the character property tables, e.g. "15.0": escaping and widths follow
// that version whatever the host has.
std::string_view unicode_version();

}  // namespace zarn::cmdline
