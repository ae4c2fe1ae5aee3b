#include "zarn/cmdline/complete.hpp"

#include <array>
#include <functional>
#include <span>

#include "zarn/cmdline/internal/walk.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"

namespace zarn::cmdline {
namespace {

// A lenient reader of the walk: it reads on past a word the grammar refuses, so that a slip
// earlier on does not end completion, and records what was given on the command in use.
class Given {
 public:
  explicit Given(const Command& root) : cmd_(&root) {}

  void descend(std::size_t position) {
    // A global option given above stays given: the parse refuses it a second time below.
    for (std::size_t i = 0; i < cmd_->args.size(); ++i) {
      if (cmd_->args[i].is_global && given_[i]) mark_global(cmd_->args[i]);
    }
    cmd_ = cmd_->subcommands[position];
    given_.fill(false);
    help_ = version_ = false;
  }
  bool flag(const Arg& a, std::size_t) { return mark(a); }
  bool value(const Arg& a, std::string_view, std::size_t) { return mark(a); }
  bool list_begin(const Arg&, std::size_t) { return true; }
  bool list_more(const Arg&, std::size_t) { return true; }
  bool help_asked() { return help_ = true; }
  bool version_asked() { return version_ = true; }
  bool help_names(const Command&) { return true; }
  bool help_end(const Command&) { return true; }
  bool help_unknown(const Command&, std::string_view) { return true; }
  bool unknown_long(std::string_view, const internal::LongWord&) { return true; }
  bool builtin_value(std::string_view option, std::string_view) {
    return option == "--help" ? help_asked() : version_asked();
  }
  bool flag_value(const Arg& a, std::string_view) { return mark(a); }
  // The option's value is the word being completed: not given yet.
  bool value_missing(const Arg&) { return true; }
  bool value_is_option(const Arg& a, std::string_view, std::string_view, std::string_view) { return mark(a); }
  bool unknown_short(std::string_view, std::size_t) { return true; }
  bool extra_word(std::string_view, bool) { return true; }

  bool given(const Arg& a) const {
    if (own(a)) return given_[index(a)];
    for (std::size_t i = 0; i < globals_given_; ++i) {
      if (globals_[i] == &a) return true;
    }
    return false;
  }
  bool help_given() const { return help_; }
  bool version_given() const { return version_; }

  // Whether `a` may not be given beside what was given: the parse refuses a repeat and a
  // conflict, either way round.
  bool excluded(const Arg& a) const {
    const Command& c = *cmd_;
    if (given(a) && !a.repeats) return true;
    if (!own(a)) return false;
    const ArgFacts facts(c, a);
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      if (given_[k] && facts.conflicts_with(c.args[k])) return true;
    }
    return false;
  }

 private:
  std::size_t index(const Arg& a) const { return static_cast<std::size_t>(&a - cmd_->args.data()); }
  bool own(const Arg& a) const {
    return std::less_equal<>{}(cmd_->args.data(), &a) &&
           std::less<>{}(&a, cmd_->args.data() + cmd_->args.size());
  }
  bool mark(const Arg& a) {
    if (own(a)) {
      if (const std::size_t i = index(a); i < given_.size()) given_[i] = true;
      return true;
    }
    mark_global(a);
    return true;
  }
  // A global option of a command above: one of at most `max_depth * max_args`.
  void mark_global(const Arg& a) {
    if (globals_given_ < globals_.size()) globals_[globals_given_++] = &a;
  }

