// The dump names of zarn's records (zarn/cli/fields.hpp), in the shape of its commands, for the
// generator to write beside each command. Read at run time, so that the generator compiles
// without evaluating the grammar.
#pragma once

#include "tools/docs.hpp"
#include "zarn/cli/fields.hpp"
#include "zarn/cmdline/command.hpp"

namespace docs {

inline RecordNames record_names(const zarn::cmdline::Command& command) {
  RecordNames out{zarn::cli::record_name(command), {}};
  for (const zarn::cmdline::Command* sub : command.subcommands) out.subcommands.push_back(record_names(*sub));
  return out;
}

}  // namespace docs
