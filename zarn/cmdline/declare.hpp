// The declaration of a record: its command and each of its fields, declared once, beside the
// members. The command's argument table, its subcommands and the record's name in the dump are
// derived from it at compile time, and a declaration that is wrong fails the build with a
// message that names the command and the field.
//
//   struct Copy {
//     std::string source;
//     std::optional<std::string> to;
//     bool force = false;
//
//     static constexpr auto declaration() {
//       return zarn::cmdline::record(zarn::cmdline::command("copy", "Copy a file").alias("cp"),
//                              zarn::cmdline::positional<&Copy::source>("source"),
//                              zarn::cmdline::option<&Copy::to>("to", "to").help("Where to copy it"),
//                              zarn::cmdline::flag<&Copy::force>("force", "force").short_option('f'));
//     }
//   };
//   zarn::cmdline::command_of<Copy>  // the `zarn::cmdline::Command` that the matcher and the help read
//
// The member's type gives the value type and presence (cmdline/binding.hpp); a setting its type
// refuses, such as a default on a flag or an option that is a list, cannot be written. A field
// of a `std::variant` of records holds the chosen subcommand: the variant's alternatives are the
// command's subcommands, in order, and the command requires one unless the field is optional.
// A record is named in the dump after its command word: `copy` is `Copy`, `clean-up` is
// `CleanUp`, `_spawned-loop` is `SpawnedLoop`; a root, whose word is the program's, names itself
// with `.named("Cli")`.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/command.hpp"

namespace zarn::cmdline {

namespace detail {

template <class P>
struct member_pointer;
template <class R, class M>
struct member_pointer<M R::*> {
  using record = R;
  using member = M;
};

template <auto P>
inline constexpr FieldKind kind_of = Binding<typename member_pointer<decltype(P)>::member>::kind;

// The member's own name, as the compiler spells the template argument in the function's name
// ("... [with auto P = &ns::Copy::to; ...]" or "... [P = &ns::Copy::to]"); empty
// when the spelling is not one of these.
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

}  // namespace detail

// One field of a record: its member `P` and the settings of its argument.
template <auto P>
struct Field {
  using record = typename detail::member_pointer<decltype(P)>::record;
  using member = typename detail::member_pointer<decltype(P)>::member;
  using binding = Binding<member>;
  static constexpr auto pointer = P;
  static constexpr FieldKind kind = binding::kind;
  static constexpr bool is_argument = kind != FieldKind::Subcommand;

  Arg arg;  // as declared; `declared_arg()` adds what the member's type says

  constexpr Field help(std::string_view text) const requires is_argument { return {arg.help(text)}; }
  constexpr Field short_option(char letter) const requires is_argument { return {arg.short_option(letter)}; }
  constexpr Field value_name(std::string_view name) const requires is_argument {
    return {arg.value_name(name)};
  }
  constexpr Field conflicts_with(std::string_view other) const requires is_argument {
    return {arg.conflicts_with(other)};
  }
  // Only a single value can have a default; an optional field is absent, never defaulted.
  constexpr Field default_value(std::string_view v) const requires(kind == FieldKind::Value) {
    return {arg.default_value(v)};
  }

