// `pkgq`, a small grammar of records in the shape of the interfaces people port from other
// command-line libraries: a list whose words may have options between and after them beside
// a list that takes the rest of the line; global options, declared on the root and accepted after
// its subcommands; a flag that counts, options given again, defaults from the members'
// initializers and choices held as an enum.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/record.hpp"

namespace parity_grammar {

namespace cl = zarn::cmdline;

struct Search {
  std::vector<std::string> term;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> arch;
  bool exact = false;

  static constexpr auto declaration() {
    return cl::record(cl::command("search", "Search the packages"),
                      cl::positional<&Search::term>().required().help("Words to look for"),
                      cl::option<&Search::limit>().short_option('l').help("How many to show"),
                      cl::option<&Search::arch>().one_of<"x86", "arm">().help("Only this architecture"),
                      cl::flag<&Search::exact>().conflicts_with("limit").help("Whole words only"));
  }
  friend bool operator==(const Search&, const Search&) = default;
};

struct Exec {
  std::string package;
  std::vector<std::string> args;  // handed to the package's program as they are

  static constexpr auto declaration() {
    return cl::record(cl::command("exec", "Run a package's program"),
                      cl::positional<&Exec::package>().help("The package"),
                      cl::positional<&Exec::args>().takes_rest().help("Its program's arguments"));
  }
  friend bool operator==(const Exec&, const Exec&) = default;
};

enum class Arch : std::uint8_t { x86, arm, riscv };
constexpr std::array<cl::EnumWord<Arch>, 3> enum_words(Arch) {
  return {{{Arch::x86, "x86"}, {Arch::arm, "arm"}, {Arch::riscv, "riscv"}}};
}

struct Install {
  std::vector<std::string> package;
  std::vector<std::string> exclude;
  std::vector<std::uint16_t> port;
  std::uint32_t jobs = 4;
  std::int32_t nice = -5;
  Arch arch = Arch::arm;
  std::optional<Arch> only;
  std::vector<Arch> also;

  static constexpr auto declaration() {
    return cl::record(cl::command("install", "Install packages"),
                      cl::positional<&Install::package>().required().help("The packages"),
                      cl::option<&Install::exclude>().short_option('x').help("Leave this one out"),
                      cl::option<&Install::port>().help("A port to open"),
                      cl::option<&Install::jobs>().short_option('j').help("How many at once"),
                      cl::option<&Install::nice>().help("Its priority"),
                      cl::option<&Install::arch>().help("For this architecture"),
                      cl::option<&Install::only>().help("Only packages of this architecture"),
                      cl::option<&Install::also>().help("Also for this architecture"));
  }
  friend bool operator==(const Install&, const Install&) = default;
};

struct Pkgq {
  bool verbose = false;
  std::optional<std::string> root;
  std::uint16_t debug = 0;  // counted, not a default: a count starts from 0
  std::variant<Search, Exec, Install> command;

  static constexpr auto declaration() {
    return cl::record(cl::command("pkgq", "Query packages"),
                      cl::flag<&Pkgq::verbose>().short_option('v').global().help("Say more"),
                      cl::option<&Pkgq::root>().global().value_name("DIR").help("Where the packages are"),
                      cl::flag<&Pkgq::debug>().short_option('d').global().help("Trace more, each time given"),
                      cl::subcommands<&Pkgq::command>())
        .named("Pkgq");
  }
  friend bool operator==(const Pkgq&, const Pkgq&) = default;
};

inline constexpr const cl::Command& pkgq = cl::command_of<Pkgq>;
static_assert(cl::sound<pkgq>);

inline cl::Result<Pkgq> parse(cl::Argv argv) {
  auto m = cl::match(pkgq, argv);
  if (!m) return std::move(m).error();
  return cl::extract_record<Pkgq>(m->root());
}

inline std::vector<std::string> to_argv(const Pkgq& record) {
  std::vector<std::string> words{"pkgq"};
  cl::detail::append_record(words, record, pkgq);
  return words;
}

}  // namespace parity_grammar
