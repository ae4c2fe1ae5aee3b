// A conflict that names no argument, in a subcommand of a subcommand, with siblings after it at
// both levels: `perch bump --quiet` names `quite`.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "zarn/cmdline/derive.hpp"

namespace perch {

// First alternative of `Perch`, with no conflicts, so the command that names the wrong word is not
// the first one.
struct Show {
  std::string id;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("show", "Show a perch"), cl::positional<&Show::id>());
  }
};

struct Bump {
  std::string id;
  std::optional<std::uint64_t> delay;
  bool quiet = false;
  bool loud = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    // Two arguments come before the `quiet` flag and one after it, so the conflict in question
    // sits on neither the first nor the last argument.
    return cl::record(cl::command("bump", "Bump a perch"), cl::positional<&Bump::id>(),
                      cl::option<&Bump::delay>(), cl::flag<&Bump::quiet>().conflicts_with("quite"),
                      cl::flag<&Bump::loud>());
  }
};

struct Clear {
  std::string id;
  bool all = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    // This conflict does name an argument of its own command, the positional `id`, so it contrasts
    // with the one in `bump`.
    return cl::record(cl::command("clear", "Clear a perch"), cl::positional<&Clear::id>(),
                      cl::flag<&Clear::all>().conflicts_with("id"));
  }
};

struct Rename {
  std::string from;
  std::string to;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("rename", "Rename a perch"), cl::positional<&Rename::from>(),
                      cl::positional<&Rename::to>());
  }
};

struct Drop {
  std::vector<std::string> ids;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("drop", "Drop perches"), cl::positional<&Drop::ids>());
  }
};

}  // namespace perch

struct Perch {
  // `Bump` is second of five: one sibling stands before it and three after.
  std::variant<perch::Show, perch::Bump, perch::Clear, perch::Rename, perch::Drop> command;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("perch", "Manage perches"), cl::subcommands<&Perch::command>());
  }
};

struct Send {
  std::string to;
  std::optional<std::string> message;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("send", "Send a message"), cl::positional<&Send::to>(),
                      cl::option<&Send::message>());
  }
};

struct Poll {
  std::optional<std::uint32_t> limit;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("poll", "Poll for messages"), cl::option<&Poll::limit>());
  }
};

struct Root {
  // The variant is optional, unlike the one in `Perch`, so the root's record can hold no command.
  // `Perch` stands between two commands without subcommands.
  std::optional<std::variant<Send, Perch, Poll>> command;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    // The version is given here because only the root may have one.
    return cl::record(cl::command("root", "").with_version("1.0"), cl::subcommands<&Root::command>())
        .named("Cli");
  }
};

static_assert(zarn::cmdline::sound_records<zarn::cmdline::command_of<Root>>);
// `constinit` demands that the reference be bound at compile time, so the command it names must be
// usable in constant initialization.
constinit const zarn::cmdline::Command& root_command = zarn::cmdline::command_of<Root>;
// Takes the middle level's command on its own, beside the root that contains it.
const zarn::cmdline::Command& perch_command = zarn::cmdline::command_of<Perch>;
