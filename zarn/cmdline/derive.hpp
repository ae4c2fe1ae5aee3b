// What a record's declaration gives at compile time: the command its fields make (arguments,
// groups and the subcommands of a variant field), checked; the record's name in the dump; and the
// walk over its fields that extraction, the dump and the argument vector share.
//
//   zarn::cmdline::command_of<Copy>    // the `Command` that the matcher and the help read
//   zarn::cmdline::variant_name<Copy>  // "Copy"
//   zarn::cmdline::record_table<Tool>  // each command of Tool's grammar with its record's name
//
// Evaluating a grammar costs the compiler seconds, so a program defines its tables in one unit
// and other units reach them through a declaration of their own (zarn/cli/root.hpp does).
// `command_of<R>` is one object however many units name it.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::cmdline {

template <Record R>
inline constexpr auto declaration_of = R::declaration();

template <Record R>
inline constexpr std::size_t field_count = decltype(declaration_of<R>)::size;

template <Record R, std::size_t I>
using field_type = std::remove_cvref_t<decltype(zarn::cmdline::get<I>(declaration_of<R>.fields))>;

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
    (f(zarn::cmdline::get<I>(declaration_of<R>.fields), std::integral_constant<std::size_t, I>()), ...);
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
    if constexpr (!F::is_argument) required = F::type::required;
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
// `R`'s own command (its arguments and the words of its subcommands).
template <Record R>
constexpr Fault record_fault() {
  const Command& declared = declaration_of<R>.command;
  if (!declared.args.empty() || !declared.subcommands.empty() || declared.subcommand_required) {
    return {"a record's command takes its arguments and subcommands from the fields", "", declared.name};
  }
  if (detail::subcommand_fields<R>() > 1) {
    return {"a record has more than one subcommand field", "", declared.name};
  }
  return detail::check_own(detail::CommandOf<R>::value, true);
}

