// The self-checking executable: 42 named parse cases of the zarn grammar. Each case parses one
// fixed argument vector and checks the record it gets; a failing check throws, and the test
// registered for the case reports it at the check's line. The runner is GoogleTest, so its
// command line (filters, listing, repeat, shuffle, reports) is GoogleTest's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "tests/case_checks.hpp"

using namespace zarn::cases;

// -- listener and delivery -----------------------------------------------------------------------

CASE(parse_setup) {
  const Commands command = parse_command({"zarn", "setup", "testid"});
  const auto& [id, mode] = expect<Setup>(command, "expected Setup, got ");
  check_eq(id, "testid");
  check_eq(mode, "listen");
}

CASE(parse_setup_with_mode) {
  const Commands command = parse_command({"zarn", "setup", "testid", "wait"});
  const auto& [id, mode] = expect<Setup>(command, "expected Setup, got ");
  check_eq(id, "testid");
  check_eq(mode, "wait");
}

CASE(parse_poll_minimal) {
  const Commands command = parse_command({"zarn", "poll", "myid"});
  const auto& [id, mode, setup, live, psyche, timeout, session_id, pulse_interval, once] =
      expect<Poll>(command, "expected Poll, got ");
  check_eq(id, "myid");
  check_eq(mode, "listen");
  CHECK(!setup);
  CHECK(!live);
  CHECK(!psyche);
  check_eq(timeout, 500U);
}

CASE(parse_poll_all_flags) {
  const Commands command = parse_command({"zarn", "poll", "myid", "listen", "--setup", "--live", "--psyche"});
  const auto& [id, mode, setup, live, psyche, timeout, session_id, pulse_interval, once] =
      expect<Poll>(command, "expected Poll, got ");
  check_eq(id, "myid");
  check_eq(mode, "listen");
  CHECK(setup);
  CHECK(live);
  CHECK(psyche);
  check_eq(timeout, 500U);
}

CASE(parse_poll_session_id) {
  const Commands command = parse_command({"zarn", "poll", "myid", "--session-id", "abc-123-uuid"});
  const auto& [id, mode, setup, live, psyche, timeout, session_id, pulse_interval, once] =
      expect<Poll>(command, "expected Poll, got ");
  check_eq(id, "myid");
  check_eq(session_id, some("abc-123-uuid"));
}

CASE(parse_doctor) {
  const Commands command = parse_command({"zarn", "doctor"});
  const auto& [fix] = expect<Doctor>(command, "expected Doctor, got ");
  CHECK(!fix);
}

CASE(parse_doctor_fix) {
  const Commands command = parse_command({"zarn", "doctor", "--fix"});
  const auto& [fix] = expect<Doctor>(command, "expected Doctor, got ");
  CHECK(fix);
}

CASE(parse_send) {
  const Commands command = parse_command({"zarn", "send", "target", "from"});
  const auto& [target, from, reply_to, deferred] = expect<Send>(command, "expected Send, got ");
  check_eq(target, "target");
  check_eq(from, some("from"));
  check_eq(reply_to, none);
  CHECK(!deferred);
}

CASE(parse_send_without_from) {
  const Commands command = parse_command({"zarn", "send", "target"});
  const auto& [target, from, reply_to, deferred] = expect<Send>(command, "expected Send, got ");
  check_eq(target, "target");
  check_eq(from, none);
  check_eq(reply_to, none);
  CHECK(!deferred);
}

CASE(parse_send_with_reply_to) {
  const Commands command = parse_command({"zarn", "send", "target", "--reply-to", "myid"});
  const auto& [target, from, reply_to, deferred] =
      expect<Send>(command, "expected Send with --reply-to, got ");
  check_eq(target, "target");
  check_eq(from, none);
  check_eq(reply_to, some("myid"));
  CHECK(!deferred);
}

