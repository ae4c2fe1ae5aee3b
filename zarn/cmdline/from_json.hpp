// A command line from the arguments of one command given as data, as a caller that speaks JSON
// gives them (an object keyed by argument id, as the command's JSON Schema describes it, read by
// any JSON reader; zarn/gen/arguments.hpp reads one with the generator's): the canonical argument vector,
// which the parser then reads as it reads any line, so that what it refuses of a line it refuses of the
// object, with the same errors.
//
//   zarn::cmdline::GivenValue id;  id.id = "id";  id.text = "waffle";  (a string)
//   const zarn::cmdline::GivenValue given[] = {id};
//   auto argv = zarn::cmdline::argv_from_values(root, "zarn", path_words, given);
//   if (argv) auto record = zarn::cli::parse(zarn::cmdline::Argv(std::span(*argv)));
//
// Or the whole call as JSON text, which `argv_from_json` reads:
//
//   {"command": ["live", "start"], "arguments": {"id": "waffle", "period": 7}}
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/error.hpp"
#include "zarn/cmdline/result.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

// One member of the object: an argument's id and its value as JSON holds it.
struct GivenValue {
  // Null: not given, as a record's JSON writes a value that is absent. Other: an object, or a
  // list holding other than strings and numbers, which no argument takes.
  enum class Kind : std::uint8_t { Bool, Number, String, List, Other, Null };
  std::string_view id;
  Kind kind = Kind::String;
  bool boolean = false;                     // Bool: a flag, given when true
  std::string_view text;                    // String; any other, as written, which a refusal shows
  std::span<const std::string_view> items;  // List: each item, a number as written or a string
  bool string_items = true;                 // List: every item a string
};

