// On `forge` (tests/engine_grammar.hpp), for every pair of arguments of every command: the pair
// that the parser refuses together is the pair that the manual page, the Markdown reference and
// the JSON description name as a conflict, and no other is; and a member of a required group is
// told so on its page and in the reference.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/engine_grammar.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace docs = zarn::gen::docs;
namespace json = zarn::gen::json;

namespace {

namespace cl = zarn::cmdline;
using engine_grammar::forge;

struct Shown {
  const cl::Command* command;
  std::vector<std::string> path;  // {"forge", "show"}
};

void collect(const cl::Command& c, std::vector<std::string> path, std::vector<Shown>& out) {
  path.emplace_back(c.name);
  if (!c.hidden) out.push_back({&c, path});
  for (const cl::Command* sub : c.subcommands) collect(*sub, path, out);
}

std::vector<Shown> commands() {
  std::vector<Shown> out;
  collect(forge, {}, out);
  return out;
}

std::string joined(const std::vector<std::string>& words, char separator) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : std::string(1, separator)) + w;
  return out;
}

// The words that give `a` on a line.
std::vector<std::string> words_of(const cl::Arg& a) {
  const std::string value = a.choices.empty() ? "1" : std::string(a.choices[0]);
  if (a.is_positional()) return {value};
  const std::string name =
      a.long_name.empty() ? "-" + std::string(1, a.short_name) : "--" + std::string(a.long_name);
  if (a.is_flag()) return {name};
  return {name, value};
}

// Whether the parser refuses `a` and `b` of `s` given together, as a conflict.
bool parser_refuses(const Shown& s, const cl::Arg& a, const cl::Arg& b) {
  std::vector<std::string> line = s.path;
  std::vector<std::string> positional;
  for (const cl::Arg* arg : {&a, &b}) {
    for (std::string& w : words_of(*arg)) (arg->is_positional() ? positional : line).push_back(std::move(w));
  }
  line.insert(line.end(), positional.begin(), positional.end());
  const auto m = cl::match(forge, cl::Argv(std::span<const std::string>(line)));
  return !m && m.error().kind() == cl::ErrorKind::ArgumentConflict;
}

// The names listed after `lead` in `text`, without code marks: {"--plain", "--csv"} of
// "cannot be given with `--plain` or `--csv`". The list ends at '.', ')', " must", or a ", "
// that no argument's spelling follows.
std::set<std::string> named_after(std::string_view text, std::string_view lead) {
  std::set<std::string> names;
  const std::size_t at = text.find(lead);
  if (at == std::string_view::npos) return names;
  const std::string rest(text.substr(at + lead.size()));
  std::string name;
  const auto spelling_at = [&](std::size_t i) {
    return i < rest.size() && std::string_view("-<[`").find(rest[i]) != std::string_view::npos;
  };
  for (std::size_t i = 0;; ++i) {
    const bool comma = rest.compare(i, 2, ", ") == 0;
    const bool end = i >= rest.size() || rest[i] == '.' || rest[i] == ')' ||
                     rest.compare(i, 5, " must") == 0 || (comma && !spelling_at(i + 2));
    if (end || comma || rest.compare(i, 4, " or ") == 0) {
      if (!name.empty()) names.insert(name);
      name.clear();
      if (end) break;
      i += comma ? 1 : 3;
      continue;
    }
    if (rest[i] != '`') name += rest[i];
  }
  return names;
}

