// Typed records bound to a grammar. A record describes itself once — its name and its fields —
// and everything else is written here, generically, over that description: extraction from
// `Matches`, the text dump, the canonical argument vector, and the compile-time check that the
// record and its command's declarations agree.
//
//   struct Setup {
//     std::string id;
//     std::string mode;
//     static constexpr std::string_view name = "Setup";
//     static constexpr auto fields() {
//       return std::tuple{cmdline::field("id", &Setup::id), cmdline::field("mode", &Setup::mode)};
//     }
//     friend bool operator==(const Setup&, const Setup&) = default;
//   };
//
// A field's member type says how its argument is read:
//   std::string                  required or defaulted text     std::optional<std::string>    optional text
//   std::uint64_t / std::uint32_t required or defaulted integer  std::optional<...>            optional
//   integer std::optional<std::filesystem::path>  optional path          bool                          flag
//   std::vector<std::string>     trailing list of texts          std::variant<records...>      subcommand
//   std::optional<std::variant<records...>>  subcommand, absent when none or not one of them
//
// The variant's alternatives correspond, in order, to the command's subcommands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/result.hpp"
#include "zarn/cmdline/text.hpp"

namespace cmdline {

template <class R, class M>
struct Field {
  std::string_view name;
  M R::*member;
};

template <class R, class M>
constexpr Field<R, M> field(std::string_view name, M R::*member) {
  return {name, member};
}

template <class R>
concept Record = requires {
  { R::name } -> std::convertible_to<std::string_view>;
  R::fields();
};

namespace detail {

template <class T>
struct is_variant : std::false_type {};
template <class... Ts>
struct is_variant<std::variant<Ts...>> : std::true_type {};

template <class T>
struct is_optional_variant : std::false_type {};
template <class... Ts>
struct is_optional_variant<std::optional<std::variant<Ts...>>> : std::true_type {};

template <class T>
inline constexpr bool is_subcommand_v = is_variant<T>::value || is_optional_variant<T>::value;

template <class F>
struct field_traits;
template <class R, class M>
struct field_traits<Field<R, M>> {
  using member = M;
};

template <class R>
using fields_tuple = decltype(R::fields());

// Calls `f` with each field description of `R`, in declaration order.
template <class R, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&f](auto... field) { (f(field), ...); }, R::fields());
}

template <class R>
constexpr std::size_t count_argument_fields() {
  return std::apply(
      [](auto... f) {
        return (std::size_t{0} + ... + (is_subcommand_v<typename field_traits<decltype(f)>::member> ? 0 : 1));
      },
      R::fields());
}

template <class R>
constexpr auto argument_field_names() {
  std::array<std::string_view, count_argument_fields<R>()> names{};
  std::size_t i = 0;
  std::apply(
      [&](auto... f) {
        ((is_subcommand_v<typename field_traits<decltype(f)>::member> ? void() : void(names[i++] = f.name)),
         ...);
      },
      R::fields());
  return names;
}

}  // namespace detail

template <class R>
inline constexpr std::size_t field_count = std::tuple_size_v<detail::fields_tuple<R>>;

// The ids of the fields that are read from arguments (all but a subcommand field), in order.
template <class R>
inline constexpr auto argument_field_names = detail::argument_field_names<R>();

// The argument group a record registers on its command: named after the record, holding its
// argument fields. A record without fields registers none.
template <class R>
inline constexpr Group record_group_storage[1] = {Group{R::name, argument_field_names<R>}};
template <class R>
inline constexpr std::span<const Group> record_groups = field_count<R> == 0
                                                            ? std::span<const Group>()
                                                            : std::span<const Group>(record_group_storage<R>);

// ---------------------------------------------------------------------------------------------
// Bindings: how one member type is read, dumped, checked and written back to words.

template <class T>
struct Binding;

namespace detail {

// The message of a field without a value, rendered against the root command.
Error missing_field_error(const CommandMatches& m, std::string_view id);
Error missing_subcommand_error(const CommandMatches& m);
Error unknown_subcommand_error(const CommandMatches& m, std::string_view word);

void append_path(std::string& out, const std::filesystem::path& p);

// Writes an option to `out` as `--long=value`, or `-s` then the value when it has no long name.
void push_option(std::vector<std::string>& out, const Arg& arg, std::string_view value);

}  // namespace detail

