// The perch and session commands: listing, identifying, stopping and rebooting agents, and
// cleaning up or resuming sessions. `signoff` and `stash` are retired but still parse, hidden,
// into their own records.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <optional>
#include <string>

namespace zarn::cli {

// -- list -----------------------------------------------------------------------------------------

struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  static constexpr auto declaration();
  friend bool operator==(const List&, const List&) = default;
};

// -- whoami ---------------------------------------------------------------------------------------

struct Whoami {
  static constexpr auto declaration();
  friend bool operator==(const Whoami&, const Whoami&) = default;
};

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  std::optional<std::string> id;
  bool all = false;

  static constexpr auto declaration();
  friend bool operator==(const Stop&, const Stop&) = default;
};

// -- cleanup-session ------------------------------------------------------------------------------

struct CleanupSession {
  std::optional<std::string> session_id;

  static constexpr auto declaration();
  friend bool operator==(const CleanupSession&, const CleanupSession&) = default;
};

// -- gsd-setup ------------------------------------------------------------------------------------

struct GsdSetup {
  static constexpr auto declaration();
  friend bool operator==(const GsdSetup&, const GsdSetup&) = default;
};

// -- reboot ---------------------------------------------------------------------------------------

struct Reboot {
  std::optional<std::string> id;

  static constexpr auto declaration();
  friend bool operator==(const Reboot&, const Reboot&) = default;
};

// -- signoff and stash ----------------------------------------------------------------------------

// Both retired commands keep their own records so that old callers are never silently rerouted
// to `live signoff`. `has_psyche` is text, not a flag: it holds whatever word stands there.
struct Signoff {
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto declaration();
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

struct Stash {
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto declaration();
  friend bool operator==(const Stash&, const Stash&) = default;
};

// -- session-resume -------------------------------------------------------------------------------

struct SessionResume {
  static constexpr auto declaration();
  friend bool operator==(const SessionResume&, const SessionResume&) = default;
};

}  // namespace zarn::cli
