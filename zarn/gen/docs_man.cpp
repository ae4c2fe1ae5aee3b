// The manual pages: one roff page for the root and one for each shown command below it.
#include <cstdint>
#include <span>

#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/text.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/docs_common.hpp"

namespace zarn::gen::docs {
namespace {

// What the pages and the reference share (docs_common.hpp).
using namespace internal;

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

std::string plain(const std::string& s) { return s; }

// What a page can say of argument `a` of `c` beyond its help text: its kind of value, how many
// values it takes, whether it must be given, its default and its conflicts. Without a help text,
// all of it; with one, only what the help text leaves out (plain text and presence are evident).
std::string arg_facts(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a) {
  const zarn::cmdline::ArgFacts known(c, a);
  const bool helped = !a.help_text.empty();
  std::vector<std::string> facts;
  if (!helped || (a.type != zarn::cmdline::ValueType::Text && !a.is_flag()))
    facts.push_back(std::string(known.kind().accepts));
  if (a.is_trailing) {
    // How many values a list takes says whether it must be given, too.
    facts.push_back(std::string(a.is_required ? "one or more" : "any number of") +
                    " values, to the end of the command line");
  } else if (a.is_required) {
    facts.push_back("required");
  } else if (a.is_positional() && !helped) {
    facts.push_back("optional");
  }
  if (const std::span<const std::string_view> choices = known.choices(); !choices.empty()) {
    std::string values = "one of";
    for (std::size_t i = 0; i < choices.size(); ++i)
      values += (i == 0 ? " " : ", ") + std::string(choices[i]);
    facts.push_back(values);
  }
  if (known.has_default() && !states_default(a))
    facts.push_back("default: " + std::string(known.default_text()));
  if (known.has_range()) facts.push_back("range " + known.range_text());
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

std::string option_tag(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a) {
  const zarn::cmdline::OptionSpelling spelled = zarn::cmdline::ArgFacts(c, a).spelling();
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
      tagged(out, italic(zarn::cmdline::ArgFacts(c, a).spec()), a.help_text, arg_facts(c, a));
    });
  }
  out += ".SH OPTIONS\n";
  listing.options(
      [&](const zarn::cmdline::Arg& a) { tagged(out, option_tag(c, a), a.help_text, arg_facts(c, a)); });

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

}  // namespace zarn::gen::docs
