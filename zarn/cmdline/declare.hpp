// The declaration of a record: its command and each of its fields, declared once, beside the
// members. A field's id is its member's name and an option's long name is that name with
// hyphens, so a declaration writes neither unless the long name differs:
//
//   struct Copy {
//     std::string source;
//     std::optional<std::string> to_dir;
//     bool force = false;
//
//     static constexpr auto declaration() {
//       namespace cl = zarn::cmdline;
//       return cl::record(cl::command("copy", "Copy a file").alias("cp"),
//                         cl::positional<&Copy::source>(),
//                         cl::option<&Copy::to_dir>().help("Where to copy it"),   // --to-dir
//                         cl::flag<&Copy::force>("overwrite").short_option('f'));  // --overwrite
//     }
//   };
//
// This header is all a record needs: it evaluates nothing. The command's argument table, its
// subcommands and the record's name in the dump are derived where they are used
// (cmdline/derive.hpp), and a declaration that is wrong fails the build there, naming the record
// and the field.
//
// The member's type gives the value type and presence, so a setting its type refuses (a default
// on a flag, an option that is a list) is a compile error:
//
//   the member of a value kind                   one value, required unless it has a default
//   (cmdline/value_kind.hpp: std::string,        ("-5" is a number there for a signed kind,
//   std::uint64_t, std::int32_t...;              never an option)
//   std::filesystem::path with
//   cmdline/declare_path.hpp)
//   std::optional<one of those>                  one value or none
//   bool                                         a flag
//   std::vector<one of the one-value types>      a list of positional values, possibly empty,
//                                                with options between and after its words;
//                                                with `.required()`, at least one value; with
//                                                `.takes_rest()`, every word after its first
//   std::variant<records...>                     the chosen subcommand, required
//   std::optional<std::variant<records...>>      the chosen subcommand, absent when none
//
// A record is named in the dump after its command word: `copy` is `Copy`, `clean-up` is
// `CleanUp`, `_spawned-loop` is `SpawnedLoop`; a root, whose word is the program's, names itself
// with `.named("Cli")`.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

// How a field is given, as its member type says.
enum class FieldKind : std::uint8_t {
  Value,       // one value; required unless declared with a default
  Optional,    // one value or none
  Flag,        // no value; true when given
  List,        // a list of positional values; empty unless declared required
  Subcommand,  // the chosen subcommand's record
};

// What a member type means on the command line. Unsupported types have `supported` false.
template <class T>
struct FieldType {
  static constexpr bool supported = false;
  // Stand-ins, so that one unsupported member is one error and not one per use.
  static constexpr FieldKind kind = FieldKind::Value;
  static constexpr ValueType type = ValueType::Text;
};

template <FieldKind Kind, ValueType Type>
struct SupportedFieldType {
  static constexpr bool supported = true;
  static constexpr FieldKind kind = Kind;
  static constexpr ValueType type = Type;
};

namespace detail {

// The integer of `Bits` bits, signed or not: the member of an integer kind.
template <std::size_t Bits, bool Signed>
struct IntegerOf {};
template <>
struct IntegerOf<8, false> {
  using type = std::uint8_t;
};
template <>
struct IntegerOf<8, true> {
  using type = std::int8_t;
};
template <>
struct IntegerOf<16, false> {
  using type = std::uint16_t;
};
template <>
struct IntegerOf<16, true> {
  using type = std::int16_t;
};
template <>
struct IntegerOf<32, false> {
  using type = std::uint32_t;
};
template <>
struct IntegerOf<32, true> {
  using type = std::int32_t;
};
template <>
struct IntegerOf<64, false> {
  using type = std::uint64_t;
};
template <>
struct IntegerOf<64, true> {
  using type = std::int64_t;
};

// The row of `value_kinds` whose plain member is `T`, or null. (A path's row is matched where
// its member type is known, in cmdline/declare_path.hpp.)
template <class T>
constexpr const ValueKind* kind_holding() {
  if constexpr (std::is_same_v<T, double>) {
    for (const ValueKind& k : value_kinds) {
      if (k.storage == Storage::Float) return &k;
    }
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    const Storage storage = std::is_same_v<T, bool> ? Storage::Flag : Storage::Text;
    for (const ValueKind& k : value_kinds) {
      if (k.storage == storage) return &k;
    }
  } else if constexpr (std::is_integral_v<T> &&
                       requires { typename IntegerOf<sizeof(T) * 8, std::is_signed_v<T>>::type; }) {
    if constexpr (std::is_same_v<T, typename IntegerOf<sizeof(T) * 8, std::is_signed_v<T>>::type>) {
      const Storage storage = std::is_signed_v<T> ? Storage::Signed : Storage::Unsigned;
      for (const ValueKind& k : value_kinds) {
        if (k.storage == storage && k.bits == sizeof(T) * 8) return &k;
      }
    }
  }
  return nullptr;
}

}  // namespace detail

