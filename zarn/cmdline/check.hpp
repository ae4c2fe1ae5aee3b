// The definition check: faults of a grammar that no command line should ever be the one to
// find. `constexpr`, so a grammar declared as constant data is checked when it is compiled:
//
//   static_assert(zarn::cmdline::sound<root>);
//
// fails the build with one error that names the fault, the command and the argument, and a test
// can read them: `zarn::cmdline::check(root).what`, `.where`, `.command`.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <string_view>
#include <type_traits>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/value_kind.hpp"

namespace zarn::cmdline {

struct Fault {
  std::string_view what = {};     // empty when the grammar is sound
  std::string_view where = {};    // the argument, group, subcommand or alias concerned
  std::string_view command = {};  // the command whose declaration has the fault
  std::string_view named = {};    // the id that a conflict or a group names and no argument has
  constexpr bool ok() const { return what.empty(); }
};

namespace detail {

constexpr bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

constexpr bool is_name(std::string_view s) {
  if (s.empty() || s[0] == '-') return false;
  for (char c : s) {
    if (!is_word_char(c)) return false;
  }
  return true;
}

// The faults of `c` itself: its name, aliases, arguments and groups, and the words of its
// subcommands, which must tell each one apart and leave `help` to the built-in command.
constexpr Fault check_own_faults(const Command& c, bool is_root) {
  if (!is_name(c.name)) return {"a command name must be a non-empty word not starting with '-'", c.name};
  if (!is_root && !c.version.empty()) return {"only the root command has a version", c.name};
  if (c.args.size() > max_args) return {"a command has more than max_args arguments", c.name};
  for (const std::string_view& a : c.aliases) {
    if (!a.empty() && !is_name(a)) return {"an alias must be a word (at most max_aliases of them)", c.name};
  }

  bool optional_seen = false;
  bool trailing_seen = false;
  bool any_positional = false;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    const Arg& a = c.args[i];
    if (!is_name(a.id)) return {"an argument id must be a word", c.name};
    for (std::size_t k = 0; k < i; ++k) {
      if (c.args[k].id == a.id) return {"two arguments share an id", a.id};
      if (!a.long_name.empty() && c.args[k].long_name == a.long_name)
        return {"two options share a long name", a.id};
      if (a.short_name != '\0' && c.args[k].short_name == a.short_name)
        return {"two options share a short letter", a.id};
    }
    if (!a.long_name.empty() && (!is_name(a.long_name) || a.long_name == "help" ||
                                 (a.long_name == "version" && !c.version.empty()))) {
      return {"a long name must be a word other than the built-in help and version", a.id};
    }
    if (a.short_name != '\0') {
      const char s = a.short_name;
      const bool alnum = (s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z') || (s >= '0' && s <= '9');
      if (!alnum || s == 'h' || (s == 'V' && !c.version.empty())) {
        return {"a short letter must be an ASCII letter or digit other than the built-in -h and -V", a.id};
      }
    }
    if (a.is_flag() && (a.is_required || a.has_default || a.is_trailing)) {
      return {"a flag cannot be required, defaulted or trailing", a.id};
    }
    if (a.is_required && a.has_default) return {"an argument cannot be both required and defaulted", a.id};
    if (!a.choices.empty()) {
      if (a.type != ValueType::Text) return {"only a text argument can have a fixed set of choices", a.id};
      for (std::size_t k = 0; k < a.choices.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j) {
          if (a.choices[j] == a.choices[k]) return {"a choice is listed twice", a.id};
        }
        if (a.choices[k].empty() || a.choices[k][0] == '-')
          return {"a choice must be a non-empty word not starting with '-'", a.id};
      }
      if (a.has_default && !a.is_choice(a.default_text))
        return {"a default must be one of the choices", a.id};
    }
    const ValueKind& kind = a.kind();
    if (a.has_default && kind.is_number()) {
      std::uint64_t bits = 0;
      if (kind.read(a.default_text, bits) != internal::NumberError::None)
        return {"a default value is not valid for its value type", a.id};
    }
    // A kind of the program's own reads its default when the record is read, each time: one it
    // refuses would be read as nothing.
    // The reader need not be constexpr: it is run when the grammar is checked at start-up.
    std::string_view why;
    if (a.has_default && a.own_kind != nullptr && !std::is_constant_evaluated() &&
        !a.own_kind->check(a.default_text, why))
      return {"a default value is not valid for its value type", a.id};
    if ((a.type == ValueType::Custom) != (a.own_kind != nullptr))
      return {"an argument of a kind of its own needs the kind's row, and only it has one", a.id};
    if (a.own_kind != nullptr && (!is_name(kind.id) || kind_named(kind.id) != nullptr))
      return {"a kind of its own needs an id of its own, a word that names no kind of the table", a.id};
    if (a.has_range) {
      if (!kind.is_number()) return {"only a number can have a range", a.id};
      std::uint64_t low = 0, high = 0;
      if (!a.range_bound(false, low) || !a.range_bound(true, high))
        return {"a bound of a range is not a value of its argument's type", a.id};
      if (number_below(kind, high, low)) return {"a range's low bound is above its high bound", a.id};
      if (a.has_default && a.outside_range(a.default_number))
        return {"a default lies outside its range", a.id};
    }
    if (!a.env_name.empty()) {
      if (a.is_flag() || a.is_trailing)
        return {"only an argument of one value can fall back to an environment variable", a.id};
      bool name = a.env_name[0] < '0' || a.env_name[0] > '9';
      for (char ch : a.env_name)
        name = name && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '_');
      if (!name)
        return {"an environment variable's name must be letters, digits and '_', not first a digit", a.id};
    }
    if (a.conflicts.back() == "-") return {"an argument has more than max_conflicts conflicts", a.id};
    for (const std::string_view& other : a.conflicts) {
      if (other.empty()) continue;
      if (other == a.id || (c.find_arg(other) == nullptr && c.find_group(other) == nullptr)) {
        return {"a conflict must name another argument or a group of its command", a.id, {}, other};
      }
    }
    if (a.is_global && a.is_positional()) return {"only an option or a flag can be global", a.id};
    if (a.repeats && a.is_positional()) return {"only an option or a flag can be given again", a.id};
    if (a.is_trailing && !a.is_positional())
      return {"only a positional argument can be a trailing list", a.id};
    if (a.is_positional()) {
      any_positional = true;
      if (trailing_seen) return {"a trailing list must be the last positional argument", a.id};
      if (a.is_required && optional_seen)
        return {"a required positional cannot follow an optional one", a.id};
      if (!a.is_required) optional_seen = true;
      if (a.is_trailing) trailing_seen = true;
    }
  }
  for (std::size_t i = 0; i < c.groups.size(); ++i) {
    const Group& g = c.groups[i];
    if (!is_name(g.name) || c.find_arg(g.name) != nullptr)
      return {"a group needs a name no argument has", g.name};
    for (std::size_t k = 0; k < i; ++k) {
      if (c.groups[k].name == g.name) return {"two groups share a name", g.name};
    }
    for (const std::string_view& m : g.members) {
      if (c.find_arg(m) == nullptr)
        return {"a group member must be an argument of its command", g.name, {}, m};
    }
  }
  // "-5" fills a signed positional value, so no short option may be spelled so.
  for (const Arg& a : c.args) {
    if (!a.is_positional() || !is_signed(a.type)) continue;
    for (const Arg& b : c.args) {
      if (b.short_name >= '0' && b.short_name <= '9')
        return {"a short letter cannot be a digit where a positional value is a signed number", b.id};
    }
  }
  if (any_positional && !c.subcommands.empty()) {
    return {"a command cannot take both positional values and subcommands", c.name};
  }
  if (c.subcommand_required && c.subcommands.empty()) {
    return {"a command that requires a subcommand must have subcommands", c.name};
  }
  for (std::size_t i = 0; i < c.subcommands.size(); ++i) {
    const Command& sub = *c.subcommands[i];
    if (sub.name == "help") return {"`help` is a built-in subcommand", sub.name};
    for (const std::string_view& a : sub.aliases) {
      if (a == "help") return {"a subcommand cannot take the alias `help`, which is built in", sub.name};
    }
    for (std::size_t k = 0; k < i; ++k) {
      // Every word (name or alias) of an earlier subcommand must differ from every word of this one.
      const Command& other = *c.subcommands[k];
      if (other.name == sub.name) return {"two subcommands share a word", sub.name};
      for (const std::string_view& b : other.aliases) {
        if (b == sub.name) return {"an alias repeats another subcommand's word", b};
      }
      for (const std::string_view& a : sub.aliases) {
        if (a.empty()) continue;
        if (a == other.name) return {"an alias repeats another subcommand's word", a};
        for (const std::string_view& b : other.aliases) {
          if (a == b) return {"two subcommands share an alias", a};
        }
      }
    }
  }
  return Fault{};
}

