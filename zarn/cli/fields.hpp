// zarn's records read at run time: each argument field's id and member, and each command's
// record name. A unit that looks into records' fields includes this instead of the grammar's
// declarations, which cost the compiler seconds to evaluate and change with every help text;
// root.cpp, which derives the grammar, answers from it.
//
//   for (const zarn::cli::Field& f : zarn::cli::fields(command))
//     if (const bool* flag = std::get_if<const bool*>(&f.value)) ...  // f.id is "deferred"
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/declare_path.hpp"

namespace zarn::cli {

namespace detail {

template <class... Ts>
struct Types {};
template <class... A, class... B>
Types<A..., B...> operator+(Types<A...>, Types<B...>);

// The member types a field of row `I` may have: plain, and optional and list where the row allows.
template <std::size_t I, class M = cmdline::plain_member_t<I>>
using row_members = decltype(
    Types<const M*>{} +
    std::conditional_t<cmdline::value_kinds[I].optional_member, Types<const std::optional<M>*>, Types<>>{} +
    std::conditional_t<cmdline::value_kinds[I].list_member, Types<const std::vector<M>*>, Types<>>{});

template <std::size_t... I>
auto all_members(std::index_sequence<I...>) -> decltype((Types<>{} + ... + row_members<I>{}));
template <class... Ts>
auto variant_of(Types<Ts...>) -> std::variant<Ts...>;

}  // namespace detail

// The member of a field: one alternative per member type that a record's field may have, as
// the rows of `cmdline::value_kinds` give them.
using FieldValue = decltype(detail::variant_of(
    detail::all_members(std::make_index_sequence<std::size(cmdline::value_kinds)>{})));

struct Field {
  std::string_view id;  // the argument's id, as the dump and the description name it
  FieldValue value;
};

// A record's argument fields in declaration order. A command has at most `cmdline::max_args`
// arguments, so they are held in place: reading a record's fields allocates nothing.
struct Fields {
  std::array<Field, cmdline::max_args> items{};
  std::size_t count = 0;

  const Field* begin() const { return items.data(); }
  const Field* end() const { return items.data() + count; }
  std::size_t size() const { return count; }
  const Field& operator[](std::size_t i) const { return items[i]; }
};

// The argument fields of the record `command` holds. The subcommand a record holds is no
// argument: `Live`'s fields are none, and its subcommand's are `fields(live.command)`.
Fields fields(const Commands& command);
Fields fields(const LiveCommands& command);

// Each command of `root_command` with the name that the dump gives its record ("Cli", "Send",
// "Start"), the root first, then depth first (`cmdline::record_name` looks one up).
std::span<const cmdline::RecordEntry> records();

}  // namespace zarn::cli
