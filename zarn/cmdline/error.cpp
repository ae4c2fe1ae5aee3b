/*
 * Gives error kinds, codes and repairs their names in text, ties an error to the word of the line
 * it came from, and applies a repair to a line. `Error::word` copies the offending text and notes
 * its address; `Error::locate` later turns that address into an index of the argument vector and
 * drops it. So `word` must come before `locate`, and `locate` needs an argument vector over the
 * same storage that the word was cut from. `apply_fix` stands apart from this state: it works on a
 * copy of the line and leaves the given one as it was.
 */
#include "zarn/cmdline/error.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

// The switch has no default, so that a compiler can warn when a new kind lacks a name; the return
// after it serves only a value outside the enumeration.
std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InvalidValue: return "invalid-value";
    case ErrorKind::UnexpectedArgument: return "unexpected-argument";
    case ErrorKind::InvalidSubcommand: return "invalid-subcommand";
    case ErrorKind::ValueValidation: return "value-validation";
    case ErrorKind::TooManyValues: return "too-many-values";
    case ErrorKind::ArgumentConflict: return "argument-conflict";
    case ErrorKind::MissingRequiredArgument: return "missing-required-argument";
    case ErrorKind::MissingSubcommand: return "missing-subcommand";
    case ErrorKind::InvalidText: return "invalid-text";
    case ErrorKind::DisplayHelp: return "display-help";
    case ErrorKind::DisplayHelpOnMissing: return "display-help-on-missing";
    case ErrorKind::DisplayVersion: return "display-version";
  }
  return "unknown";
}

// These names repeat those of `error_codes` in the header, so a new code has to be added with the
// same spelling in both places.
std::string_view code_name(ErrorCode code) {
  switch (code) {
    case ErrorCode::MissingValue: return "missing_value";
    case ErrorCode::ValueLooksLikeOption: return "value_looks_like_option";
    case ErrorCode::UnknownOption: return "unknown_option";
    case ErrorCode::ExtraWord: return "extra_word";
    case ErrorCode::UnknownSubcommand: return "unknown_subcommand";
    case ErrorCode::InvalidChoice: return "invalid_choice";
    case ErrorCode::EmptyValue: return "empty_value";
    case ErrorCode::NegativeNumber: return "negative_number";
    case ErrorCode::NotANumber: return "not_a_number";
    case ErrorCode::OutOfRange: return "out_of_range";
    case ErrorCode::ValueToFlag: return "value_to_flag";
    case ErrorCode::GivenTwice: return "given_twice";
    case ErrorCode::Conflict: return "conflict";
    case ErrorCode::MissingArgument: return "missing_argument";
    case ErrorCode::MissingSubcommand: return "missing_subcommand";
    case ErrorCode::InvalidUtf8: return "invalid_utf8";
    case ErrorCode::HelpOnEmpty: return "help_on_empty";
    case ErrorCode::HelpRequested: return "help_requested";
    case ErrorCode::VersionRequested: return "version_requested";
  }
  return "unknown";
}

// An `ArgumentConflict` raised without a code reads as `GivenTwice`, and `other_arg()` then falls
// back to the argument itself; two different arguments in conflict need `Conflict` set explicitly.
ErrorCode Error::code() const {
  if (code_ != no_code) return static_cast<ErrorCode>(code_);
  // Where nothing more precise was said, the kind's first code in the table's order.
  switch (kind_) {
    case ErrorKind::InvalidValue: return ErrorCode::MissingValue;
    case ErrorKind::UnexpectedArgument: return ErrorCode::UnknownOption;
    case ErrorKind::InvalidSubcommand: return ErrorCode::UnknownSubcommand;
    case ErrorKind::ValueValidation: return ErrorCode::InvalidChoice;
    case ErrorKind::TooManyValues: return ErrorCode::ValueToFlag;
    case ErrorKind::ArgumentConflict: return ErrorCode::GivenTwice;
    case ErrorKind::MissingRequiredArgument: return ErrorCode::MissingArgument;
    case ErrorKind::MissingSubcommand: return ErrorCode::MissingSubcommand;
    case ErrorKind::InvalidText: return ErrorCode::InvalidUtf8;
    case ErrorKind::DisplayHelp: return ErrorCode::HelpRequested;
    case ErrorKind::DisplayHelpOnMissing: return ErrorCode::HelpOnEmpty;
    case ErrorKind::DisplayVersion: return ErrorCode::VersionRequested;
  }
  return ErrorCode::UnknownOption;
}