constexpr Fault check_own(const Command& c, bool is_root) {
  Fault f = check_own_faults(c, is_root);
  if (!f.ok() && f.command.empty()) f.command = c.name;
  return f;
}

// `own` false leaves out each command's own faults, which a grammar of records has checked
// record by record: only the depth and the versions below the root remain.
// Whether an argument of `c` is spelled as a global option of a command above it, which the
// line could not tell apart.
constexpr const Arg* shadows_global(const Command& c, std::span<const Command* const> above) {
  for (const Command* up : above) {
    for (const Arg& g : up->args) {
      if (!g.is_global) continue;
      for (const Arg& a : c.args) {
        if ((!a.long_name.empty() && a.long_name == g.long_name) ||
            (a.short_name != '\0' && a.short_name == g.short_name))
          return &a;
      }
    }
  }
  return nullptr;
}

constexpr Fault check_tree(const Command& c, std::size_t depth, bool is_root, bool own,
                           std::array<const Command*, max_depth> above = {}) {
  if (depth > max_depth) return {"subcommands are nested deeper than max_depth", c.name, c.name};
  if (const Arg* a = shadows_global(c, std::span<const Command* const>(above.data(), depth - 1)))
    return {"an option is spelled as a global option of a command above it", a->id, c.name};
  if (depth <= max_depth) above[depth - 1] = &c;
  if (!own && !is_root && !c.version.empty()) return {"only the root command has a version", c.name, c.name};
  if (Fault f = own ? check_own(c, is_root) : Fault{}; !f.ok()) return f;
  for (const Command* sub : c.subcommands) {
    if (Fault f = check_tree(*sub, depth + 1, false, own, above); !f.ok()) return f;
  }
  return Fault{};
}

