#include "zarn/gen/docs.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <set>

#include "zarn/cmdline/describe.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::gen::docs {
namespace {

// A shown command and the words that name it from the root: {"zarn", "live", "start"}.
struct Entry {
  const zarn::cmdline::Command* command;
  std::vector<std::string_view> path;

  std::string joined(char separator) const {
    std::string out;
    for (std::string_view w : path) {
      if (!out.empty()) out += separator;
      out += w;
    }
    return out;
  }
};

// The root, then each shown command before its own subcommands, in declaration order.
std::vector<Entry> shown_commands(const zarn::cmdline::Command& root) {
  std::vector<Entry> out;
  std::function<void(const zarn::cmdline::Command&, std::vector<std::string_view>)> visit =
      [&](const zarn::cmdline::Command& c, std::vector<std::string_view> path) {
        path.push_back(c.name);
        out.push_back(Entry{&c, path});
        zarn::cmdline::Listing(c).shown_subcommands(
            [&](const zarn::cmdline::Command& sub) { visit(sub, path); });
      };
  visit(root, {});
  return out;
}

// What follows the command's words in its usage line: "[OPTIONS] <ID>".
std::string usage_tail(const Entry& e) {
  const std::string path = e.joined(' ');
  return zarn::cmdline::usage(*e.command, path, zarn::cmdline::RenderOptions{false, 100}).substr(path.size());
}

// -- roff ------------------------------------------------------------------------------------------

// The debug form of a control character (\u{1b}, \r), as roff prints it: roff has no name for
// one, and passed through raw it would reach the reader's terminal.
std::string roff_control(std::string_view character) {
  std::string escaped;
  zarn::cmdline::append_escaped(escaped, character);
  std::string out;
  for (char c : escaped)
    out += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// Text that roff prints as written, on a text line or as a quoted argument of a request: a
// backslash is roff's escape, '-' would be a hyphen that may break a line or print as a dash,
// quotes would become typographic or end the argument, a line beginning with '.' or '\'' would be
// read as a request, a line end would start one, and roff reads bytes, not UTF-8, so other
// characters are named. Control characters are shown in their debug form.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      // A byte that is no part of valid UTF-8 is named as the replacement character.
      char32_t code = 0xFFFD;
      const std::size_t length = zarn::cmdline::decode_utf8(text.substr(i), code);
      if (length == 0) code = 0xFFFD;
      if (code >= 0x80 && code < 0xA0) {
        out += roff_control(text.substr(i, length));
        i += length - 1;
        continue;
      }
      i += length == 0 ? 0 : length - 1;
      char name[16];
      std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(code));
      out += name;
      continue;
    }
    if ((byte < 0x20 && text[i] != '\n') || byte == 0x7F) {
      out += roff_control(text.substr(i, 1));
      continue;
    }
    switch (text[i]) {
      case '\\': out += "\\e"; break;
      case '-': out += "\\-"; break;
      case '\'': out += "\\(aq"; break;
      case '`': out += "\\(ga"; break;
      case '"': out += "\\(dq"; break;
      case '\n': out += ' '; break;
      default: out += text[i];
    }
  }
  if (!out.empty() && out[0] == '.') out.insert(0, "\\&");
  return out;
}

std::string bold(std::string_view text) { return "\\fB" + roff(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + roff(text) + "\\fR"; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A tagged paragraph: the text, then on a line of its own what more is known, if anything.
void tagged(std::string& out, const std::string& tag, std::string_view text, std::string_view facts = {}) {
  out += ".TP\n" + tag + "\n";
  if (!text.empty()) out += roff(text) + "\n";
  if (!text.empty() && !facts.empty()) out += ".br\n";
  if (!facts.empty()) out += roff(facts) + "\n";
}

// "A, B or C", each of `names` marked up by `mark`.
std::string either(const std::vector<std::string>& names,
                   const std::function<std::string(const std::string&)>& mark) {
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    out += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + mark(names[k]);
  }
  return out;
}

// The arguments that the parser refuses beside `a`, as usage spells them.
std::vector<std::string> conflicts_of(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a) {
  std::vector<std::string> names;
  zarn::cmdline::ArgFacts(c, a).conflicts(
      [&](const zarn::cmdline::Arg& other) { names.push_back(zarn::cmdline::arg_spec(other)); });
  return names;
}

// For each required group that `a` is a member of, its members as usage spells them.
std::vector<std::vector<std::string>> required_groups_of(const zarn::cmdline::Command& c,
                                                         const zarn::cmdline::Arg& a) {
  std::vector<std::vector<std::string>> out;
  zarn::cmdline::ArgFacts(c, a).groups([&](const zarn::cmdline::Group& g) {
    if (!g.required) return;
    std::vector<std::string>& names = out.emplace_back();
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      if (c.arg_named_by(k, g.name)) names.push_back(zarn::cmdline::arg_spec(c.args[k]));
    }
  });
  return out;
}