Error& Error::word(std::string_view w, std::size_t shown) {
  word_.assign(w.data(), w.size());
  // The default `shown`, npos, is cut down to the word's length. For "--name=value" with `shown`
  // 6, all 12 bytes are kept and `offending_word()` gives "--name".
  shown_size_ = shown < w.size() ? shown : w.size();
  // An empty word keeps its address, since an empty value can still be found in the line; a
  // non-empty word with nothing shown gets null, which turns the search in `locate` off.
  word_source_ = shown_size_ != 0 || w.empty() ? w.data() : nullptr;
  return *this;
}

Error& Error::locate(const Argv& argv, std::size_t from) {
  // A word is found by its address: the same text may stand at several places in the line.
  const std::less_equal<const char*> at_or_before;
  // With no word after the program there is nothing to search, and the null source also stops the
  // loop before an index wrapped round from size 0 is used.
  if (argv.size() < 2) word_source_ = nullptr;
  // An empty value attached with '=' ("--timeout=") lies just past its word.
  const bool empty = word_source_ != nullptr && shown_size_ == 0 && !whole_word_;
  // Goes backwards and ends before index 0, the program's name.
  for (std::size_t i = from < argv.size() ? from : argv.size() - 1; word_source_ != nullptr && i >= 1; --i) {
    const std::string_view w = argv[i];
    // An empty word spans no address, so it can match only by equality. For "--timeout=" the
    // value's address is the start plus 10, one past the last byte, which the half-open range
    // leaves out and the '=' case takes in.
    const bool inside = w.empty() ? w.data() == word_source_
                                  : (at_or_before(w.data(), word_source_) &&
                                     !at_or_before(w.data() + w.size(), word_source_)) ||
                                        (empty && w.data() + w.size() == word_source_ && w.back() == '=');
    if (inside) {
      word_index_ = static_cast<std::uint32_t>(i);
      break;
    }
  }
  // The address is of use only while the caller's words exist, so it is not kept beyond this call.
  word_source_ = nullptr;
  // The index may also come from `given_at`, without a search.
  if (word_index_ != no_index && word_index_ < argv.size()) {
    const std::string_view w = argv[word_index_];
    if (whole_word_) {
      word_.assign(w.data(), w.size());
      shown_size_ = w.size();
    } else if (w != std::string_view(word_)) {
      // Kept only when it differs from `word_`, to which `line_word()` falls back.
      line_word_.assign(w.data(), w.size());
    }
  }
  return *this;
}

std::string_view op_name(Edit::Op op) {
  switch (op) {
    case Edit::Op::Replace: return "replace";
    case Edit::Op::Insert: return "insert";
    case Edit::Op::Remove: return "remove";
  }
  return "replace";
}

std::string_view applicability_name(Applicability a) {
  switch (a) {
    case Applicability::Exact: return "exact";
    case Applicability::ChangesMeaning: return "changes_meaning";
    case Applicability::Unknown: return "unknown";
  }
  return "unknown";
}

std::vector<std::string> apply_fix(const Fix& fix, std::span<const std::string_view> line) {
  // Each index is one of the line as given: every word keeps a slot, and an insertion goes
  // before the slot's word.
  std::vector<std::vector<std::string>> before(line.size() + 1);
  // A removed word is an empty optional, which keeps it apart from an empty string, a word that
  // must stay.
  std::vector<std::optional<std::string>> words(line.begin(), line.end());
  for (const Edit& e : fix.edits) {
    // An edit beyond the line is skipped; the index just past the last word is valid for an
    // insertion alone.
    if (e.index > line.size() || (e.op != Edit::Op::Insert && e.index == line.size())) continue;
    switch (e.op) {
      case Edit::Op::Replace: words[e.index] = e.text; break;
      case Edit::Op::Insert: before[e.index].push_back(e.text); break;
      case Edit::Op::Remove: words[e.index].reset(); break;
    }
  }
  std::vector<std::string> out;
  // For "zarn a b", inserting "--" at 1 and removing 2 gives "zarn -- a": the removal does not
  // shift with the insertion.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    for (std::string& w : before[i]) out.push_back(std::move(w));
    if (i < line.size() && words[i]) out.push_back(std::move(*words[i]));
  }
  return out;
}

namespace detail {

// Ends the program and never returns. A null `held` means that the result holds a value.
void bad_result_access(const char* read, const Error* held) {
  if (held != nullptr) {
    const std::string_view kind = kind_name(held->kind());
    std::fprintf(stderr, "Result::%s read while the result holds an error of kind %.*s\n", read,
                 static_cast<int>(kind.size()), kind.data());
  } else {
    std::fprintf(stderr, "Result::%s read while the result holds a value\n", read);
  }
  std::abort();
}

}  // namespace detail

}  // namespace zarn::cmdline
