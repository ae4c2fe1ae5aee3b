#include "zarn/cmdline/complete.hpp"

#include <array>

#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/internal/word.hpp"

namespace zarn::cmdline {
namespace {

// Where the words before the one being completed leave a line. Unlike matching, reading goes on
// past a word the grammar refuses, so that a slip earlier on does not end completion.
class Reader {
 public:
  explicit Reader(const Command& root) : cmd_(&root) {}

  void read(std::string_view w) {
    if (pending_ != nullptr) {
      pending_ = nullptr;
      if (is_option_value(w)) return;
    }
    if (naming_) {
      name_command(w);
      return;
    }
    if (in_list_) return;
    if (!escaped_) {
      switch (classify(w)) {
        case WordKind::Escape: escaped_ = true; return;
        case WordKind::Long: {
          const LongWord l = split_long(w);
          if (const std::size_t i = find_long(l.name); i != npos) {
            mark(i);
            if (!cmd_->args[i].is_flag() && !l.has_value) pending_ = &cmd_->args[i];
          }
          mark_builtin(l.name == help_flag().long_name, l.name == version_flag().long_name);
          return;
        }
        case WordKind::Short: read_cluster(w); return;
        case WordKind::Value: break;
      }
      if (const Command* sub = cmd_->find_subcommand(w)) {
        enter(*sub);
        return;
      }
      if (w == "help" && cmd_->has_help_subcommand()) {
        naming_ = true;
        return;
      }
    }
    if (const Arg* a = take_positional(); a != nullptr && a->is_trailing) in_list_ = true;
  }

  Completion complete(std::string_view w) {
    Completion out;
    if (lost_) return out;
    if (naming_) {
      offer_commands(out, w);
      return out;
    }
    if (pending_ != nullptr) {
      if (is_option_value(w)) offer_value(out, *pending_, {});
      return out;
    }
    if (in_list_) return out;
    if (escaped_) {
      if (const Arg* a = next_positional()) offer_value(out, *a, {});
      return out;
    }
    switch (classify(w)) {
      case WordKind::Escape: break;
      case WordKind::Long: {
        const LongWord l = split_long(w);
        if (!l.has_value) break;
        if (const std::size_t i = find_long(l.name); i != npos && !cmd_->args[i].is_flag()) {
          offer_value(out, cmd_->args[i], w.substr(0, w.size() - l.value.size()));
        }
        return out;
      }
      case WordKind::Short:
        // A cluster that already holds an option's value completes that value.
        for (std::size_t j = 1; j < w.size(); ++j) {
          const std::size_t i = find_short(w[j]);
          if (i == npos) break;
          if (cmd_->args[i].is_flag()) continue;
          const std::string_view value = attached_short_value(w.substr(j + 1));
          if (j + 1 < w.size()) {
            offer_value(out, cmd_->args[i], w.substr(0, w.size() - value.size()));
            return out;
          }
          break;
        }
        break;
      case WordKind::Value:
        // A value to the parse, but here the first keystroke of an option.
        if (w == "-") break;
        if (!cmd_->subcommands.empty()) {
          offer_commands(out, w);
          return out;
        }
        // A free value offers nothing, lest options crowd out what the person means to write.
        if (const Arg* a = next_positional()) {
          offer_value(out, *a, {});
          return out;
        }
        break;
    }
    offer_options(out, w);
    return out;
  }

 private:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  void enter(const Command& sub) {
    cmd_ = &sub;
    given_.fill(false);
    help_given_ = version_given_ = false;
    positional_ = 0;
  }

  // After `help`, each word names a command one level further down.
  void name_command(std::string_view w) {
    if (const Command* sub = cmd_->find_subcommand(w)) {
      cmd_ = sub;
    } else if (w == "help" && cmd_->has_help_subcommand()) {
      cmd_ = &help_subcommand();
    } else {
      lost_ = true;
    }
  }

  void read_cluster(std::string_view w) {
    for (std::size_t j = 1; j < w.size(); ++j) {
      mark_builtin(w[j] == help_flag().short_name, w[j] == version_flag().short_name);
      const std::size_t i = find_short(w[j]);
      if (i == npos) return;
      mark(i);
      if (cmd_->args[i].is_flag()) continue;
      if (j + 1 == w.size()) pending_ = &cmd_->args[i];
      return;
    }
  }

