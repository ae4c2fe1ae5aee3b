#include "zarn/cmdline/error.hpp"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "zarn/cmdline/result.hpp"

namespace zarn::cmdline {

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

Error& Error::word(std::string_view w, std::size_t shown) {
  word_.assign(w.data(), w.size());
  shown_size_ = shown < w.size() ? shown : w.size();
  word_source_ = shown_size_ != 0 || w.empty() ? w.data() : nullptr;
  return *this;
}

Error& Error::locate(const Argv& argv, std::size_t from) {
  // A word is found by its address: the same text may stand at several places in the line.
  const std::less_equal<const char*> at_or_before;
  if (argv.size() < 2) word_source_ = nullptr;
  for (std::size_t i = from < argv.size() ? from : argv.size() - 1; word_source_ != nullptr && i >= 1; --i) {
    const std::string_view w = argv[i];
    const bool inside =
        w.empty() ? w.data() == word_source_
                  : at_or_before(w.data(), word_source_) && !at_or_before(w.data() + w.size(), word_source_);
    if (inside) {
      word_index_ = static_cast<std::uint32_t>(i);
      break;
    }
  }
  word_source_ = nullptr;
  return *this;
}

namespace detail {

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
