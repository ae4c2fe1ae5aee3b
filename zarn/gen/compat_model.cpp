/*
 * Turns a parsed JSON document into a Description and stops at the first error, whose text starts
 * with the place in the document. Reader checks the format number, then the schema, and only then
 * reads members, since the small accessors dereference what they look up. Each argument is
 * converted by argument_of and then judged by argument_error; commands are indexed by path as they
 * are read, and the tree is checked once all of them are in. The texts stay views into the
 * document. The lookups, labels and version comparison serve whoever holds the finished
 * Description.
 */
#include "zarn/gen/compat_model.hpp"

#include <charconv>
#include <set>
#include <tuple>
#include <utility>

#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/value_kind.hpp"
#include "zarn/gen/compat_kinds.hpp"
#include "zarn/gen/compat_schema.hpp"
#include "zarn/gen/compat_text.hpp"

namespace zarn::gen::compat {

namespace cl = zarn::cmdline;

// A long name wins over a short one, so an option with both is always labelled by its long form,
// and the short form appears only where there is no other.
std::string Argument::label() const {
  if (arg.is_positional()) return "argument " + cl::arg_spec(arg);
  const cl::OptionSpelling s = cl::spell_option(arg);
  return (arg.is_flag() ? "flag " : "option ") + (s.long_form.empty() ? s.short_form : s.long_form);
}

// A counting flag is answered from its count width alone; everything else goes through the shared
// mapping from type, requiredness, default and list shape to a member type, with own_kind passed
// along for custom types.
std::string Argument::member() const {
  // The description tells a member of 8 bits from a wider one, by its largest count (255, or the
  // 65535 a call is held to), and no more.
  if (arg.counts()) {
    // Width 8 gives "std::uint8_t". Widths 0 and 16 both give the wording, because neither fixes
    // the exact type of the member.
    return arg.count_bits != 0 && arg.count_bits < 16 ? "std::uint" + std::to_string(arg.count_bits) + "_t"
                                                      : "an unsigned integer of 16 bits or more";
  }
  return member_type(arg.type, field_kind(arg.type, arg.is_required, arg.has_default, arg.has_list()),
                     own_kind);
}

// A linear search in declaration order. The pointer goes into `arguments`, so it lasts only as
// long as that vector is left unchanged; an id that is not there gives null.
const Argument* Command::argument(std::string_view id) const {
  for (const Argument& a : arguments) {
    if (a.arg.id == id) return &a;
  }
  return nullptr;
}

const Group* Command::group(std::string_view name) const {
  for (const Group& g : groups) {
    if (g.group.name == name) return &g;
  }
  return nullptr;
}

// by_path holds indices rather than pointers, so it stays right when `commands` is moved with its
// Description. An unknown path gives null, which tree() relies on to find missing parents and
// children.
const Command* Description::command(std::string_view path) const {
  const auto found = by_path.find(path);
  return found == by_path.end() ? nullptr : &commands[found->second];
}

std::optional<Version> parse_version(std::string_view text) {
  std::uint64_t parts[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? text.find('.') : text.size();
    // An empty part such as the middle of "1..3" stops here, before the digit loop, which would
    // let it through.
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    const std::string_view digits = text.substr(0, end);
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    // The characters are known to be digits by now, so what can still fail is a value too large
    // for 64 bits.
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parts[i]);
    if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
    // The dot is dropped together with its part; the last part has none to drop.
    text.remove_prefix(i < 2 ? end + 1 : end);
  }
  return Version{parts[0], parts[1], parts[2]};
}

// True only when major or minor has grown; the patch number plays no part. From 1.4.9 to 1.5.0 is
// true, from 1.4.0 to 1.4.7 is false, and so is going back from 2.0.0 to 1.9.0. A version that
// cannot be read on either side gives false, so no break is allowed on its account.
bool may_break(std::string_view released_version, std::string_view current_version) {
  const std::optional<Version> released = parse_version(released_version);
  const std::optional<Version> current = parse_version(current_version);
  if (!released || !current) return false;
  return std::pair{current->major, current->minor} > std::pair{released->major, released->minor};
}