// "two options share a short letter: `to` in command `copy`", or with the id named in vain,
// "a conflict must name another argument or a group of its command: `quiet` names `dealy` in
// command `nudge-all`", as a value that can be a template argument, so that the compiler's
// message shows it.
struct FaultText {
  char text[200];
};

constexpr FaultText fault_text(const Fault& f) {
  FaultText t{};
  std::size_t n = 0;
  auto put = [&](std::string_view s) {
    for (char ch : s) {
      if (n + 1 < sizeof t.text) t.text[n++] = ch;
    }
  };
  if (f.ok()) return t;
  put(f.what);
  if (!f.where.empty()) {
    put(": `");
    put(f.where);
    put("`");
  }
  if (!f.named.empty()) {
    put(" names `");
    put(f.named);
    put("`");
  }
  put(" in command `");
  put(f.command);
  put("`");
  return t;
}

// Names the record at fault, or `whole_grammar`, in clang's report: `&fault_in<Record>`, which
// clang spells with its argument where it is written with the record's type.
struct whole_grammar {};
template <class R>
inline constexpr bool fault_in = true;

// Instantiated for a fault only, `DeclarationFault` fails the build once, naming `Where` (a
// record's field `&Record::member`, a record's declaration `&declaration_of<Record>` or a
// grammar's root command), what the fault is, its command and the id named in vain, if any.
// Nothing depends on it, so the error stays one. The text is where each compiler prints it as
// text: g++ in a template argument, which it shows first, clang in the arguments of a call that
// stops a constant evaluation (a text in a template argument is a list of character codes to
// clang 14).
#if defined(__clang__)
constexpr bool declaration_has_no_fault(const auto& where, const auto& in, const char* what, const char* at,
                                        const char* in_command, const char* names) {
  if (what != nullptr) throw "a declaration has a fault: the call below names it and where it is";
  return (void)where, (void)in, (void)at, (void)in_command, names == nullptr;
}

template <auto Where, const Fault& F, class In>
struct DeclarationFault {
  static_assert(declaration_has_no_fault(Where, &fault_in<In>, F.what.data(), F.where.data(),
                                         F.command.data(), F.named.data()));
};

template <auto Where, const Fault& F, class In = whole_grammar>
using report = DeclarationFault<Where, F, In>;
#else
template <auto Where, FaultText Text>
inline constexpr bool declaration_is_sound = false;

template <auto Where, FaultText Text>
struct DeclarationFault {
  static_assert(declaration_is_sound<Where, Text>,
                "a declaration has a fault: what it is and where are named in the requirement");
};

template <auto Where, const Fault& F, class In = whole_grammar>
using report = DeclarationFault<Where, fault_text(F)>;
#endif

// The first fault of the grammar under `Root`, with each command's own faults when `Own`.
template <const Command& Root, bool Own>
inline constexpr Fault tree_fault = check_tree(Root, 1, true, Own);

// Instantiated in an unevaluated operand, through a class that is instantiated once, so that
// no constant depends on the report: clang refuses a constant whose evaluation instantiated a
// failed report, and each such constant would be one error more.
template <const Command& Root, bool Own>
constexpr auto report_grammar_fault() {
  if constexpr (!tree_fault<Root, Own>.ok()) (void)report<&Root, tree_fault<Root, Own>>{};
  return true;
}
template <const Command& Root, bool Own>
struct GrammarFaultReport {
  using made = decltype(report_grammar_fault<Root, Own>());
};

}  // namespace detail

constexpr Fault check(const Command& root) { return detail::check_tree(root, 1, true, true); }

// Always true: a fault fails the build where it is computed, with a message that names it.
template <const Command& Root>
inline constexpr bool sound = sizeof(detail::GrammarFaultReport<Root, true>) != 0;

// The same for a grammar of records, whose commands were checked one by one where they were
// derived (cmdline/derive.hpp): what remains is the depth and the versions below the root.
template <const Command& Root>
inline constexpr bool sound_records = sizeof(detail::GrammarFaultReport<Root, false>) != 0;

}  // namespace zarn::cmdline