  // The argument as the matcher and the help see it.
  constexpr Arg declared_arg() const {
    Arg a = arg;
    a.type = binding::type;
    a.is_required = kind == FieldKind::Value && !a.has_default;
    a.is_trailing = kind == FieldKind::List;
    return a;
  }
};

// A positional value, in its place among the command's positional fields. A list takes the
// rest of the line and must be the last.
template <auto P>
requires(detail::kind_of<P> == FieldKind::Value || detail::kind_of<P> == FieldKind::Optional ||
         detail::kind_of<P> == FieldKind::List) constexpr Field<P> positional(std::string_view id) {
  return {positional(id)};
}

// An option that takes one value: `--long value` or `--long=value`.
template <auto P>
requires(detail::kind_of<P> == FieldKind::Value ||
         detail::kind_of<P> == FieldKind::Optional) constexpr Field<P> option(std::string_view id,
                                                                              std::string_view long_name) {
  return {option(id, long_name)};
}

// A flag of a `bool` member: `--long` sets it.
template <auto P>
requires(detail::kind_of<P> == FieldKind::Flag) constexpr Field<P> flag(std::string_view id,
                                                                        std::string_view long_name) {
  return {flag(id, long_name)};
}

// The field that holds the chosen subcommand's record.
template <auto P>
requires(detail::kind_of<P> == FieldKind::Subcommand) constexpr Field<P> subcommands(std::string_view id) {
  Arg a;
  a.id = id;
  return {a};
}

template <class... Fields>
struct Declaration {
  Command command;  // its arguments and subcommands are derived from the fields
  std::tuple<Fields...> fields;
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
  return {command, std::tuple<Fields...>(fields...)};
}

template <class R>
concept Record = requires {
  R::declaration();
};

template <Record R>
inline constexpr auto declaration_of = R::declaration();

template <Record R>
inline constexpr std::size_t field_count = std::tuple_size_v<decltype(declaration_of<R>.fields)>;

template <Record R, std::size_t I>
using field_type = std::remove_cvref_t<decltype(std::get<I>(declaration_of<R>.fields))>;

// Where field `I` of `R` stands among the command's arguments (the subcommand field has none).
template <Record R, std::size_t I>
inline constexpr std::size_t arg_index = []<std::size_t... J>(std::index_sequence<J...>) {
  return (std::size_t{0} + ... + (field_type<R, J>::is_argument ? 1 : 0));
}
(std::make_index_sequence<I>());

template <Record R>
inline constexpr std::size_t arg_count = arg_index<R, field_count<R>>;

// Calls `f` with each field of `R` and its index, in declaration order.
template <Record R, class F>
constexpr void for_each_field(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<I>(declaration_of<R>.fields), std::integral_constant<std::size_t, I>()), ...);
  }
  (std::make_index_sequence<field_count<R>>());
}

template <Record R>
inline constexpr std::array<Arg, arg_count<R>> args_of = [] {
  std::array<Arg, arg_count<R>> args{};
  std::size_t n = 0;
  for_each_field<R>([&](const auto& f, auto) {
    if constexpr (std::remove_cvref_t<decltype(f)>::is_argument) args[n++] = f.declared_arg();
  });
  return args;
}();

namespace detail {

template <class T>
struct variant_of {
  using type = void;
};
template <class... Rs>
struct variant_of<std::variant<Rs...>> {
  using type = std::variant<Rs...>;
};
template <class... Rs>
struct variant_of<std::optional<std::variant<Rs...>>> {
  using type = std::variant<Rs...>;
};

template <Record R>
constexpr std::size_t subcommand_fields() {
  std::size_t n = 0;
  for_each_field<R>([&](const auto& f, auto) { n += std::remove_cvref_t<decltype(f)>::is_argument ? 0 : 1; });
  return n;
}

// The index of `R`'s subcommand field, or `field_count<R>` when it has none.
template <Record R>
constexpr std::size_t subcommand_field() {
  std::size_t at = field_count<R>;
  for_each_field<R>([&](const auto& f, auto i) {
    if (!std::remove_cvref_t<decltype(f)>::is_argument) at = i;
  });
  return at;
}

template <Record R, std::size_t I>
struct subcommand_variant_at {
  using type = typename variant_of<typename field_type<R, I>::member>::type;
};

// The variant of `R`'s subcommand field, or void.
template <Record R>
using subcommand_variant = typename std::conditional_t<(subcommand_field<R>() < field_count<R>),
                                                       subcommand_variant_at<R, subcommand_field<R>()>,
                                                       std::type_identity<void>>::type;

template <Record R>
constexpr bool subcommand_required() {
  bool required = false;
  for_each_field<R>([&](const auto& f, auto) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (!F::is_argument) required = F::binding::required;
  });
  return required;
}

template <Record R>
struct CommandOf;
template <Record R>
struct GroupsOf;

}  // namespace detail