// A member of a value kind's row: one value of it, or a flag.
template <class T>
requires(detail::kind_holding<T>() != nullptr) struct FieldType<T>
    : SupportedFieldType<detail::kind_holding<T>()->storage == Storage::Flag ? FieldKind::Flag
                                                                             : FieldKind::Value,
                         detail::kind_holding<T>()->type> {
};
template <class T>
requires(FieldType<T>::supported&& FieldType<T>::kind == FieldKind::Value &&
         value_kind_of(FieldType<T>::type).list_member) struct FieldType<std::vector<T>>
    : SupportedFieldType<FieldKind::List, FieldType<T>::type> {
};
template <class T>
requires(FieldType<T>::supported&& FieldType<T>::kind == FieldKind::Value &&
         value_kind_of(FieldType<T>::type).optional_member) struct FieldType<std::optional<T>>
    : SupportedFieldType<FieldKind::Optional, FieldType<T>::type> {
};

template <class... Rs>
struct FieldType<std::variant<Rs...>> : SupportedFieldType<FieldKind::Subcommand, ValueType::Text> {
  static constexpr bool required = true;
};
template <class... Rs>
struct FieldType<std::optional<std::variant<Rs...>>>
    : SupportedFieldType<FieldKind::Subcommand, ValueType::Text> {
  static constexpr bool required = false;
};

namespace detail {

// A word written as a template argument: `one_of<"text", "json">()`.
template <std::size_t N>
struct FixedWord {
  char chars[N]{};
  constexpr FixedWord(const char (&word)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) chars[i] = word[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// The choices of a field, kept as constant data that the argument's table points into.
template <FixedWord... Words>
inline constexpr std::array<std::string_view, sizeof...(Words)> choice_words{Words.view()...};

template <class P>
struct member_pointer;
template <class R, class M>
struct member_pointer<M R::*> {
  using record = R;
  using member = M;
};

template <auto P>
using member_of = typename member_pointer<decltype(P)>::member;

template <auto P>
inline constexpr FieldKind kind_of = FieldType<member_of<P>>::kind;

// A member whose type is not supported passes the builders' constraints, so that `Field` reports
// it once, with the list of supported types.
template <auto P, FieldKind... Kinds>
concept field_of_kind = !FieldType<member_of<P>>::supported || ((kind_of<P> == Kinds) || ...);

// The member's own name, as the compiler spells the template argument in the function's name
// ("... [with auto P = &ns::Copy::to_dir; ...]" or "... [P = &ns::Copy::to_dir]").
template <auto P>
constexpr std::string_view member_name() {
  std::string_view s = __PRETTY_FUNCTION__;
  const std::size_t at = s.find("P = &");
  if (at == std::string_view::npos) return {};
  s.remove_prefix(at + 5);
  s = s.substr(0, s.find_first_of(";]"));
  const std::size_t scope = s.rfind("::");
  return scope == std::string_view::npos ? std::string_view() : s.substr(scope + 2);
}

// The member's name kept as constant data (the id, `to_dir`) and with hyphens for underscores
// (the long name, `to-dir`): the tables point into these.
template <auto P>
struct MemberName {
  static constexpr std::string_view spelled = member_name<P>();
  static_assert(!spelled.empty(), "this compiler does not spell a member pointer as `&Record::member`");
  static constexpr auto copy(char underscore) {
    std::array<char, spelled.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = spelled[i] == '_' ? underscore : spelled[i];
    return out;
  }
  static constexpr auto id_chars = copy('_');
  static constexpr auto long_chars = copy('-');
  static constexpr std::string_view id{id_chars.data(), id_chars.size()};
  static constexpr std::string_view long_name{long_chars.data(), long_chars.size()};
};

// The two faults of a field's own declaration, reported where the record's command is derived
// (cmdline/derive.hpp), each by a static assertion of its own whose requirement names the field
// (`&Record::member`). The field itself stays usable, so that a mistake is one error.
template <auto P>
inline constexpr bool supported_member = FieldType<member_of<P>>::supported;

template <auto P>
struct UnsupportedMember {
  static_assert(supported_member<P>,
                "a field's member type must be std::string, bool, std::filesystem::path (with "
                "<zarn/cmdline/declare_path.hpp>) or the member of another kind of "
                "zarn::cmdline::value_kinds (an integer of a width it lists), an std::optional or an "
                "std::vector of one of these, or an std::variant of records (or an std::optional of one)");
};

template <auto P>
inline constexpr bool takes_default = kind_of<P> == FieldKind::Value;

template <auto P>
struct RefusedDefault {
  static_assert(takes_default<P>,
                "only a field of one value can have a default: an optional field is absent, a flag is "
                "false and a list is empty when not given");
};

}  // namespace detail

// One field of a record: its member `P` and the settings of its argument.
template <auto P>
struct Field {
  using record = typename detail::member_pointer<decltype(P)>::record;
  using member = typename detail::member_pointer<decltype(P)>::member;
  using type = FieldType<member>;
  static constexpr auto pointer = P;
  static constexpr FieldKind kind = type::kind;
  static constexpr bool is_argument = kind != FieldKind::Subcommand;

  Arg arg;  // as declared; `declared_arg()` adds what the member's type says