// Whether the help text of `a` says its default already, as "default: 500".
bool states_default(const zarn::cmdline::Arg& a) {
  return a.help_text.find("default: " + std::string(a.default_text)) != std::string_view::npos;
}

std::string plain(const std::string& s) { return s; }
std::string code(const std::string& s) { return "`" + s + "`"; }

// What a page can say of argument `a` of `c` beyond its help text: its kind of value, how many
// values it takes, whether it must be given, its default and its conflicts. Without a help text,
// all of it; with one, only what the help text leaves out (plain text and presence are evident).
std::string arg_facts(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a) {
  const bool helped = !a.help_text.empty();
  std::vector<std::string> facts;
  if (!helped || (a.type != zarn::cmdline::ValueType::Text && !a.is_flag()))
    facts.push_back(std::string(a.kind().accepts));
  if (a.is_trailing) {
    // How many values a list takes says whether it must be given, too.
    facts.push_back(std::string(a.is_required ? "one or more" : "any number of") +
                    " values, to the end of the command line");
  } else if (a.is_required) {
    facts.push_back("required");
  } else if (a.is_positional() && !helped) {
    facts.push_back("optional");
  }
  if (!a.choices.empty()) {
    std::string values = "one of";
    for (std::size_t i = 0; i < a.choices.size(); ++i)
      values += (i == 0 ? " " : ", ") + std::string(a.choices[i]);
    facts.push_back(values);
  }
  if (a.has_default && !states_default(a)) facts.push_back("default: " + std::string(a.default_text));
  const zarn::cmdline::ArgFacts known(c, a);
  if (known.has_range()) facts.push_back("range " + zarn::cmdline::spell_range(a));
  if (!known.env().empty())
    facts.push_back("taken from the environment variable " + std::string(known.env()) + " when not given");
  if (known.repeats()) facts.push_back(a.is_flag() ? "counts each time it is given" : "may be given again");
  if (const std::vector<std::string> others = conflicts_of(c, a); !others.empty())
    facts.push_back("cannot be given with " + either(others, plain));
  for (const std::vector<std::string>& members : required_groups_of(c, a))
    facts.push_back("one of " + either(members, plain) + " must be given");
  std::string out;
  for (const std::string& f : facts) out += (out.empty() ? "" : ", ") + f;
  if (!out.empty()) {
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    out += '.';
  }
  return out;
}

std::string option_tag(const zarn::cmdline::Arg& a) {
  const zarn::cmdline::OptionSpelling spelled = zarn::cmdline::spell_option(a);
  std::string tag;
  if (!spelled.short_form.empty()) tag = bold(spelled.short_form);
  if (!spelled.long_form.empty()) tag += (tag.empty() ? "" : ", ") + bold(spelled.long_form);
  if (!spelled.value.empty()) tag += " " + italic(spelled.value);
  return tag;
}

std::string page_name(const Entry& e) { return e.joined('-'); }

