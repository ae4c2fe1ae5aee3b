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
//   (cmdline/value_kind.hpp: std::string,        (`.default_value`, or an initializer other
//   std::uint64_t, std::int32_t...;              than zero or empty: `std::uint32_t limit = 20;`)
//   std::filesystem::path with                   ("-5" is a number there for a signed kind,
//   cmdline/declare_path.hpp), or an enum         never an option)
//   with `enum_words` (cmdline/declare_enum.hpp)
//   std::optional<one of those>                  one value or none
//   bool                                         a flag
//   an unsigned integer declared with `flag`     a flag that counts its givings
//   std::vector<one of the one-value types>      a list of positional values, possibly empty,
//                                                with options between and after its words;
//                                                with `.required()`, at least one value; with
//                                                `.takes_rest()`, every word after its first;
//                                                declared with `option`, an option given again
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
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare_defaults.hpp"
#include "zarn/cmdline/declare_member.hpp"

namespace zarn::cmdline {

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

// A member whose type is not supported passes the builders' constraints, so that `Field` reports
// it once, with the list of supported types.
template <auto P, FieldKind... Kinds>
concept field_of_kind = !FieldType<member_of<P>>::supported || ((kind_of<P> == Kinds) || ...);

// Any member but a subcommand's passes the constraints of `positional`, `option` and `flag`: a
// builder that does not fit the member's type is reported where the record's command is
// derived, as one error naming the field, and the field stays usable meanwhile.
template <auto P>
concept argument_member =
    field_of_kind<P, FieldKind::Value, FieldKind::Optional, FieldKind::Flag, FieldKind::List>;

// An unsigned integer that a flag declared on it counts: `-vvv` is 3.
template <auto P>
inline constexpr bool counting_member =
    kind_of<P> == FieldKind::Value&& std::is_integral_v<member_of<P>>&& std::is_unsigned_v<member_of<P>>&&
                      FieldType<member_of<P>>::supported;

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

// `Counted`: the field is a flag that counts, which starts from 0.
template <auto P, bool Counted = false>
struct RefusedDefault {
  static_assert(takes_default<P> && !Counted,
                "only a field of one value can have a default: an optional field is absent, a flag is "
                "false, a counted flag 0 and a list is empty when not given");
};

// A record of a variant that has no declaration, or the variant's own field otherwise.
template <class... Rs>
struct undeclared_in {
  using type = void;
};
template <class R, class... Rs>
struct undeclared_in<R, Rs...> {
  using type = std::conditional_t<Record<R>, typename undeclared_in<Rs...>::type, R>;
};
template <class M>
struct undeclared_record {
  using type = void;
};
template <class... Rs>
struct undeclared_record<std::variant<Rs...>> : undeclared_in<Rs...> {};
template <class... Rs>
struct undeclared_record<std::optional<std::variant<Rs...>>> : undeclared_in<Rs...> {};

template <auto P, class R>
inline constexpr bool declared_record = Record<R>;

template <auto P, class R>
struct UndeclaredRecord {
  static_assert(declared_record<P, R>,
                "each record of a subcommand variant needs its declaration: static constexpr auto "
                "declaration()");
};

// The report of a member no field can have: the record without a declaration that makes a
// variant unfit, or the list of supported types. One type per field, however many places ask.
// Traits of a kind of the program's own that lack something are reported as what they lack.
template <auto P, class Undeclared = typename undeclared_record<member_of<P>>::type,
          class Own = typename custom_in<member_of<P>>::type>
struct MemberFault : UnsupportedMember<P> {};
template <auto P, class Undeclared, class Own>
requires(!std::is_void_v<Undeclared>) struct MemberFault<P, Undeclared, Own>
    : UndeclaredRecord<P, Undeclared> {
};
template <auto P, class Own>
requires(!std::is_void_v<Own>) struct MemberFault<P, void, Own> : KindFault<Own> {
};

template <auto P>
inline constexpr bool bool_member = kind_of<P> == FieldKind::Flag;

template <auto P>
struct BoolNotFlag {
  static_assert(!bool_member<P>,
                "a bool member is a flag: declare it with flag<>, not option<> or positional<>");
};

template <auto P>
inline constexpr bool flag_member = kind_of<P> == FieldKind::Flag || counting_member<P>;

template <auto P>
struct FlagNotCounting {
  static_assert(flag_member<P>,
                "flag<> takes a bool, or an unsigned integer that counts how often the flag is given: "
                "declare a value of any other type with option<>");
};

template <auto P>
inline constexpr bool own_kind_member = !std::is_void_v<typename custom_in<member_of<P>>::type>;

template <auto P>
struct RangeOfOwnKind {
  static_assert(!own_kind_member<P>,
                "a range applies to a number of the table's kinds: a kind of the program's own checks its "
                "values in its kind_traits<T>::read");
};

// A choice of an enum field that its `enum_words` lack, which would read as `E{}`. The word's
// letters follow the field in the report's template arguments, as both compilers spell them.
template <auto P, char... Word>
inline constexpr bool choice_is_enum_word = false;

template <auto P, char... Word>
struct ChoiceNotEnumWord {
  static_assert(choice_is_enum_word<P, Word...>,
                "each word of .one_of<...>() on an enum field must be one of the enum's enum_words");
};

// The first of `choices` that the words of the enum of member `M` lack: its index, or
// `choices.size()` when it has them all or holds no enum.
template <class M>
constexpr std::size_t choice_not_enum_word(std::span<const std::string_view> choices) {
  using E = typename enum_in<M>::type;
  if constexpr (!std::is_void_v<E>) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
      bool found = false;
      for (const auto& w : EnumWords<E>::table) found = found || w.word == choices[i];
      if (!found) return i;
    }
  }
  return choices.size();
}

