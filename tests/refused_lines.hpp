// The lines the grammar refuses, with the kind of each refusal and the command that raises it:
// the table of the grammar's tests, shared with the program that writes every line's JSON
// (json_lines.cpp).
#pragma once

#include <ostream>
#include <string_view>

#include "tests/case_names.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cmdline/error.hpp"

namespace zarn::test {

using zarn::cmdline::ErrorKind;

struct Refused {
  Words words;
  ErrorKind kind;
  std::string_view
      raised_by;  // the words of the command that refuses the line ("live start"); empty: the root
};

inline void PrintTo(const Refused& c, std::ostream* os) { *os << zarn::test::command_line("zarn", c.words); }

inline const Refused refused_lines[] = {
    {{"send"}, ErrorKind::MissingRequiredArgument, "send"},
    {{"deliver", "--deferred"}, ErrorKind::MissingRequiredArgument, "send"},
    {{"ask"}, ErrorKind::MissingRequiredArgument, "ring"},
    {{"reply"}, ErrorKind::MissingRequiredArgument, "reply"},
    {{"send", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "send"},
    {{"ring", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "ring"},
    {{"reply", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "reply"},
    {{"ring", "target", "--deferred"}, ErrorKind::UnexpectedArgument, "ring"},
    {{"reply", "sender", "--reply-to", "x"}, ErrorKind::UnexpectedArgument, "reply"},
    {{"send", "target", "--reply-to"}, ErrorKind::InvalidValue, "send"},
    // Words and aliases match whole and in the same case only.
    {{"delivery", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"deliv", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"Send", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"Ask", "target"}, ErrorKind::InvalidSubcommand, ""},
    {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict, "list"},
    {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict, "list"},
    {{"list", "here"}, ErrorKind::UnexpectedArgument, "list"},
    {{"list", "--fix"}, ErrorKind::UnexpectedArgument, "list"},
    {{"whoami", "me"}, ErrorKind::UnexpectedArgument, "whoami"},
    {{"stop", "a", "b"}, ErrorKind::UnexpectedArgument, "stop"},
    {{"stop", "--here"}, ErrorKind::UnexpectedArgument, "stop"},
    {{"reboot", "--all"}, ErrorKind::UnexpectedArgument, "reboot"},
    {{"signoff"}, ErrorKind::MissingRequiredArgument, "signoff"},
    {{"signoff", "myid", "--message", "done"}, ErrorKind::UnexpectedArgument, "signoff"},
    {{"stash"}, ErrorKind::MissingRequiredArgument, "stash"},
    {{"stash", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "stash"},
    {{"plugin-session-start", "now"}, ErrorKind::UnexpectedArgument, "plugin-session-start"},
    {{"hook-check", "now"}, ErrorKind::UnexpectedArgument, "hook-check"},
    {{"new-alarm", "alpha"}, ErrorKind::MissingRequiredArgument, "new-alarm"},
    {{"new-alarm", "alpha", "10m", "--message-file"}, ErrorKind::InvalidValue, "new-alarm"},
    // Before the first message word, an option-like word is an option, and this one is unknown.
    {{"new-alarm", "alpha", "10m", "--urgent", "hello"}, ErrorKind::UnexpectedArgument, "new-alarm"},
    {{"version-remind"}, ErrorKind::MissingRequiredArgument, "version-remind"},
    {{"list-working", "a", "b"}, ErrorKind::UnexpectedArgument, "list-working"},
    {{"_psyche-wrapper", "alpha", "300", "4294967296", "main"},
     ErrorKind::ValueValidation,
     "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "18446744073709551616", "2", "main"},
     ErrorKind::ValueValidation,
     "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "5m", "2", "main"}, ErrorKind::ValueValidation, "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "300", "2"}, ErrorKind::MissingRequiredArgument, "_psyche-wrapper"},
    {{"_psyche-wrapper", "alpha", "300", "2", "main", "x"}, ErrorKind::UnexpectedArgument, "_psyche-wrapper"},
    {{"_touch-wrapper", "s1"}, ErrorKind::MissingRequiredArgument, "_touch-wrapper"},
    {{"doctor", "--fix=yes"}, ErrorKind::TooManyValues, "doctor"},
    {{"_echo-commune", "u1", "alpha"}, ErrorKind::MissingRequiredArgument, "_echo-commune"},
    {{"_echo-commune", "u1", "alpha", "p1", "x"}, ErrorKind::UnexpectedArgument, "_echo-commune"},
    // live and its subcommands.
    {{"live"}, ErrorKind::DisplayHelpOnMissing, "live"},
    {{"live", "frobnicate"}, ErrorKind::InvalidSubcommand, "live"},
    {{"live", "Start", "waffle"}, ErrorKind::InvalidSubcommand, "live"},
    // Only the root has a version flag.
    {{"live", "--version"}, ErrorKind::UnexpectedArgument, "live"},
    {{"live", "start"}, ErrorKind::MissingRequiredArgument, "live start"},
    {{"live", "fork", "waffle"}, ErrorKind::MissingRequiredArgument, "live fork"},
    {{"live", "suppress-drift", "selfid"}, ErrorKind::MissingRequiredArgument, "live suppress-drift"},
    {{"live", "pulse-wait"}, ErrorKind::MissingRequiredArgument, "live pulse-wait"},
    {{"live", "amend-signoff"}, ErrorKind::MissingRequiredArgument, "live amend-signoff"},
    {{"live", "list", "--all", "--offline"}, ErrorKind::ArgumentConflict, "live list"},
    {{"live", "list", "--offline", "--all"}, ErrorKind::ArgumentConflict, "live list"},
    {{"live", "start", "waffle", "--period"}, ErrorKind::InvalidValue, "live start"},
    {{"live", "start", "waffle", "--period", "7s"}, ErrorKind::ValueValidation, "live start"},
    {{"live", "start", "waffle", "--period=-7"}, ErrorKind::ValueValidation, "live start"},
    {{"live", "pulse-wait", "18446744073709551616"}, ErrorKind::ValueValidation, "live pulse-wait"},
    {{"live", "pulse-wait", "waffle"}, ErrorKind::ValueValidation, "live pulse-wait"},
    // A leading hyphen makes an option word, not a negative number.
    {{"live", "pulse-wait", "-5"}, ErrorKind::UnexpectedArgument, "live pulse-wait"},
    {{"live", "boot-spine", "a", "b"}, ErrorKind::UnexpectedArgument, "live boot-spine"},
    {{"live", "signoff", "a", "b", "c"}, ErrorKind::UnexpectedArgument, "live signoff"},
    {{"live", "commune", "a", "b"}, ErrorKind::UnexpectedArgument, "live commune"},
    {{"live", "list-psyches", "waffle"}, ErrorKind::UnexpectedArgument, "live list-psyches"},
    {{"live", "start", "x", "--all"}, ErrorKind::UnexpectedArgument, "live start"},
    // Before the first note an option-like word is still an option, and amend-signoff has none.
    {{"live", "amend-signoff", "pelto", "--all", "extra"},
     ErrorKind::UnexpectedArgument,
     "live amend-signoff"},
    {{"live", "pick-spec", "--resolve"}, ErrorKind::InvalidValue, "live pick-spec"},
};

}  // namespace zarn::test
