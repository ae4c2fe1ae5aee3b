// The `live` command: the fifteen subcommands for live agents, their lifecycle (start, stop,
// revive, signoff, fork), their Psyche state, pulses and the agent picker.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The subcommand records have a namespace of their own because `Stop`, `List` and `Signoff`
// also name top-level commands.
namespace zarn::cli::live {

// -- start ----------------------------------------------------------------------------------------

struct Start {
  std::string id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration();
  friend bool operator==(const Start&, const Start&) = default;
};

// -- stop -----------------------------------------------------------------------------------------

struct Stop {
  std::optional<std::string> id;
  bool all = false;

  static constexpr auto declaration();
  friend bool operator==(const Stop&, const Stop&) = default;
};

// -- list -----------------------------------------------------------------------------------------

struct List {
  bool all = false;
  bool offline = false;
  bool here = false;
  bool verbose = false;

  static constexpr auto declaration();
  friend bool operator==(const List&, const List&) = default;
};

// -- commune --------------------------------------------------------------------------------------

struct Commune {
  std::optional<std::string> self_id;

  static constexpr auto declaration();
  friend bool operator==(const Commune&, const Commune&) = default;
};

// -- pulse-wait -----------------------------------------------------------------------------------

struct PulseWait {
  std::uint64_t seconds = 0;

  static constexpr auto declaration();
  friend bool operator==(const PulseWait&, const PulseWait&) = default;
};

// -- list-psyches ---------------------------------------------------------------------------------

struct ListPsyches {
  static constexpr auto declaration();
  friend bool operator==(const ListPsyches&, const ListPsyches&) = default;
};

// -- psyche-download ------------------------------------------------------------------------------

struct PsycheDownload {
  std::optional<std::string> self_id;

  static constexpr auto declaration();
  friend bool operator==(const PsycheDownload&, const PsycheDownload&) = default;
};

// -- clear-psyche ---------------------------------------------------------------------------------

struct ClearPsyche {
  std::optional<std::string> self_id;

  static constexpr auto declaration();
  friend bool operator==(const ClearPsyche&, const ClearPsyche&) = default;
};

// -- suppress-drift -------------------------------------------------------------------------------

struct SuppressDrift {
  std::string self_id;
  std::string project;

  static constexpr auto declaration();
  friend bool operator==(const SuppressDrift&, const SuppressDrift&) = default;
};

// -- revive ---------------------------------------------------------------------------------------

struct Revive {
  std::string id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration();
  friend bool operator==(const Revive&, const Revive&) = default;
};

// -- boot-spine -----------------------------------------------------------------------------------

struct BootSpine {
  std::string id;

  static constexpr auto declaration();
  friend bool operator==(const BootSpine&, const BootSpine&) = default;
};

// -- signoff --------------------------------------------------------------------------------------

struct Signoff {
  std::string id;
  // Whatever word stands in the second place, kept as text rather than read as a yes or no.
  std::optional<std::string> has_psyche;
  std::optional<std::string> message;

  static constexpr auto declaration();
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// -- amend-signoff --------------------------------------------------------------------------------

struct AmendSignoff {
  std::string self_id;
  std::vector<std::string> message;

  static constexpr auto declaration();
  friend bool operator==(const AmendSignoff&, const AmendSignoff&) = default;
};

// -- fork -----------------------------------------------------------------------------------------

struct Fork {
  std::string src;
  std::string new_id;
  std::optional<std::uint64_t> period;

  static constexpr auto declaration();
  friend bool operator==(const Fork&, const Fork&) = default;
};

// -- pick-spec ------------------------------------------------------------------------------------

struct PickSpec {
  std::optional<std::string> resolve;

  static constexpr auto declaration();
  friend bool operator==(const PickSpec&, const PickSpec&) = default;
};

}  // namespace zarn::cli::live

namespace zarn::cli {

// The `live` subcommands, in declaration order: the order of the help listing and the dump.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::PsycheDownload, live::ClearPsyche, live::SuppressDrift, live::Revive, live::BootSpine,
                 live::Signoff, live::AmendSignoff, live::Fork, live::PickSpec>;

struct Live {
  // Never absent: `live` refuses to run without one of its subcommands.
  LiveCommands command;

  static constexpr auto declaration();
  friend bool operator==(const Live&, const Live&) = default;
};

}  // namespace zarn::cli
