#include "zarn/cmdline/help.hpp"

#include <algorithm>
#include <vector>

#include "zarn/cmdline/internal/style.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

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
                    std::size_t spec_width, const internal::Styles& s, std::size_t width) {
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

std::string default_note(const ArgFacts& facts) {
  std::string note =
      facts.has_default() ? "[default: " + std::string(facts.default_text()) + "]" : std::string();
  const std::span<const std::string_view> choices = facts.choices();
  for (std::size_t i = 0; i < choices.size(); ++i)
    note += (i == 0 ? (note.empty() ? "[possible values: " : " [possible values: ") : ", ") +
            std::string(choices[i]);
  if (!choices.empty()) note += ']';
  if (facts.has_range()) note += (note.empty() ? "[range: " : " [range: ") + facts.range_text() + "]";
  // The variable's name only: its value may be a secret, and help is the same wherever it runs.
  if (!facts.env().empty()) note += (note.empty() ? "[env: " : " [env: ") + std::string(facts.env()) + "]";
  return note;
}

Row option_row(const Command& c, const Arg& a, const internal::Styles& s) {
  const ArgFacts facts(c, a);
  const OptionSpelling spelled = facts.spelling();
  // Long names line up in a column of their own whether or not an option has a short one.
  std::string names = spelled.short_form.empty() ? "    " : spelled.short_form;
  if (!spelled.short_form.empty() && !spelled.long_form.empty()) names += ", ";
  names += spelled.long_form;
  // An option given again, or a flag that counts, is marked as the peers mark it: `--tag <TAG>...`.
  const std::string value =
      (spelled.value.empty() ? "" : " " + spelled.value) + (facts.repeats() ? "..." : "");
  const std::size_t lead = names.find_first_not_of(' ');
  std::string styled = names.substr(0, lead) + s.literal(names.substr(lead)) + value;
  return Row{names + value, std::move(styled), std::string(a.help_text), default_note(facts)};
}

}  // namespace

std::string usage(const Command& command, std::string_view path, const RenderOptions& options) {
  const internal::Styles s(options.color);
  // The path begins with the name the program was started by, which whoever made the link chose:
  // it is shown escaped, as a word of the line is, so that it cannot move the cursor or forge a line.
  std::string shown_path;
  append_escaped(shown_path, path, false);
  std::string out = s.literal(shown_path);
  bool has_options = false;
  for (const Arg& a : command.args) has_options = has_options || !a.is_positional();
  if (has_options) out += " [OPTIONS]";
  for (const Arg& a : command.args) {
    if (!a.is_positional() && a.is_required) out += " " + ArgFacts(command, a).spec();
  }
  for (const Arg& a : command.args) {
    if (a.is_positional()) out += " " + ArgFacts(command, a).spec();
  }
  if (!command.subcommands.empty()) out += command.subcommand_required ? " <COMMAND>" : " [COMMAND]";
  return out;
}

std::string render_help(const Command& command, std::string_view path, const RenderOptions& options) {
  return render_help(command, {}, path, options);
}

std::string render_help(const Command& command, std::span<const Command* const> above, std::string_view path,
                        const RenderOptions& options) {
  const internal::Styles s(options.color);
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

  const Listing listing(command, above);
  std::vector<Row> commands;
  listing.commands([&](const Command& sub) {
    commands.push_back(Row{std::string(sub.name), s.literal(sub.name), std::string(sub.about), {}});
  });
  std::vector<Row> arguments;
  listing.arguments([&](const Arg& a) {
    const ArgFacts facts(command, a);
    const std::string spec = facts.spec();
    arguments.push_back(Row{spec, spec, std::string(a.help_text), default_note(facts)});
  });
  std::vector<Row> opts;
  listing.options([&](const Arg& a) { opts.push_back(option_row(command, a, s)); });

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

}  // namespace zarn::cmdline
