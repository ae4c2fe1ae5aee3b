// The delivery commands: `send` and `ring` carry a message to another agent's perch; `reply`
// survives, hidden, for callers that predate `send --reply-to`. None of them takes the message
// text as an argument.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <optional>
#include <string>

namespace zarn::cli {

// -- send -----------------------------------------------------------------------------------------

struct Send {
  std::string target;
  std::optional<std::string> from;
  std::optional<std::string> reply_to;
  bool deferred = false;

  static constexpr auto declaration();
  friend bool operator==(const Send&, const Send&) = default;
};

// -- ring -----------------------------------------------------------------------------------------

struct Ring {
  std::string target;
  std::optional<std::string> from;

  static constexpr auto declaration();
  friend bool operator==(const Ring&, const Ring&) = default;
};

// -- reply ----------------------------------------------------------------------------------------

// Retired in favour of `send --reply-to`, yet kept as its own record: old callers get exactly
// what they asked for, never a rewritten `Send`.
struct Reply {
  std::string sender;
  std::optional<std::string> my_id;

  static constexpr auto declaration();
  friend bool operator==(const Reply&, const Reply&) = default;
};

}  // namespace zarn::cli
