#include "zarn/cmdline/help.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "zarn/cmdline/internal/style.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

constexpr Arg help_target_args[] = {
    positional("command").value_name("COMMAND").trailing().help("Print help for the subcommand(s)"),
};
constexpr Command help_command =
    command("help", "Print this message or the help of the given subcommand(s)").with_args(help_target_args);
constexpr Arg help_flag_arg = flag("help", "help").short_option('h').help("Print help");
constexpr Arg version_flag_arg = flag("version", "version").short_option('V').help("Print version");

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

struct Row {
  std::string plain;   // for measuring
  std::string styled;  // for printing
  std::string help;
  std::string tail;  // "[default: 500]": kept on one line
};

// Appends `text` wrapped to `width` columns, continuation lines indented by `indent`.
// Returns the column where the text ends.
std::size_t append_wrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent,
                           std::size_t width) {
  std::size_t col = column;
  bool line_start = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (word.empty()) continue;
    const std::size_t w = display_width(word);
    if (!line_start && col + 1 + w > width) {
      out += '\n';
      out.append(indent, ' ');
      col = indent;
      line_start = true;
    }
    if (!line_start) {
      out += ' ';
      ++col;
    }
    out += word;
    col += w;
    line_start = false;
  }
  return col;
}

void append_section(std::string& out, std::string_view title, const std::vector<Row>& rows,
                    std::size_t spec_width, const Styles& s, std::size_t width) {
  if (rows.empty()) return;
  out += '\n';
  out += s.header(title);
  out += '\n';
  const std::size_t column = 2 + spec_width + 2;
  const bool next_line = width < column + 30;
  for (const Row& r : rows) {
    out += "  ";
    out += r.styled;
    if (r.help.empty() && r.tail.empty()) {
      out += '\n';
      continue;
    }
    const std::size_t indent = next_line ? 10 : column;
    if (next_line) {
      out += '\n';
      out.append(indent, ' ');
    } else {
      out.append(spec_width - display_width(r.plain) + 2, ' ');
    }
    std::size_t col = append_wrapped(out, r.help, indent, indent, width);
    if (!r.tail.empty()) {
      if (col != indent && col + 1 + display_width(r.tail) > width) {
        out += '\n';
        out.append(indent, ' ');
      } else if (col != indent) {
        out += ' ';
      }
      out += r.tail;
    }
    out += '\n';
  }
}

std::string default_note(const Arg& a) {
  return a.has_default ? "[default: " + std::string(a.default_text) + "]" : std::string();
}

Row option_row(const Arg& a, bool short_column, const Styles& s) {
  std::string names;
  if (a.short_name != '\0') {
    names = std::string{'-', a.short_name};
    if (!a.long_name.empty()) names += ", ";
  } else if (short_column) {
    names = "    ";
  }
  if (!a.long_name.empty()) names += "--" + std::string(a.long_name);
  std::string value = a.is_flag() ? "" : " <" + value_name_of(a) + ">";
  const std::size_t lead = names.find_first_not_of(' ');
  std::string styled = names.substr(0, lead) + s.literal(names.substr(lead)) + value;
  return Row{names + value, std::move(styled), std::string(a.help_text), default_note(a)};
}

}  // namespace

const Command& help_subcommand() { return help_command; }
const Arg& help_flag() { return help_flag_arg; }
const Arg& version_flag() { return version_flag_arg; }

std::string value_name_of(const Arg& arg) {
  return arg.value_label.empty() ? upper(arg.id) : std::string(arg.value_label);
}

std::string arg_spec(const Arg& arg) {
  const std::string value = value_name_of(arg);
  if (arg.is_positional()) {
    std::string spec = arg.is_required ? "<" + value + ">" : "[" + value + "]";
    if (arg.is_trailing) spec += "...";
    return spec;
  }
  std::string spec =
      arg.long_name.empty() ? std::string{'-', arg.short_name} : "--" + std::string(arg.long_name);
  if (!arg.is_flag()) spec += " <" + value + ">";
  return spec;
}

