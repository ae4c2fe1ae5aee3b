// The lines the grammar refuses, with the kind of each refusal: the tables of the grammar's
// tests, shared with the program that writes every line's JSON (json_lines.cpp).
#pragma once

#include <ostream>

#include "tests/case_names.hpp"
#include "tests/zarn_line.hpp"
#include "zarn/cli/root_declarations.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/error.hpp"

namespace zarn::test {

using zarn::cmdline::command_of;
using zarn::cmdline::ErrorKind;

// A top-level command line, the kind of its refusal and the command that raises it.
struct Refused {
  Words words;
  ErrorKind kind;
  const zarn::cmdline::Command* raised_by;
};

inline void PrintTo(const Refused& c, std::ostream* os) { *os << zarn::test::command_line("zarn", c.words); }

inline const Refused refused_lines[] = {
    {{"send"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Send>},
    {{"deliver", "--deferred"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Send>},
    {{"ask"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Ring>},
    {{"reply"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Reply>},
    {{"send", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &command_of<cli::Send>},
    {{"ring", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &command_of<cli::Ring>},
    {{"reply", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &command_of<cli::Reply>},
    {{"ring", "target", "--deferred"}, ErrorKind::UnexpectedArgument, &command_of<cli::Ring>},
    {{"reply", "sender", "--reply-to", "x"}, ErrorKind::UnexpectedArgument, &command_of<cli::Reply>},
    {{"send", "target", "--reply-to"}, ErrorKind::InvalidValue, &command_of<cli::Send>},
    // Words and aliases match whole and in the same case only.
    {{"delivery", "target"}, ErrorKind::InvalidSubcommand, &cli::root_command},
    {{"deliv", "target"}, ErrorKind::InvalidSubcommand, &cli::root_command},
    {{"Send", "target"}, ErrorKind::InvalidSubcommand, &cli::root_command},
    {{"Ask", "target"}, ErrorKind::InvalidSubcommand, &cli::root_command},
    {{"list", "--all", "--offline"}, ErrorKind::ArgumentConflict, &command_of<cli::List>},
    {{"list", "--offline", "--all"}, ErrorKind::ArgumentConflict, &command_of<cli::List>},
    {{"list", "here"}, ErrorKind::UnexpectedArgument, &command_of<cli::List>},
    {{"list", "--fix"}, ErrorKind::UnexpectedArgument, &command_of<cli::List>},
    {{"whoami", "me"}, ErrorKind::UnexpectedArgument, &command_of<cli::Whoami>},
    {{"stop", "a", "b"}, ErrorKind::UnexpectedArgument, &command_of<cli::Stop>},
    {{"stop", "--here"}, ErrorKind::UnexpectedArgument, &command_of<cli::Stop>},
    {{"reboot", "--all"}, ErrorKind::UnexpectedArgument, &command_of<cli::Reboot>},
    {{"signoff"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Signoff>},
    {{"signoff", "myid", "--message", "done"}, ErrorKind::UnexpectedArgument, &command_of<cli::Signoff>},
    {{"stash"}, ErrorKind::MissingRequiredArgument, &command_of<cli::Stash>},
    {{"stash", "a", "b", "c"}, ErrorKind::UnexpectedArgument, &command_of<cli::Stash>},
    {{"plugin-session-start", "now"}, ErrorKind::UnexpectedArgument, &command_of<cli::PluginSessionStart>},
    {{"hook-check", "now"}, ErrorKind::UnexpectedArgument, &command_of<cli::HookCheck>},
    {{"new-alarm", "alpha"}, ErrorKind::MissingRequiredArgument, &command_of<cli::NewAlarm>},
    {{"new-alarm", "alpha", "10m", "--message-file"}, ErrorKind::InvalidValue, &command_of<cli::NewAlarm>},
    // Before the first message word, an option-like word is an option, and this one is unknown.
    {{"new-alarm", "alpha", "10m", "--urgent", "hello"},
     ErrorKind::UnexpectedArgument,
     &command_of<cli::NewAlarm>},
    {{"version-remind"}, ErrorKind::MissingRequiredArgument, &command_of<cli::VersionRemind>},
    {{"list-working", "a", "b"}, ErrorKind::UnexpectedArgument, &command_of<cli::ListWorking>},
    {{"_psyche-wrapper", "alpha", "300", "4294967296", "main"},
     ErrorKind::ValueValidation,
     &command_of<cli::PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "18446744073709551616", "2", "main"},
     ErrorKind::ValueValidation,
     &command_of<cli::PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "5m", "2", "main"},
     ErrorKind::ValueValidation,
     &command_of<cli::PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "300", "2"},
     ErrorKind::MissingRequiredArgument,
     &command_of<cli::PsycheWrapper>},
    {{"_psyche-wrapper", "alpha", "300", "2", "main", "x"},
     ErrorKind::UnexpectedArgument,
     &command_of<cli::PsycheWrapper>},
    {{"_touch-wrapper", "s1"}, ErrorKind::MissingRequiredArgument, &command_of<cli::TouchWrapper>},
    {{"doctor", "--fix=yes"}, ErrorKind::TooManyValues, &command_of<cli::Doctor>},
    {{"_echo-commune", "u1", "alpha"}, ErrorKind::MissingRequiredArgument, &command_of<cli::EchoCommune>},
    {{"_echo-commune", "u1", "alpha", "p1", "x"},
     ErrorKind::UnexpectedArgument,
     &command_of<cli::EchoCommune>},
};

// A `live` command line and the kind of its refusal.
struct RefusedLive {
  Words words;
  ErrorKind kind;
};

inline const RefusedLive refused_live_lines[] = {
    {{"live"}, ErrorKind::DisplayHelpOnMissing},
    {{"live", "frobnicate"}, ErrorKind::InvalidSubcommand},
    {{"live", "Start", "waffle"}, ErrorKind::InvalidSubcommand},
    // Only the root has a version flag.
    {{"live", "--version"}, ErrorKind::UnexpectedArgument},
    {{"live", "start"}, ErrorKind::MissingRequiredArgument},
    {{"live", "fork", "waffle"}, ErrorKind::MissingRequiredArgument},
    {{"live", "suppress-drift", "selfid"}, ErrorKind::MissingRequiredArgument},
    {{"live", "pulse-wait"}, ErrorKind::MissingRequiredArgument},
    {{"live", "amend-signoff"}, ErrorKind::MissingRequiredArgument},
    {{"live", "list", "--all", "--offline"}, ErrorKind::ArgumentConflict},
    {{"live", "list", "--offline", "--all"}, ErrorKind::ArgumentConflict},
    {{"live", "start", "waffle", "--period"}, ErrorKind::InvalidValue},
    {{"live", "start", "waffle", "--period", "7s"}, ErrorKind::ValueValidation},
    {{"live", "start", "waffle", "--period=-7"}, ErrorKind::ValueValidation},
    {{"live", "pulse-wait", "18446744073709551616"}, ErrorKind::ValueValidation},
    {{"live", "pulse-wait", "waffle"}, ErrorKind::ValueValidation},
    // A leading hyphen makes an option word, not a negative number.
    {{"live", "pulse-wait", "-5"}, ErrorKind::UnexpectedArgument},
    {{"live", "boot-spine", "a", "b"}, ErrorKind::UnexpectedArgument},
    {{"live", "signoff", "a", "b", "c"}, ErrorKind::UnexpectedArgument},
    {{"live", "commune", "a", "b"}, ErrorKind::UnexpectedArgument},
    {{"live", "list-psyches", "waffle"}, ErrorKind::UnexpectedArgument},
    {{"live", "start", "x", "--all"}, ErrorKind::UnexpectedArgument},
    // Before the first note an option-like word is still an option, and amend-signoff has none.
    {{"live", "amend-signoff", "pelto", "--all", "extra"}, ErrorKind::UnexpectedArgument},
    {{"live", "pick-spec", "--resolve"}, ErrorKind::InvalidValue},
};

}  // namespace zarn::test
