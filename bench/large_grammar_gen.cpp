// Writes a synthetic grammar for the benchmarks, declared the way zarn's own is (a record per
// command, each field declared once beside its member with `declaration()`), sized by the
// number of commands below the root: for 200, four levels (the root, then three of
// subcommands), some 700 options (flags, optional and defaulted values, numbers, paths, short
// letters, conflicts), some 120 positional values (trailing lists among them), aliases and
// hidden commands. Alongside it, a fixed set of its lines, each marked as accepted or refused.
//
//   large_grammar_gen COMMANDS OUT_DIR
//
// writes OUT_DIR/large_grammar.hpp (the records and the parse entry's declaration),
// OUT_DIR/large_grammar.cpp (the grammar's tables, its check and the parse entry: the unit whose
// compile time is measured) and OUT_DIR/large_grammar_lines.hpp. The same count always gives
// the same files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Kind {
  Flag,
  OptionalText,
  DefaultText,
  DefaultNumber,
  OptionalNumber,
  OptionalSmallNumber,
  OptionalPath
};

struct Option {
  std::string member;
  Kind kind;
  char short_letter = '\0';
  std::string conflicts_with;  // a flag's member, or empty
};

enum class PositionalKind { Required, Optional, List };

struct Positional {
  std::string member;
  PositionalKind kind;
};

struct Command {
  std::string word;
  std::string type;  // the record's name
  int depth = 1;     // the root is 1
  bool hidden = false;
  std::string alias;
  std::vector<Option> options;
  std::vector<Positional> positionals;
  std::vector<int> children;
  bool subcommand_required = false;
};

const char* const nouns[] = {"build", "deploy", "cache",  "queue",  "node",   "index",  "store",  "route",
                             "user",  "token",  "report", "policy", "volume", "secret", "backup", "mirror"};
const char* const adjectives[] = {"fast",  "dry_run", "limit",  "label", "retries", "timeout", "output",
                                  "force", "since",   "format", "depth", "config",  "quiet",   "region"};

std::string camel(const std::string& word) {
  std::string out;
  bool capital = true;
  for (char c : word) {
    if (c == '-') {
      capital = true;
      continue;
    }
    out += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    capital = false;
  }
  return out;
}

std::string long_name(const std::string& member) {
  std::string s = member;
  for (char& c : s) c = c == '_' ? '-' : c;
  return s;
}

class Grammar {
 public:
  explicit Grammar(int total) { build(total); }

  void write(const std::string& dir) const {
    write_header(dir + "/large_grammar.hpp");
    write_source(dir + "/large_grammar.cpp");
    write_lines(dir + "/large_grammar_lines.hpp");
  }

 private:
  std::vector<Command> commands_;  // [0] is the root

  int add(int parent, int depth) {
    const int i = static_cast<int>(commands_.size());
    Command c;
    c.word = std::string(nouns[i % 16]) + "-" + std::to_string(i);
    c.type = camel(c.word);
    c.depth = depth;
    c.hidden = i % 9 == 8;
    if (i % 6 == 5) c.alias = "al-" + c.word;
    commands_.push_back(c);
    commands_[parent].children.push_back(i);
    return i;
  }