  constexpr Field help(std::string_view text) const requires is_argument { return {arg.help(text)}; }
  constexpr Field short_option(char letter) const requires is_argument { return {arg.short_option(letter)}; }
  constexpr Field value_name(std::string_view name) const requires is_argument {
    return {arg.value_name(name)};
  }
  // The only values the field takes, listed in help and completion and by the refusal of any
  // other: `.one_of<"text", "json">()`, on a field of text.
  template <detail::FixedWord... Words>
  constexpr Field one_of() const requires is_argument {
    return {arg.one_of(detail::choice_words<Words...>)};
  }
  // `other` is the id of another field (its member's name) or of a group.
  constexpr Field conflicts_with(std::string_view other) const requires is_argument {
    return {arg.conflicts_with(other)};
  }
  // A list that takes at least one value: a line without one is refused, and usage shows
  // `<ID>...` where an optional list shows `[ID]...`.
  constexpr Field required() const requires(kind == FieldKind::List) { return {arg.required()}; }
  // A list that takes every word after its first as a value, options and `--` included, as a
  // command that passes its words on to another wants. By default a list's words may have
  // options between and after them.
  constexpr Field takes_rest() const requires(kind == FieldKind::List) { return {arg.trailing()}; }
  // An option or flag that every command below this one accepts too: `tool -v show` and
  // `tool show -v` both set this record's member.
  constexpr Field global() const requires(is_argument&& kind != FieldKind::List) { return {arg.global()}; }
  // The lowest and highest value of a number, both included, checked, shown in help and
  // described: `.range(1, 65535)`.
  template <class Low, class High>
  constexpr Field range(Low low, High high) const requires is_argument {
    return {arg.range(low, high)};
  }
  // The environment variable whose value is used when the line does not give the field's:
  // refused as a typed value would be, naming the variable.
  constexpr Field env(std::string_view variable) const requires is_argument { return {arg.env(variable)}; }
  // Only a field of one value takes a default; on any other it is reported, then left out.
  constexpr Field default_value(std::string_view v) const { return {arg.default_value(v)}; }

  // The argument as the matcher and the help see it.
  constexpr Arg declared_arg() const {
    Arg a = arg;
    a.type = type::type;
    a.has_default = a.has_default && kind == FieldKind::Value;
    a.is_required =
        (kind == FieldKind::Value && !a.has_default) || (kind == FieldKind::List && arg.is_required);
    a.is_trailing = kind == FieldKind::List;
    a.takes_rest = a.is_trailing && arg.takes_rest;
    return a.with_default_number();
  }
};

// A positional value, in its place among the command's positional fields. A list must be the
// last.
template <auto P>
requires detail::field_of_kind<P, FieldKind::Value, FieldKind::Optional, FieldKind::List>
constexpr Field<P> positional() { return {positional(detail::MemberName<P>::id)}; }

// An option that takes one value: `--long-name value` or `--long-name=value`, its long name the
// member's with hyphens, or `long_name` where the two differ.
template <auto P>
requires detail::field_of_kind<P, FieldKind::Value, FieldKind::Optional>
constexpr Field<P> option(std::string_view long_name = detail::MemberName<P>::long_name) {
  return {option(detail::MemberName<P>::id, long_name)};
}

// A flag of a `bool` member: `--long-name` sets it.
template <auto P>
requires detail::field_of_kind<P, FieldKind::Flag>
constexpr Field<P> flag(std::string_view long_name = detail::MemberName<P>::long_name) {
  return {flag(detail::MemberName<P>::id, long_name)};
}

// The field that holds the chosen subcommand's record.
template <auto P>
requires detail::field_of_kind<P, FieldKind::Subcommand>
constexpr Field<P> subcommands() {
  Arg a;
  a.id = detail::MemberName<P>::id;
  return {a};
}

namespace detail {

template <std::size_t I, class F>
struct FieldSlot {
  F field;
};
template <class Indices, class... Fields>
struct FieldList;
template <std::size_t... I, class... Fields>
struct FieldList<std::index_sequence<I...>, Fields...> : FieldSlot<I, Fields>... {};

}  // namespace detail

// A record's fields in order: a plain aggregate, cheaper to compile than a `std::tuple`.
template <class... Fields>
using FieldList = detail::FieldList<std::index_sequence_for<Fields...>, Fields...>;

// Field `I` of a `FieldList`.
template <std::size_t I, class F>
constexpr const F& get(const detail::FieldSlot<I, F>& slot) {
  return slot.field;
}

template <class... Fields>
struct Declaration {
  static constexpr std::size_t size = sizeof...(Fields);
  Command command;  // its arguments and subcommands are derived from the fields
  FieldList<Fields...> fields;
  std::string_view name = {};  // the record's name where its command word cannot give it

  // Names the record itself: for a root, whose command word is the program's name.
  constexpr Declaration named(std::string_view record_name) const {
    Declaration d = *this;
    d.name = record_name;
    return d;
  }
};

// A record's declaration: its command (name, about text, aliases, hidden mark, the help when
// given nothing) and its fields, in the order of the members.
template <class... Fields>
constexpr Declaration<Fields...> record(const Command& command, Fields... fields) {
  return {command, {{fields}...}, {}};
}

template <class R>
concept Record = requires {
  R::declaration();
};

}  // namespace zarn::cmdline