std::string unroff(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\-") == 0) continue;  // the '-' itself is kept next
    if (text.compare(i, 3, "\\fB") == 0 || text.compare(i, 3, "\\fI") == 0 ||
        text.compare(i, 3, "\\fR") == 0) {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The paragraph of a page (unmarked) or an item of the reference that describes `a`.
std::string page_paragraph(const std::string& page, const cl::Arg& a) {
  const std::string text = unroff(page);
  const std::string tag = a.is_positional() ? cl::arg_spec(a) : [&] {
    const cl::OptionSpelling s = cl::spell_option(a);
    return s.long_form.empty() ? s.short_form : s.long_form;
  }();
  std::size_t at = 0;
  while ((at = text.find(".TP\n", at)) != std::string::npos) {
    const std::size_t line_end = text.find('\n', at + 4);
    const std::string head = text.substr(at + 4, line_end - at - 4);
    at = line_end;
    if (head.find(tag) == std::string::npos) continue;
    const std::size_t end = std::min(text.find(".TP\n", at), text.find(".SH", at));
    return text.substr(at, end - at);
  }
  return "";
}

std::string reference_item(const std::string& reference, const Shown& s, const cl::Arg& a) {
  const std::size_t section = reference.find("\n## " + joined(s.path, ' ') + "\n");
  const std::size_t end = reference.find("\n## ", section + 1);
  const std::string text =
      reference.substr(section, end == std::string::npos ? std::string::npos : end - section);
  const std::string term = a.is_positional() ? "- `" + cl::arg_spec(a) + "`" : [&] {
    const cl::OptionSpelling o = cl::spell_option(a);
    return "- `" + (o.short_form.empty() ? o.long_form : o.short_form + "`, `" + o.long_form);
  }();
  const std::size_t at = text.find(term);
  if (at == std::string::npos) return "no item " + term;
  return text.substr(at, text.find('\n', at) - at);
}

const json::Value* described(const json::Value& description, const Shown& s) {
  for (const json::Value& c : description.find("commands")->items) {
    if (c.find("path")->text == joined(s.path, ' ')) return &c;
  }
  return nullptr;
}

// The pairs of ids a description's command names as conflicts, by the rule its schema states:
// either names the other or a group of it, or both are members of a group that takes one only.
std::set<std::pair<std::string, std::string>> description_pairs(const json::Value& command) {
  std::vector<std::string> ids;
  for (const json::Value& a : command.find("arguments")->items) ids.push_back(a.find("id")->text);
  const auto in_group = [&](const std::string& id, const std::string& group) {
    for (const json::Value& g : command.find("groups")->items) {
      if (g.find("name")->text != group) continue;
      for (const json::Value& m : g.find("members")->items)
        if (m.text == id) return true;
    }
    return false;
  };
  std::set<std::pair<std::string, std::string>> pairs;
  for (const json::Value& a : command.find("arguments")->items) {
    for (const json::Value& named : a.find("conflicts")->items) {
      for (const std::string& other : ids) {
        if (other != a.find("id")->text && (other == named.text || in_group(other, named.text)))
          pairs.insert(std::minmax(a.find("id")->text, other));
      }
    }
  }
  for (const json::Value& g : command.find("groups")->items) {
    if (g.find("multiple")->boolean) continue;
    for (const json::Value& x : g.find("members")->items)
      for (const json::Value& y : g.find("members")->items)
        if (x.text != y.text) pairs.insert(std::minmax(x.text, y.text));
  }
  return pairs;
}

TEST(ForgeConflicts, WhatTheParserRefusesIsWhatThePageTheReferenceAndTheDescriptionName) {
  const std::vector<docs::Page> pages = docs::man_pages(forge, "2026-01-02");
  const std::string reference = docs::markdown_reference(forge);
  const auto description = json::parse(docs::json_description(forge, {}));
  ASSERT_TRUE(description.value) << description.error;
  std::size_t refused_pairs = 0;
  for (const Shown& s : commands()) {
    SCOPED_TRACE(joined(s.path, ' '));
    const cl::Command& c = *s.command;
    std::string page;
    for (const docs::Page& p : pages) {
      if (p.name == joined(s.path, '-')) page = p.text;
    }
    std::set<std::pair<std::string, std::string>> refused;
    for (const cl::Arg& a : c.args) {
      std::set<std::string> partners;
      for (const cl::Arg& b : c.args) {
        if (&a == &b || !parser_refuses(s, a, b)) continue;
        partners.insert(cl::arg_spec(b));
        refused.insert(std::minmax(std::string(a.id), std::string(b.id)));
      }
      EXPECT_EQ(named_after(page_paragraph(page, a), "annot be given with "), partners)
          << a.id << " on the page";
      EXPECT_EQ(named_after(reference_item(reference, s, a), "annot be given with "), partners)
          << a.id << " in the reference";
    }
    refused_pairs += refused.size();
    const json::Value* command = described(*description.value, s);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(description_pairs(*command), refused) << "in the description";
  }
  // `show` alone refuses eight pairs: the three formats with each other and with --raw, and
  // --wide with --raw and with --mono, --mono with --csv.
  EXPECT_GE(refused_pairs, 9U);
}

// A member of a required group is told which members one must be given of.
TEST(ForgeConflicts, TheRequiredGroupIsNamedOnThePageAndInTheReference) {
  std::string page;
  for (const docs::Page& p : docs::man_pages(forge, "2026-01-02")) {
    if (p.name == "forge-show") page = p.text;
  }
  const std::string reference = docs::markdown_reference(forge);
  const Shown show{forge.find_subcommand("show"), {"forge", "show"}};
  for (std::string_view id : {"from_file", "from_stdin"}) {
    const cl::Arg& a = *show.command->find_arg(id);
    const std::set<std::string> members{"--from-file <FROM_FILE>", "--from-stdin"};
    EXPECT_EQ(named_after(page_paragraph(page, a), "ne of "), members) << id;
    EXPECT_NE(page_paragraph(page, a).find(" must be given"), std::string::npos) << id;
    EXPECT_EQ(named_after(reference_item(reference, show, a), "ne of "), members) << id;
  }
  EXPECT_EQ(page_paragraph(page, *show.command->find_arg("json")).find("must be given"), std::string::npos);
}

}  // namespace