// `source` names the program and its version on the title line: "zarn 1.10.24".
// `notes`, when given, are the program's own: its page is the root's.
std::string man_page(const Entry& e, std::string_view date, std::string_view source,
                     const ProgramNotes* notes) {
  const zarn::cmdline::Command& c = *e.command;
  const std::string name = page_name(e);
  // A date's hyphens are kept plain, as dates on title lines are written; every other character
  // is escaped as in any text, so that no date ends its argument or starts a request.
  std::string title_date = roff(date);
  for (std::size_t at = title_date.find("\\-"); at != std::string::npos; at = title_date.find("\\-", at))
    title_date.erase(at, 1);
  std::string out =
      ".TH " + roff(upper(name)) + " 1 \"" + title_date + "\" \"" + roff(source) + "\" \"User Commands\"\n";
  // Option names and command words must not be hyphenated, nor prose stretched to the margin.
  out += ".nh\n.ad l\n";
  // NAME is what whatis and apropos list, one line for each page; a sentence cut short to fit
  // beside a long page name would say less than one that wraps, so the limit is the text's own.
  out += ".SH NAME\n" + roff(name) + " \\- " + roff(short_about(c.about, 70)) + "\n";
  out += ".SH SYNOPSIS\n" + bold(e.joined(' ')) + roff(usage_tail(e)) + "\n";
  out += ".SH DESCRIPTION\n" + roff(c.about) + "\n";

  const zarn::cmdline::Listing listing(c);
  if (listing.has_commands()) {
    out += ".SH COMMANDS\n";
    listing.commands([&](const zarn::cmdline::Command& sub) { tagged(out, bold(sub.name), sub.about); });
  }
  if (listing.has_arguments()) {
    out += ".SH ARGUMENTS\n";
    listing.arguments([&](const zarn::cmdline::Arg& a) {
      tagged(out, italic(zarn::cmdline::arg_spec(a)), a.help_text, arg_facts(c, a));
    });
  }
  out += ".SH OPTIONS\n";
  listing.options(
      [&](const zarn::cmdline::Arg& a) { tagged(out, option_tag(a), a.help_text, arg_facts(c, a)); });

  if (notes != nullptr) {
    const auto section = [&](std::string_view title, const std::vector<Note>& items, bool literal_terms) {
      if (items.empty()) return;
      out += ".SH " + std::string(title) + "\n";
      for (const Note& n : items) tagged(out, literal_terms ? bold(n.term) : roff(n.term), n.text);
    };
    section("EXIT STATUS", notes->exit_status, false);
    section("ENVIRONMENT", notes->environment, true);
    section("FILES", notes->files, false);
  }

  if (!c.version.empty()) out += ".SH VERSION\n" + roff(c.version) + "\n";

  // The parent's page and the subcommands' pages.
  std::vector<std::string> see;
  if (e.path.size() > 1) {
    Entry parent{nullptr, std::vector<std::string_view>(e.path.begin(), e.path.end() - 1)};
    see.push_back(page_name(parent));
  }
  listing.shown_subcommands(
      [&](const zarn::cmdline::Command& sub) { see.push_back(name + "-" + std::string(sub.name)); });
  if (!see.empty()) {
    out += ".SH SEE ALSO\n";
    for (std::size_t i = 0; i < see.size(); ++i) {
      out += ".BR " + roff(see[i]) + " (1)" + (i + 1 < see.size() ? " ,\n" : "\n");
    }
  }
  return out;
}

// -- Markdown --------------------------------------------------------------------------------------

// Prose as Markdown shows it: code spans kept, the characters that would start markup escaped.
std::string markdown(std::string_view text) {
  std::string out;
  bool code = false;
  for (char c : text) {
    if (c == '`') code = !code;
    if (!code && (c == '\\' || c == '*' || c == '_' || c == '<' || c == '>' || c == '[' || c == ']'))
      out += '\\';
    out += c;
  }
  return out;
}

std::string anchor(const Entry& e) { return e.joined('-'); }

void markdown_item(std::string& out, const std::string& term, std::string_view text,
                   const zarn::cmdline::Command& c, const zarn::cmdline::Arg* arg) {
  out += "- " + term;
  std::string body = markdown(text);
  if (arg != nullptr && arg->has_default && !states_default(*arg)) {
    body += (body.empty() ? "Default: `" : " (default: `") + std::string(arg->default_text) + "`";
    if (!text.empty()) body += ")";
  }
  if (arg != nullptr && !arg->choices.empty()) {
    std::string values;
    for (std::string_view choice : arg->choices)
      values += (values.empty() ? "`" : ", `") + std::string(choice) + "`";
    body += (body.empty() ? "One of " : " (one of ") + values + (body.empty() ? "" : ")");
  }
  if (arg != nullptr) {
    // What the parser refuses or requires beside this argument.
    std::vector<std::string> rules;
    if (const std::vector<std::string> others = conflicts_of(c, *arg); !others.empty())
      rules.push_back("cannot be given with " + either(others, code));
    for (const std::vector<std::string>& members : required_groups_of(c, *arg))
      rules.push_back("one of " + either(members, code) + " must be given");
    for (std::string& rule : rules) {
      if (body.empty()) rule[0] = static_cast<char>(rule[0] - 'a' + 'A');
      body += body.empty() ? rule : " (" + rule + ")";
    }
  }
  if (!body.empty()) out += ": " + body;
  out += '\n';
}

