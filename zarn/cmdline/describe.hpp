// A command described as JSON, as a program that reads the grammar needs it: the object that the
// description of a whole command line lists for each command (docs/commands.schema.json), which
// a program built on the engine also prints as its help in JSON (cmdline/json.hpp).
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zarn/cmdline/command.hpp"
#include "zarn/cmdline/json_writer.hpp"

namespace zarn::cmdline {

// The description of `command`, named by `path` from the root ("zarn live start"), whose record
// is named `record` (empty when it has none).
void describe_command(JsonWriter& out, const Command& command, std::string_view path,
                      std::string_view record);

// The description of an argument of `command`, as its facts (cmdline/listing.hpp) say it;
// `position` is its place among the positional ones.
void describe_arg(JsonWriter& out, const Command& command, const Arg& arg,
                  std::optional<std::size_t> position);
// The same of a built-in argument, which every command has and which conflicts with nothing.
void describe_arg(JsonWriter& out, const Arg& arg, std::optional<std::size_t> position);

}  // namespace zarn::cmdline
