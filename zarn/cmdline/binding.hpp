// Bindings: how a record's member is read from the matches, written in the dump and as JSON,
// and written back as words, one `Binding` per member type that cmdline/declare.hpp supports. This is the
// run-time side of a record; what the member's type means on the command line is its
// `FieldType`, known to declarations without any of this.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// The canonical words of a record, gathered apart and joined when the record is complete:
// options first, then `--` when a positional value begins with a hyphen, then the positional
// values, then the words of the chosen subcommand.
struct ArgvWriter {
  std::vector<std::string>& options;
  std::vector<std::string> positionals;
  bool needs_escape = false;
  std::vector<std::string> subcommand;
};

template <class T>
struct Binding;

namespace detail {

// The refusals of extraction, shown against the root command.
Error missing_field_error(const CommandMatches& m, std::string_view id);
Error missing_subcommand_error(const CommandMatches& m);
Error unknown_subcommand_error(const CommandMatches& m, std::string_view word);

void append_path(std::string& out, const std::filesystem::path& p);

// Writes an option as `--long=value`, or `-s=value` when it has no long name.
void push_option(std::vector<std::string>& out, const Arg& arg, std::string_view value);

// A value's word goes where its argument is given: among the options or the positional values.
inline void append_value_word(ArgvWriter& w, const Arg& arg, std::string word) {
  if (!arg.is_positional()) {
    push_option(w.options, arg, word);
    return;
  }
  if (!word.empty() && word[0] == '-') w.needs_escape = true;
  w.positionals.push_back(std::move(word));
}

// A binding of one value: read through `ArgMatches`; false when it has none.
template <class T>
struct ValueBinding {
  static bool read(const ArgMatches& arg, T& out) { return Binding<T>::read_value(arg, out); }
  static void append(ArgvWriter& w, const T& value, const Command& command, std::size_t index) {
    append_value_word(w, command.args[index], Binding<T>::word(value));
  }
};

}  // namespace detail

template <>
struct Binding<std::string> : detail::ValueBinding<std::string> {
  static bool read_value(const ArgMatches& m, std::string& out) {
    auto v = m.text();
    if (!v) return false;
    out.assign(v->data(), v->size());
    return true;
  }
  static void dump(std::string& out, const std::string& v) {
    out += '"';
    append_escaped(out, v);
    out += '"';
  }
  static void json(std::string& out, const std::string& v) { append_json_string(out, v); }
  static std::string word(const std::string& v) { return v; }
  static void from_word(std::string_view w, std::string& out) { out.assign(w.data(), w.size()); }
};

// A member of an integer kind: its value is read through the kind's row; or, declared as a flag
// (an unsigned one), the count of its givings, held at the member's largest value.
template <class Int>
requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool> &&
         FieldType<Int>::supported) struct Binding<Int> : detail::ValueBinding<Int> {
  static constexpr ValueType type = FieldType<Int>::type;
  static bool read(const ArgMatches& arg, Int& out) {
    if (!arg.arg().is_flag()) return read_value(arg, out);
    const std::uint64_t count = arg.count();
    constexpr auto most = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    out = static_cast<Int>(count < most ? count : most);
    return true;
  }
  static void append(ArgvWriter& w, Int value, const Command& command, std::size_t index) {
    const Arg& arg = command.args[index];
    if (!arg.is_flag()) {
      detail::append_value_word(w, arg, word(value));
      return;
    }
    for (Int i = 0; i < value; ++i)
      w.options.push_back(arg.long_name.empty() ? std::string{'-', arg.short_name}
                                                : "--" + std::string(arg.long_name));
  }
  static bool read_value(const ArgMatches& m, Int& out) {
    const std::optional<std::uint64_t> bits = m.number(type);
    if (!bits) return false;
    // The bits of a signed value are its two's complement: the conversion gives the value back.
    out = static_cast<Int>(*bits);
    return true;
  }
  static void dump(std::string& out, Int v) { out += std::to_string(v); }
  // Every value up to 2^64-1 is a JSON number written exactly; a reader that keeps numbers as
  // doubles rounds those above 2^53.
  static void json(std::string& out, Int v) { dump(out, v); }
  static std::string word(Int v) { return std::to_string(v); }
  // `w` is a word that matching has checked.
  static void from_word(std::string_view w, Int& out) {
    std::uint64_t bits = 0;
    static_cast<void>(value_kind_of(type).read(w, bits));
    out = static_cast<Int>(bits);
  }
};