  std::size_t find_long(std::string_view name) const {
    for (std::size_t i = 0; i < cmd_->args.size(); ++i) {
      if (!name.empty() && cmd_->args[i].long_name == name) return i;
    }
    return npos;
  }
  std::size_t find_short(char c) const {
    for (std::size_t i = 0; i < cmd_->args.size(); ++i) {
      if (c != '\0' && cmd_->args[i].short_name == c) return i;
    }
    return npos;
  }
  void mark(std::size_t i) {
    if (i < given_.size()) given_[i] = true;
  }
  bool given(std::size_t i) const { return i < given_.size() && given_[i]; }
  void mark_builtin(bool help, bool version) {
    help_given_ = help_given_ || help;
    version_given_ = version_given_ || version;
  }

  const Arg* next_positional() {
    const auto args = cmd_->args;
    while (positional_ < args.size() && !args[positional_].is_positional()) ++positional_;
    return positional_ < args.size() ? &args[positional_] : nullptr;
  }
  const Arg* take_positional() {
    const Arg* a = next_positional();
    if (a != nullptr) ++positional_;
    return a;
  }

  // Whether argument `x` may not be given beside one already given.
  bool conflicts_with_given(std::size_t x) const {
    const Command& c = *cmd_;
    for (std::size_t g = 0; g < c.args.size(); ++g) {
      if (!given(g) || g == x) continue;
      for (std::string_view id : c.args[x].conflicts) {
        if (!id.empty() && c.arg_named_by(g, id)) return true;
      }
      for (std::string_view id : c.args[g].conflicts) {
        if (!id.empty() && c.arg_named_by(x, id)) return true;
      }
      for (const Group& group : c.groups) {
        if (!group.multiple && c.arg_named_by(x, group.name) && c.arg_named_by(g, group.name)) return true;
      }
    }
    return false;
  }

  static void offer(Completion& out, std::string word, std::string_view description, std::string_view w) {
    if (word.starts_with(w)) out.candidates.push_back(Candidate{std::move(word), description});
  }

  void offer_commands(Completion& out, std::string_view w) const {
    for (const Command* sub : cmd_->subcommands) {
      if (!sub->hidden) offer(out, std::string(sub->name), sub->about, w);
    }
    if (cmd_->has_help_subcommand()) offer(out, "help", help_subcommand().about, w);
  }

  void offer_option(Completion& out, const Arg& a, std::string_view w) const {
    if (!a.long_name.empty()) offer(out, "--" + std::string(a.long_name), a.help_text, w);
    if (a.short_name != '\0') offer(out, std::string{'-', a.short_name}, a.help_text, w);
  }

  void offer_options(Completion& out, std::string_view w) const {
    for (std::size_t i = 0; i < cmd_->args.size(); ++i) {
      const Arg& a = cmd_->args[i];
      if (!a.is_positional() && !given(i) && !conflicts_with_given(i)) offer_option(out, a, w);
    }
    if (!help_given_) offer_option(out, help_flag(), w);
    if (!cmd_->version.empty() && !version_given_) offer_option(out, version_flag(), w);
  }

  // Only a path has values to offer: the names of files.
  static void offer_value(Completion& out, const Arg& a, std::string_view prefix) {
    if (a.type != ValueType::Path) return;
    out.files = true;
    out.file_prefix = prefix;
  }

  const Command* cmd_;
  std::array<bool, max_args> given_{};
  bool help_given_ = false;
  bool version_given_ = false;
  std::size_t positional_ = 0;
  const Arg* pending_ = nullptr;  // an option whose value is the next word
  bool escaped_ = false;          // after "--"
  bool in_list_ = false;          // a trailing list has begun
  bool naming_ = false;           // after `help`
  bool lost_ = false;             // `help` followed by a word that names no command
};

}  // namespace

Completion complete(const Command& root, Argv words, std::size_t index) {
  if (index > words.size()) index = words.size();
  if (index == 0) return {};
  Reader reader(root);
  for (std::size_t i = 1; i < index; ++i) reader.read(words[i]);
  return reader.complete(index < words.size() ? words[index] : std::string_view());
}

}  // namespace zarn::cmdline