CASE(parse_send_deferred) {
  const Commands command = parse_command({"zarn", "send", "target", "from", "--deferred"});
  const auto& [target, from, reply_to, deferred] =
      expect<Send>(command, "expected Send with --deferred, got ");
  check_eq(target, "target");
  check_eq(from, some("from"));
  check_eq(reply_to, none);
  CHECK(deferred);
}

CASE(parse_deliver_alias) {
  const Commands command = parse_command({"zarn", "deliver", "target", "from"});
  const auto& [target, from, reply_to, deferred] =
      expect<Send>(command, "expected Send (via deliver alias), got ");
  check_eq(target, "target");
  check_eq(from, some("from"));
  check_eq(reply_to, none);
  CHECK(!deferred);
}

CASE(parse_ring) {
  const Commands command = parse_command({"zarn", "ring", "target", "from"});
  const auto& [target, from] = expect<Ring>(command, "expected Ring, got ");
  check_eq(target, "target");
  check_eq(from, some("from"));
}

CASE(parse_ring_without_from) {
  const Commands command = parse_command({"zarn", "ring", "target"});
  const auto& [target, from] = expect<Ring>(command, "expected Ring, got ");
  check_eq(target, "target");
  check_eq(from, none);
}

CASE(parse_ask_alias) {
  const Commands command = parse_command({"zarn", "ask", "target", "from"});
  const auto& [target, from] = expect<Ring>(command, "expected Ring (via ask alias), got ");
  check_eq(target, "target");
  check_eq(from, some("from"));
}

CASE(parse_reply_deprecated) {
  const Commands command = parse_command({"zarn", "reply", "sender", "myid"});
  const auto& [sender, my_id] = expect<Reply>(command, "expected Reply (deprecated), got ");
  check_eq(sender, "sender");
  check_eq(my_id, some("myid"));
}

// -- perch and session management ----------------------------------------------------------------

CASE(parse_list) {
  const Commands command = parse_command({"zarn", "list"});
  CHECK_MATCHES(command, List{.all = false, .offline = false, .here = false, .verbose = false});
}

CASE(parse_stop_id) {
  const Commands command = parse_command({"zarn", "stop", "myid"});
  const auto& [id, all] = expect<Stop>(command, "expected Stop, got ");
  check_eq(id, some("myid"));
  CHECK(!all);
}

CASE(parse_stop_all) {
  const Commands command = parse_command({"zarn", "stop", "--all"});
  const auto& [id, all] = expect<Stop>(command, "expected Stop, got ");
  check_eq(id, none);
  CHECK(all);
}

CASE(parse_cleanup_session) {
  const Commands command = parse_command({"zarn", "cleanup-session"});
  const auto& [session_id] = expect<CleanupSession>(command, "expected CleanupSession, got ");
  check_eq(session_id, none);
}

CASE(parse_cleanup_session_with_id) {
  const Commands command = parse_command({"zarn", "cleanup-session", "sess123"});
  const auto& [session_id] = expect<CleanupSession>(command, "expected CleanupSession, got ");
  check_eq(session_id, some("sess123"));
}

CASE(parse_gsd_setup) {
  const Commands command = parse_command({"zarn", "gsd-setup"});
  CHECK_MATCHES(command, GsdSetup{});
}

CASE(parse_reboot) {
  const Commands command = parse_command({"zarn", "reboot", "myid"});
  const auto& [id] = expect<Reboot>(command, "expected Reboot, got ");
  check_eq(id, some("myid"));
}

CASE(parse_reboot_without_id) {
  const Commands command = parse_command({"zarn", "reboot"});
  const auto& [id] = expect<Reboot>(command, "expected Reboot, got ");
  check_eq(id, none);
}

CASE(parse_stash) {
  const Commands command = parse_command({"zarn", "stash", "myid"});
  const auto& [id, has_psyche] = expect<Stash>(command, "expected Stash, got ");
  check_eq(id, "myid");
  check_eq(has_psyche, none);
}