  const Command* cmd_;
  std::array<bool, max_args> given_{};
  std::array<const Arg*, max_depth * max_args> globals_{};
  std::size_t globals_given_ = 0;
  bool help_ = false;
  bool version_ = false;
};

void offer(Completion& out, std::string word, std::string_view description, std::string_view w) {
  if (word.starts_with(w)) out.candidates.push_back(Candidate{std::move(word), description});
}

void offer_commands(Completion& out, const Command& c, std::string_view w) {
  Listing(c).commands([&](const Command& sub) { offer(out, std::string(sub.name), sub.about, w); });
}

// The options that the parse would still take: none given twice, none beside one it conflicts
// with, the built-in help and version once each.
void offer_options(Completion& out, const Command& c, std::span<const Command* const> above,
                   const Given& given, std::string_view w) {
  Listing(c, above).options([&](const Arg& a) {
    if (&a == &help_flag()      ? given.help_given()
        : &a == &version_flag() ? given.version_given()
                                : given.excluded(a))
      return;
    OptionSpelling spelled = ArgFacts(c, a).spelling();
    if (!spelled.long_form.empty()) offer(out, std::move(spelled.long_form), a.help_text, w);
    if (!spelled.short_form.empty()) offer(out, std::move(spelled.short_form), a.help_text, w);
  });
}

// Only a path and an argument with choices have values to offer, the names of files or the
// choices, and only where the parse would take one: not for an option already given, which the
// parse refuses to take twice. `prefix` is what the word holds before the value ("--format=").
bool offer_files(Completion& out, const Arg& a, const Given& given, std::string_view prefix,
                 std::string_view w = {}) {
  // An option given again takes another value wherever it stands.
  const bool takes_value = !given.given(a) || a.repeats;
  if (!a.choices.empty() && takes_value) {
    for (std::string_view choice : a.choices) offer(out, std::string(prefix) + std::string(choice), {}, w);
    return true;
  }
  if (a.type != ValueType::Path || !takes_value) return false;
  out.files = true;
  out.file_prefix = prefix;
  return true;
}

}  // namespace

Completion complete(const Command& root, Argv words, std::size_t index) {
  if (index > words.size()) index = words.size();
  if (index == 0) return {};
  const std::string_view w = index < words.size() ? words[index] : std::string_view();
  Given given(root);
  internal::Walk<Given> walk(root, words, index, given);
  walk.run();
  const Command& c = walk.command();

  Completion out;
  if (walk.naming()) {
    if (walk.named() != nullptr) offer_commands(out, *walk.named(), w);
    return out;
  }
  if (const Arg* list = walk.list()) {
    // Every later word of a list is one of its values: file names, for a list of paths.
    out.files = list->type == ValueType::Path;
    for (std::string_view choice : list->choices) offer(out, std::string(choice), {}, w);
    return out;
  }
  if (const Arg* a = walk.pending()) {
    // A detached value beginning with '-' is an option to the parse, but for "-" and negative
    // numbers: a file whose name begins with '-' cannot be given there.
    if (w.empty() || w[0] != '-') offer_files(out, *a, given, {}, w);
    return out;
  }
  if (walk.escaped()) {
    if (const Arg* a = walk.next_positional()) offer_files(out, *a, given, {}, w);
    return out;
  }
  if (const auto attached = walk.attached_value(w); attached.arg != nullptr) {
    offer_files(out, *attached.arg, given, attached.before, w);
    return out;
  }
  switch (internal::classify(w)) {
    case internal::WordKind::Long: {
      // "--name=" for a flag or for no option at all: nothing can follow the '='.
      if (internal::split_long(w).has_value) return out;
      break;
    }
    case internal::WordKind::Escape:
    case internal::WordKind::Short: break;
    case internal::WordKind::Value:
      // A value to the parse, but here the first keystroke of an option.
      if (w == "-") break;
      if (!c.subcommands.empty()) {
        offer_commands(out, c, w);
        return out;
      }
      if (const Arg* a = walk.next_positional()) {
        // A word already begun is the value; an empty one may still be an option, which is
        // what a person sees at a slot of free text.
        if (offer_files(out, *a, given, {}, w) || !w.empty()) return out;
      }
      break;
  }
  offer_options(out, c, walk.above(), given, w);
  return out;
}

}  // namespace zarn::cmdline
