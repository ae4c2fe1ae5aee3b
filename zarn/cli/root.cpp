#include "zarn/cli/root.hpp"

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "zarn/cli/fields.hpp"
#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/record.hpp"

namespace zarn::cli {

// Bound while the program is loaded, as the tables it names are: no code runs to set it up.
constinit const cmdline::Command& root_command = cmdline::command_of<Cli>;

bool is_command_word(std::string_view word) { return root_command.has_subcommand_named(word); }

// The one unit that derives and checks the whole grammar: each record where its command is
// derived, the depth of nesting and the version that only the root may have in `parse<Cli>`.
cmdline::Result<Cli> parse(cmdline::Argv argv) { return cmdline::parse<Cli>(argv); }

std::string dump(const Commands& command) { return cmdline::dump(command); }
std::string dump(const LiveCommands& command) { return cmdline::dump(command); }

std::vector<std::string> to_argv(const Commands& command, std::string_view program) {
  std::vector<std::string> words{std::string(program)};
  cmdline::append_argv(words, command, root_command);
  return words;
}

namespace {

template <class R>
void add_fields(Fields& out, const R& record) {
  cmdline::for_each_field<R>([&](const auto& f, auto) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (F::is_argument)
      out.items[out.count++] = Field{f.arg.id, FieldValue(&(record.*(F::pointer)))};
  });
}

template <class V>
Fields fields_of(const V& command) {
  Fields out;
  std::visit([&out](const auto& record) { add_fields(out, record); }, command);
  return out;
}

struct NamedRecord {
  const cmdline::Command* command = nullptr;
  std::string_view name;
};

template <class R>
constexpr std::size_t record_count() {
  using V = cmdline::detail::subcommand_variant<R>;
  if constexpr (std::is_void_v<V>) {
    return 1;
  } else {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (std::size_t{1} + ... + record_count<std::variant_alternative_t<I, V>>());
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
}

// `R`'s command and name, then those of the records below it, depth first.
template <class R, std::size_t N>
constexpr void name_records(std::array<NamedRecord, N>& out, std::size_t& n) {
  out[n++] = {&cmdline::command_of<R>, cmdline::variant_name<R>};
  using V = cmdline::detail::subcommand_variant<R>;
  if constexpr (!std::is_void_v<V>) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (name_records<std::variant_alternative_t<I, V>>(out, n), ...);
    }
    (std::make_index_sequence<std::variant_size_v<V>>());
  }
}

constexpr auto named_records = [] {
  std::array<NamedRecord, record_count<Cli>()> out{};
  std::size_t n = 0;
  name_records<Cli>(out, n);
  return out;
}();

}  // namespace

Fields fields(const Commands& command) { return fields_of(command); }
Fields fields(const LiveCommands& command) { return fields_of(command); }

std::string_view record_name(const cmdline::Command& command) {
  for (const NamedRecord& r : named_records) {
    if (r.command == &command) return r.name;
  }
  return {};
}

}  // namespace zarn::cli

template class zarn::cmdline::Result<zarn::cli::Cli>;
