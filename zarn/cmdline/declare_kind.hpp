// A kind of value of the program's own: a type the program reads from a word and spells back,
// declared once by specialising `kind_traits`, and then a member type like any of the table's.
//
//   template <>
//   struct zarn::cmdline::kind_traits<Duration> {
//     static constexpr std::string_view id = "duration";                    // the description's "type"
//     static constexpr std::string_view noun = "a duration such as 10m or 1h30m";  // help, pages
//     static constexpr KindRead<Duration> read(std::string_view word);     // the value, or refuse(...)
//     static void spell(const Duration& value, std::string& out);          // read(spell(v)) gives v
//   };
//
// The traits are a specialisation rather than members of the type, so that a type the program
// does not own (`std::chrono::seconds`) can be a kind. Its values are text in a record's JSON.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "zarn/cmdline/value_kind.hpp"

namespace zarn::cmdline {

// Specialised for a type the program reads as a kind of its own; left undefined otherwise.
template <class T>
struct kind_traits;

// Why a word is no value of a kind: constant text, shown after the word as the refusal of any
// other value is ("invalid value '10x' for '--timeout <DURATION>': expected a number and a unit").
struct Refusal {
  std::string_view why;
};
constexpr Refusal refuse(std::string_view why) { return {why}; }

// What a kind's reader makes of a word: its value, or the refusal.
template <class T>
class KindRead {
 public:
  constexpr KindRead(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  constexpr KindRead(Refusal r) : why_(r.why) {}             // NOLINT: implicit by design

  constexpr explicit operator bool() const { return value_.has_value(); }
  constexpr const T& operator*() const { return *value_; }
  constexpr T& operator*() { return *value_; }
  constexpr std::string_view why() const { return why_; }

 private:
  std::optional<T> value_;
  std::string_view why_;
};

namespace detail {

// A type whose `kind_traits` the program specialised, and which no row of the table holds.
template <class T>
concept custom_kind = requires {
  sizeof(kind_traits<T>);
};

// What a specialisation of `kind_traits` lacks, the first in the order of its declaration.
enum class KindLack : std::uint8_t { None, Id, Noun, Read, Spell };

template <class T>
constexpr KindLack kind_lack() {
  using K = kind_traits<T>;
  if constexpr (!requires { std::string_view{K::id}; })
    return KindLack::Id;
  else if constexpr (!requires { std::string_view{K::noun}; })
    return KindLack::Noun;
  else if constexpr (!requires(std::string_view w) {
                       { K::read(w) } -> std::same_as<KindRead<T>>;
                     })
    return KindLack::Read;
  else if constexpr (!requires(const T& v, std::string& out) { K::spell(v, out); })
    return KindLack::Spell;
  else
    return KindLack::None;
}

template <class T>
inline constexpr bool complete_kind = kind_lack<T>() == KindLack::None;

// The report of traits that lack something: one static assertion, whose requirement names the
// type (`kind_traits_lack<Duration, ...>`).
template <class T, KindLack Lack>
inline constexpr bool kind_traits_lack = Lack == KindLack::None;

template <class T, KindLack Lack = kind_lack<T>()>
struct KindFault {
  static_assert(kind_traits_lack<T, Lack>,
                "zarn::cmdline::kind_traits<T> needs: static constexpr std::string_view id and noun; "
                "static KindRead<T> read(std::string_view word); static void spell(const T&, std::string&)");
};
template <class T>
struct KindFault<T, KindLack::Id> {
  static_assert(kind_traits_lack<T, KindLack::Id>,
                "zarn::cmdline::kind_traits<T> lacks `static constexpr std::string_view id`, the kind's "
                "name in the description (\"duration\")");
};
template <class T>
struct KindFault<T, KindLack::Noun> {
  static_assert(kind_traits_lack<T, KindLack::Noun>,
                "zarn::cmdline::kind_traits<T> lacks `static constexpr std::string_view noun`, what help "
                "says a value is (\"a duration such as 10m or 1h30m\")");
};
template <class T>
struct KindFault<T, KindLack::Read> {
  static_assert(kind_traits_lack<T, KindLack::Read>,
                "zarn::cmdline::kind_traits<T> lacks `static KindRead<T> read(std::string_view word)`, "
                "which returns the value or zarn::cmdline::refuse(\"why\")");
};
template <class T>
struct KindFault<T, KindLack::Spell> {
  static_assert(kind_traits_lack<T, KindLack::Spell>,
                "zarn::cmdline::kind_traits<T> lacks `static void spell(const T& value, std::string& "
                "out)`, which appends the word that reads back as `value`");
};

// The kind's row and reader, which its arguments point to: what the matcher, help and the
// description know of it without its type.
template <class T>
struct CustomKind {
  using Traits = kind_traits<T>;
  static bool check(std::string_view word, std::string_view& why) {
    const KindRead<T> r = Traits::read(word);
    if (r) return true;
    why = r.why();
    return false;
  }
  // The value of a word the matcher has checked (or of a default `check()` has): one that
  // reads as none leaves `out` as it was.
  static void read(std::string_view word, T& out) {
    KindRead<T> r = Traits::read(word);
    if (r) out = std::move(*r);
  }
  static std::string word(const T& value) {
    std::string out;
    Traits::spell(value, out);
    return out;
  }
  static constexpr OwnKind own = {{ValueType::Custom,
                                   Traits::id,
                                   Traits::noun,
                                   Traits::noun,
                                   "",
                                   "",
                                   Storage::Custom,
                                   0,
                                   true,
                                   true,
                                   JsonForm::String,
                                   nullptr,
                                   {}},
                                  &check};
};

}  // namespace detail

}  // namespace zarn::cmdline