struct TextBinding {
  static constexpr bool check(const Arg& a, bool optional) {
    return a.type == ValueType::Text && !a.is_trailing &&
           (optional ? !a.is_required && !a.has_default : a.is_required || a.has_default);
  }
};

template <>
struct Binding<std::string> {
  static constexpr bool check(const Arg& a) { return TextBinding::check(a, false); }
  static bool read(const ArgMatches& m, std::string& out) {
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
  static std::optional<std::string> word(const std::string& v) { return v; }
};

template <>
struct Binding<bool> {
  static constexpr bool check(const Arg& a) { return a.type == ValueType::Flag; }
  static bool read(const ArgMatches& m, bool& out) {
    out = m.flag();
    return true;
  }
  static void dump(std::string& out, bool v) { out += v ? "true" : "false"; }
};

template <class Int, ValueType Type>
struct IntBinding {
  static constexpr bool check(const Arg& a) { return a.type == Type && (a.is_required || a.has_default); }
  static bool read(const ArgMatches& m, Int& out) {
    std::optional<Int> v;
    if constexpr (Type == ValueType::U64)
      v = m.u64();
    else
      v = m.u32();
    if (!v) return false;
    out = *v;
    return true;
  }
  static void dump(std::string& out, Int v) { out += std::to_string(v); }
  static std::optional<std::string> word(Int v) { return std::to_string(v); }
};
template <>
struct Binding<std::uint64_t> : IntBinding<std::uint64_t, ValueType::U64> {};
template <>
struct Binding<std::uint32_t> : IntBinding<std::uint32_t, ValueType::U32> {};

template <>
struct Binding<std::filesystem::path> {
  static constexpr bool check(const Arg& a) {
    return a.type == ValueType::Path && (a.is_required || a.has_default);
  }
  static bool read(const ArgMatches& m, std::filesystem::path& out) {
    auto v = m.path();
    if (!v) return false;
    out.assign(*v);
    return true;
  }
  static void dump(std::string& out, const std::filesystem::path& v) { detail::append_path(out, v); }
  static std::optional<std::string> word(const std::filesystem::path& v) { return v.native(); }
};

template <class T>
struct Binding<std::optional<T>> {
  static constexpr bool check(const Arg& a) {
    if constexpr (std::is_same_v<T, std::string>) {
      return TextBinding::check(a, true);
    } else {
      Arg required = a;
      required.is_required = true;
      return !a.is_required && !a.has_default && Binding<T>::check(required);
    }
  }
  static bool read(const ArgMatches& m, std::optional<T>& out) {
    // Read into the record's own storage: a value built aside and moved in costs a second copy.
    if (m.source() == ValueSource::Absent || !Binding<T>::read(m, out.emplace())) out.reset();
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
  static std::optional<std::string> word(const std::optional<T>& v) {
    if (!v) return std::nullopt;
    return Binding<T>::word(*v);
  }
};

template <>
struct Binding<std::vector<std::string>> {
  static constexpr bool check(const Arg& a) { return a.type == ValueType::Text && a.is_trailing; }
  static bool read(const ArgMatches& m, std::vector<std::string>& out) {
    ValueList values = m.list();
    out.clear();
    out.reserve(values.size());
    for (std::string_view v : values) out.emplace_back(v);
    return true;
  }
  static void dump(std::string& out, const std::vector<std::string>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i != 0) out += ", ";
      Binding<std::string>::dump(out, v[i]);
    }
    out += ']';
  }
};

// ---------------------------------------------------------------------------------------------
// Records and variants of records.

template <Record R>
void dump_record(std::string& out, const R& record);

template <class... Rs>
struct Binding<std::variant<Rs...>> {
  static void dump(std::string& out, const std::variant<Rs...>& v) {
    std::visit([&out](const auto& r) { dump_record(out, r); }, v);
  }
};

// The text form of a value: `Setup { id: "testid", mode: "listen" }`, `Whoami`, `Some(600)`.
template <class T>
std::string dump(const T& value) {
  std::string out;
  if constexpr (Record<T>) {
    dump_record(out, value);
  } else {
    Binding<T>::dump(out, value);
  }
  return out;
}

