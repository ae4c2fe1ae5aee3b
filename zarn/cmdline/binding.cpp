#include "zarn/cmdline/binding.hpp"

namespace zarn::cmdline::detail {
namespace {

// Extraction errors are about the record, not about a word of the line: they are shown
// against the root command.
Error root_error(const CommandMatches& m, ErrorKind kind) {
  const Matches& all = m.all();
  Error e(kind, *all.level(0).command, std::string(all.bin_name()));
  e.from_record();
  return e;
}

}  // namespace

Error missing_field_error(const CommandMatches& m, std::string_view id) {
  Error e = root_error(m, ErrorKind::MissingRequiredArgument);
  e.item(std::string(id));
  return e;
}

Error missing_subcommand_error(const CommandMatches& m) {
  return root_error(m, ErrorKind::MissingSubcommand);
}

Error unknown_subcommand_error(const CommandMatches& m, std::string_view word) {
  Error e = root_error(m, ErrorKind::InvalidSubcommand);
  e.word(word);
  return e;
}

void append_path(std::string& out, const std::filesystem::path& p) {
  out += '"';
  append_escaped(out, p.native());
  out += '"';
}

void push_option(std::vector<std::string>& out, const Arg& arg, std::string_view value) {
  if (!arg.long_name.empty()) {
    std::string word = "--";
    word += arg.long_name;
    word += '=';
    word += value;
    out.push_back(std::move(word));
  } else {
    // `-m=value` keeps a value that begins with a hyphen or an equals sign intact.
    std::string word{'-', arg.short_name, '='};
    word += value;
    out.push_back(std::move(word));
  }
}

}  // namespace zarn::cmdline::detail
