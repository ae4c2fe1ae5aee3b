// The gate's report in its three formats: text for a person (the default), one JSON document for
// a program (docs/gate.schema.json), and GitHub Actions' annotation lines for a CI log. Each
// says the same findings, counts and verdict.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/gen/compat.hpp"

namespace zarn::gen::compat {

enum class Format : std::uint8_t { Text, Json, Github };
// "text", "json", "github"; nothing for another word.
std::optional<Format> format_named(std::string_view name);

struct ReportInput {
  std::string_view released_file, current_file;
  std::optional<std::string_view> released_version, current_version;
  const std::vector<Difference>& differences;
};

struct Report {
  std::string text;
  int status;  // exit_compatible or exit_breaking
};

Report render(Format format, const ReportInput& in);

// The table of codes as --help and docs/gate.md show it: "  CODE  CLASS  PROMISE\n      meaning".
std::string codes_table();

}  // namespace zarn::gen::compat