template <Record R>
void dump_record(std::string& out, const R& record) {
  out += R::name;
  if constexpr (field_count<R> != 0) {
    out += " { ";
    bool first = true;
    std::apply(
        [&](auto... f) {
          ((out += first ? "" : ", ", first = false, out += f.name, out += ": ",
            Binding<typename detail::field_traits<decltype(f)>::member>::dump(out, record.*(f.member))),
           ...);
        },
        R::fields());
    out += " }";
  }
}

// -- extraction ---------------------------------------------------------------------------------

// Records are filled where they will live: the alternative is emplaced in its variant and each
// field read into its member, so that no record is built aside and moved.

namespace detail {

template <class V, class Holder>
std::optional<Error> fill_variant(const CommandMatches& m, Holder& out);

// The position of field `I` of `R` among its argument fields, which a record that agrees with
// its command shares with its argument's declaration.
template <class R, std::size_t I>
constexpr std::size_t argument_index() {
  return []<std::size_t... J>(std::index_sequence<J...>) {
    return (
        std::size_t{0} + ... +
        (is_subcommand_v<typename field_traits<std::tuple_element_t<J, fields_tuple<R>>>::member> ? 0 : 1));
  }
  (std::make_index_sequence<I>());
}

template <class M>
std::optional<Error> read_field(const CommandMatches& m, std::size_t index, std::string_view id, M& out) {
  if constexpr (is_variant<M>::value) {
    return fill_variant<M>(m, out);
  } else if constexpr (is_optional_variant<M>::value) {
    // No subcommand, or one the variant has no alternative for: the field is absent.
    const auto sub = m.subcommand();
    if (!sub || sub->position() >= std::variant_size_v<typename M::value_type>) {
      out.reset();
      return std::nullopt;
    }
    std::optional<Error> error = fill_variant<typename M::value_type>(m, out);
    if (error) out.reset();
    return error;
  } else {
    if (!Binding<M>::read(m.arg(index, id), out)) return missing_field_error(m, id);
    return std::nullopt;
  }
}

// Reads the fields of `record` from field `I` on, in declaration order; the first field without
// a value ends it with a missing-required-argument error. (Each error is returned as soon as it
// is made: a disengaged `std::optional<Error>` kept aside is a few hundred bytes to clear.)
template <Record R, std::size_t I = 0>
std::optional<Error> fill_record(const CommandMatches& m, R& record) {
  if constexpr (I == field_count<R>) {
    return std::nullopt;
  } else {
    constexpr auto field = std::get<I>(R::fields());
    if (std::optional<Error> error =
            read_field(m, argument_index<R, I>(), field.name, record.*(field.member))) {
      return error;
    }
    return fill_record<R, I + 1>(m, record);
  }
}

// Builds in `out` (a `V` or an optional `V`) the alternative of `V` that the subcommand chosen
// under `m` selects, constructed in its place and then filled.
template <class V, class Holder>
std::optional<Error> fill_variant(const CommandMatches& m, Holder& out) {
  auto sub = m.subcommand();
  if (!sub) return missing_subcommand_error(m);
  const std::size_t index = sub->position();
  if (index >= std::variant_size_v<V>) return unknown_subcommand_error(m, sub->command().name);
  using Fill = std::optional<Error> (*)(const CommandMatches&, Holder&);
  static constexpr auto fill = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Fill, sizeof...(I)>{+[](const CommandMatches& s, Holder& h) -> std::optional<Error> {
      if constexpr (std::is_same_v<Holder, V>) {
        return fill_record(s, h.template emplace<I>());
      } else {
        return fill_record(s, std::get<I>(h.emplace(std::in_place_index<I>)));
      }
    }...};
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
  return fill[index](*sub, out);
}

}  // namespace detail

// Builds `R` from the matches of its command, reading the fields in declaration order; the
// first field without a value ends it with a missing-required-argument error.
template <Record R>
Result<R> extract_record(const CommandMatches& m) {
  // Filled inside the result, which is then returned as it is.
  Result<R> result(R{});
  if (std::optional<Error> error = detail::fill_record(m, *result)) result = std::move(*error);
  return result;
}

// Builds the alternative of `V` that the subcommand chosen under `m` selects.
template <class V>
Result<V> extract_variant(const CommandMatches& m) {
  Result<V> result(V{});
  if (std::optional<Error> error = detail::fill_variant<V>(m, *result)) result = std::move(*error);
  return result;
}