namespace {

// The members below are read only once the schema has passed the document: each is there, of
// its kind, unless the schema lets it be absent.
std::string_view text_of(const json::Value& v, std::string_view key) { return v.find(key)->text; }
bool flag_of(const json::Value& v, std::string_view key) { return v.find(key)->boolean; }
// An absent member and an explicit null come out the same, as nothing. An empty string is still a
// value, which matters for a default of "".
std::optional<std::string_view> maybe_text(const json::Value& v, std::string_view key) {
  const json::Value* m = v.find(key);
  return m == nullptr || m->is_null() ? std::nullopt : std::optional<std::string_view>(m->text);
}
// An absent list reads as an empty one. The views point at the document's items, not at copies.
std::vector<std::string_view> texts_of(const json::Value& v, std::string_view key) {
  std::vector<std::string_view> out;
  if (const json::Value* list = v.find(key)) {
    for (const json::Value& item : list->items) out.emplace_back(item.text);
  }
  return out;
}

// Converts without judging: contradictory facts are copied as they stand, and argument_error must
// be called on the result before it is used. It expects a value the schema has passed.
Argument argument_of(const json::Value& a, std::string pointer) {
  Argument out;
  out.pointer = std::move(pointer);
  cl::Arg& arg = out.arg;
  arg.id = text_of(a, "id");
  arg.long_name = maybe_text(a, "long").value_or("");
  const std::string_view short_name = maybe_text(a, "short").value_or("");
  // The null character stands for "no short name"; argument_error tests for it to tell an option
  // from a positional value.
  arg.short_name = short_name.empty() ? '\0' : short_name[0];
  arg.value_label = maybe_text(a, "value_name").value_or("");
  arg.type = value_kind(text_of(a, "type"))->type;
  out.own_kind = maybe_text(a, "kind").value_or("");
  arg.is_required = flag_of(a, "required");
  arg.is_trailing = flag_of(a, "trailing_list");
  const json::Value* stops = a.find("stops_at_options");
  // A trailing list takes everything after it unless the description says it stops at options, so
  // a missing "stops_at_options" means it does not stop.
  arg.takes_rest = arg.is_trailing && (stops == nullptr || !stops->boolean);
  // Present only where true, as "stops_at_options".
  const json::Value* repeats = a.find(a.find("counts") != nullptr ? "counts" : "repeats");
  arg.repeats = repeats != nullptr && repeats->boolean;
  const std::optional<std::string_view> default_text = maybe_text(a, "default");
  // Kept apart from the text so that an empty default is not taken for none.
  arg.has_default = default_text.has_value();
  arg.default_text = default_text.value_or("");
  arg.help_text = text_of(a, "help");
  out.position = maybe_text(a, "position");  // a number, as written
  if (out.position) out.position_value = a.find("position")->number;
  out.hidden = flag_of(a, "hidden");
  out.completes_paths = flag_of(a, "path");
  out.conflicts = texts_of(a, "conflicts");
  out.choices = texts_of(a, "choices");
  // `arg.choices` views the elements of `out.choices`, so the two must travel together. Moving an
  // Argument keeps the vector's buffer and the view with it; a copy's view would still point into
  // the original.
  arg.choices = out.choices;
  out.accepts = maybe_text(a, "accepts").value_or("");
  if (const json::Value* range = a.find("range")) {
    out.range.emplace(range->find("min")->text, range->find("max")->text);
    const std::optional<cl::NumberBound> low = bound_of(out.range->first);
    const std::optional<cl::NumberBound> high = bound_of(out.range->second);
    // Bounds reach the engine's argument only as a pair. Where one cannot be read, `arg` stays
    // without a range, and argument_error reports the bound from the text kept in `out.range`.
    if (low && high) arg = arg.bounded(*low, *high);
  }
  arg.env_name = maybe_text(a, "env").value_or("");
  const json::Value* global = a.find("global");
  arg.is_global = global != nullptr && global->boolean;
  if (const json::Value* count_max = a.find("count_max")) {
    out.count_max = count_max->number;
    // Any count other than 255 is taken as 16 bits here; argument_error then refuses all but 255
    // and 65535.
    arg.count_bits = count_max->number == 255 ? 8 : 16;
  }
  // A kind of the program's own has its row beside its type, which the description has not.
  if (arg.type != cl::ValueType::Custom) arg = arg.with_default_number();
  return out;
}

// What the schema cannot say of one argument: that a positional value has no option name, and
// an option one, as the engine tells them apart; and the engine's own rules for a declaration
// (`check()`) that a description may break: a kind named by a custom type only, a range on a
// number only, of bounds that are values of its kind in order, a default within it.
std::string argument_error(const Argument& a) {
  // Having either name makes it an option or flag. Exactly one of `position` and `named` must
  // hold, which the next two tests enforce from both sides.
  const bool named = !a.arg.long_name.empty() || a.arg.short_name != '\0';
  if (a.position && named) return a.pointer + ": a positional value (it has a position) with an option name";
  if (!a.position && !named) return a.pointer + ": neither a position nor an option name";
  if (a.position && a.arg.is_flag()) return a.pointer + ": a flag with a position";
  const bool custom = a.arg.type == cl::ValueType::Custom;
  const std::string type = quoted(value_kind(a.arg.type).name);
  if (custom && a.own_kind.empty()) return a.pointer + ": a custom type without a kind that names it";
  if (!custom && !a.own_kind.empty())
    return a.pointer + "/kind: a kind on the type " + type + ": only a custom type has one";
  if (custom && cl::kind_named(a.own_kind) != nullptr)
    return a.pointer + "/kind: " + quoted(a.own_kind) +
           " names a kind of the table: a kind of the program's own has a name of its own";
  if (!custom && !a.accepts.empty())
    return a.pointer + "/accepts: on the type " + type + ": only a custom type says what it accepts";
  if (a.arg.is_global && a.position) return a.pointer + "/global: only an option or a flag can be global";
  if (!a.arg.env_name.empty() && (a.arg.is_flag() || a.arg.is_trailing))
    return a.pointer + "/env: only an argument of one value can fall back to an environment variable";
  if (a.count_max && !a.arg.counts())
    return a.pointer + "/count_max: on an argument that is no flag that counts";
  if (a.count_max && *a.count_max != 255 && *a.count_max != 65535)
    return a.pointer + "/count_max: the largest count of no unsigned member: 255 for one of 8 bits, " +
           "65535 (a call's limit) for a wider one";
  // Null for a custom type, whose kind has no row here; the number checks below test for it before
  // they look inside.
  const cl::ValueKind* kind = custom ? nullptr : &cl::value_kind_of(a.arg.type);
  // The default is read even where no range is declared, so a text that is no number of the type
  // is caught on its own.
  if (kind != nullptr && kind->is_number() && a.arg.has_default) {
    std::uint64_t bits = 0;
    if (kind->read(a.arg.default_text, bits) != cl::internal::NumberError::None)
      return a.pointer + "/default: " + quoted(a.arg.default_text) + " is not a value of the type " + type;
  }
  // The tests below are about ranges only.
  if (!a.range) return {};
  if (kind == nullptr || !kind->is_number())
    return a.pointer + "/range: on the type " + type + ": only a number has a range";
  std::uint64_t low = 0, high = 0;
  // Both bounds go through the same two steps: the text must be a number the engine holds, and
  // that number must be a value of this kind. On success its bits land in `low` or `high` for the
  // comparison that follows.
  for (const auto& [key, written, bits] :
       {std::tuple{"min", a.range->first, &low}, std::tuple{"max", a.range->second, &high}}) {
    const std::optional<cl::NumberBound> bound = bound_of(written);
    if (!bound || !cl::bound_of_kind(*kind, *bound, *bits))
      return a.pointer + "/range/" + key + ": " + std::string(written) + " is not a value of the type " +
             type;
  }
  // The bounds are held as raw 64-bit words, so they are ordered through the kind and not by
  // comparing the words directly.
  if (cl::number_below(*kind, high, low))
    return a.pointer + "/range: its min " + std::string(a.range->first) + " is above its max " +
           std::string(a.range->second);
  // Comes last because it needs both the default and the range to have passed as values of the
  // kind.
  if (a.arg.has_default && a.arg.outside_range(a.arg.default_number))
    return a.pointer + "/default: " + quoted(a.arg.default_text) + " lies outside the range " +
           cl::spell_range(a.arg);
  return {};
}

// Holds the document and the Description being built, for a single run: run() moves the result out
// at its end, so a Reader is not to be run twice.
class Reader {
 public:
  explicit Reader(const json::Value& d) : d_(d) {}

