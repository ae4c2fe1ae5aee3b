// The JSON description and the fuzz dictionary of a grammar, and what the manual pages
// (docs_man.cpp) and the Markdown reference (docs_markdown.cpp) share.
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
#include "zarn/gen/docs_common.hpp"

namespace zarn::gen::docs {

namespace internal {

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

std::string usage_tail(const Entry& e) {
  const std::string path = e.joined(' ');
  return zarn::cmdline::usage(*e.command, path, zarn::cmdline::RenderOptions{false, 100}).substr(path.size());
}

std::string either(const std::vector<std::string>& names, std::string (*mark)(const std::string&)) {
  std::string out;
  for (std::size_t k = 0; k < names.size(); ++k) {
    out += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + mark(names[k]);
  }
  return out;
}

std::vector<std::string> conflicts_of(const zarn::cmdline::Command& c, const zarn::cmdline::Arg& a) {
  std::vector<std::string> names;
  zarn::cmdline::ArgFacts(c, a).conflicts(
      [&](const zarn::cmdline::Arg& other) { names.push_back(zarn::cmdline::ArgFacts(c, other).spec()); });
  return names;
}

std::vector<std::vector<std::string>> required_groups_of(const zarn::cmdline::Command& c,
                                                         const zarn::cmdline::Arg& a) {
  std::vector<std::vector<std::string>> out;
  zarn::cmdline::ArgFacts(c, a).groups([&](const zarn::cmdline::Group& g) {
    if (!g.required) return;
    std::vector<std::string>& names = out.emplace_back();
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      if (c.arg_named_by(k, g.name)) names.push_back(zarn::cmdline::ArgFacts(c, c.args[k]).spec());
    }
  });
  return out;
}

bool states_default(const zarn::cmdline::Arg& a) {
  return a.help_text.find("default: " + std::string(a.default_text)) != std::string_view::npos;
}

}  // namespace internal

namespace {

// -- JSON ------------------------------------------------------------------------------------------

// Appends `c`, named by `path`, then each of its subcommands, depth first in declaration order.
void json_commands(zarn::cmdline::JsonWriter& out, const zarn::cmdline::Command& c, const std::string& path,
                   std::span<const zarn::cmdline::RecordEntry> records) {
  zarn::cmdline::describe_command(out, c, path, zarn::cmdline::record_name(records, c));
  for (const zarn::cmdline::Command* sub : c.subcommands)
    json_commands(out, *sub, path + " " + std::string(sub->name), records);
}

}  // namespace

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
  listing.options([&](const zarn::cmdline::Arg& a) {
    zarn::cmdline::OptionSpelling spelled = zarn::cmdline::ArgFacts(c, a).spelling();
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
