// The matcher's refusals, and the checks of a walked line that may make one: each runs at most
// once a parse, and is built for size, apart from the walk.
#include "zarn/cmdline/internal/matcher.hpp"

namespace zarn::cmdline {

// Turns what is wrong with a command line into an Error in error_; the refusing functions return
// false, so that a caller can return the call itself. The error's kind and command are set first,
// and chained calls then add the word, the argument, a code or a tip. The later functions check
// one level of m_ at a time: fill_from_environment has to run before check_required, which accepts
// an environment value for a required argument, while check_conflicts looks only at what the
// command line gave. Depths count from one, so depth d means the command at levels_[d - 1].
bool Matcher::help_unknown(const Command& target, std::string_view w) {
  error_
      .emplace(ErrorKind::InvalidSubcommand, target,
               help_path_.empty() ? command_path(m_, m_.depth_) : std::move(help_path_))
      .program_name_size(m_.bin_name_.size())
      .word(w)
      .similar_among(Error::Similar::Subcommands);
  return false;
}

bool Matcher::unknown_long(std::string_view w, const internal::LongWord& l) {
  Error& e = raise(ErrorKind::UnexpectedArgument);
  // The length stops before an attached value: for --colour=red it is 6 + 2 = 8, the two dashes
  // and the name.
  e.word(w, l.name.empty() || !l.has_value ? w.size() : l.name.size() + 2);
  if (!l.name.empty()) e.similar_among(Error::Similar::LongOptions);
  if (has_positionals()) e.tip(Error::Tip::EscapeUnlessSimilar);
  names_positional(e, w, l);
  return false;
}

bool Matcher::builtin_value(std::string_view option, std::string_view value) {
  // The option has to come with both dashes, which are cut off here; any name other than help's is
  // taken for the version flag.
  const bool help = option.substr(2) == help_flag().long_name;
  raise(ErrorKind::TooManyValues).word(value).arg(help ? help_flag() : version_flag());
  return false;
}

bool Matcher::flag_value(const Arg& a, std::string_view value) {
  raise(ErrorKind::TooManyValues).word(value).arg(a);
  return false;
}

bool Matcher::value_missing(const Arg& a) {
  raise(ErrorKind::InvalidValue).arg(a).whole_word_of(m_.argv_[m_.argv_.size() - 1]);
  return false;
}

bool Matcher::value_is_option(const Arg& a, std::string_view dashes, std::string_view name,
                              std::string_view next) {
  raise(ErrorKind::InvalidValue)
      .arg(a)
      .code(ErrorCode::ValueLooksLikeOption)
      .whole_word_of(name)
      .quote(next)
      .tip(dashes.size() == 2 ? Error::Tip::AttachLong : Error::Tip::AttachShort);
  return false;
}

bool Matcher::unknown_short(std::string_view w, std::size_t j) {
  // The bytes of one UTF-8 character are kept together by taking in its continuation bytes
  // (10xxxxxx), so that the error never quotes half a character: for a two-byte letter len becomes
  // 2.
  std::size_t len = 1;
  while (j + len < w.size() && (static_cast<unsigned char>(w[j + len]) & 0xC0) == 0x80) ++len;
  Error& e = raise(ErrorKind::UnexpectedArgument);
  if (j == 1) {
    // "-x" begins the word, which a tip may quote whole.
    e.word(w, 1 + len);
    if (has_positionals()) e.tip(Error::Tip::Escape);
  } else {
    // Inside a cluster the letter gets a dash of its own: for -vx with j at 2 the word is -x,
    // found in -vx.
    e.word("-" + std::string(w.substr(j, len))).found_in(w);
  }
  return false;
}

bool Matcher::extra_word(std::string_view w, bool command_position) {
  if (!command_position) {
    raise(ErrorKind::UnexpectedArgument).word(w).code(ErrorCode::ExtraWord);
    return false;
  }
  raise(ErrorKind::InvalidSubcommand).word(w).similar_among(Error::Similar::Subcommands);
  return false;
}

// Needs a depth of at least 1. At depth 3 the error is about levels_[2], its path is the program's
// name followed by the commands at 1 and 2, and the commands above it are those at 0 and 1, the
// root first.
Error& Matcher::raise_at(ErrorKind kind, std::size_t depth) {
  Error& e = error_.emplace(kind, *m_.levels_[depth - 1].command, std::string(m_.bin_name_));
  for (std::size_t i = 1; i < depth; ++i) e.within(*m_.levels_[i].command);
  std::array<const Command*, max_depth> above{};
  for (std::size_t i = 0; i + 1 < depth; ++i) above[i] = m_.levels_[i].command;
  e.above(std::span<const Command* const>(above.data(), depth - 1));
  return e;
}

// The first giving is read from the argument's slot, so this has to run before the second one is
// stored there.
bool Matcher::used_twice(const Arg& a, std::size_t at, std::string_view value) {
  const Matches::Slot& first = slot(a);
  const bool same = a.is_flag() || (value.size() == first.text_size && value == first.text());
  raise(ErrorKind::ArgumentConflict)
      .arg(a)
      .code(ErrorCode::GivenTwice)
      .given_at(at, words_taken(a, at, value.data()), first.word_index,
                words_taken(a, first.word_index, first.text_data), same);
  return false;
}

// Handles an option that is unknown but has the name of a positional argument, such as --id=5
// beside <ID>. The search ends at the first positional with that name, even if no hint is added
// because it was already given, is trailing or has no usable value after it. before_filled tells
// whether the positionals declared earlier were all given on the line.
void Matcher::names_positional(Error& e, std::string_view w, const internal::LongWord& l) {
  const Command& c = cmd();
  bool before_filled = true;
  for (const Arg& p : c.args) {
    if (!p.is_positional()) continue;
    const bool given = slot(p).source == ValueSource::CommandLine;
    if (names(p, l.name)) {
      // The value must stay a value once the option's name is gone.
      const bool value_follows = l.has_value ? internal::is_option_value(l.value) : next_is_value(w);
      if (value_follows && !given && !p.is_trailing) e.names_positional(p, before_filled);
      return;
    }
    before_filled = before_filled && given;
  }
}

// Only the declared name is folded, to lower case with dashes: USER_ID is matched by user-id but
// not by a typed USER_ID.
bool Matcher::names(const Arg& p, std::string_view name) {
  const auto same = [&](std::string_view n) {
    if (n.size() != name.size() || n.empty()) return false;
    for (std::size_t i = 0; i < n.size(); ++i) {
      char x = n[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (x == '_') x = '-';
      if (x != name[i]) return false;
    }
    return true;
  };
  return same(p.id) || same(p.value_label);
}

bool Matcher::next_is_value(std::string_view w) {
  const Argv& argv = m_.argv_;
  for (std::size_t i = 1; i + 1 < argv.size(); ++i) {
    // Compares addresses, not text, so that a word occurring twice on the line is found at its own
    // place; w must therefore point into argv_.
    if (argv[i].data() == w.data()) return !argv[i + 1].empty() && internal::is_option_value(argv[i + 1]);
  }
  return false;
}

bool Matcher::own_kind_reads(const Arg& a, std::string_view value) {
  // Checked first, so that the kind's own check is only handed valid UTF-8.
  if (!is_valid_utf8(value)) {
    raise(ErrorKind::InvalidText).arg(a).word(value);
    return false;
  }
  std::string_view why;
  if (a.own_kind->check(value, why)) return true;
  raise(ErrorKind::ValueValidation).word(value).arg(a).problem(why);
  return false;
}

// The wording and the code are chosen separately: a whole number beyond its kind's limits may get
// no problem text, yet still carries OutOfRange, the same code within_range gives.
bool Matcher::refuse_number(const Arg& a, std::string_view value, internal::NumberError problem) {
  const ValueKind& kind = value_kind_of(a.type);
  raise(ErrorKind::ValueValidation)
      .word(value)
      .arg(a)
      // A whole number beyond its kind's limits is beyond its declared range too, which is said
      // instead. A double's reader refuses too many digits as well as too large a size, so a
      // double within its declared range may still be refused: its kind's limits are said.
      .problem(problem == internal::NumberError::OutOfRange && a.has_range && kind.is_integer()
                   ? std::string_view()
                   : number_problem(problem, kind))
      .code(problem == internal::NumberError::Empty       ? ErrorCode::EmptyValue
            : problem == internal::NumberError::Negative  ? ErrorCode::NegativeNumber
            : problem == internal::NumberError::NotDigits ? ErrorCode::NotANumber
                                                          : ErrorCode::OutOfRange);
  return false;
}

bool Matcher::conflict(const Matches::Level& l, std::size_t d, std::size_t i, std::size_t k) {
  const Command& c = *l.command;
  // The argument given later is the one refused, and the earlier one is named as its partner. Two
  // letters of one cluster share a word index; then i_later is false and k counts as the later,
  // which makes the order of the arguments matter to callers.
  const bool i_later = slot_at(l, i).word_index > slot_at(l, k).word_index;
  const std::size_t later = i_later ? i : k;
  const std::size_t earlier = i_later ? k : i;
  const Matches::Slot& ls = slot_at(l, later);
  const Matches::Slot& es = slot_at(l, earlier);
  raise_at(ErrorKind::ArgumentConflict, d)
      .arg(c.args[later])
      .conflicts_with(c.args[earlier])
      .code(ErrorCode::Conflict)
      .given_at(ls.word_index, words_taken(c.args[later], ls.word_index, ls.text_data), es.word_index,
                words_taken(c.args[earlier], es.word_index, es.text_data), false);
  return false;
}

bool Matcher::within_range(const Arg& a, std::string_view value, std::uint64_t number) {
  if (!outside_declared_range(a, number)) return true;
  raise(ErrorKind::ValueValidation).word(value).arg(a).code(ErrorCode::OutOfRange);
  return false;
}

bool Matcher::fill_from_environment(Matches::Level& l, std::size_t d) {
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    const Arg& a = c.args[i];
    Matches::Slot& s = slot_at(l, i);
    // A value from the command line wins, as only a slot that is still absent is filled.
    if (a.env_name.empty() || s.source != ValueSource::Absent) continue;
    const std::optional<std::string_view> value = env_->lookup(env_->context, a.env_name);
    if (!value) continue;
    std::uint64_t number = 0;
    // The refusal is about the command that declares the argument: its level is the current
    // one while the value is checked.
    const std::size_t depth = std::exchange(m_.depth_, d);
    const bool ok = check_value(a, *value, number);
    m_.depth_ = depth;
    if (!ok) {
      error_->from_environment();
      return false;
    }
    s.number = number;
    s.source = ValueSource::Environment;
    s.set_text(*value);
    // One past the last index of argv_, so it matches no word of the line.
    s.word_index = static_cast<std::uint32_t>(m_.argv_.size());
    if (a.is_required) ++l.required_given;
  }
  return true;
}

bool Matcher::check_conflicts(const Matches::Level& l, std::size_t d) {
  const Command& c = *l.command;
  // Values from the environment are left out, so a variable that is set cannot conflict with an
  // option the user typed.
  const auto given = [&](std::size_t k) { return slot_at(l, k).source == ValueSource::CommandLine; };
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (!given(i)) continue;
    if (const std::size_t k = internal::declared_conflict(c, i, given); k < c.args.size())
      return conflict(l, d, i, k);
  }
  for (const Group& g : c.groups) {
    // A group whose members may be given together constrains nothing here.
    if (g.multiple) continue;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (!given(i) || !c.arg_named_by(i, g.name)) continue;
      // Second member first: when both came in one cluster, the first member is named.
      if (const std::size_t k = internal::exclusive_partner(c, g, i, given); k < c.args.size())
        return conflict(l, d, k, i);
      // One given member has been tried against the others, so the rest of the group is not gone
      // through again.
      break;
    }
  }
  return true;
}