  ReadResult run() {
    // A layout of another number may have other members: say so before its shape is judged.
    if (const json::Value* format = d_.kind == json::Value::Kind::Object ? d_.find("format") : nullptr;
        format != nullptr && format->kind == json::Value::Kind::Number && format->number != 1) {
      return fail("/format: format " + format->text + ", which this checker does not read (it reads format " +
                  std::string(known_format) + ")");
    }
    // All the reading below depends on this check, as members are dereferenced without a test for
    // null.
    if (std::string error = schema_error(description_schema(), d_); !error.empty())
      return fail(std::move(error));
    Description& out = out_;
    out.program = text_of(d_, "program");
    out.version = maybe_text(d_, "version");
    if (out.version && !parse_version(*out.version)) {
      return fail("/version: " + quoted(*out.version) +
                  " is not a version of three decimal numbers below 2^64, MAJOR.MINOR.PATCH");
    }
    const json::Value& built_in = *d_.find("built_in");
    out.help_flag = argument_of(*built_in.find("help_flag"), "/built_in/help_flag");
    out.version_flag = argument_of(*built_in.find("version_flag"), "/built_in/version_flag");
    // The built-in flags obey the same rules as the arguments of a command.
    for (const Argument* a : {&out.help_flag, &out.version_flag}) {
      if (std::string error = argument_error(*a); !error.empty()) return fail(std::move(error));
    }
    const json::Value& help = *built_in.find("help_subcommand");
    out.help_word = text_of(help, "word");
    out.help_about = text_of(help, "about");

    const std::vector<json::Value>& commands = d_.find("commands")->items;
    out.commands.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (std::string error = command(commands[i], "/commands/" + std::to_string(i)); !error.empty())
        return fail(std::move(error));
    }
    // Waits until every command is in by_path, since a command may be listed by a parent that
    // stands before or after it.
    if (std::string error = tree(); !error.empty()) return fail(std::move(error));
    for (auto [list, key, into] : {std::tuple{"exit_statuses", "code", &out.exit_statuses},
                                   std::tuple{"environment", "name", &out.environment}}) {
      if (std::string error = listed(list, key, *into); !error.empty()) return fail(std::move(error));
    }
    return {std::move(out_), {}};
  }

