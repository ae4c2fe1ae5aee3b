// The program and its commands compared: names, aliases, settings, subcommands and the texts a
// person reads; each argument is left to compat_classify_arguments.cpp.
#include "zarn/gen/compat_classify.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "zarn/gen/compat_text.hpp"

namespace zarn::gen::compat {

std::vector<Difference> Findings::sorted() && {
  std::stable_sort(found_.begin(), found_.end(),
                   [](const Difference& a, const Difference& b) { return a.kind < b.kind; });
  return std::move(found_);
}

void compare_text(Findings& out, const std::string& at, std::string_view name, std::string_view was,
                  std::string_view now, const std::string& pointer) {
  if (was == now) return;
  out.add(Code::TextChanged,
          at + ": " + std::string(name) + " changed\n  was: " + quoted(was) + "\n  now: " + quoted(now),
          pointer);
}

namespace {

std::string_view parent_of(std::string_view path) {
  const std::size_t space = path.rfind(' ');
  return space == std::string_view::npos ? std::string_view() : path.substr(0, space);
}

}  // namespace

bool common_order_differs(const std::vector<std::string_view>& was,
                          const std::vector<std::string_view>& now) {
  const auto common = [](const std::vector<std::string_view>& list,
                         const std::vector<std::string_view>& other) {
    const std::set<std::string_view> in_other(other.begin(), other.end());
    std::vector<std::string_view> out;
    for (std::string_view k : list) {
      if (in_other.contains(k)) out.push_back(k);
    }
    return out;
  };
  return common(was, now) != common(now, was);
}

namespace {

class Comparer {
 public:
  Comparer(const Description& released, const Description& current) : was_(released), now_(current) {}

  std::vector<Difference> run() && {
    if (was_.program != now_.program) {
      out_.add(Code::ProgramRenamed,
               "program renamed from " + said(was_.program) + " to " + said(now_.program), "/program");
    }
    // The built-in flags fill no member of a record: only the command line holds them.
    compare_argument(out_, "built-in", std::nullopt, was_.help_flag, now_.help_flag);
    compare_argument(out_, "built-in", std::nullopt, was_.version_flag, now_.version_flag);
    if (was_.help_word != now_.help_word) {
      out_.add(Code::HelpSubcommandRenamed,
               "built-in: subcommand " + said(was_.help_word) + " renamed " + said(now_.help_word),
               "/built_in/help_subcommand/word");
    }
    compare_text(out_, "built-in: subcommand " + said(now_.help_word), "about text", was_.help_about,
                 now_.help_about, "/built_in/help_subcommand/about");
    // A script reads an exit status and may set a variable: one taken away breaks it, one added
    // does not. A description written before they were listed says nothing of them either way.
    compare_listed("exit status", was_.exit_statuses, now_.exit_statuses, Code::ExitStatusRemoved,
                   Code::ExitStatusAdded);
    compare_listed("environment variable", was_.environment, now_.environment,
                   Code::EnvironmentVariableRemoved, Code::EnvironmentVariableAdded);

    for (const Command& c : was_.commands) {
      if (const Command* found = now_.command(c.path)) {
        compare_command(c, *found);
      } else if (was_.command(parent_of(c.path)) == nullptr || now_.command(parent_of(c.path)) != nullptr) {
        // Below a command that is gone too, only the topmost is worth a line.
        out_.add(Code::CommandRemoved, said(c.path) + ": command removed", Side::Released, c.pointer);
      }
    }
    // Policy: a new command is additive, although a visitor of the parent record's variant that
    // names every alternative no longer compiles; counting it breaking would forbid the commonest
    // change of all in a patch release.
    for (const Command& c : now_.commands) {
      if (was_.command(c.path) != nullptr || was_.command(parent_of(c.path)) == nullptr) continue;
      out_.add(Code::CommandAdded,
               said(c.path) + (c.command.hidden ? ": hidden command added" : ": command added"), c.pointer);
    }
    return std::move(out_).sorted();
  }

 private:
  void compare_listed(const std::string& what, const std::optional<std::vector<Listed>>& was,
                      const std::optional<std::vector<Listed>>& now, Code removed, Code added) {
    if (!was || !now) return;
    const auto index = [](const std::vector<Listed>& list) {
      std::map<std::string_view, const Listed*> out;
      for (const Listed& e : list) out.emplace(e.key, &e);
      return out;
    };
    const auto was_keys = index(*was);
    const auto now_keys = index(*now);
    const auto entry = [](const std::map<std::string_view, const Listed*>& keys,
                          std::string_view key) -> const Listed* {
      const auto found = keys.find(key);
      return found == keys.end() ? nullptr : found->second;
    };
    for (const Listed& e : *was) {
      if (const Listed* found = entry(now_keys, e.key)) {
        compare_text(out_, what + " " + said(e.key), "meaning", e.meaning, found->meaning,
                     found->pointer + "/meaning");
      } else {
        out_.add(removed, what + " " + said(e.key) + " removed", Side::Released, e.pointer);
      }
    }
    for (const Listed& e : *now) {
      if (entry(was_keys, e.key) == nullptr) out_.add(added, what + " " + said(e.key) + " added", e.pointer);
    }
  }

  // The type of the member that holds the chosen subcommand: "std::variant<Add, Remove>".
  static std::string subcommand_member(const Description& d, const Command& c) {
    std::string out = "std::variant<";
    // Three alternatives say which variant it is; a long list would bury the change.
    for (std::size_t i = 0; i < c.subcommands.size() && i < 3; ++i) {
      const Command* sub = d.command(std::string(c.path) + " " + std::string(c.subcommands[i]));
      out += (i == 0 ? "" : ", ") + said(sub != nullptr && sub->record ? *sub->record : c.subcommands[i]);
    }
    out += c.subcommands.size() > 3 ? ", ...>" : ">";
    return c.command.subcommand_required ? out : "std::optional<" + out + ">";
  }

