// The whole grammar's declarations: the root's here, and each command group's from its own
// header. Only root.cpp includes this: it derives and checks the grammar once, and answers what
// other units ask of the records at run time (zarn/cli/fields.hpp), so that editing a help text
// recompiles one unit. A unit that parses and visits records includes zarn/cli/root.hpp alone.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cli/delivery_declarations.hpp"
#include "zarn/cli/hooks_declarations.hpp"
#include "zarn/cli/listener_declarations.hpp"
#include "zarn/cli/live_declarations.hpp"
#include "zarn/cli/perch_declarations.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/version.hpp"

namespace zarn::cli {

constexpr auto Cli::declaration() {
  return cmdline::record(cmdline::command("zarn", "Carrier zarn messaging for Claude Code")
                             .with_version(zarn::version)
                             .help_when_empty(),
                         cmdline::subcommands<&Cli::command>())
      .named("Cli");
}

}  // namespace zarn::cli