// What `.default_value` holds when it was given something other than text: a word no one
// types, compared by its text (a constant expression cannot compare the addresses of two
// literals).
inline constexpr std::string_view default_not_text = "\x01 a default given as no text";

template <auto P>
inline constexpr bool default_is_text = false;

template <auto P>
struct DefaultNotText {
  static_assert(default_is_text<P>,
                "a default is written as a person types it, .default_value(\"20\"), or as the "
                "member's initializer");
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
  // `<ID>...` where an optional list shows `[ID]...`. On an option given again, at least once.
  constexpr Field required() const requires(kind == FieldKind::List || !type::supported) {
    return {arg.required()};
  }
  // A list that takes every word after its first as a value, options and `--` included, as a
  // command that passes its words on to another wants. By default a list's words may have
  // options between and after them.
  constexpr Field takes_rest() const requires(kind == FieldKind::List || !type::supported) {
    return {arg.trailing()};
  }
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
  // Only a field of one value takes a default; on any other it is reported, then left out. A
  // member's initializer gives one without it (`detail::has_initializer_default`).
  constexpr Field default_value(std::string_view v) const { return {arg.default_value(v)}; }
  // A default given as anything but text is reported, naming the field.
  template <class V>
  requires(!std::is_convertible_v<const V&, std::string_view>) constexpr Field default_value(const V&) const {
    return {arg.default_value(detail::default_not_text)};
  }

  // Whether it was declared with `flag` on an unsigned integer, which counts.
  constexpr bool counted() const { return kind == FieldKind::Value && arg.type == ValueType::Flag; }
  // The fault of the field's own declaration, which deriving its command reports; None for
  // none. The first of these, in this order, is reported.
  enum class Mistake : std::uint8_t {
    None,
    Member,
    DefaultNotText,
    Default,
    BoolNotFlag,
    FlagNotCounting,
    RangeOfOwnKind,
    ChoiceNotEnumWord
  };
  constexpr Mistake mistake() const {
    if (!type::supported) return Mistake::Member;
    if (arg.has_default && arg.default_text == detail::default_not_text) return Mistake::DefaultNotText;
    if (arg.has_default && (!detail::takes_default<P> || counted())) return Mistake::Default;
    if (kind == FieldKind::Flag && arg.type != ValueType::Flag) return Mistake::BoolNotFlag;
    if (arg.type == ValueType::Flag && !detail::flag_member<P>) return Mistake::FlagNotCounting;
    if (arg.has_range && detail::own_kind_member<P>) return Mistake::RangeOfOwnKind;
    if (detail::choice_not_enum_word<member>(arg.choices) < arg.choices.size())
      return Mistake::ChoiceNotEnumWord;
    return Mistake::None;
  }

  // The argument as the matcher and the help see it.
  constexpr Arg declared_arg() const {
    Arg a = arg;
    const bool counts = counted();
    a.type = counts ? ValueType::Flag : type::type;
    a.has_default = a.has_default && kind == FieldKind::Value && !counts;
    if constexpr (detail::has_initializer_default<P>) {
      if (!a.has_default && !counts) {
        a.has_default = true;
        a.default_text = detail::InitialText<P>::text();
      }
    }
    a.is_required = (kind == FieldKind::Value && !counts && !a.has_default) ||
                    (kind == FieldKind::List && arg.is_required);
    a.is_trailing = kind == FieldKind::List && a.is_positional();
    a.takes_rest = a.is_trailing && arg.takes_rest;
    // An option of a list and a flag of a count are given again.
    a.repeats = counts || (kind == FieldKind::List && !a.is_positional());
    if (counts) a.count_bits = static_cast<std::uint8_t>(sizeof(member) * 8);
    using K = typename detail::custom_in<member>::type;
    if constexpr (!std::is_void_v<K>) {
      if constexpr (detail::complete_kind<K>) a.own_kind = &detail::CustomKind<K>::own;
    }
    using E = typename detail::enum_in<member>::type;
    if constexpr (!std::is_void_v<E>) {
      if (a.choices.empty()) a.choices = detail::EnumWords<E>::words;
    }
    return a.with_default_number();
  }
};

// A positional value, in its place among the command's positional fields. A list must be the
// last.
template <auto P>
requires detail::argument_member<P>
constexpr Field<P> positional() { return {positional(detail::MemberName<P>::id)}; }

// An option that takes one value: `--long-name value` or `--long-name=value`, its long name the
// member's with hyphens, or `long_name` where the two differ. On an `std::vector` it may be
// given again, each value kept in order: `--tag a --tag=b -tc`.
template <auto P>
requires detail::argument_member<P>
constexpr Field<P> option(std::string_view long_name = detail::MemberName<P>::long_name) {
  return {option(detail::MemberName<P>::id, long_name)};
}

// A flag of a `bool` member: `--long-name` sets it. Of an unsigned integer member, it counts how
// often it is given: `-vvv`, `-v -v` and `--verbose --verbose` all count.
template <auto P>
requires detail::argument_member<P>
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

namespace detail {

template <class R>
constexpr bool holds_text() {
  if constexpr (requires { R::declaration(); }) {
    return []<class... Fs>(const Declaration<Fs...>&) {
      return (makes_text<typename Fs::member>() || ...);
    }(R::declaration());
  } else {
    return false;
  }
}

}  // namespace detail

// A record's declaration: its command (name, about text, aliases, hidden mark, the help when
// given nothing) and its fields, in the order of the members.
template <class... Fields>
constexpr Declaration<Fields...> record(const Command& command, Fields... fields) {
  return {command, {{fields}...}, {}};
}

}  // namespace zarn::cmdline