// -- the canonical argument vector --------------------------------------------------------------

template <Record R>
void append_argv(std::vector<std::string>& out, const R& record, const Command& command);

template <class V>
void append_variant_argv(std::vector<std::string>& out, const V& value, const Command& parent) {
  std::visit(
      [&](const auto& r) {
        const Command& sub = *parent.subcommands[value.index()];
        out.emplace_back(sub.name);
        append_argv(out, r, sub);
      },
      value);
}

// Appends the words that give `record` on `command`: options as `--name=value` and flags only
// when true, then `--` if a positional value begins with a hyphen, then the positional values,
// then the words of a subcommand field.
template <Record R>
void append_argv(std::vector<std::string>& out, const R& record, const Command& command) {
  std::vector<std::string> positionals;
  bool needs_escape = false;
  auto one = [&](auto f) {
    using M = typename detail::field_traits<decltype(f)>::member;
    const M& value = record.*(f.member);
    if constexpr (detail::is_subcommand_v<M>) {
      return;
    } else {
      const Arg& arg = *command.find_arg(f.name);
      if constexpr (std::is_same_v<M, bool>) {
        if (value)
          out.push_back(arg.long_name.empty() ? std::string{'-', arg.short_name}
                                              : "--" + std::string(arg.long_name));
      } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
        if (!value.empty() && !value.front().empty() && value.front()[0] == '-') needs_escape = true;
        positionals.insert(positionals.end(), value.begin(), value.end());
      } else {
        std::optional<std::string> word = Binding<M>::word(value);
        if (!word) return;
        if (arg.is_positional()) {
          if (!word->empty() && (*word)[0] == '-') needs_escape = true;
          positionals.push_back(std::move(*word));
        } else {
          detail::push_option(out, arg, *word);
        }
      }
    }
  };
  detail::for_each_field<R>(one);
  if (needs_escape) out.emplace_back("--");
  out.insert(out.end(), std::make_move_iterator(positionals.begin()),
             std::make_move_iterator(positionals.end()));
  detail::for_each_field<R>([&](auto f) {
    using M = typename detail::field_traits<decltype(f)>::member;
    if constexpr (detail::is_variant<M>::value) {
      append_variant_argv(out, record.*(f.member), command);
    } else if constexpr (detail::is_optional_variant<M>::value) {
      if (const auto& v = record.*(f.member)) append_variant_argv(out, *v, command);
    }
  });
}

// -- compile-time agreement of records and declarations -----------------------------------------

template <class V>
constexpr bool variant_agrees(const Command& parent);

// Whether `R` and `command` agree: one argument per argument field, in field order, declared
// with the field's value type and presence; the record's group; a subcommand field exactly when
// the command has subcommands.
template <Record R>
constexpr bool record_agrees(const Command& command) {
  constexpr auto names = argument_field_names<R>;
  if (names.size() != command.args.size()) return false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (command.args[i].id != names[i]) return false;
  }
  bool ok = true;
  bool has_subcommand_field = false;
  detail::for_each_field<R>([&](auto f) {
    using M = typename detail::field_traits<decltype(f)>::member;
    if constexpr (detail::is_variant<M>::value) {
      has_subcommand_field = true;
      ok = ok && variant_agrees<M>(command);
    } else if constexpr (detail::is_optional_variant<M>::value) {
      has_subcommand_field = true;
      ok = ok && variant_agrees<typename M::value_type>(command);
    } else {
      const Arg* arg = command.find_arg(f.name);
      ok = ok && arg != nullptr && Binding<M>::check(*arg);
    }
  });
  if (has_subcommand_field != !command.subcommands.empty()) return false;
  const Group* group = command.find_group(R::name);
  if constexpr (field_count<R> == 0) {
    return ok && group == nullptr;
  } else {
    if (group == nullptr || group->members.size() != names.size()) return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (group->members[i] != names[i]) return false;
    }
    return ok;
  }
}

template <class V>
constexpr bool variant_agrees(const Command& parent) {
  if (parent.subcommands.size() != std::variant_size_v<V>) return false;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (record_agrees<std::variant_alternative_t<I, V>>(*parent.subcommands[I]) && ...);
  }
  (std::make_index_sequence<std::variant_size_v<V>>());
}

}  // namespace cmdline
