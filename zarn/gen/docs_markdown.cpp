// The Markdown reference: a section for each shown command, with what its arguments take and
// what the parser refuses or requires beside them.
#include <optional>

#include "zarn/cmdline/listing.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/docs_common.hpp"

namespace zarn::gen::docs {
namespace {

// What the pages and the reference share (docs_common.hpp).
using namespace internal;

std::string code(const std::string& s) { return "`" + s + "`"; }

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
  const std::optional<zarn::cmdline::ArgFacts> facts =
      arg != nullptr ? std::optional(zarn::cmdline::ArgFacts(c, *arg)) : std::nullopt;
  if (facts && facts->has_default() && !states_default(*arg)) {
    body += (body.empty() ? "Default: `" : " (default: `") + std::string(facts->default_text()) + "`";
    if (!text.empty()) body += ")";
  }
  if (facts && !facts->choices().empty()) {
    std::string values;
    for (std::string_view choice : facts->choices())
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
      markdown_item(out, "`" + zarn::cmdline::ArgFacts(c, a).spec() + "`", a.help_text, c, &a);
    });
  }
  out += "\nOptions:\n\n";
  listing.options([&](const zarn::cmdline::Arg& a) {
    const zarn::cmdline::OptionSpelling spelled = zarn::cmdline::ArgFacts(c, a).spelling();
    std::string term;
    if (!spelled.short_form.empty()) term = "`" + spelled.short_form;
    if (!spelled.long_form.empty()) term += (term.empty() ? "`" : "`, `") + spelled.long_form;
    if (!spelled.value.empty()) term += " " + spelled.value;
    markdown_item(out, term + "`", a.help_text, c, &a);
  });
  if (!c.version.empty()) out += "\nVersion: " + markdown(c.version) + "\n";
  return out;
}

}  // namespace

std::string markdown_reference(const zarn::cmdline::Command& root) {
  std::string out = "# " + std::string(root.name) +
                    " command reference\n\nGenerated from the command-line grammar: do not edit by hand.\n";
  for (const Entry& e : shown_commands(root)) out += "\n" + markdown_section(e);
  return out;
}

}  // namespace zarn::gen::docs