std::string usage(const Command& command, std::string_view path, const RenderOptions& options) {
  const Styles s(options.color);
  std::string out = s.literal(path);
  bool has_options = false;
  for (const Arg& a : command.args) has_options = has_options || !a.is_positional();
  if (has_options) out += " [OPTIONS]";
  for (const Arg& a : command.args) {
    if (!a.is_positional() && a.is_required) out += " " + arg_spec(a);
  }
  for (const Arg& a : command.args) {
    if (a.is_positional()) out += " " + arg_spec(a);
  }
  if (!command.subcommands.empty()) out += command.subcommand_required ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string render_help(const Command& command, std::string_view path, const RenderOptions& options) {
  const Styles s(options.color);
  const std::size_t width = std::max<std::size_t>(options.width, 40);
  std::string out;
  if (!command.about.empty()) {
    static_cast<void>(append_wrapped(out, command.about, 0, 0, width));
    out += "\n\n";
  }
  out += s.header("Usage:");
  out += ' ';
  out += usage(command, path, options);
  out += '\n';

  std::vector<Row> commands;
  for (const Command* sub : command.subcommands) {
    if (!sub->hidden)
      commands.push_back(Row{std::string(sub->name), s.literal(sub->name), std::string(sub->about), {}});
  }
  if (command.has_help_subcommand()) {
    commands.push_back(Row{"help", s.literal("help"), std::string(help_command.about), {}});
  }

  std::vector<Row> arguments;
  std::vector<Row> opts;
  for (const Arg& a : command.args) {
    if (a.is_positional()) {
      const std::string spec = arg_spec(a);
      arguments.push_back(Row{spec, spec, std::string(a.help_text), default_note(a)});
    } else {
      opts.push_back(option_row(a, true, s));
    }
  }
  opts.push_back(option_row(help_flag_arg, true, s));
  if (!command.version.empty()) opts.push_back(option_row(version_flag_arg, true, s));

  std::size_t command_width = 0;
  for (const Row& r : commands) command_width = std::max(command_width, display_width(r.plain));
  std::size_t arg_width = 0;
  for (const Row& r : arguments) arg_width = std::max(arg_width, display_width(r.plain));
  for (const Row& r : opts) arg_width = std::max(arg_width, display_width(r.plain));

  append_section(out, "Commands:", commands, command_width, s, width);
  append_section(out, "Arguments:", arguments, arg_width, s, width);
  append_section(out, "Options:", opts, arg_width, s, width);
  return out;
}

std::string_view closest(std::string_view word, std::span<const std::string_view> candidates) {
  constexpr std::size_t limit = 64;
  if (word.empty() || word.size() > limit) return {};
  // Jaro similarity: shared characters within a window, and how many of them are out of order.
  auto jaro = [](std::string_view a, std::string_view b) {
    if (a == b) return 1.0;
    const std::size_t window =
        std::max(a.size(), b.size()) / 2 == 0 ? 0 : std::max(a.size(), b.size()) / 2 - 1;
    std::array<bool, limit> a_hit{};
    std::array<bool, limit> b_hit{};
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::size_t lo = i > window ? i - window : 0;
      const std::size_t hi = std::min(b.size(), i + window + 1);
      for (std::size_t j = lo; j < hi; ++j) {
        if (b_hit[j] || a[i] != b[j]) continue;
        a_hit[i] = b_hit[j] = true;
        ++matches;
        break;
      }
    }
    if (matches == 0) return 0.0;
    std::size_t transpositions = 0;
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a_hit[i]) continue;
      while (!b_hit[j]) ++j;
      if (a[i] != b[j]) ++transpositions;
      ++j;
    }
    const double m = static_cast<double>(matches);
    return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
            (m - static_cast<double>(transpositions) / 2.0) / m) /
           3.0;
  };
  std::string_view best;
  double best_score = 0.7;
  for (std::string_view c : candidates) {
    if (c.empty() || c.size() > limit) continue;
    const double score = jaro(word, c);
    if (score > best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

}  // namespace zarn::cmdline
