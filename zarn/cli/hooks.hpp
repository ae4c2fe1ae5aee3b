// The hook handlers that Claude Code invokes, the alarm and maintenance commands, and the
// commands the tool spawns for itself (their words begin with `_`). Most are hidden: a person
// never types them, but the processes that do must keep parsing.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarn::cli {

// -- plugin-session-start -------------------------------------------------------------------------

struct PluginSessionStart {
  static constexpr auto declaration();
  friend bool operator==(const PluginSessionStart&, const PluginSessionStart&) = default;
};

// -- new-alarm ------------------------------------------------------------------------------------

// `message` takes the rest of the line, so an alarm text may contain words that look like
// options; `--message-file` must therefore come before the first message word.
struct NewAlarm {
  std::string self_id;
  std::string time_spec;
  std::optional<std::filesystem::path> message_file;
  std::vector<std::string> message;

  static constexpr auto declaration();
  friend bool operator==(const NewAlarm&, const NewAlarm&) = default;
};

// -- version-remind -------------------------------------------------------------------------------

// Retired, but block payloads already handed out may still invoke it.
struct VersionRemind {
  std::string old;

  static constexpr auto declaration();
  friend bool operator==(const VersionRemind&, const VersionRemind&) = default;
};

// -- hook-subagent-start, hook-subagent-stop ------------------------------------------------------

// Hook handlers read their event from stdin, so they take no arguments.
struct HookSubagentStart {
  static constexpr auto declaration();
  friend bool operator==(const HookSubagentStart&, const HookSubagentStart&) = default;
};

struct HookSubagentStop {
  static constexpr auto declaration();
  friend bool operator==(const HookSubagentStop&, const HookSubagentStop&) = default;
};

// -- list-working ---------------------------------------------------------------------------------

struct ListWorking {
  std::optional<std::string> self_id;

  static constexpr auto declaration();
  friend bool operator==(const ListWorking&, const ListWorking&) = default;
};

// -- _psyche-wrapper, _spine-wrapper, _touch-wrapper ----------------------------------------------

// Loops the tool spawns for itself, hidden because only the spawner writes their command lines.
struct PsycheWrapper {
  std::string self_id;
  std::uint64_t period = 0;
  std::uint32_t gen = 0;
  std::string session_name;

  static constexpr auto declaration();
  friend bool operator==(const PsycheWrapper&, const PsycheWrapper&) = default;
};

struct SpineWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr auto declaration();
  friend bool operator==(const SpineWrapper&, const SpineWrapper&) = default;
};

// Same arguments as `_spine-wrapper`, but a record of its own, so the two loops never mix up.
struct TouchWrapper {
  std::string spine_id;
  std::string touch_id;

  static constexpr auto declaration();
  friend bool operator==(const TouchWrapper&, const TouchWrapper&) = default;
};

// -- hook-check, hook-idle, hook-prompt -----------------------------------------------------------

struct HookCheck {
  static constexpr auto declaration();
  friend bool operator==(const HookCheck&, const HookCheck&) = default;
};

struct HookIdle {
  static constexpr auto declaration();
  friend bool operator==(const HookIdle&, const HookIdle&) = default;
};

struct HookPrompt {
  static constexpr auto declaration();
  friend bool operator==(const HookPrompt&, const HookPrompt&) = default;
};

// -- doctor ---------------------------------------------------------------------------------------

struct Doctor {
  bool fix = false;

  static constexpr auto declaration();
  friend bool operator==(const Doctor&, const Doctor&) = default;
};

// -- _echo-commune --------------------------------------------------------------------------------

// Both flags default to false so that the older Stop-hook and cadence callers, which pass
// neither, keep their behaviour.
struct EchoCommune {
  bool force = false;
  bool forward_to_self = false;
  std::string session_uuid;
  std::string self_id;
  std::string psyche_id;

  static constexpr auto declaration();
  friend bool operator==(const EchoCommune&, const EchoCommune&) = default;
};

}  // namespace zarn::cli
