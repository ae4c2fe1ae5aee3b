// Colour and width for a terminal: what NO_COLOR, TERM and COLUMNS ask, against a pseudo-terminal
// of a known size, so that the rules are checked where they apply and not only through a shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "zarn/cmdline/terminal.hpp"

namespace {

// A pseudo-terminal `columns` wide, open on both sides for the test's duration.
class Terminal {
 public:
  explicit Terminal(unsigned short columns) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    ::ioctl(master_, TIOCSWINSZ, &size);
    if (const char* name = ::ptsname(master_)) slave_ = ::open(name, O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  int fd() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Sets or unsets an environment variable for the test's duration.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ~Variable() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

struct Setting {
  const char* no_color;  // null: unset
  const char* term;
  const char* columns;
  bool color;
  std::size_t width;
};

void PrintTo(const Setting& s, std::ostream* os) {
  const auto shown = [](const char* v) {
    return v == nullptr ? std::string("unset") : '"' + std::string(v) + '"';
  };
  *os << "NO_COLOR=" << shown(s.no_color) << " TERM=" << shown(s.term) << " COLUMNS=" << shown(s.columns);
}

class TerminalOptions : public ::testing::TestWithParam<Setting> {};

TEST_P(TerminalOptions, FollowTheEnvironmentOnATerminal) {
  const Terminal terminal(57);
  ASSERT_GE(terminal.fd(), 0) << "no pseudo-terminal";
  const Setting& s = GetParam();
  const Variable no_color("NO_COLOR", s.no_color);
  const Variable term("TERM", s.term);
  const Variable columns("COLUMNS", s.columns);
  const zarn::cmdline::RenderOptions options = zarn::cmdline::render_options_for(terminal.fd());
  EXPECT_EQ(options.color, s.color);
  EXPECT_EQ(options.width, s.width);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TerminalOptions,
    ::testing::Values(Setting{nullptr, nullptr, nullptr, true, 57}, Setting{"", "xterm", nullptr, true, 57},
                      Setting{"1", "xterm", nullptr, false, 57}, Setting{nullptr, "dumb", nullptr, false, 57},
                      Setting{nullptr, "dumber", "70", true, 70}, Setting{"", "dumb", "x", false, 57}));

// CLICOLOR_FORCE asks for colour off a terminal too, and on a dumb one; NO_COLOR wins over it.
TEST(TerminalOptions, ColourIsForcedByClicolorForceUnlessNoColorIsSet) {
  const Terminal terminal(57);
  ASSERT_GE(terminal.fd(), 0) << "no pseudo-terminal";
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const struct {
    const char* force;
    const char* no_color;
    const char* term;
    bool on_terminal;
    bool color;
  } rows[] = {
      {"1", nullptr, "xterm", false, true}, {"yes", nullptr, "dumb", true, true},
      {"1", nullptr, nullptr, true, true},  {"1", "1", "xterm", true, false},
      {"1", "1", "xterm", false, false},    {"0", nullptr, "xterm", false, false},
      {"", nullptr, "xterm", false, false}, {"0", nullptr, "xterm", true, true},
  };
  for (const auto& row : rows) {
    const Variable force("CLICOLOR_FORCE", row.force);
    const Variable no_color("NO_COLOR", row.no_color);
    const Variable term("TERM", row.term);
    const int fd = row.on_terminal ? terminal.fd() : pipe_ends[1];
    EXPECT_EQ(zarn::cmdline::render_options_for(fd).color, row.color)
        << "CLICOLOR_FORCE=" << row.force << " NO_COLOR=" << (row.no_color ? row.no_color : "unset")
        << " TERM=" << (row.term ? row.term : "unset") << (row.on_terminal ? " on a terminal" : " off one");
  }
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

TEST(TerminalOptionsOffATerminal, NeverColourAndTakeColumns) {
  const Variable no_color("NO_COLOR", nullptr);
  const Variable columns("COLUMNS", "61");
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const zarn::cmdline::RenderOptions options = zarn::cmdline::render_options_for(pipe_ends[1]);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  EXPECT_FALSE(options.color);
  EXPECT_EQ(options.width, 61U);
}

}  // namespace
