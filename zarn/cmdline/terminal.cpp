#include "zarn/cmdline/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace zarn::cmdline {

namespace {

// The columns of the terminal that `fd` is on, or nothing when it is on none.
std::optional<std::size_t> terminal_columns(int fd) {
  winsize size{};
  if (isatty(fd) == 0 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  return size.ws_col;
}

}  // namespace

std::optional<std::size_t> columns_width(std::string_view columns) {
  if (columns.empty()) return std::nullopt;
  std::size_t n = 0;
  for (char c : columns) {
    if (c < '0' || c > '9') return std::nullopt;
    n = std::min(n * 10 + static_cast<std::size_t>(c - '0'), max_width + 1);  // no overflow
  }
  if (n == 0) return std::nullopt;
  return std::min(n, max_width);
}

RenderOptions render_options_for(int fd) {
  RenderOptions options;
  // An empty variable counts as unset, as `VAR= zarn ...` is written to unset it.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const char* force = std::getenv("CLICOLOR_FORCE");
  const char* term = std::getenv("TERM");
  if (set("NO_COLOR")) {
    options.color = false;
  } else if (set("CLICOLOR_FORCE") && std::string_view(force) != "0") {
    options.color = true;
  } else {
    options.color = isatty(fd) != 0 && (term == nullptr || std::string_view(term) != "dumb");
  }
  const char* columns = std::getenv("COLUMNS");
  if (auto width = columns_width(columns == nullptr ? "" : columns)) {
    options.width = *width;
    return options;
  }
  for (const int on : {fd, STDERR_FILENO, STDIN_FILENO}) {
    if (auto width = terminal_columns(on)) {
      options.width = std::min(*width, max_width);
      break;
    }
  }
  return options;
}

}  // namespace zarn::cmdline
