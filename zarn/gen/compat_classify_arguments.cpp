// Each argument compared, and what the arguments of a command demand together: the pairs a line
// cannot give and the groups a line must give one of.
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "zarn/cmdline/spelling.hpp"
#include "zarn/gen/compat_classify.hpp"
#include "zarn/gen/compat_kinds.hpp"
#include "zarn/gen/compat_text.hpp"

namespace zarn::gen::compat {

namespace cl = zarn::cmdline;

namespace {

void compare_name(Findings& out, const std::string& at, std::string_view dashes, std::string_view what,
                  std::string_view was, std::string_view now, const std::string& pointer) {
  if (was == now) return;
  const std::string d(dashes);
  if (was.empty()) {
    out.add(Code::OptionNameAdded, at + ": " + std::string(what) + " " + d + said(now) + " added", pointer);
  } else {
    out.add(Code::OptionNameRemoved,
            at + ": " + std::string(what) + " " + d + said(was) +
                (now.empty() ? " removed" : " renamed " + d + said(now)),
            pointer);
  }
}

// `in_record`: a record's member holds the value, and its own finding reports the change of type.
void compare_type(Findings& out, const std::string& at, bool in_record, const Argument& was,
                  const Argument& now) {
  const cl::ValueType from = was.arg.type, to = now.arg.type;
  if (from == to && was.own_kind == now.own_kind) return;
  const std::string pointer = now.pointer + "/type";
  const auto name = [](const Argument& a) {
    return std::string(a.own_kind.empty() ? value_kind(a.arg.type).name : a.own_kind);
  };
  const std::string change = at + ": value type changed from " + name(was) + " to " + name(now);
  // Only the program has the reader of a kind of its own: the gate cannot tell what it accepts.
  if (from == cl::ValueType::Custom || to == cl::ValueType::Custom) {
    out.add(Code::ValueKindChanged, change + ": its values are read by another reader", pointer);
    return;
  }
  if (from == cl::ValueType::Flag) {
    out.add(Code::ValueKindChanged, change + ": given alone, it is now refused for want of a value", pointer);
    return;
  }
  if (to == cl::ValueType::Flag) {
    out.add(Code::ValueKindChanged,
            change + ": it takes no value, so the word after it is read as something else", pointer);
    return;
  }
  const std::optional<std::string_view> word = read_differently(from, to);
  if (!word) {
    // Without a record the value is read through the matches, whose accessor of the old type
    // no longer reads it.
    if (in_record) {
      out.add(Code::ValueKindReadAlike, change + ": every value is read alike", pointer);
    } else {
      out.add(Code::ValueAccessorChanged, change + ": every value is read alike, but by another accessor",
              pointer);
    }
    return;
  }
  const std::optional<std::string> now_read = read(to, *word);
  out.add(Code::ValueKindChanged,
          change + ": " + shown(cl::ValueType::Text, *word) + " was read as " +
              shown(from, *read(from, *word)) +
              (now_read ? " and is now read as " + shown(to, *now_read) : " and is now refused"),
          pointer);
}

// A fixed set of choices refuses every other word: one taken away refuses a line that parsed,
// one added accepts a line that was refused.
// A range refuses every number outside it: narrowed on either side, a line that parsed may be
// refused; only widened, none is.
void compare_range(Findings& out, const std::string& at, const Argument& was, const Argument& now) {
  if (was.arg.type != now.arg.type || now.arg.type == cl::ValueType::Custom ||
      (!was.arg.has_range && !now.arg.has_range))
    return;
  const cl::ValueKind& kind = cl::value_kind_of(now.arg.type);
  const std::string pointer = now.pointer + "/range";
  const auto shown = [](const Argument& a) { return a.arg.has_range ? cl::spell_range(a.arg) : "none"; };
  const std::string change = at + ": range " + shown(was) + " now " + shown(now);
  if (!was.arg.has_range) {
    out.add(Code::RangeNarrowed, change, pointer);
    return;
  }
  if (!now.arg.has_range) {
    out.add(Code::RangeWidened, change, pointer);
    return;
  }
  std::uint64_t was_low = 0, was_high = 0, now_low = 0, now_high = 0;
  static_cast<void>(was.arg.range_bound(false, was_low) && was.arg.range_bound(true, was_high));
  static_cast<void>(now.arg.range_bound(false, now_low) && now.arg.range_bound(true, now_high));
  const bool narrowed =
      cl::number_below(kind, was_low, now_low) || cl::number_below(kind, now_high, was_high);
  const bool widened = cl::number_below(kind, now_low, was_low) || cl::number_below(kind, was_high, now_high);
  if (narrowed)
    out.add(Code::RangeNarrowed, change, pointer);
  else if (widened)
    out.add(Code::RangeWidened, change, pointer);
}

void compare_choices(Findings& out, const std::string& at, const Argument& was, const Argument& now) {
  const std::string pointer = now.pointer + "/choices";
  if (was.choices.empty() != now.choices.empty()) {
    if (was.choices.empty()) {
      out.add(Code::ChoicesImposed, at + " takes only a fixed set of choices", pointer);
    } else {
      out.add(Code::ChoicesLifted, at + " takes any value, not only its choices", pointer);
    }
    return;
  }
  const auto among = [](const std::vector<std::string_view>& set, std::string_view c) {
    return std::find(set.begin(), set.end(), c) != set.end();
  };
  for (std::string_view c : was.choices) {
    if (!among(now.choices, c))
      out.add(Code::ChoiceRemoved, at + ": choice " + said(c) + " removed", pointer);
  }
  for (std::string_view c : now.choices) {
    if (!among(was.choices, c)) out.add(Code::ChoiceAdded, at + ": choice " + said(c) + " added", pointer);
  }
}

void compare_default(Findings& out, const std::string& at, const Argument& was, const Argument& now) {
  const cl::Arg& w = was.arg;
  const cl::Arg& n = now.arg;
  if (w.has_default == n.has_default && w.default_text == n.default_text) return;
  const std::string pointer = now.pointer + "/default";
  if (w.has_default && !n.has_default) {
    out.add(Code::DefaultRemoved, at + ": default " + quoted(w.default_text) + " removed", pointer);
  } else if (!w.has_default) {
    // Where the value had to be given, a default takes nothing away; where it could be left
    // out, leaving it out now means the default.
    out.add(w.is_required ? Code::DefaultAddedToRequired : Code::DefaultAdded,
            at + ": default " + quoted(n.default_text) + " added", pointer);
  } else {
    // "+5" and "5" are one default to a number's reader.
    const std::optional<std::string> before = read(w.type, w.default_text);
    const std::optional<std::string> after = read(n.type, n.default_text);
    const bool same = w.type == n.type && before && after && *before == *after;
    out.add(same ? Code::DefaultRespelled : Code::DefaultChanged,
            at + ": default " + (same ? "spelled " : "changed ") + "from " + quoted(w.default_text) + " to " +
                quoted(n.default_text),
            pointer);
  }
}

using Pairs = std::map<std::pair<std::string_view, std::string_view>, std::string>;

// The pairs of arguments that a line cannot give together, each with why: a conflict names an
// argument or a group (meaning each of its members), whichever of the two declares it, and a
// group that takes one member only forbids each pair of its members.
Pairs forbidden_pairs(const Command& c) {
  Pairs out;
  const auto forbid = [&](std::string_view a, std::string_view b, const std::string& why) {
    if (a == b) return;
    out.emplace(a < b ? std::pair{a, b} : std::pair{b, a}, why);
  };
  for (const Argument& a : c.arguments) {
    for (std::string_view name : a.conflicts) {
      if (c.argument(name) != nullptr) forbid(a.arg.id, name, "");
      if (const Group* g = c.group(name)) {
        for (std::string_view m : g->member_ids)
          forbid(a.arg.id, m, " (a conflict with group " + said(name) + ")");
      }
    }
  }
  for (const Group& g : c.groups) {
    if (g.group.multiple) continue;
    // Each member once, however often the group names it: the pairs stay within the arguments'.
    const std::set<std::string_view> members(g.member_ids.begin(), g.member_ids.end());
    const std::string why = " (group " + said(g.group.name) + " takes one member only)";
    for (auto a = members.begin(); a != members.end(); ++a) {
      for (auto b = std::next(a); b != members.end(); ++b) forbid(*a, *b, why);
    }
  }
  return out;
}

// Only arguments that both describe: a new one was in no line, a removed one is reported.
void compare_conflicts(Findings& out, const Command& was, const Command& now) {
  const auto both = [&](const std::pair<std::string_view, std::string_view>& p) {
    return was.argument(p.first) && was.argument(p.second) && now.argument(p.first) && now.argument(p.second);
  };
  const Pairs old_pairs = forbidden_pairs(was);
  const Pairs new_pairs = forbidden_pairs(now);
  const std::string path = said(now.path);
  for (const auto& [pair, why] : new_pairs) {
    if (both(pair) && !old_pairs.contains(pair)) {
      out.add(Code::ConflictAdded,
              path + ": " + said(now.argument(pair.first)->label()) + " and " +
                  said(now.argument(pair.second)->label()) + " can no longer be given together" + why,
              now.argument(pair.first)->pointer);
    }
  }
  for (const auto& [pair, why] : old_pairs) {
    if (both(pair) && !new_pairs.contains(pair)) {
      out.add(Code::ConflictDropped,
              path + ": " + said(now.argument(pair.first)->label()) + " and " +
                  said(now.argument(pair.second)->label()) + " may now be given together",
              now.argument(pair.first)->pointer);
    }
  }
}

// A required group asks a line for one of its members. A line that answered each of the old
// demands answers a new one when some old demand (a required group or argument) holds no
// argument outside it.
std::vector<std::set<std::string_view>> demands(const Command& c) {
  std::vector<std::set<std::string_view>> out;
  for (const Group& g : c.groups) {
    if (g.group.required) out.emplace_back(g.member_ids.begin(), g.member_ids.end());
  }
  for (const Argument& a : c.arguments) {
    if (a.arg.is_required) out.push_back({a.arg.id});
  }
  return out;
}

bool met_by(const std::set<std::string_view>& demand, const std::vector<std::set<std::string_view>>& others) {
  return std::any_of(others.begin(), others.end(), [&](const std::set<std::string_view>& o) {
    return std::includes(demand.begin(), demand.end(), o.begin(), o.end());
  });
}

void compare_requirements(Findings& out, const Command& was, const Command& now) {
  const auto old_demands = demands(was);
  const auto new_demands = demands(now);
  const auto listed = [](const Command& c, const Group& g) {
    std::string text;
    for (std::string_view m : g.member_ids) {
      const Argument* a = c.argument(m);
      text += (text.empty() ? "" : ", ") + said(a ? a->label() : m);
    }
    return text;
  };
  const std::string path = said(now.path);
  for (std::size_t i = 0; i < now.groups.size(); ++i) {
    const Group& g = now.groups[i];
    if (g.group.required && !met_by({g.member_ids.begin(), g.member_ids.end()}, old_demands)) {
      out.add(Code::RequirementAdded,
              path + ": group " + said(g.group.name) + ": a line must now give one of " + listed(now, g),
              now.pointer + "/groups/" + std::to_string(i));
    }
  }
  for (std::size_t i = 0; i < was.groups.size(); ++i) {
    const Group& g = was.groups[i];
    if (g.group.required && !met_by({g.member_ids.begin(), g.member_ids.end()}, new_demands)) {
      out.add(
          Code::RequirementDropped,
          path + ": group " + said(g.group.name) + ": a line need no longer give one of " + listed(was, g),
          Side::Released, was.pointer + "/groups/" + std::to_string(i));
    }
  }
}

// A line that leaves the argument out reads the variable: without it, or with another, a line
// run with it set parses otherwise. Added, it is the policy of a default added: where the
// argument had to be given, a line may now leave it out; where it could be left out, leaving it
// out now may mean the variable's value.
void compare_env(Findings& out, const std::string& at, const Argument& was, const Argument& now) {
  const std::string_view w = was.arg.env_name, n = now.arg.env_name;
  if (w == n) return;
  if (n.empty()) {
    out.add(Code::EnvRemoved, at + ": no longer reads the environment variable " + said(w), Side::Released,
            was.pointer + "/env");
  } else if (w.empty()) {
    out.add(was.arg.is_required ? Code::EnvAddedToRequired : Code::EnvAdded,
            at + ": now reads the environment variable " + said(n) + " when the line leaves it out",
            now.pointer + "/env");
  } else {
    out.add(Code::EnvRenamed, at + ": reads the environment variable " + said(n) + " instead of " + said(w),
            now.pointer + "/env");
  }
}

// A flag that counts is refused a call that asks more than its member holds.
void compare_count(Findings& out, const std::string& at, const Argument& was, const Argument& now) {
  if (!was.arg.counts() || !now.arg.counts() || was.arg.count_max() == now.arg.count_max()) return;
  const bool lowered = now.arg.count_max() < was.arg.count_max();
  out.add(lowered ? Code::CountMaxLowered : Code::CountMaxRaised,
          at + ": counts to " + std::to_string(now.arg.count_max()) + ", not " +
              std::to_string(was.arg.count_max()),
          now.pointer + "/count_max");
}

}  // namespace

void compare_argument(Findings& out, const std::string& path, const std::optional<std::string_view>& record,
                      const Argument& was, const Argument& now) {
  const std::string at = path + ": " + said(was.label());
  const std::string& pointer = now.pointer;
  if (was.position.has_value() != now.position.has_value()) {
    out.add(Code::ArgumentKindChanged, at + (now.position ? " is now positional" : " is now an option"),
            pointer);
  } else if (was.position && was.position_value != now.position_value) {
    out.add(Code::PositionMoved,
            at + " moved from position " + std::string(*was.position) + " to " + std::string(*now.position),
            pointer + "/position");
  } else if (!was.position) {
    compare_name(out, at, "--", "long option", was.arg.long_name, now.arg.long_name, pointer + "/long");
    const char ws[] = {was.arg.short_name, '\0'}, ns[] = {now.arg.short_name, '\0'};
    compare_name(out, at, "-", "short option", ws, ns, pointer + "/short");
  }
  compare_type(out, at, record.has_value(), was, now);
  if (was.arg.is_trailing != now.arg.is_trailing) {
    out.add(Code::TrailingListChanged,
            at + (now.arg.is_trailing ? " now takes the rest of the line: an option after its first "
                                        "value is read as another value"
                                      : " no longer takes a list: a second value is refused"),
            pointer + "/trailing_list");
  } else if (was.arg.takes_rest != now.arg.takes_rest) {
    out.add(Code::TrailingListChanged,
            at + (now.arg.takes_rest ? " now takes the rest of the line: an option after its first value "
                                       "is read as another value"
                                     : " now stops at options: a value after its first that looks like an "
                                       "option is read as one"),
            pointer + "/stops_at_options");
  }
  if (was.arg.repeats != now.arg.repeats) {
    const std::string again = now.arg.is_flag() ? " counts how often it is given" : " may be given again";
    if (was.arg.repeats) {
      out.add(Code::RepeatsDropped, at + " may no longer be given again", pointer);
    } else {
      out.add(Code::RepeatsAdded, at + again, pointer);
    }
  }
  if (was.arg.is_required != now.arg.is_required) {
    if (was.arg.is_required) {
      out.add(Code::ArgumentNoLongerRequired, at + " no longer required", pointer + "/required");
    } else {
      out.add(Code::ArgumentMadeRequired, at + ": optional argument made required", pointer + "/required");
    }
  }
  compare_default(out, at, was, now);
  compare_choices(out, at, was, now);
  compare_range(out, at, was, now);
  compare_env(out, at, was, now);
  if (was.arg.is_global != now.arg.is_global) {
    if (was.arg.is_global) {
      out.add(Code::GlobalDropped, at + ": no longer global: a command below its own refuses it",
              Side::Released, was.pointer + "/global");
    } else {
      out.add(Code::GlobalAdded, at + ": now global: the commands below its own accept it",
              now.pointer + "/global");
    }
  }
  compare_count(out, at, was, now);
  // Policy, as for a command hidden.
  if (was.hidden != now.hidden) {
    out.add(was.hidden ? Code::ArgumentShown : Code::ArgumentHidden,
            at + (was.hidden ? ": now shown" : ": now hidden"), pointer + "/hidden");
  }
  // Completion offers file names where the value is a path; no line parses otherwise.
  if (was.arg.type == now.arg.type && was.completes_paths != now.completes_paths) {
    out.add(Code::PathCompletionChanged,
            at + (now.completes_paths ? ": now completes file names" : ": no longer completes file names"),
            pointer + "/path");
  }
  if (record && was.member() != now.member()) {
    out.add(Code::MemberTypeChanged,
            path + ": record " + said(*record) + ": member " + said(now.arg.id) + " changes from " +
                was.member() + " to " + now.member(),
            pointer);
  }
  compare_text(out, at, "value name", was.arg.value_label, now.arg.value_label, pointer + "/value_name");
  compare_text(out, at, "help text", was.arg.help_text, now.arg.help_text, pointer + "/help");
  // What a kind of the program's own accepts, in words, when the kind is the same.
  if (was.own_kind == now.own_kind)
    compare_text(out, at, "accepted values", was.accepts, now.accepts, pointer + "/accepts");
}

void compare_arguments(Findings& out, const Command& was, const Command& now) {
  const std::string path = said(was.path);
  const std::optional<std::string_view> record = was.record && now.record ? now.record : std::nullopt;
  for (const Argument& a : was.arguments) {
    const Argument* found = now.argument(a.arg.id);
    if (found == nullptr) {
      out.add(Code::ArgumentRemoved, path + ": " + said(a.label()) + " removed", Side::Released, a.pointer);
    } else {
      compare_argument(out, path, record, a, *found);
    }
  }
  // Policy: a new optional argument is additive, although it adds a member to the record; a
  // consumer that names every member in order (a structured binding) no longer compiles.
  for (const Argument& a : now.arguments) {
    if (was.argument(a.arg.id) != nullptr) continue;
    out.add(
        a.arg.is_required ? Code::RequiredArgumentAdded : Code::OptionalArgumentAdded,
        said(now.path) + ": " + (a.arg.is_required ? "required " : "optional ") + said(a.label()) + " added",
        a.pointer);
  }
  // The order of the record's members is the declaration's, which need not be the order of
  // the arguments: only the help's order is known to change.
  const auto options = [](const Command& c) {
    std::vector<std::string_view> ids;
    for (const Argument& a : c.arguments) {
      if (!a.position) ids.push_back(a.arg.id);
    }
    return ids;
  };
  if (common_order_differs(options(was), options(now))) {
    out.add(Code::OptionOrderChanged, path + ": options listed in another order", now.pointer + "/arguments");
  }
  compare_conflicts(out, was, now);
  compare_requirements(out, was, now);
}

}  // namespace zarn::gen::compat