CASE(parse_stash_with_psyche) {
  const Commands command = parse_command({"zarn", "stash", "myid", "has_psyche"});
  const auto& [id, has_psyche] = expect<Stash>(command, "expected Stash, got ");
  check_eq(id, "myid");
  check_eq(has_psyche, some("has_psyche"));
}

CASE(parse_session_resume) {
  const Commands command = parse_command({"zarn", "session-resume"});
  CHECK_MATCHES(command, SessionResume{});
}

// -- live ------------------------------------------------------------------------------------------

CASE(parse_live_start) {
  const Commands command = parse_command({"zarn", "live", "start", "waffle"});
  const auto& [id, period] = expect_live<live::Start>(command, "expected Live Start, got ");
  check_eq(id, "waffle");
  check_eq(period, none);
}

CASE(parse_live_start_period) {
  const Commands command = parse_command({"zarn", "live", "start", "waffle", "--period", "600"});
  const auto& [id, period] = expect_live<live::Start>(command, "expected Live Start, got ");
  check_eq(id, "waffle");
  check_eq(period, some(600));
}

CASE(parse_live_stop) {
  const Commands command = parse_command({"zarn", "live", "stop", "myid"});
  const auto& [id, all] = expect_live<live::Stop>(command, "expected Live Stop, got ");
  check_eq(id, some("myid"));
  CHECK(!all);
}

CASE(parse_live_stop_all) {
  const Commands command = parse_command({"zarn", "live", "stop", "--all"});
  const auto& [id, all] = expect_live<live::Stop>(command, "expected Live Stop, got ");
  check_eq(id, none);
  CHECK(all);
}

CASE(parse_live_list) {
  const Commands command = parse_command({"zarn", "live", "list"});
  const live::List& list = expect_live<live::List>(command, "expected Live List, got ");
  // The expected shape fixes every flag: one set is a mismatch, shown with the dump.
  if (!(list == live::List{.all = false, .offline = false, .here = false, .verbose = false})) {
    fail("expected Live List, got " + dump(command));
  }
}

CASE(parse_live_commune) {
  const Commands command = parse_command({"zarn", "live", "commune", "selfid"});
  const auto& [self_id] = expect_live<live::Commune>(command, "expected Live Commune, got ");
  check_eq(self_id, some("selfid"));
}

CASE(parse_live_commune_no_id) {
  const Commands command = parse_command({"zarn", "live", "commune"});
  const auto& [self_id] = expect_live<live::Commune>(command, "expected Live Commune, got ");
  check_eq(self_id, none);
}

CASE(parse_live_amend_signoff) {
  const Commands command = parse_command({"zarn", "live", "amend-signoff", "pelto", "extra", "work", "done"});
  const auto& [self_id, message] =
      expect_live<live::AmendSignoff>(command, "expected Live AmendSignoff, got ");
  check_eq(self_id, "pelto");
  check_eq(message, Words{"extra", "work", "done"});
}

CASE(parse_live_pulse_wait) {
  const Commands command = parse_command({"zarn", "live", "pulse-wait", "120"});
  const auto& [seconds] = expect_live<live::PulseWait>(command, "expected Live PulseWait, got ");
  check_eq(seconds, 120U);
}

CASE(parse_live_list_psyches) {
  const Commands command = parse_command({"zarn", "live", "list-psyches"});
  expect_live<live::ListPsyches>(command, "expected Live ListPsyches, got ");
}

CASE(parse_live_psyche_download) {
  const Commands command = parse_command({"zarn", "live", "psyche-download", "selfid"});
  const auto& [self_id] = expect_live<live::PsycheDownload>(command, "expected Live PsycheDownload, got ");
  check_eq(self_id, some("selfid"));
}

CASE(parse_live_clear_psyche) {
  const Commands command = parse_command({"zarn", "live", "clear-psyche", "selfid"});
  const auto& [self_id] = expect_live<live::ClearPsyche>(command, "expected Live ClearPsyche, got ");
  check_eq(self_id, some("selfid"));
}