  // The root's children: one in eight of the commands; a third of them are groups, which share
  // the rest. A group has three subgroups and leaves of its own; each subgroup, leaves.
  void build(int total) {
    Command root;
    root.word = "large";
    root.type = "LargeCli";
    commands_.push_back(root);
    const int top = std::max(4, total / 8);
    const int groups = std::max(1, top / 3);
    const int rest = total - top;
    std::vector<int> group_ids;
    for (int t = 0; t < top; ++t) {
      const int id = add(0, 2);
      if (t % 3 == 0 && static_cast<int>(group_ids.size()) < groups) group_ids.push_back(id);
    }
    for (std::size_t g = 0; g < group_ids.size(); ++g) {
      const int n = g + 1 == group_ids.size() ? rest - static_cast<int>(g) * (rest / groups) : rest / groups;
      const int subgroups = std::min(3, n);
      const int own_leaves = (n - subgroups) / 3;
      const int deep_leaves = n - subgroups - own_leaves;
      commands_[group_ids[g]].subcommand_required = g % 2 == 0;
      std::vector<int> subs;
      for (int s = 0; s < subgroups; ++s) subs.push_back(add(group_ids[g], 3));
      for (int l = 0; l < own_leaves; ++l) add(group_ids[g], 3);
      for (int l = 0; l < deep_leaves; ++l) add(subs[l % subgroups], 4);
    }
    // Subgroups that got no leaf stay leaves.
    std::vector<int> leaves;
    for (std::size_t i = 1; i < commands_.size(); ++i) {
      if (commands_[i].children.empty()) leaves.push_back(static_cast<int>(i));
    }

    // Options: the last leaves (the deepest), one in forty of the commands, take twenty each;
    // the rest are dealt round the other commands. 3.5 options per command in all.
    const int option_total = total * 7 / 2;
    const int wide = std::max(1, total / 40);
    int dealt = 0;
    for (int w = 0; w < wide && w < static_cast<int>(leaves.size()); ++w) {
      for (int j = 0; j < 20; ++j) add_option(commands_[leaves[leaves.size() - 1 - w]]);
      dealt += 20;
    }
    for (std::size_t i = 1; dealt < option_total; i = i + 1 == commands_.size() ? 1 : i + 1) {
      if (commands_[i].options.size() >= 20) continue;
      add_option(commands_[i]);
      ++dealt;
    }

    // Positional values on leaves, 0.6 per command: a required one each, and on every fifth
    // leaf a second, optional or (every tenth) a trailing list.
    const int positional_total = total * 3 / 5;
    int placed = 0;
    for (std::size_t k = 0; k < leaves.size() && placed < positional_total; ++k) {
      Command& c = commands_[leaves[k]];
      c.positionals.push_back({"target", PositionalKind::Required});
      ++placed;
      if (k % 5 == 0 && placed < positional_total) {
        c.positionals.push_back(k % 10 == 0 ? Positional{"rest", PositionalKind::List}
                                            : Positional{"extra", PositionalKind::Optional});
        ++placed;
      }
    }
  }

  static void add_option(Command& c) {
    const int j = static_cast<int>(c.options.size());
    Option o;
    o.member = std::string(adjectives[j % 14]) + "_" + std::to_string(j);
    static const Kind cycle[] = {Kind::Flag,          Kind::OptionalText,       Kind::Flag,
                                 Kind::DefaultNumber, Kind::OptionalText,       Kind::Flag,
                                 Kind::DefaultText,   Kind::OptionalNumber,     Kind::OptionalPath,
                                 Kind::Flag,          Kind::OptionalSmallNumber};
    o.kind = cycle[j % 11];
    static const std::string letters = "abcdefgijklmnopqrstuvwxyz";  // not h: it is the help's
    if (j < 6) o.short_letter = letters[(c.word.size() * 7 + static_cast<std::size_t>(j)) % letters.size()];
    // Every second flag after the first refuses the flag before it.
    if (o.kind == Kind::Flag && j % 2 == 1) {
      for (int k = j - 1; k >= 0; --k) {
        if (c.options[k].kind == Kind::Flag) {
          o.conflicts_with = c.options[k].member;
          break;
        }
      }
    }
    c.options.push_back(o);
  }

  // -- the records --------------------------------------------------------------------------------

  static const char* member_type(Kind k) {
    switch (k) {
      case Kind::Flag: return "bool";
      case Kind::OptionalText: return "std::optional<std::string>";
      case Kind::DefaultText: return "std::string";
      case Kind::DefaultNumber: return "std::uint64_t";
      case Kind::OptionalNumber: return "std::optional<std::uint64_t>";
      case Kind::OptionalSmallNumber: return "std::optional<std::uint32_t>";
      case Kind::OptionalPath: return "std::optional<std::filesystem::path>";
    }
    return "";
  }

  std::string variant_of(const Command& c) const {
    std::string s = "std::variant<";
    for (std::size_t k = 0; k < c.children.size(); ++k) s += (k ? ", " : "") + commands_[c.children[k]].type;
    return s + ">";
  }

