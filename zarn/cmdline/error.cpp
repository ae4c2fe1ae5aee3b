#include "zarn/cmdline/error.hpp"

#include <cstdio>
#include <cstdlib>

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
