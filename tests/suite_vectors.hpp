// The argument vectors of the 42 parse cases, by case name, for programs that parse them in bulk
// (the concurrency test, the benchmarks).
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace zarn::cases {

struct SuiteVector {
  std::string_view name;
  std::vector<std::string_view> words;
};

inline const std::vector<SuiteVector>& suite_vectors() {
  static const std::vector<SuiteVector> vectors = {
      {"parse_ask_alias", {"zarn", "ask", "target", "from"}},
      {"parse_cleanup_session", {"zarn", "cleanup-session"}},
      {"parse_cleanup_session_with_id", {"zarn", "cleanup-session", "sess123"}},
      {"parse_deliver_alias", {"zarn", "deliver", "target", "from"}},
      {"parse_doctor", {"zarn", "doctor"}},
      {"parse_doctor_fix", {"zarn", "doctor", "--fix"}},
      {"parse_gsd_setup", {"zarn", "gsd-setup"}},
      {"parse_list", {"zarn", "list"}},
      {"parse_live_amend_signoff", {"zarn", "live", "amend-signoff", "pelto", "extra", "work", "done"}},
      {"parse_live_clear_psyche", {"zarn", "live", "clear-psyche", "selfid"}},
      {"parse_live_commune", {"zarn", "live", "commune", "selfid"}},
      {"parse_live_commune_no_id", {"zarn", "live", "commune"}},
      {"parse_live_list", {"zarn", "live", "list"}},
      {"parse_live_list_psyches", {"zarn", "live", "list-psyches"}},
      {"parse_live_psyche_download", {"zarn", "live", "psyche-download", "selfid"}},
      {"parse_live_pulse_wait", {"zarn", "live", "pulse-wait", "120"}},
      {"parse_live_revive", {"zarn", "live", "revive", "myid"}},
      {"parse_live_revive_period", {"zarn", "live", "revive", "myid", "--period", "300"}},
      {"parse_live_start", {"zarn", "live", "start", "waffle"}},
      {"parse_live_start_period", {"zarn", "live", "start", "waffle", "--period", "600"}},
      {"parse_live_stop", {"zarn", "live", "stop", "myid"}},
      {"parse_live_stop_all", {"zarn", "live", "stop", "--all"}},
      {"parse_poll_all_flags", {"zarn", "poll", "myid", "listen", "--setup", "--live", "--psyche"}},
      {"parse_poll_minimal", {"zarn", "poll", "myid"}},
      {"parse_poll_session_id", {"zarn", "poll", "myid", "--session-id", "abc-123-uuid"}},
      {"parse_reboot", {"zarn", "reboot", "myid"}},
      {"parse_reboot_without_id", {"zarn", "reboot"}},
      {"parse_reply_deprecated", {"zarn", "reply", "sender", "myid"}},
      {"parse_ring", {"zarn", "ring", "target", "from"}},
      {"parse_ring_without_from", {"zarn", "ring", "target"}},
      {"parse_send", {"zarn", "send", "target", "from"}},
      {"parse_send_deferred", {"zarn", "send", "target", "from", "--deferred"}},
      {"parse_send_with_reply_to", {"zarn", "send", "target", "--reply-to", "myid"}},
      {"parse_send_without_from", {"zarn", "send", "target"}},
      {"parse_session_resume", {"zarn", "session-resume"}},
      {"parse_setup", {"zarn", "setup", "testid"}},
      {"parse_setup_with_mode", {"zarn", "setup", "testid", "wait"}},
      {"parse_stash", {"zarn", "stash", "myid"}},
      {"parse_stash_with_psyche", {"zarn", "stash", "myid", "has_psyche"}},
      {"parse_stop_all", {"zarn", "stop", "--all"}},
      {"parse_stop_id", {"zarn", "stop", "myid"}},
      {"reject_unknown_subcommand", {"zarn", "foobar"}},
  };
  return vectors;
}

}  // namespace zarn::cases