std::string markdown_section(const Entry& e) {
  const zarn::cmdline::Command& c = *e.command;
  std::string out = "## " + e.joined(' ') + "\n\n" + markdown(c.about) + "\n\n";
  out += "```text\n" + e.joined(' ') + usage_tail(e) + "\n```\n";
  const zarn::cmdline::Listing listing(c);
  if (listing.has_commands()) {
    out += "\nCommands:\n\n";
    listing.commands([&](const zarn::cmdline::Command& sub) {
      // The built-in `help` has no section of its own to link to.
      if (zarn::cmdline::is_builtin(sub)) {
        markdown_item(out, "`" + std::string(sub.name) + "`", sub.about, c, nullptr);
        return;
      }
      Entry child{&sub, e.path};
      child.path.push_back(sub.name);
      markdown_item(out, "[`" + std::string(sub.name) + "`](#" + anchor(child) + ")", sub.about, c, nullptr);
    });
  }
  if (listing.has_arguments()) {
    out += "\nArguments:\n\n";
    listing.arguments([&](const zarn::cmdline::Arg& a) {
      markdown_item(out, "`" + zarn::cmdline::arg_spec(a) + "`", a.help_text, c, &a);
    });
  }
  out += "\nOptions:\n\n";
  listing.options([&](const zarn::cmdline::Arg& a) {
    const zarn::cmdline::OptionSpelling spelled = zarn::cmdline::spell_option(a);
    std::string term;
    if (!spelled.short_form.empty()) term = "`" + spelled.short_form;
    if (!spelled.long_form.empty()) term += (term.empty() ? "`" : "`, `") + spelled.long_form;
    if (!spelled.value.empty()) term += " " + spelled.value;
    markdown_item(out, term + "`", a.help_text, c, &a);
  });
  if (!c.version.empty()) out += "\nVersion: " + markdown(c.version) + "\n";
  return out;
}

// -- JSON ------------------------------------------------------------------------------------------

// Appends `c`, named by `path`, then each of its subcommands, depth first in declaration order.
void json_commands(zarn::cmdline::JsonWriter& out, const zarn::cmdline::Command& c, const std::string& path,
                   std::span<const zarn::cmdline::RecordEntry> records) {
  zarn::cmdline::describe_command(out, c, path, zarn::cmdline::record_name(records, c));
  for (const zarn::cmdline::Command* sub : c.subcommands)
    json_commands(out, *sub, path + " " + std::string(sub->name), records);
}

}  // namespace

std::vector<Page> man_pages(const zarn::cmdline::Command& root, std::string_view date,
                            const ProgramNotes& notes) {
  std::string source(root.name);
  if (!root.version.empty()) source += " " + std::string(root.version);
  std::vector<Page> pages;
  for (const Entry& e : shown_commands(root)) {
    pages.push_back(Page{page_name(e), man_page(e, date, source, e.path.size() == 1 ? &notes : nullptr)});
  }
  return pages;
}