namespace detail {

template <Record R>
struct CommandOf {
  // Made whatever its declaration's faults: they are reported once, for the whole tree, where
  // a program names a command (`command_of`), and no command depends on that report.
  static constexpr Command value = assemble<R>();
};

// The first field whose own declaration is wrong (a member type no field can have, a default on
// a field that is not one value), or `field_count<R>`.
template <Record R>
constexpr std::size_t field_at_fault() {
  std::size_t at = field_count<R>;
  for_each_field<R>([&](const auto& f, auto i) {
    using F = std::remove_cvref_t<decltype(f)>;
    if (at == field_count<R> && f.mistake() != F::Mistake::None) at = i;
  });
  return at;
}

template <Record R>
inline constexpr Fault own_fault = record_fault<R>();

template <Record R>
inline constexpr bool has_own_fault = field_at_fault<R>() < field_count<R> || !own_fault<R>.ok();

// The first record at fault in the tree under `R`, itself first, then each subcommand's tree in
// order: `record_at_fault<Record>`, or `no_fault`. Every record's faults are known before one is
// reported, so that the report comes last: after an error g++ fails to evaluate constants it
// has not evaluated yet, and a report made while later siblings were still to be derived was
// followed by an error for each of them.
struct no_fault {};
template <class R>
struct record_at_fault {};

template <Record R>
struct FirstFault;

template <class... Rs>
struct FirstFaultOf {
  using type = no_fault;
};
template <class R, class... Rs>
struct FirstFaultOf<R, Rs...> {
  using type = std::conditional_t<std::is_same_v<typename FirstFault<R>::type, no_fault>,
                                  typename FirstFaultOf<Rs...>::type, typename FirstFault<R>::type>;
};
template <class V>
struct FirstFaultIn : FirstFaultOf<> {};
template <class... Rs>
struct FirstFaultIn<std::variant<Rs...>> : FirstFaultOf<Rs...> {};

template <Record R>
struct FirstFault {
  using type = std::conditional_t<has_own_fault<R>, record_at_fault<R>,
                                  typename FirstFaultIn<subcommand_variant<R>>::type>;
};

// The choice of field `Wrong` of `R` that its enum's words lack, and its report, which spells
// it letter by letter.
template <class R, std::size_t Wrong>
constexpr std::string_view choice_not_enum_word_of() {
  using F = field_type<R, Wrong>;
  const std::span<const std::string_view> choices =
      zarn::cmdline::get<Wrong>(declaration_of<R>.fields).arg.choices;
  return choices[choice_not_enum_word<typename F::member>(choices)];
}
template <class R, std::size_t Wrong, std::size_t... I>
constexpr void report_choice(std::index_sequence<I...>) {
  constexpr std::string_view word = choice_not_enum_word_of<R, Wrong>();
  (void)ChoiceNotEnumWord<field_type<R, Wrong>::pointer, word[I]...>{};
}

// Instantiates the report of the fault of `R`, against the field it concerns. Its type is
// deduced, so that naming a call in `sizeof` instantiates it; nothing is ever evaluated.
template <Record R>
constexpr auto report_fault_of(record_at_fault<R>) {
  constexpr const Fault& F = own_fault<R>;
  if constexpr (constexpr std::size_t wrong = field_at_fault<R>(); wrong < field_count<R>) {
    using F = field_type<R, wrong>;
    constexpr auto pointer = F::pointer;
    constexpr typename F::Mistake mistake = zarn::cmdline::get<wrong>(declaration_of<R>.fields).mistake();
    if constexpr (mistake == F::Mistake::Member) {
      (void)MemberFault<pointer>{};
    } else if constexpr (mistake == F::Mistake::DefaultNotText) {
      (void)DefaultNotText<pointer>{};
    } else if constexpr (mistake == F::Mistake::Default) {
      (void)RefusedDefault<pointer, counting_member<pointer>>{};
    } else if constexpr (mistake == F::Mistake::BoolNotFlag) {
      (void)BoolNotFlag<pointer>{};
    } else if constexpr (mistake == F::Mistake::FlagNotCounting) {
      (void)FlagNotCounting<pointer>{};
    } else if constexpr (mistake == F::Mistake::RangeOfOwnKind) {
      (void)RangeOfOwnKind<pointer>{};
    } else {
      report_choice<R, wrong>(std::make_index_sequence<choice_not_enum_word_of<R, wrong>().size()>());
    }
  } else if constexpr (!F.ok()) {
    constexpr std::size_t at = [] {
      std::size_t i = field_count<R>;
      for_each_field<R>([&](const auto& f, auto k) {
        if (i == field_count<R> && f.arg.id == own_fault<R>.where) i = k;
      });
      return i;
    }();
    if constexpr (at < field_count<R>) {
      (void)report<field_type<R, at>::pointer, own_fault<R>, R>{};
    } else {
      (void)report<&declaration_of<R>, own_fault<R>, R>{};
    }
  }
  return true;
}

// The report of the fault of `At`, made once however many commands above it are named.
template <class At>
struct FaultReport {};
template <Record R>
struct FaultReport<record_at_fault<R>> {
  using made = decltype(report_fault_of(record_at_fault<R>{}));
};

// `R`'s command, made first; then the report of the first fault of its tree, if any.
template <Record R>
constexpr const Command& reported_command() {
  const Command& c = CommandOf<R>::value;
  (void)sizeof(FaultReport<typename FirstFault<R>::type>);
  return c;
}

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
inline constexpr const Command& command_of = detail::reported_command<R>();

// The record's name in the dump.
template <Record R>
inline constexpr std::string_view variant_name = detail::VariantName<R>::value;

namespace detail {

template <Record R>
constexpr std::size_t record_count() {
  using V = subcommand_variant<R>;
  if constexpr (std::is_void_v<V>) {
    return 1;
  } else {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      return (std::size_t{1} + ... + record_count<std::variant_alternative_t<I, V>>());
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
}

}  // namespace detail

// Every command of `R`'s grammar with its record's name: `R`'s first, then those below it, depth
// first in declaration order. Made at compile time, so that a program that names records at run
// time (its JSON, its generated description) holds one table and no code for each record.
template <Record R>
inline constexpr auto record_table = [] {
  std::array<RecordEntry, detail::record_count<R>()> out{};
  out[0] = RecordEntry{&command_of<R>, variant_name<R>};
  using V = detail::subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    std::size_t n = 1;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (([&] {
         for (const RecordEntry& e : record_table<std::variant_alternative_t<I, V>>) out[n++] = e;
       }()),
       ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
  return out;
}();

}  // namespace zarn::cmdline
