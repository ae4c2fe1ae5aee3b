// The declarations of the delivery commands (zarn/cli/delivery.hpp): `send`, `ring`, `reply`.
// Every help text of these commands is here. Only the units that derive or read the grammar
// include this (zarn/cli/root_declarations.hpp gathers them all): a unit that parses and
// visits records includes the records alone and never evaluates a declaration.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/delivery.hpp"
#include "zarn/cmdline/declare.hpp"

namespace zarn::cli {

constexpr auto Send::declaration() {
  // A hidden alias: accepted like the word itself, reported as `send`, never listed in help.
  return cmdline::record(
      cmdline::command("send", "Send a message to a target perch (fire-and-forget)").alias("deliver"),
      cmdline::positional<&Send::target>(), cmdline::positional<&Send::from>(),
      cmdline::option<&Send::reply_to>().help("Reply to a sender (formerly standalone reply command)"),
      cmdline::flag<&Send::deferred>().help(
          "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
}

constexpr auto Ring::declaration() {
  // The about text names `ask` itself, so the alias stays out of the generated help.
  return cmdline::record(
      cmdline::command("ring", "Send a message and wait for reply (alias: ask)").alias("ask"),
      cmdline::positional<&Ring::target>(), cmdline::positional<&Ring::from>());
}

constexpr auto Reply::declaration() {
  return cmdline::record(cmdline::command("reply", "Deprecated: use `send --reply-to` instead").hide(),
                         cmdline::positional<&Reply::sender>(), cmdline::positional<&Reply::my_id>());
}

}  // namespace zarn::cli