// An enum with its words: read from its word, which matching has checked is one of them, and
// written as its word.
template <detail::worded_enum E>
struct Binding<E> : detail::ValueBinding<E> {
  using Words = detail::EnumWords<E>;
  static bool read_value(const ArgMatches& m, E& out) {
    auto v = m.text();
    if (!v) return false;
    out = Words::value_of(*v);
    return true;
  }
  static void dump(std::string& out, E v) {
    out += '"';
    append_escaped(out, Words::word_of(v));
    out += '"';
  }
  static void json(std::string& out, E v) { append_json_string(out, Words::word_of(v)); }
  static std::string word(E v) { return std::string(Words::word_of(v)); }
  static void from_word(std::string_view w, E& out) { out = Words::value_of(w); }
};

// A type of the program's own kind: read by its traits from the word matching has checked, and
// written as the word they spell, quoted in the dump and as text in JSON.
template <detail::own_kind_type T>
requires(detail::complete_kind<T>) struct Binding<T> : detail::ValueBinding<T> {
  using Kind = detail::CustomKind<T>;
  static bool read_value(const ArgMatches& m, T& out) {
    auto v = m.custom();
    if (!v) return false;
    Kind::read(*v, out);
    return true;
  }
  static void dump(std::string& out, const T& v) {
    out += '"';
    append_escaped(out, Kind::word(v));
    out += '"';
  }
  static void json(std::string& out, const T& v) { append_json_string(out, Kind::word(v)); }
  static std::string word(const T& v) { return Kind::word(v); }
  static void from_word(std::string_view w, T& out) { Kind::read(w, out); }
};

// A member of the double kind: its value is read through the kind's row, and written back in
// the fewest digits that read back to the same double.
template <>
struct Binding<double> : detail::ValueBinding<double> {
  static bool read_value(const ArgMatches& m, double& out) {
    const std::optional<std::uint64_t> bits = m.number(ValueType::F64);
    if (!bits) return false;
    out = std::bit_cast<double>(*bits);
    return true;
  }
  static void dump(std::string& out, double v) { out += word(v); }
  static void json(std::string& out, double v) { out += word(v); }
  static std::string word(double v) {
    std::array<char, 32> digits{};
    const std::to_chars_result r = std::to_chars(digits.data(), digits.data() + digits.size(), v);
    return std::string(digits.data(), r.ptr);
  }
  static void from_word(std::string_view w, double& out) {
    std::uint64_t bits = 0;
    static_cast<void>(value_kind_of(ValueType::F64).read(w, bits));
    out = std::bit_cast<double>(bits);
  }
};

template <>
struct Binding<std::filesystem::path> : detail::ValueBinding<std::filesystem::path> {
  static bool read_value(const ArgMatches& m, std::filesystem::path& out) {
    auto v = m.path();
    if (!v) return false;
    out.assign(*v);
    return true;
  }
  static void dump(std::string& out, const std::filesystem::path& v) { detail::append_path(out, v); }
  static void json(std::string& out, const std::filesystem::path& v) { append_json_string(out, v.native()); }
  static std::string word(const std::filesystem::path& v) { return v.native(); }
  static void from_word(std::string_view w, std::filesystem::path& out) { out.assign(w); }
};

template <class T>
requires(FieldType<T>::kind == FieldKind::Value) struct Binding<std::optional<T>> {
  static bool read(const ArgMatches& arg, std::optional<T>& out) {
    // Read into the record's own storage: a value built aside and moved in costs a second copy.
    if (arg.source() == ValueSource::Absent || !Binding<T>::read_value(arg, out.emplace())) out.reset();
    return true;
  }
  static void dump(std::string& out, const std::optional<T>& v) {
    if (!v) {
      out += "None";
      return;
    }
    out += "Some(";
    Binding<T>::dump(out, *v);
    out += ')';
  }
  static void json(std::string& out, const std::optional<T>& v) {
    if (v)
      Binding<T>::json(out, *v);
    else
      out += "null";
  }
  static void append(ArgvWriter& w, const std::optional<T>& value, const Command& command,
                     std::size_t index) {
    if (value) detail::append_value_word(w, command.args[index], Binding<T>::word(*value));
  }
};

template <>
struct Binding<bool> {
  static bool read(const ArgMatches& arg, bool& out) {
    out = arg.flag();
    return true;
  }
  static void dump(std::string& out, bool v) { out += v ? "true" : "false"; }
  static void json(std::string& out, bool v) { dump(out, v); }
  static void append(ArgvWriter& w, bool value, const Command& command, std::size_t index) {
    if (!value) return;
    const Arg& arg = command.args[index];
    w.options.push_back(arg.long_name.empty() ? std::string{'-', arg.short_name}
                                              : "--" + std::string(arg.long_name));
  }
};