  void compare_command(const Command& was, const Command& now) {
    const std::string path = said(was.path);
    const std::string& at = now.pointer;
    // Policy: hiding a shown command is breaking, although it parses as before: a caller who
    // found it in the help or completion loses it.
    if (!was.command.hidden && now.command.hidden)
      out_.add(Code::CommandHidden, path + ": shown command hidden", at);
    if (was.command.hidden && !now.command.hidden)
      out_.add(Code::CommandShown, path + ": hidden command now shown", at);
    compare_aliases(path, was, now);
    if (was.record != now.record) {
      out_.add(Code::RecordRenamed,
               path + ": record renamed from " + (was.record ? said(*was.record) : "(none)") + " to " +
                   (now.record ? said(*now.record) : "(none)"),
               at + "/record");
    }
    // The version's text is the release's number, which every release changes; only whether
    // there is a -V/--version is the command line's.
    if (was.has_version != now.has_version) {
      out_.add(now.has_version ? Code::VersionOptionAdded : Code::VersionOptionRemoved,
               path + (now.has_version ? ": --version added" : ": --version removed"), at + "/version");
    }
    const bool was_required = was.command.subcommand_required;
    const bool now_required = now.command.subcommand_required;
    if (was_required != now_required) {
      out_.add(
          now_required ? Code::SubcommandRequired : Code::SubcommandNoLongerRequired,
          path + (now_required ? ": a subcommand is now required" : ": a subcommand is no longer required"),
          at + "/subcommand_required");
    }
    if (was.record && now.record && !was.subcommands.empty() && !now.subcommands.empty() &&
        was_required != now_required) {
      // The member holding the chosen subcommand is optional exactly where none is required.
      out_.add(Code::SubcommandMemberChanged,
               path + ": record " + said(*now.record) + ": its subcommand's member changes from " +
                   subcommand_member(was_, was) + " to " + subcommand_member(now_, now),
               at + "/subcommand_required");
    }
    // Given nothing, a command that shows its help refuses the line; one that stops doing so
    // accepts a line it refused, which takes nothing away.
    if (was.command.help_on_empty != now.command.help_on_empty) {
      const bool shows = now.command.help_on_empty;
      out_.add(shows ? Code::HelpOnEmptyAdded : Code::HelpOnEmptyDropped,
               path + (shows ? ": given nothing, now shows its help"
                             : ": given nothing, no longer shows its help"),
               at + "/help_on_empty");
    }
    // The subcommands' order is the help's and the alternatives' of the record's variant, whose
    // index and type change with it.
    if (common_order_differs(was.subcommands, now.subcommands)) {
      if (was.record && now.record) {
        out_.add(Code::VariantOrderChanged,
                 path + ": subcommands listed in another order, and the alternatives of record " +
                     said(*now.record) + "'s variant with them",
                 at + "/subcommands");
      } else {
        out_.add(Code::SubcommandOrderChanged, path + ": subcommands listed in another order",
                 at + "/subcommands");
      }
    }
    compare_arguments(out_, was, now);
    compare_text(out_, path, "about text", was.command.about, now.command.about, at + "/about");
  }

  void compare_aliases(const std::string& path, const Command& was, const Command& now) {
    std::map<std::string_view, std::pair<bool, std::size_t>> old_aliases, new_aliases;
    for (std::size_t i = 0; i < was.aliases.size(); ++i)
      old_aliases[was.aliases[i].word] = {was.aliases[i].hidden, i};
    for (std::size_t i = 0; i < now.aliases.size(); ++i)
      new_aliases[now.aliases[i].word] = {now.aliases[i].hidden, i};
    for (const auto& [word, entry] : old_aliases) {
      const bool hidden = entry.first;
      const auto found = new_aliases.find(word);
      if (found == new_aliases.end()) {
        out_.add(Code::AliasRemoved, path + ": alias " + said(word) + " removed", Side::Released,
                 was.pointer + "/aliases/" + std::to_string(entry.second));
        continue;
      }
      const std::string at = now.pointer + "/aliases/" + std::to_string(found->second.second);
      if (!hidden && found->second.first) {
        // Policy, as for a command hidden.
        out_.add(Code::AliasHidden, path + ": shown alias " + said(word) + " hidden", at);
      } else if (hidden && !found->second.first) {
        out_.add(Code::AliasShown, path + ": hidden alias " + said(word) + " now shown", at);
      }
    }
    for (const auto& [word, entry] : new_aliases) {
      if (!old_aliases.contains(word))
        out_.add(Code::AliasAdded, path + ": alias " + said(word) + " added",
                 now.pointer + "/aliases/" + std::to_string(entry.second));
    }
  }

  const Description& was_;
  const Description& now_;
  Findings out_;
};

}  // namespace

std::vector<Difference> classify(const Description& released, const Description& current) {
  return Comparer(released, current).run();
}

Comparison compare(const json::Value& released, const json::Value& current, std::string_view released_name,
                   std::string_view current_name) {
  const ReadResult was = read_description(released);
  if (!was.description) return {{}, std::string(released_name) + ": " + was.error};
  const ReadResult now = read_description(current);
  if (!now.description) return {{}, std::string(current_name) + ": " + now.error};
  return {classify(*was.description, *now.description), {}};
}

}  // namespace zarn::gen::compat
