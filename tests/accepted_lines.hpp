// The lines the grammar accepts, with the dump of the record each becomes: the tables of the
// grammar's tests, shared with the allocation test, which parses the same lines.
#pragma once

#include <ostream>
#include <string_view>

#include "tests/case_names.hpp"
#include "tests/zarn_line.hpp"

namespace zarn::test {

// A top-level command line and the dump of its `Commands` value.
struct Accepted {
  // The words after the program name, which is left out here. `PrintTo` below and `lines()` in the
  // allocation test each put "zarn" in front, so a row that began with it would be parsed with the
  // program name twice. The rows of `SuiteCase` are the other way round: their words carry the
  // program name first and are used as they stand.
  Words words;
  // Written in the dump's own form: text is quoted, numbers and flags are bare, an optional field
  // is `None` or `Some(...)`, a list stands in brackets. Raw literals keep the quotes unescaped. A
  // long dump is split into adjacent literals that join with nothing between them, so the space
  // after a comma must stand inside one of the pieces, as in `message_file: None, ` followed by
  // `message: [...]`. The view points at a literal, which lives as long as the program.
  std::string_view dump;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Accepted`. With it, a row that GoogleTest prints appears as a command line; without it, the
// struct would be shown as raw bytes.
inline void PrintTo(const Accepted& c, std::ostream* os) { *os << command_line("zarn", c.words); }

// `inline` makes this one array for the whole program, however many sources include the header. An
// alias leaves no trace in the record: `deliver` dumps as `Send` and `ask` as `Ring`. The numbers
// 18446744073709551615 and 4294967295 are the largest that 64 and 32 unsigned bits hold. A `--`
// before the message is dropped, as in the `-0` row, but one inside the message is kept as a word.
// The allocation test skips a line that does not parse when it checks budgets, so a broken row
// here does not fail that check by itself.
inline const Accepted accepted_lines[] = {
    // send, its hidden alias, ring, ask and the hidden reply.
    {{"send", "target", "from"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
    {{"send", "target"}, R"(Send { target: "target", from: None, reply_to: None, deferred: false })"},
    {{"send", "target", "--reply-to", "myid"},
     R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
    {{"send", "target", "from", "--deferred"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
    {{"send", "--deferred", "target", "from"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
    {{"send", "target", "--reply-to=myid", "from"},
     R"(Send { target: "target", from: Some("from"), reply_to: Some("myid"), deferred: false })"},
    {{"deliver", "target", "from"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })"},
    {{"ring", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
    {{"ring", "target"}, R"(Ring { target: "target", from: None })"},
    {{"ask", "target", "from"}, R"(Ring { target: "target", from: Some("from") })"},
    {{"reply", "sender", "myid"}, R"(Reply { sender: "sender", my_id: Some("myid") })"},
    {{"reply", "sender"}, R"(Reply { sender: "sender", my_id: None })"},
    // Perches and sessions.
    {{"list"}, "List { all: false, offline: false, here: false, verbose: false }"},
    {{"list", "--all", "--here", "--verbose"},
     "List { all: true, offline: false, here: true, verbose: true }"},
    {{"list", "--offline"}, "List { all: false, offline: true, here: false, verbose: false }"},
    {{"whoami"}, "Whoami"},
    {{"gsd-setup"}, "GsdSetup"},
    {{"session-resume"}, "SessionResume"},
    {{"stop"}, "Stop { id: None, all: false }"},
    {{"stop", "myid"}, R"(Stop { id: Some("myid"), all: false })"},
    {{"stop", "--all"}, "Stop { id: None, all: true }"},
    {{"stop", "--all", "myid"}, R"(Stop { id: Some("myid"), all: true })"},
    {{"cleanup-session"}, "CleanupSession { session_id: None }"},
    {{"cleanup-session", "sess123"}, R"(CleanupSession { session_id: Some("sess123") })"},
    {{"reboot"}, "Reboot { id: None }"},
    {{"reboot", "myid"}, R"(Reboot { id: Some("myid") })"},
    {{"stash", "myid"}, R"(Stash { id: "myid", has_psyche: None })"},
    {{"stash", "myid", "has_psyche"}, R"(Stash { id: "myid", has_psyche: Some("has_psyche") })"},
    {{"signoff", "myid", "yes"}, R"(Signoff { id: "myid", has_psyche: Some("yes") })"},
    // Hooks, alarms, loops and maintenance.
    {{"plugin-session-start"}, "PluginSessionStart"},
    {{"hook-subagent-start"}, "HookSubagentStart"},
    {{"hook-subagent-stop"}, "HookSubagentStop"},
    {{"hook-check"}, "HookCheck"},
    {{"hook-idle"}, "HookIdle"},
    {{"hook-prompt"}, "HookPrompt"},
    {{"new-alarm", "alpha", "10m"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: None, message: [] })"},
    {{"new-alarm", "alpha", "10m", "take", "a", "break"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: None, )"
     R"(message: ["take", "a", "break"] })"},
    {{"new-alarm", "--message-file", "body.txt", "alpha", "10m"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: Some("body.txt"), message: [] })"},
    {{"new-alarm", "alpha", "10m", "--message-file", "body.txt"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: Some("body.txt"), message: [] })"},
    {{"new-alarm", "alpha", "--message-file=body.txt", "10m", "hi"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: Some("body.txt"), message: ["hi"] })"},
    // Once the message has begun, option-like words are message text.
    {{"new-alarm", "alpha", "10m", "hello", "--message-file", "body.txt"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: None, )"
     R"(message: ["hello", "--message-file", "body.txt"] })"},
    {{"new-alarm", "alpha", "10m", "hello", "-x", "--", "--help"},
     R"(NewAlarm { self_id: "alpha", time_spec: "10m", message_file: None, )"
     R"(message: ["hello", "-x", "--", "--help"] })"},
    {{"version-remind", "1.10.9"}, R"(VersionRemind { old: "1.10.9" })"},
    {{"list-working"}, "ListWorking { self_id: None }"},
    {{"list-working", "alpha"}, R"(ListWorking { self_id: Some("alpha") })"},
    {{"_psyche-wrapper", "alpha", "300", "2", "main"},
     R"(PsycheWrapper { self_id: "alpha", period: 300, gen: 2, session_name: "main" })"},
    {{"_psyche-wrapper", "alpha", "18446744073709551615", "4294967295", "main"},
     R"(PsycheWrapper { self_id: "alpha", period: 18446744073709551615, gen: 4294967295, )"
     R"(session_name: "main" })"},
    // A sign is allowed; after `--` a `-0` is a value, and as a 32-bit number it is 0.
    {{"_psyche-wrapper", "alpha", "+300", "--", "-0", "main"},
     R"(PsycheWrapper { self_id: "alpha", period: 300, gen: 0, session_name: "main" })"},
    {{"_spine-wrapper", "s1", "t1"}, R"(SpineWrapper { spine_id: "s1", touch_id: "t1" })"},
    {{"_touch-wrapper", "s1", "t1"}, R"(TouchWrapper { spine_id: "s1", touch_id: "t1" })"},
    {{"doctor"}, "Doctor { fix: false }"},
    {{"doctor", "--fix"}, "Doctor { fix: true }"},
    {{"_echo-commune", "u1", "alpha", "p1"},
     R"(EchoCommune { force: false, forward_to_self: false, )"
     R"(session_uuid: "u1", self_id: "alpha", psyche_id: "p1" })"},
    {{"_echo-commune", "--forward-to-self", "u1", "alpha", "p1", "--force"},
     R"(EchoCommune { force: true, forward_to_self: true, )"
     R"(session_uuid: "u1", self_id: "alpha", psyche_id: "p1" })"},
};

// A `live` command line and the dump of the `LiveCommands` value held by `Live`.
struct LiveLine {
  // Begins with `live` but, like the rows above, without the program name. The `live` must be
  // written out because nothing adds it: `stop`, `list` and `signoff` also exist at the top level,
  // so without it `{"stop"}` would still parse, but to the top-level `Stop`. For `signoff` the two
  // records even differ in shape, since only the one under `live` has a `message` field.
  Words words;
  // A dump of the whole command would wrap this text as `Live { command: ... }`, so a comparison
  // must first take the subcommand out of the `Live` value. The text alone does not tell the
  // level: `Stop { id: None, all: false }` is the expected dump in both tables.
  std::string_view live_dump;  // of the `LiveCommands` value held by `Live`
};

// An optional number keeps zero apart from absence: `--period 0` gives `Some(0)`, no `--period`
// gives `None`. A required number has no such wrapper, so `pulse-wait 0` dumps a bare 0, and its
// other bound is the largest 64-bit unsigned value. `-m done` and `--message=done` fill the same
// field. A row with notes gives the allocation test a budget above zero: "extra", "work", "done"
// cost one allocation for the list and none for the words, which fit the string's small buffer.
// With no notes the list is empty and costs nothing.
inline const LiveLine accepted_live_lines[] = {
    {{"live", "start", "waffle"}, R"(Start { id: "waffle", period: None })"},
    {{"live", "start", "waffle", "--period", "600"}, R"(Start { id: "waffle", period: Some(600) })"},
    // Options may precede the positional value they accompany.
    {{"live", "start", "--period", "600", "waffle"}, R"(Start { id: "waffle", period: Some(600) })"},
    {{"live", "start", "waffle", "--period", "0"}, R"(Start { id: "waffle", period: Some(0) })"},
    {{"live", "stop"}, R"(Stop { id: None, all: false })"},
    {{"live", "stop", "myid"}, R"(Stop { id: Some("myid"), all: false })"},
    {{"live", "stop", "--all"}, R"(Stop { id: None, all: true })"},
    {{"live", "stop", "myid", "--all"}, R"(Stop { id: Some("myid"), all: true })"},
    {{"live", "list"}, "List { all: false, offline: false, here: false, verbose: false }"},
    {{"live", "list", "--here", "--verbose"},
     "List { all: false, offline: false, here: true, verbose: true }"},
    {{"live", "list", "--offline", "--here"},
     "List { all: false, offline: true, here: true, verbose: false }"},
    {{"live", "list", "--verbose", "--all"},
     "List { all: true, offline: false, here: false, verbose: true }"},
    {{"live", "commune", "selfid"}, R"(Commune { self_id: Some("selfid") })"},
    {{"live", "commune"}, "Commune { self_id: None }"},
    {{"live", "pulse-wait", "120"}, "PulseWait { seconds: 120 }"},
    {{"live", "pulse-wait", "0"}, "PulseWait { seconds: 0 }"},
    {{"live", "pulse-wait", "18446744073709551615"}, "PulseWait { seconds: 18446744073709551615 }"},
    {{"live", "list-psyches"}, "ListPsyches"},
    {{"live", "psyche-download", "selfid"}, R"(PsycheDownload { self_id: Some("selfid") })"},
    {{"live", "psyche-download"}, "PsycheDownload { self_id: None }"},
    {{"live", "clear-psyche", "selfid"}, R"(ClearPsyche { self_id: Some("selfid") })"},
    {{"live", "clear-psyche"}, "ClearPsyche { self_id: None }"},
    {{"live", "suppress-drift", "selfid", "waffle"},
     R"(SuppressDrift { self_id: "selfid", project: "waffle" })"},
    {{"live", "revive", "myid"}, R"(Revive { id: "myid", period: None })"},
    {{"live", "revive", "myid", "--period", "300"}, R"(Revive { id: "myid", period: Some(300) })"},
    {{"live", "boot-spine", "waffle"}, R"(BootSpine { id: "waffle" })"},
    {{"live", "signoff", "myid", "selfid", "-m", "done"},
     R"(Signoff { id: "myid", has_psyche: Some("selfid"), message: Some("done") })"},
    {{"live", "signoff", "myid", "--message=done"},
     R"(Signoff { id: "myid", has_psyche: None, message: Some("done") })"},
    {{"live", "signoff", "myid"}, R"(Signoff { id: "myid", has_psyche: None, message: None })"},
    {{"live", "amend-signoff", "pelto", "extra", "work", "done"},
     R"(AmendSignoff { self_id: "pelto", message: ["extra", "work", "done"] })"},
    // Once the notes have begun, option-like words are notes too.
    {{"live", "amend-signoff", "pelto", "extra", "--all", "--period"},
     R"(AmendSignoff { self_id: "pelto", message: ["extra", "--all", "--period"] })"},
    {{"live", "amend-signoff", "pelto"}, R"(AmendSignoff { self_id: "pelto", message: [] })"},
    {{"live", "fork", "waffle", "myid"}, R"(Fork { src: "waffle", new_id: "myid", period: None })"},
    // The grammar does not validate ids: spaces and capitals pass.
    {{"live", "fork", "Old Agent", "NEW", "--period", "60"},
     R"(Fork { src: "Old Agent", new_id: "NEW", period: Some(60) })"},
    {{"live", "pick-spec"}, "PickSpec { resolve: None }"},
    {{"live", "pick-spec", "--resolve", "waffle"}, R"(PickSpec { resolve: Some("waffle") })"},
};

}  // namespace zarn::test