std::string short_about(std::string_view about, std::size_t limit) {
  // The first sentence: up to a full stop that ends a word outside parentheses ("info.json" and a
  // sentence inside a remark do not end it).
  std::size_t depth = 0;
  std::size_t end = about.size();
  for (std::size_t i = 0; i < about.size() && end == about.size(); ++i) {
    if (about[i] == '(') ++depth;
    if (about[i] == ')' && depth > 0) --depth;
    if (about[i] == '.' && depth == 0 && (i + 1 == about.size() || about[i + 1] == ' ')) end = i;
  }
  std::string text(about.substr(0, end));
  // A closing remark in parentheses goes first, then words from the end, marked by an ellipsis.
  if (text.size() > limit && !text.empty() && text.back() == ')') {
    const std::size_t open = text.rfind(" (");
    if (open != std::string::npos && open > 0) text.erase(open);
  }
  if (text.size() > limit) {
    std::size_t cut = text.rfind(' ', limit);
    if (cut == std::string::npos || cut == 0) {
      cut = limit;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    while (cut > 0 && (text[cut - 1] == ',' || text[cut - 1] == ';' || text[cut - 1] == ' ')) --cut;
    text = text.substr(0, cut) + "\u2026";
  }
  return text;
}

std::string markdown_reference(const zarn::cmdline::Command& root) {
  std::string out = "# " + std::string(root.name) +
                    " command reference\n\nGenerated from the command-line grammar: do not edit by hand.\n";
  for (const Entry& e : shown_commands(root)) out += "\n" + markdown_section(e);
  return out;
}

std::string json_description(const zarn::cmdline::Command& root,
                             std::span<const zarn::cmdline::RecordEntry> records, const ProgramNotes& notes) {
  const zarn::cmdline::Command& help = zarn::cmdline::help_subcommand();
  std::string text;
  zarn::cmdline::JsonWriter out(text, 0);
  out.begin('{');
  out.key("format").number(1);
  out.key("program").text(root.name);
  out.key("version").text_or_null(root.version);
  out.key("built_in").begin('{');
  out.key("help_flag");
  zarn::cmdline::describe_arg(out, zarn::cmdline::help_flag(), std::nullopt);
  out.key("version_flag");
  zarn::cmdline::describe_arg(out, zarn::cmdline::version_flag(), std::nullopt);
  out.key("help_subcommand").begin('{').key("word").text(help.name).key("about").text(help.about).end('}');
  // The object the JSON help of `help` itself returns, so that every command object a program
  // is given is one the description lists.
  out.key("help_command");
  zarn::cmdline::describe_command(out, help, std::string(root.name) + " " + std::string(help.name), "");
  out.end('}');
  out.key("commands").begin('[');
  json_commands(out, root, std::string(root.name), records);
  out.end(']');
  // What the program says of itself beyond its grammar: its exit statuses and the environment
  // variables it reads.
  out.key("exit_statuses").begin('[');
  for (const Note& n : notes.exit_status) {
    out.begin('{').key("code").literal(n.term).key("meaning").text(n.text).end('}');
  }
  out.end(']');
  out.key("environment").begin('[');
  for (const Note& n : notes.environment) {
    out.begin('{').key("name").text(n.term).key("meaning").text(n.text).end('}');
  }
  out.end(']');
  // The codes of refusals, from the engine's one table: what each means and how to fix it.
  out.key("codes").begin('[');
  for (const zarn::cmdline::ErrorCodeInfo& c : zarn::cmdline::error_codes) {
    // Help and the version that were asked for are no refusals.
    if (c.kind == zarn::cmdline::ErrorKind::DisplayHelp || c.kind == zarn::cmdline::ErrorKind::DisplayVersion)
      continue;
    out.begin('{').key("code").text(c.name).key("kind").text(zarn::cmdline::json_kind_name(c.kind));
    out.key("meaning").text(c.means).key("fix").text(c.fix).end('}');
  }
  out.end(']');
  out.end('}');
  text += '\n';
  return text;
}

// -- the fuzz dictionary ----------------------------------------------------------------------------

namespace {

// Every word that the grammar gives a meaning: each command word and hidden alias, `help` where
// there are subcommands, and each long and short option, the built-in ones included.
void grammar_words(const zarn::cmdline::Command& c, std::set<std::string>& words) {
  const zarn::cmdline::Listing listing(c);
  listing.options([&words](const zarn::cmdline::Arg& a) {
    zarn::cmdline::OptionSpelling spelled = zarn::cmdline::spell_option(a);
    if (!spelled.long_form.empty()) words.insert(std::move(spelled.long_form));
    if (!spelled.short_form.empty()) words.insert(std::move(spelled.short_form));
  });
  listing.commands([&words](const zarn::cmdline::Command& sub) { words.insert(std::string(sub.name)); });
  // Hidden subcommands and aliases parse too.
  for (const zarn::cmdline::Command* sub : c.subcommands) {
    words.insert(std::string(sub->name));
    for (std::string_view alias : sub->aliases) {
      if (!alias.empty()) words.insert(std::string(alias));
    }
    grammar_words(*sub, words);
  }
}

// A libFuzzer dictionary entry: the word in double quotes, bytes outside printable ASCII as \xNN.
std::string dictionary_entry(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
      static constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"\n";
}

}  // namespace

std::string fuzz_dictionary(const zarn::cmdline::Command& root) {
  std::set<std::string> words;
  grammar_words(root, words);
  // What the engine reads in any grammar: the end of options, a lone hyphen, `=` between an
  // option and its value, signs, the NUL that ends a C string, and the edges of its number types.
  for (const std::string_view edge : std::initializer_list<std::string_view>{
           "--", "-", "=", "+", "-0", std::string_view("\0", 1), "4294967295", "4294967296",
           "18446744073709551615", "18446744073709551616"}) {
    words.insert(std::string(edge));
  }
  std::string out = "# The words of the " + std::string(root.name) + " grammar, for libFuzzer (-dict=).\n";
  for (const std::string& word : words) out += dictionary_entry(word);
  return out;
}

}  // namespace zarn::gen::docs