// The subcommands of a variant's alternatives, in order.
template <class V>
inline constexpr auto subcommands_of = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<const Command*, sizeof...(I)>{
      &detail::CommandOf<std::variant_alternative_t<I, V>>::value...};
}
(std::make_index_sequence<std::variant_size_v<V>>());

namespace detail {

// The command of `R` before it is checked.
template <Record R>
constexpr Command assemble() {
  Command c = declaration_of<R>.command.with_args(args_of<R>).with_groups(GroupsOf<R>::value);
  using V = subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    c = c.with_subcommands(subcommands_of<V>);
    if (subcommand_required<R>()) c = c.require_subcommand();
  }
  return c;
}

}  // namespace detail

// The faults of `R`'s declaration that the grammar check cannot see, then those it sees in
// `R`'s own command (its arguments and the words of its subcommands). Where the compiler
// spells a member's name, a field's id must be that name, since the dump shows the id as the
// field's name.
template <Record R>
constexpr Fault record_fault() {
  constexpr Command command = detail::assemble<R>();
  const Command& declared = declaration_of<R>.command;
  if (!declared.args.empty() || !declared.subcommands.empty() || declared.subcommand_required) {
    return {"a record's command takes its arguments and subcommands from the fields", "", declared.name};
  }
  Fault fault;
  for_each_field<R>([&](const auto& f, auto) {
    const std::string_view member = detail::member_name<std::remove_cvref_t<decltype(f)>::pointer>();
    if (fault.ok() && !member.empty() && member != f.arg.id) {
      fault = {"a field's id is not its member's name", f.arg.id, command.name};
    }
  });
  if (fault.ok() && detail::subcommand_fields<R>() > 1) {
    fault = {"a record has more than one subcommand field", "", command.name};
  }
  return fault.ok() ? detail::check_own(command, true) : fault;
}

namespace detail {

template <Record R>
constexpr Command checked_command() {
  constexpr Fault fault = record_fault<R>();
  static_assert(fault_free<fault_text(fault)>(fault), "a record's declaration has a fault (named above)");
  return assemble<R>();
}

template <Record R>
struct CommandOf {
  static constexpr Command value = checked_command<R>();
};

// Capitals for the first letter and each one after a hyphen; hyphens and leading underscores
// dropped. A name the declaration gives is kept as it is.
template <Record R>
struct VariantName {
  static constexpr std::string_view word =
      declaration_of<R>.name.empty() ? declaration_of<R>.command.name : declaration_of<R>.name;
  static constexpr auto spelled = [] {
    struct {
      std::array<char, word.size()> chars{};
      std::size_t size = 0;
    } out;
    bool capital = true;
    for (char c : word) {
      if (c == '-' || (c == '_' && out.size == 0)) {
        capital = true;
        continue;
      }
      out.chars[out.size++] = capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      capital = false;
    }
    return out;
  }();
  static constexpr std::string_view value{spelled.chars.data(), spelled.size};
};

// The command's groups: those it declares, then, for a record with fields, the group named after
// the record that holds its argument ids (`Live { command }` registers an empty `Live`). Such a
// group adds no constraint; it names the record's arguments as one set, for a conflict to name.
template <Record R>
struct GroupsOf {
  static constexpr std::span<const Group> declared = declaration_of<R>.command.groups;
  static constexpr auto ids = [] {
    std::array<std::string_view, arg_count<R>> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = args_of<R>[i].id;
    return out;
  }();
  static constexpr auto value = [] {
    std::array<Group, declared.size() + (field_count<R> != 0 ? 1 : 0)> out{};
    for (std::size_t i = 0; i < declared.size(); ++i) out[i] = declared[i];
    if constexpr (field_count<R> != 0) out.back() = Group{VariantName<R>::value, ids};
    return out;
  }();
};

}  // namespace detail

// The command of `R`: its declared settings, an argument per field and its subcommands.
template <Record R>
inline constexpr const Command& command_of = detail::CommandOf<R>::value;

// The record's name in the dump.
template <Record R>
inline constexpr std::string_view variant_name = detail::VariantName<R>::value;

}  // namespace zarn::cmdline