CASE(parse_live_revive) {
  const Commands command = parse_command({"zarn", "live", "revive", "myid"});
  const auto& [id, period] = expect_live<live::Revive>(command, "expected Live Revive, got ");
  check_eq(id, "myid");
  check_eq(period, none);
}

CASE(parse_live_revive_period) {
  const Commands command = parse_command({"zarn", "live", "revive", "myid", "--period", "300"});
  const auto& [id, period] = expect_live<live::Revive>(command, "expected Live Revive, got ");
  check_eq(id, "myid");
  check_eq(period, some(300));
}

// -- the root --------------------------------------------------------------------------------------

CASE(reject_unknown_subcommand) {
  const zarn::cmdline::Result<Cli> cli = parse({"zarn", "foobar"});
  if (cli) fail("unknown subcommand 'foobar' should fail to parse");
}

// -- the registry ----------------------------------------------------------------------------------

namespace {

// Sorted by name, byte order.
constexpr std::array registry = {
    parse_ask_alias_case,
    parse_cleanup_session_case,
    parse_cleanup_session_with_id_case,
    parse_deliver_alias_case,
    parse_doctor_case,
    parse_doctor_fix_case,
    parse_gsd_setup_case,
    parse_list_case,
    parse_live_amend_signoff_case,
    parse_live_clear_psyche_case,
    parse_live_commune_case,
    parse_live_commune_no_id_case,
    parse_live_list_case,
    parse_live_list_psyches_case,
    parse_live_psyche_download_case,
    parse_live_pulse_wait_case,
    parse_live_revive_case,
    parse_live_revive_period_case,
    parse_live_start_case,
    parse_live_start_period_case,
    parse_live_stop_case,
    parse_live_stop_all_case,
    parse_poll_all_flags_case,
    parse_poll_minimal_case,
    parse_poll_session_id_case,
    parse_reboot_case,
    parse_reboot_without_id_case,
    parse_reply_deprecated_case,
    parse_ring_case,
    parse_ring_without_from_case,
    parse_send_case,
    parse_send_deferred_case,
    parse_send_with_reply_to_case,
    parse_send_without_from_case,
    parse_session_resume_case,
    parse_setup_case,
    parse_setup_with_mode_case,
    parse_stash_case,
    parse_stash_with_psyche_case,
    parse_stop_all_case,
    parse_stop_id_case,
    reject_unknown_subcommand_case,
};

static_assert(registry.size() == 42);
static_assert(std::is_sorted(registry.begin(), registry.end(),
                             [](const CaseDescriptor& a, const CaseDescriptor& b) {
                               return a.name < b.name;
                             }) &&
                  std::adjacent_find(registry.begin(), registry.end(),
                                     [](const CaseDescriptor& a, const CaseDescriptor& b) {
                                       return a.name == b.name;
                                     }) == registry.end(),
              "the registry must be sorted by name, each name once");

// Runs one case; its failure becomes a GoogleTest failure at the failing check's line.
class RegisteredCase : public ::testing::Test {
 public:
  explicit RegisteredCase(void (*body)()) : body_(body) {}
  void TestBody() override {
    try {
      body_();
    } catch (const CaseFailure& failure) {
      ADD_FAILURE_AT(std::string(source_file).c_str(), static_cast<int>(failure.where.line()))
          << failure.message;
    }
  }

 private:
  void (*body_)();
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (const CaseDescriptor& c : registry) {
    const std::string name = c.ignored ? "DISABLED_" + std::string(c.name) : std::string(c.name);
    ::testing::RegisterTest("cli_parse", name.c_str(), nullptr, nullptr, std::string(c.file).c_str(),
                            static_cast<int>(c.start_line),
                            [body = c.body]() -> ::testing::Test* { return new RegisteredCase(body); });
  }
  return RUN_ALL_TESTS();
}