 private:
  static ReadResult fail(std::string error) { return {std::nullopt, std::move(error)}; }

  // Reads one command into a local and adds it to the Description only when its arguments, groups,
  // aliases and path have all passed; the text returned is empty on success.
  std::string command(const json::Value& c, std::string pointer) {
    Command out;
    out.pointer = std::move(pointer);
    out.path = text_of(c, "path");
    out.command.name = text_of(c, "word");
    out.command.about = text_of(c, "about");
    out.command.hidden = flag_of(c, "hidden");
    out.command.subcommand_required = flag_of(c, "subcommand_required");
    out.command.help_on_empty = flag_of(c, "help_on_empty");
    const std::optional<std::string_view> version = maybe_text(c, "version");
    out.has_version = version.has_value();
    out.command.version = version.value_or("");
    out.record = maybe_text(c, "record");
    for (const json::Value& a : c.find("aliases")->items)
      out.aliases.push_back({text_of(a, "word"), flag_of(a, "hidden")});
    out.subcommands = texts_of(c, "subcommands");
    const std::vector<json::Value>& arguments = c.find("arguments")->items;
    // The engine's limit, which keeps each comparison of two commands small whatever a file holds.
    if (arguments.size() > cl::max_args)
      return out.pointer + "/arguments: " + std::to_string(arguments.size()) +
             " arguments, more than a command of the engine has (" + std::to_string(cl::max_args) + ")";
    out.arguments.reserve(arguments.size());
    // Maps each id to the index where it was first seen. It finds repeated ids here and then
    // serves the groups below, so the arguments must be read before them.
    std::map<std::string_view, std::size_t> ids;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      out.arguments.push_back(argument_of(arguments[i], out.pointer + "/arguments/" + std::to_string(i)));
      const Argument& a = out.arguments.back();
      if (std::string error = argument_error(a); !error.empty()) return error;
      if (const auto [first, fresh] = ids.emplace(a.arg.id, i); !fresh)
        return twice(a.pointer + "/id", a.arg.id,
                     out.pointer + "/arguments/" + std::to_string(first->second));
    }
    const std::vector<json::Value>& groups = c.find("groups")->items;
    out.groups.reserve(groups.size());
    std::map<std::string_view, std::size_t> names;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const json::Value& g = groups[i];
      Group group{cl::Group{text_of(g, "name"), {}, flag_of(g, "required"), flag_of(g, "multiple")},
                  texts_of(g, "members")};
      // `members` views the buffer of `member_ids`. The moves of the group and later of the whole
      // command hand that buffer on, so the view stays good.
      group.group.members = group.member_ids;
      for (std::size_t k = 0; k < group.member_ids.size(); ++k) {
        if (!ids.contains(group.member_ids[k]))
          return out.pointer + "/groups/" + std::to_string(i) + "/members/" + std::to_string(k) + ": " +
                 quoted(group.member_ids[k]) + " is no argument of the command";
      }
      out.groups.push_back(std::move(group));
      if (const auto [first, fresh] = names.emplace(text_of(g, "name"), i); !fresh)
        return twice(out.pointer + "/groups/" + std::to_string(i) + "/name", text_of(g, "name"),
                     out.pointer + "/groups/" + std::to_string(first->second));
    }
    std::map<std::string_view, std::size_t> words;
    for (std::size_t i = 0; i < out.aliases.size(); ++i) {
      if (const auto [first, fresh] = words.emplace(out.aliases[i].word, i); !fresh)
        return twice(out.pointer + "/aliases/" + std::to_string(i) + "/word", out.aliases[i].word,
                     out.pointer + "/aliases/" + std::to_string(first->second));
    }
    // The index this command will have once it is pushed. It is taken and registered first,
    // because the push moves `out` away.
    const std::size_t index = out_.commands.size();
    if (const auto [first, fresh] = out_.by_path.emplace(out.path, index); !fresh)
      return twice(out.pointer + "/path", out.path, "/commands/" + std::to_string(first->second));
    out_.commands.push_back(std::move(out));
    return {};
  }

  // Names both places, for example "/commands/3/path: ... is described twice, first at
  // /commands/1".
  static std::string twice(const std::string& at, std::string_view what, const std::string& first) {
    return at + ": " + quoted(what) + " is described twice, first at " + first;
  }

  // The commands form one tree from the program's root: each a word of its parent's list, each
  // listed word described.
  std::string tree() const {
    const Description& d = out_;
    const Command& root = d.commands.front();
    // Every path a command lists as its subcommand's, to find each command among them at once.
    std::set<std::string> listed_paths;
    if (root.path != d.program)
      return root.pointer + "/path: " + quoted(root.path) + " is not the program's name, " +
             quoted(d.program) + ", which the first command, the root, has for its path";
    for (const Command& c : d.commands) {
      // For the path "app mail send" the last word is "send" and the parent, looked up in the
      // second loop, is "app mail". A path without a space is its own last word.
      const std::size_t space = c.path.rfind(' ');
      const std::string_view last = space == std::string_view::npos ? c.path : c.path.substr(space + 1);
      if (c.command.name != last)
        return c.pointer + "/word: " + quoted(c.command.name) + " is not the last word of its path " +
               quoted(c.path);
      for (std::size_t i = 0; i < c.subcommands.size(); ++i) {
        const std::string child = std::string(c.path) + " " + std::string(c.subcommands[i]);
        if (d.command(child) == nullptr)
          return c.pointer + "/subcommands/" + std::to_string(i) + ": " + quoted(c.subcommands[i]) +
                 " names no command this description describes (none has the path " + quoted(child) + ")";
        listed_paths.insert(child);
      }
    }
    // A second pass, because listed_paths is complete only after every command has added its
    // children. With each parent one word shorter and the root the only command allowed to have
    // none, every path leads back to the root.
    for (const Command& c : d.commands) {
      const std::size_t space = c.path.rfind(' ');
      // Told by address, so only the first command is let off having a parent.
      if (&c == &root) continue;
      const Command* parent = space == std::string_view::npos ? nullptr : d.command(c.path.substr(0, space));
      if (parent == nullptr)
        return c.pointer + "/path: " + quoted(c.path) + " is below no command this description describes";
      // The parent exists but does not list this command: the opposite case, a listed word without
      // a command, was caught in the first loop.
      if (!listed_paths.contains(std::string(c.path)))
        return c.pointer + ": " + quoted(c.path) + " is not among the subcommands of " +
               quoted(parent->path) + " (" + parent->pointer + "/subcommands)";
    }
    return {};
  }

  // An exit status or environment variable listed once each, by its code or name.
  std::string listed(std::string_view list, std::string_view key,
                     std::optional<std::vector<Listed>>& out) const {
    const json::Value* l = d_.find(list);
    // A list that is absent leaves `out` unset, while one that is present but empty gives an empty
    // vector, so the two can be told apart afterwards.
    if (l == nullptr) return {};
    out.emplace();
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < l->items.size(); ++i) {
      const json::Value& e = l->items[i];
      const std::string at = "/" + std::string(list) + "/" + std::to_string(i);
      // A code by its value, a whole number from 0 to 255 ("-0" and "0" are one).
      const json::Value& k = *e.find(key);
      std::string name =
          k.kind == json::Value::Kind::Number ? std::to_string(static_cast<int>(k.number)) : k.text;
      if (const auto [first, fresh] = seen.emplace(name, i); !fresh)
        return twice(at + "/" + std::string(key), name,
                     "/" + std::string(list) + "/" + std::to_string(first->second));
      out->push_back({std::move(name), text_of(e, "meaning"), at});
    }
    return {};
  }

  const json::Value& d_;
  Description out_;
};

}  // namespace

ReadResult read_description(const json::Value& document) { return Reader(document).run(); }

}  // namespace zarn::gen::compat