// `program`, the words of `path` from the root down to the command, then the arguments of
// `given` (the command's own, and the global options of the commands above it) as the record's
// own argument vector has them (cmdline/dump.hpp): options as `--name=value`, flags given true
// and a counted flag as often as its number says, in the command's order, then `--` when a
// positional value begins with a hyphen, then the positional values in their order, a list's
// items last. A null value is an argument not given. Refused, as the parser refuses such a line:
// a word of `path` that names no subcommand (InvalidSubcommand), an id that is no argument of
// the command (UnexpectedArgument), a value of a kind its argument cannot take — a flag that is
// no boolean, a list for one value, a boolean or a list where a value is expected, a number for
// text, a count that is not a whole number from 0 to the flag's `count_max()` — and a value that
// holds the byte 0, which no command line can (ValueValidation), and a positional value given
// while one before it is not, which no line can say (MissingRequiredArgument, naming the one not
// given). A refusal names the program and the commands as the parser's refusals do.
inline Result<std::vector<std::string>> argv_from_values(const Command& root, std::string_view program,
                                                         std::span<const std::string_view> path,
                                                         std::span<const GivenValue> given) {
  // Refusals name the program as the parser's do: the last part of its path, when that is text.
  std::string_view shown = program.substr(program.find_last_of('/') + 1);
  if (shown.empty() || !is_valid_utf8(shown)) shown = root.name;
  std::vector<const Command*> chain{&root};
  const auto refuse = [&](ErrorKind kind) {
    Error e(kind, *chain.back(), std::string(shown));
    for (std::size_t i = 1; i < chain.size(); ++i) e.within(*chain[i]);
    return e.above(std::span<const Command* const>(chain.data(), chain.size() - 1));
  };
  std::vector<std::string> out{std::string(program)};
  // The arguments the object may give: the global options of the commands above, then the
  // command's own, each with the command that declares it.
  struct Owned {
    const Command* owner;
    std::size_t index;
  };
  std::vector<Owned> args;
  for (std::string_view word : path) {
    const Command* sub = chain.back()->find_subcommand(word);
    if (sub == nullptr) return refuse(ErrorKind::InvalidSubcommand).word(word);
    for (std::size_t i = 0; i < chain.back()->args.size(); ++i) {
      if (chain.back()->args[i].is_global) args.push_back({chain.back(), i});
    }
    chain.push_back(sub);
    out.emplace_back(word);
  }
  const Command& command = *chain.back();
  for (std::size_t i = 0; i < command.args.size(); ++i) args.push_back({&command, i});
  const auto given_for = [&](std::string_view id) -> const GivenValue* {
    for (const GivenValue& g : given) {
      if (g.id == id) return g.kind == GivenValue::Kind::Null ? nullptr : &g;
    }
    return nullptr;
  };
  for (const GivenValue& g : given) {
    bool known = false;
    for (const Owned& o : args) known = known || o.owner->args[o.index].id == g.id;
    if (!known) return refuse(ErrorKind::UnexpectedArgument).word(g.id);
  }

  ArgvWriter w{out, {}, false, {}};
  const Arg* not_given = nullptr;  // the first positional the object leaves out
  for (const auto [owner, i] : args) {
    const Arg& a = owner->args[i];
    const GivenValue* g = given_for(a.id);
    const auto wrong = [&](std::string_view word, std::string_view problem) {
      return refuse(ErrorKind::ValueValidation).arg(a).word(word).problem(problem);
    };
    // What the argument takes in a call; an argument with choices lists them instead.
    const auto wrong_kind = [&](std::string_view takes_in_a_call) {
      Error e = refuse(ErrorKind::ValueValidation).arg(a).word(g->text);
      if (a.choices.empty()) e.problem(takes_in_a_call);
      return e;
    };
    if (g == nullptr) {
      if (a.is_positional() && not_given == nullptr) not_given = &a;
      continue;
    }
    if (a.is_positional() && not_given != nullptr) {
      std::uint32_t bit = 0;
      while (&command.args[bit] != not_given) ++bit;
      return refuse(ErrorKind::MissingRequiredArgument).missing(std::uint32_t{1} << bit, 0);
    }
    for (std::string_view word : g->items) {
      if (word.find('\0') != word.npos) return wrong(word, "a command line cannot hold the byte 0");
    }
    if (g->text.find('\0') != g->text.npos) return wrong(g->text, "a command line cannot hold the byte 0");
    const bool number = a.type != ValueType::Text && a.type != ValueType::Path && !a.is_flag();
    const auto takes = [&](GivenValue::Kind kind) {
      return kind == GivenValue::Kind::String || (number && kind == GivenValue::Kind::Number);
    };
    constexpr std::string_view counted = "expected true, or how many times it is given as a whole number";
    if (a.counts() && g->kind == GivenValue::Kind::Number) {
      // n givings of the flag: a whole number written in plain digits, up to the count's largest.
      std::uint64_t n = 0;
      for (char c : g->text) {
        if (c < '0' || c > '9') return wrong_kind(counted);
        if (n > a.count_max()) break;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (n > a.count_max()) return wrong_kind("the count is more than the flag can hold");
      Binding<std::uint64_t>::append(w, n, *owner, i);
    } else if (a.is_flag()) {
      if (g->kind != GivenValue::Kind::Bool)
        return wrong_kind(a.counts() ? counted : "expected true or false");
      Binding<bool>::append(w, g->boolean, *owner, i);
    } else if (a.is_trailing || (a.repeats && g->kind == GivenValue::Kind::List)) {
      // An option given again takes a list of its values, or one value as one giving.
      const bool array = g->kind == GivenValue::Kind::List ||
                         (g->kind == GivenValue::Kind::Other && g->text.starts_with('['));
      if (!array) return wrong_kind("expected an array of values");
      if (g->kind == GivenValue::Kind::Other || (!number && !g->string_items))
        return wrong_kind(number ? "expected an array of numbers or strings"
                                 : "expected an array of strings");
      for (std::string_view item : g->items) detail::append_value_word(w, a, std::string(item));
    } else {
      if (!takes(g->kind)) return wrong_kind(number ? "expected a number or a string" : "expected a string");
      detail::append_value_word(w, a, std::string(g->text));
    }
  }
  if (w.needs_escape) out.emplace_back("--");
  out.insert(out.end(), w.positionals.begin(), w.positionals.end());
  return out;
}

// What `argv_from_json` made of its text: the argument vector, or what `argv_from_values`
// refused of the arguments. A fault of the text itself (not JSON, not the object's shape) is
// `fault`, with an empty vector: it is no line of the grammar to refuse in the grammar's terms.
struct JsonLine {
  Result<std::vector<std::string>> argv = std::vector<std::string>();
  std::string fault;  // "expected ':' at byte 12"; empty when the text was read
};

// The argument vector of a call written as one JSON object: the command by its words below the
// root, `"command": ["live", "start"]`, or by the name its tool has in the description's tool list,
// `"name": "zarn-live-start"` (a `tools/call` request's parameters as they come); its arguments
// under `"arguments"` (none when absent), each as `argv_from_values` takes them. Text is
// decoded losslessly as the JSON output writes it: a lone `\udc80` to `\udcff` is the byte 0x80
// to 0xff. A key given twice in one object is a fault, as JSON leaves its meaning open.
JsonLine argv_from_json(const Command& root, std::string_view program, std::string_view text);

}  // namespace zarn::cmdline