  void write_record(std::ostream& out, const Command& c) const {
    out << "struct " << c.type << " {\n";
    for (const Option& o : c.options) {
      out << "  " << member_type(o.kind) << " " << o.member;
      if (o.kind == Kind::Flag) out << " = false";
      if (o.kind == Kind::DefaultNumber) out << " = 0";
      out << ";\n";
    }
    for (const Positional& p : c.positionals) {
      const char* type = p.kind == PositionalKind::Required   ? "std::string"
                         : p.kind == PositionalKind::Optional ? "std::optional<std::string>"
                                                              : "std::vector<std::string>";
      out << "  " << type << " " << p.member << ";\n";
    }
    const bool root = &c == &commands_[0];
    if (!c.children.empty()) {
      out << "  " << (c.subcommand_required ? variant_of(c) : "std::optional<" + variant_of(c) + ">")
          << " command;\n";
    }
    out << "\n  static constexpr auto declaration() {\n    return cmdline::record(\n        "
           "cmdline::command(\""
        << c.word << "\", \"" << (root ? "A synthetic grammar for the benchmarks" : "About " + c.word)
        << "\")";
    if (!c.alias.empty()) out << ".alias(\"" << c.alias << "\")";
    if (c.hidden) out << ".hide()";
    if (root || c.subcommand_required) out << ".help_when_empty()";
    for (const Option& o : c.options) {
      out << ",\n        cmdline::" << (o.kind == Kind::Flag ? "flag" : "option") << "<&" << c.type
          << "::" << o.member << ">()";
      if (o.short_letter != '\0') out << ".short_option('" << o.short_letter << "')";
      if (o.kind == Kind::DefaultText) out << ".default_value(\"auto\")";
      if (o.kind == Kind::DefaultNumber) out << ".default_value(\"500\")";
      if (!o.conflicts_with.empty()) out << ".conflicts_with(\"" << o.conflicts_with << "\")";
      out << ".help(\"Sets " << long_name(o.member) << " for " << c.word << "\")";
    }
    for (const Positional& p : c.positionals) {
      out << ",\n        cmdline::positional<&" << c.type << "::" << p.member << ">()";
    }
    if (!c.children.empty()) out << ",\n        cmdline::subcommands<&" << c.type << "::command>()";
    out << ")";
    if (root) out << "\n        .named(\"LargeCli\")";
    out << ";\n  }\n  friend bool operator==(const " << c.type << "&, const " << c.type
        << "&) = default;\n};\n\n";
  }

  // Children before parents, so that every variant names complete records.
  void write_records(std::ostream& out, int i) const {
    for (int child : commands_[i].children) write_records(out, child);
    write_record(out, commands_[i]);
  }

  void write_header(const std::string& path) const {
    std::ofstream out(path);
    out << "// Generated by bench/large_grammar_gen.cpp for " << commands_.size() - 1
        << " commands: do not edit.\n#pragma once\n\n"
           "#include <cstdint>\n#include <filesystem>\n#include <optional>\n#include <string>\n"
           "#include <variant>\n#include <vector>\n\n"
           "#include \"zarn/cmdline/argv.hpp\"\n#include \"zarn/cmdline/command.hpp\"\n"
           "#include \"zarn/cmdline/declare.hpp\"\n#include \"zarn/cmdline/declare_path.hpp\"\n"
           "#include \"zarn/cmdline/result.hpp\"\n\n"
           "namespace zarn::large_grammar {\n\n";
    write_records(out, 0);
    out << "// The whole grammar, defined in large_grammar.cpp.\nconst cmdline::Command& root();\n"
           "cmdline::Result<LargeCli> parse(cmdline::Argv argv);\n"
           "std::string dump(const LargeCli& cli);\n\n}  // namespace zarn::large_grammar\n";
  }

  void write_source(const std::string& path) const {
    std::ofstream out(path);
    out << "// Generated by bench/large_grammar_gen.cpp: do not edit.\n"
           "#include \"large_grammar.hpp\"\n\n#include \"zarn/cmdline/check.hpp\"\n"
           "#include \"zarn/cmdline/matches.hpp\"\n#include \"zarn/cmdline/record.hpp\"\n\nnamespace "
           "zarn::large_grammar {\nnamespace {\n\n"
           "inline constexpr cmdline::Command root_command = cmdline::command_of<LargeCli>;\n"
           "static_assert(cmdline::sound<root_command>, \"the large grammar has a definition fault\");\n\n"
           "}  // namespace\n\nconst cmdline::Command& root() { return root_command; }\n\n"
           "cmdline::Result<LargeCli> parse(cmdline::Argv argv) {\n"
           "  cmdline::Result<cmdline::Matches> matches = cmdline::match(root_command, argv);\n"
           "  if (!matches) return std::move(matches).error();\n"
           "  return cmdline::extract_record<LargeCli>(matches->root());\n}\n\n"
           "std::string dump(const LargeCli& cli) { return cmdline::dump(cli); }\n\n"
           "}  // namespace zarn::large_grammar\n";
  }

  // -- the lines ----------------------------------------------------------------------------------

  // The words from the root's child down to `i`, by their primary words.
  std::vector<std::string> path_to(int i) const {
    std::vector<std::string> words;
    for (int at = i; at != 0; at = parent_of(at)) words.insert(words.begin(), commands_[at].word);
    return words;
  }

  int parent_of(int i) const {
    for (std::size_t p = 0; p < commands_.size(); ++p) {
      for (int child : commands_[p].children) {
        if (child == i) return static_cast<int>(p);
      }
    }
    return 0;
  }