// A list reads each of its words as one value of its type; matching has checked them all.
template <class T>
requires(FieldType<T>::kind == FieldKind::Value) struct Binding<std::vector<T>> {
  static bool read(const ArgMatches& arg, std::vector<T>& out) {
    ValueList values = arg.list(FieldType<T>::type);
    out.clear();
    out.reserve(values.size());
    for (std::string_view v : values) Binding<T>::from_word(v, out.emplace_back());
    return true;
  }
  static void dump(std::string& out, const std::vector<T>& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      append_quoted_list(out, v);
    } else {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i != 0) out += ", ";
        Binding<T>::dump(out, v[i]);
      }
      out += ']';
    }
  }
  static void json(std::string& out, const std::vector<T>& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      append_json_list(out, v);
    } else {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i != 0) out += ',';
        Binding<T>::json(out, v[i]);
      }
      out += ']';
    }
  }
  // A list that takes the rest of the line takes every word after its first as a value
  // whatever it looks like, so only its first can need the `--` that ends options; in any other
  // list each word that begins with '-' needs it.
  // An option given again is written once per value, in order.
  static void append(ArgvWriter& w, const std::vector<T>& value, const Command& command, std::size_t index) {
    const Arg& arg = command.args[index];
    if (!arg.is_positional()) {
      for (const T& v : value) detail::push_option(w.options, arg, Binding<T>::word(v));
      return;
    }
    const bool rest = arg.takes_rest;
    for (const T& v : value) {
      w.positionals.push_back(Binding<T>::word(v));
      if (w.positionals.back().starts_with('-') && (!rest || &v == &value.front())) w.needs_escape = true;
    }
  }
};

namespace detail {

// Stands in for the binding of a member type that no field can have, so that a record holding
// one stops the build at the one error that names the field and lists the supported types
// (`UnsupportedMember`, which deriving the record's command reports too), and at nothing else.
template <auto P>
struct UnsupportedBinding {
  using T = member_of<P>;
  static bool read(const ArgMatches&, T&) {
    (void)MemberFault<P>{};
    return true;
  }
  static void dump(std::string&, const T&) { (void)MemberFault<P>{}; }
  static void json(std::string&, const T&) { (void)MemberFault<P>{}; }
  static void append(ArgvWriter&, const T&, const Command&, std::size_t) { (void)MemberFault<P>{}; }
};

// The binding of a record's field `F`.
template <class F>
using binding_of =
    std::conditional_t<F::type::supported, Binding<typename F::member>, UnsupportedBinding<F::pointer>>;

}  // namespace detail

// -- subcommands ----------------------------------------------------------------------------------

// The record-wide operations a subcommand binding hands its chosen record to (cmdline/extract.hpp,
// cmdline/dump.hpp).
namespace detail {
template <class V, class Holder>
bool fill_variant(const CommandMatches& m, Holder& out, std::optional<Error>& error);
template <class V>
void dump_variant(std::string& out, const V& value);
template <class V>
void json_variant(std::string& out, const V& value);
template <class V>
void append_variant(std::vector<std::string>& out, const V& value, const Command& parent);
}  // namespace detail

template <class... Rs>
struct Binding<std::variant<Rs...>> {
  using Variant = std::variant<Rs...>;
  static bool read(const CommandMatches& m, Variant& out, std::optional<Error>& error) {
    return detail::fill_variant<Variant>(m, out, error);
  }
  static void dump(std::string& out, const Variant& v) { detail::dump_variant(out, v); }
  static void json(std::string& out, const Variant& v) { detail::json_variant(out, v); }
  static void append(ArgvWriter& w, const Variant& value, const Command& command, std::size_t) {
    detail::append_variant(w.subcommand, value, command);
  }
};

template <class... Rs>
struct Binding<std::optional<std::variant<Rs...>>> {
  using Variant = std::variant<Rs...>;
  static bool read(const CommandMatches& m, std::optional<Variant>& out, std::optional<Error>& error) {
    // No subcommand, or one the variant has no alternative for: the field is absent.
    const auto sub = m.subcommand();
    if (!sub || sub->position() >= sizeof...(Rs)) {
      out.reset();
      return true;
    }
    if (detail::fill_variant<Variant>(m, out, error)) return true;
    out.reset();
    return false;
  }
  static void dump(std::string& out, const std::optional<Variant>& v) {
    if (!v) {
      out += "None";
      return;
    }
    out += "Some(";
    detail::dump_variant(out, *v);
    out += ')';
  }
  static void json(std::string& out, const std::optional<Variant>& v) {
    if (v)
      detail::json_variant(out, *v);
    else
      out += "null";
  }
  static void append(ArgvWriter& w, const std::optional<Variant>& value, const Command& command,
                     std::size_t) {
    if (value) detail::append_variant(w.subcommand, *value, command);
  }
};

}  // namespace zarn::cmdline
