// The value kinds as the compatibility gate reads them: each kind's name in a description, the
// member type a record holds it in, and what its reader makes of a word, run through the engine's
// own matcher. Every rule the gate knows about a kind is in this unit and its table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::gen::compat {

// A value kind: its name in a description, and the member type of a field of one value.
struct ValueKind {
  std::string_view name;  // "u64"
  zarn::cmdline::ValueType type;
  std::string_view member;  // "std::uint64_t"; "bool" for a flag
  bool quoted;              // whether the dump writes a value in quotes, as a text
};
// Every value kind the engine has, one row each (compat_kinds.cpp).
std::span<const ValueKind> value_kinds();
const ValueKind* value_kind(std::string_view name);
const ValueKind& value_kind(zarn::cmdline::ValueType type);

// A bound of a declared range as a description writes it ("65535", "-20", "0.25"), as the
// engine's declaration holds it: a whole number of 64 bits, signed or not, or a double its reader
// reads; nothing for any other number ("1e400", 2^64). Whether it is a value of the argument's
// kind is the engine's `bound_of_kind`.
std::optional<zarn::cmdline::NumberBound> bound_of(std::string_view number);

// What the engine's reader of `type` makes of `word` given as a value: the value written back
// as a word (`5` for "+5" read as a u64), or nothing when the reader refuses it. Runs the
// engine's own matcher; a flag, which takes no value, refuses every word, and so does a kind of the
// program's own, whose reader only the program has.
std::optional<std::string> read(zarn::cmdline::ValueType type, std::string_view word);

// Words at the edges of the readers: signs, leading zeros, the limits of each integer type and
// one past them, the empty word, bytes that are not UTF-8. Two readers are judged alike when no
// word here tells them apart, so a new value kind brings the words at its own edges.
std::span<const std::string_view> edge_words();

// Whether every value that `from`'s reader accepts is accepted by `to`'s and read to the same
// value: nothing when so, else a word of `edge_words()` that shows the difference. A flag takes
// no value, so it reads alike only to itself (the word shown is then empty), and so does a kind of
// the program's own.
std::optional<std::string_view> read_differently(zarn::cmdline::ValueType from, zarn::cmdline::ValueType to);

// How a record holds an argument, by the rule the record declarations follow (a field of one
// value is required unless it has a default; an optional one is neither; a flag; a list).
zarn::cmdline::FieldKind field_kind(zarn::cmdline::ValueType type, bool required, bool has_default,
                                    bool trailing_list);
// The member's type as consumers spell it: "std::optional<std::uint64_t>"; a kind of the
// program's own by its name, "the duration type".
std::string member_type(zarn::cmdline::ValueType type, zarn::cmdline::FieldKind kind,
                        std::string_view own_kind = {});

// A value as the dump writes it, a number bare and a text quoted; bytes that are not UTF-8 as
// \xFF, which a report can show.
std::string shown(zarn::cmdline::ValueType type, std::string_view value);

}  // namespace zarn::gen::compat