  // Words that give every option of `c`, short letters where it has them.
  static std::vector<std::string> all_options(const Command& c, bool skip_conflicting) {
    std::vector<std::string> words;
    for (const Option& o : c.options) {
      if (skip_conflicting && !o.conflicts_with.empty()) continue;
      const std::string name =
          o.short_letter != '\0' ? std::string{'-', o.short_letter} : "--" + long_name(o.member);
      switch (o.kind) {
        case Kind::Flag: words.push_back(name); break;
        case Kind::DefaultNumber:
        case Kind::OptionalNumber:
        case Kind::OptionalSmallNumber:
          words.push_back(name);
          words.push_back("42");
          break;
        case Kind::OptionalPath:
          words.push_back("--" + long_name(o.member) + "=/var/lib/large/state.db");
          break;
        default: words.push_back(name); words.push_back("value");
      }
    }
    return words;
  }

  void write_lines(const std::string& path) const {
    struct Line {
      std::string name;
      bool accepted;
      std::vector<std::string> words;
    };
    std::vector<Line> lines;
    auto line = [&](std::string name, bool accepted, std::vector<std::string> words) {
      lines.push_back({std::move(name), accepted, std::move(words)});
    };
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };

    // The deepest leaf with a positional value, the first top-level leaf, the widest leaf.
    int deep = 0;
    int top_leaf = 0;
    int wide = 0;
    for (std::size_t i = 1; i < commands_.size(); ++i) {
      const Command& c = commands_[i];
      if (!c.children.empty()) continue;
      if (c.options.size() > commands_[wide].options.size()) wide = static_cast<int>(i);
      if (c.positionals.empty()) continue;
      if (deep == 0 && c.depth == 4 && !c.hidden && c.options.size() >= 3) deep = static_cast<int>(i);
      if (top_leaf == 0 && c.depth == 2) top_leaf = static_cast<int>(i);
    }
    int aliased = 0;
    int hidden = 0;
    int listed = 0;
    for (std::size_t i = 1; i < commands_.size(); ++i) {
      const Command& c = commands_[i];
      if (aliased == 0 && !c.alias.empty() && c.depth >= 3 && c.children.empty() && c.positionals.size() == 1)
        aliased = static_cast<int>(i);
      if (hidden == 0 && c.hidden && c.depth == 4 && c.positionals.size() == 1) hidden = static_cast<int>(i);
      if (listed == 0 && !c.positionals.empty() && c.positionals.back().kind == PositionalKind::List)
        listed = static_cast<int>(i);
    }
    const Command& d = commands_[deep];