bool Matcher::check_required(const Matches::Level& l, std::size_t d) {
  if (!any_missing(l)) return true;
  const Command& c = *l.command;
  std::uint32_t missing = 0;
  std::uint32_t given = 0;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    const ValueSource source = slot_at(l, i).source;
    // Bit i stands for argument i, so indexes must stay below 32: with arguments 0 and 2 missing
    // the mask is 5. If only a required group is unmet, missing stays 0.
    if (c.args[i].is_required && source == ValueSource::Absent) missing |= std::uint32_t{1} << i;
    if (source == ValueSource::CommandLine) given |= std::uint32_t{1} << i;
  }
  raise_at(ErrorKind::MissingRequiredArgument, d).missing(missing, given);
  return false;
}

// The two rules differ: a required argument is met by a value from any source, but a required
// group only by a member given on the command line. A required group without members is therefore
// always missing.
bool Matcher::any_missing(const Matches::Level& l) {
  const Command& c = *l.command;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (c.args[i].is_required && slot_at(l, i).source == ValueSource::Absent) return true;
  }
  for (const Group& g : c.groups) {
    if (!g.required) continue;
    bool any = false;
    for (std::size_t i = 0; i < c.args.size() && !any; ++i) {
      any = c.arg_named_by(i, g.name) && slot_at(l, i).source == ValueSource::CommandLine;
    }
    if (!any) return true;
  }
  return false;
}

}  // namespace zarn::cmdline
