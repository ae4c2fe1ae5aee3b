#include "zarn/cli/root.hpp"

#include <span>
#include <type_traits>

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
    // An unsupported member is reported once, where the record's command is derived.
    if constexpr (F::is_argument && F::type::supported)
      out.items[out.count++] = Field{f.arg.id, FieldValue(&(record.*(F::pointer)))};
  });
}

template <class V>
Fields fields_of(const V& command) {
  Fields out;
  std::visit([&out](const auto& record) { add_fields(out, record); }, command);
  return out;
}

}  // namespace

Fields fields(const Commands& command) { return fields_of(command); }
Fields fields(const LiveCommands& command) { return fields_of(command); }

std::span<const cmdline::RecordEntry> records() { return cmdline::record_table<Cli>; }

}  // namespace zarn::cli

template class zarn::cmdline::Result<zarn::cli::Cli>;