    line("deep_leaf", true, plus(path_to(deep), {"t1"}));
    {
      std::vector<std::string> words = path_to(deep);
      std::vector<std::string> opts = all_options(d, true);
      words.insert(words.end(), opts.begin(), opts.begin() + std::min<std::size_t>(opts.size(), 5));
      words.push_back("t1");
      line("deep_leaf_with_options", true, words);
    }
    line("top_level_leaf", true, plus(path_to(top_leaf), {"t1"}));
    std::vector<std::string> wide_values;  // its positional values, if it takes any
    for (std::size_t k = 0; k < commands_[wide].positionals.size(); ++k)
      wide_values.push_back("t" + std::to_string(k + 1));
    line("wide_leaf_every_option", true,
         plus(plus(path_to(wide), all_options(commands_[wide], true)), wide_values));
    if (aliased != 0) {
      std::vector<std::string> words = path_to(aliased);
      words.back() = commands_[aliased].alias;
      words.push_back("t1");
      line("alias", true, words);
    }
    if (hidden != 0) line("hidden_command", true, plus(path_to(hidden), {"t1"}));
    if (listed != 0) {
      line("trailing_list", true,
           plus(path_to(listed), {"t1", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"}));
    }
    line("refused_unknown_option", false, plus(path_to(deep), {"t1", "--no-such-option"}));
    {
      std::vector<std::string> words = path_to(deep);
      words.back()[0] = words.back()[0] == 'x' ? 'y' : 'x';  // one letter off: a suggestion is sought
      line("refused_unknown_subcommand", false, plus(words, {"t1"}));
    }
    for (const Option& o : commands_[wide].options) {
      if (o.kind == Kind::DefaultNumber) {
        line("refused_invalid_number", false,
             plus(plus(path_to(wide), wide_values), {"--" + long_name(o.member), "12x"}));
        break;
      }
    }
    for (const Option& o : commands_[wide].options) {
      if (!o.conflicts_with.empty()) {
        line("refused_conflict", false,
             plus(plus(path_to(wide), wide_values),
                  {"--" + long_name(o.conflicts_with), "--" + long_name(o.member)}));
        break;
      }
    }
    line("refused_missing_positional", false, path_to(deep));

    // Lines of the shapes that bench/large_grammar_bench.cpp also parses in zarn's grammar, so
    // that a pair differs in the grammar alone.
    std::vector<Line> shapes;
    auto shape = [&](std::string name, bool accepted, std::vector<std::string> words) {
      shapes.push_back({std::move(name), accepted, std::move(words)});
    };
    auto first = [&](int depth, auto&& fits) {
      for (std::size_t i = 1; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.depth == depth && c.children.empty() && !c.hidden && fits(c)) return static_cast<int>(i);
      }
      return 0;
    };
    auto option_of = [](const Command& c, auto&& fits) -> const Option* {
      for (const Option& o : c.options) {
        if (fits(o)) return &o;
      }
      return nullptr;
    };
    const auto number = [](const Option& o) {
      return o.kind == Kind::DefaultNumber || o.kind == Kind::OptionalNumber;
    };
    const auto free_flag = [](const Option& o) { return o.kind == Kind::Flag && o.conflicts_with.empty(); };
    const auto long_of = [](const Option* o) { return "--" + long_name(o->member); };
    const int two = first(2, [](const Command& c) {
      return c.positionals.size() == 2 && c.positionals[1].kind == PositionalKind::Optional;
    });
    const int with_options = first(2, [&](const Command& c) {
      return c.positionals.size() == 1 && option_of(c, number) != nullptr &&
             option_of(c, free_flag) != nullptr;
    });
    // An option that takes "7" as its value, a number or a text.
    const auto valued = [](const Option& o) { return o.kind != Kind::Flag && o.kind != Kind::OptionalPath; };
    const int nested = first(
        3, [&](const Command& c) { return c.positionals.size() == 1 && option_of(c, valued) != nullptr; });
    if (two != 0) shape("one_command_two_positionals", true, plus(path_to(two), {"t1", "t2"}));
    if (with_options != 0) {
      const Command& c = commands_[with_options];
      shape("one_command_positional_two_options", true,
            plus(path_to(with_options),
                 {"t1", long_of(option_of(c, number)), "7", long_of(option_of(c, free_flag))}));
      shape("unknown_option", false, plus(path_to(with_options), {"t1", "--no-such-option"}));
      shape("invalid_number", false,
            plus(path_to(with_options), {"t1", long_of(option_of(c, number)), "12x"}));
      shape("missing_positional", false, path_to(with_options));
    }
    if (nested != 0) {
      shape("two_commands_positional_option", true,
            plus(path_to(nested), {"t1", long_of(option_of(commands_[nested], valued)), "7"}));
    }
    {
      std::vector<std::string> words = path_to(with_options != 0 ? with_options : top_leaf);
      words.back()[1] = words.back()[1] == 'x' ? 'y' : 'x';  // one letter off
      shape("unknown_command", false, plus(words, {"t1"}));
    }

    std::ofstream out(path);
    out << "// Generated by bench/large_grammar_gen.cpp: do not edit.\n#pragma once\n\n"
           "#include <span>\n#include <string_view>\n\nnamespace zarn::large_grammar {\n\n"
           "struct Line {\n  std::string_view name;\n  bool accepted;\n"
           "  std::span<const std::string_view> words;  // the program's name first\n};\n\n";
    auto write = [&](const std::vector<Line>& set, const std::string& name) {
      for (std::size_t k = 0; k < set.size(); ++k) {
        out << "inline constexpr std::string_view " << name << "_" << k << "[] = {\"large\"";
        for (const std::string& w : set[k].words) out << ", \"" << w << "\"";
        out << "};\n";
      }
      out << "\ninline constexpr Line " << name << "s[] = {\n";
      for (std::size_t k = 0; k < set.size(); ++k) {
        out << "    {\"" << set[k].name << "\", " << (set[k].accepted ? "true" : "false") << ", " << name
            << "_" << k << "},\n";
      }
      out << "};\n\n";
    };
    write(lines, "line");
    out << "// Each of the same shape as the line of that name in zarn's grammar.\n";
    write(shapes, "shape_line");
    out << "}  // namespace zarn::large_grammar\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 8) {
    std::fprintf(stderr, "usage: large_grammar_gen COMMANDS OUT_DIR   (COMMANDS at least 8)\n");
    return 2;
  }
  Grammar(std::atoi(argv[1])).write(argv[2]);
  return 0;
}
