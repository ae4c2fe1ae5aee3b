// The command line of `pkgq`, a package query tool: one record per command, each declared beside
// its members, using every feature of the engine together (docs/engine.md names each line).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include <zarn/cmdline/declare.hpp>

namespace pkgq {

// A number of bytes, which the line gives as a size of its own kind (below).
struct Size {
  std::uint64_t bytes = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace pkgq

// A size as a person types it: a whole number of bytes, or of K, M or G (1024, 1024² and 1024³
// bytes): "512", "10K", "5M". Written back in the largest unit that holds it whole: 3072 is "3K".
template <>
struct zarn::cmdline::kind_traits<pkgq::Size> {
  static constexpr std::string_view id = "size";
  static constexpr std::string_view noun = "a size such as 512, 10K, 5M or 1G";

  static constexpr KindRead<pkgq::Size> read(std::string_view word) {
    constexpr std::string_view units = "KMG";
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t scale = 1;
    if (const std::size_t unit = word.empty() ? units.npos : units.find(word.back()); unit != units.npos) {
      scale = std::uint64_t{1} << (10 * (unit + 1));
      word.remove_suffix(1);
    }
    if (word.empty()) return refuse("expected a whole number of bytes, or of K, M or G");
    std::uint64_t n = 0;
    for (const char c : word) {
      if (c < '0' || c > '9') return refuse("expected a whole number of bytes, or of K, M or G");
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (n > (most - digit) / 10) return refuse("the size is too large");
      n = n * 10 + digit;
    }
    if (n > most / scale) return refuse("the size is too large");
    return pkgq::Size{n * scale};
  }

  static void spell(const pkgq::Size& size, std::string& out) {
    for (int unit = 3; unit >= 1; --unit) {
      const int shift = 10 * unit;
      if (size.bytes != 0 && size.bytes % (std::uint64_t{1} << shift) == 0) {
        out += std::to_string(size.bytes >> shift);
        out += "KMG"[unit - 1];
        return;
      }
    }
    out += std::to_string(size.bytes);
  }
};

namespace pkgq {

namespace cl = zarn::cmdline;

// `search vim emacs --limit 5 --arch x86`: a list whose words may have options between and
// after them, a choice of text that PKGQ_ARCH fills when the line leaves it out, a conflict.
struct Search {
  std::vector<std::string> term;
  std::optional<std::uint32_t> limit;
  std::optional<std::string> arch;
  bool exact = false;

  static constexpr auto declaration() {
    return cl::record(
        cl::command("search", "Search the packages"),
        cl::positional<&Search::term>().required().help("Words to look for"),
        cl::option<&Search::limit>().short_option('l').help("How many to show"),
        cl::option<&Search::arch>().one_of<"x86", "arm">().env("PKGQ_ARCH").help("Only this architecture"),
        cl::flag<&Search::exact>().conflicts_with("limit").help("Whole words only"));
  }
  friend bool operator==(const Search&, const Search&) = default;
};

// `exec vim -- -u NONE`: a list that takes the rest of the line, options included, to hand on.
struct Exec {
  std::string package;
  std::vector<std::string> args;

  static constexpr auto declaration() {
    return cl::record(cl::command("exec", "Run a package's program"),
                      cl::positional<&Exec::package>().help("The package"),
                      cl::positional<&Exec::args>().takes_rest().help("Its program's arguments"));
  }
  friend bool operator==(const Exec&, const Exec&) = default;
};

// The architectures a package is built for; their words are declared once, here.
enum class Arch : std::uint8_t { x86, arm, riscv };
constexpr std::array<cl::EnumWord<Arch>, 3> enum_words(Arch) {
  return {{{Arch::x86, "x86"}, {Arch::arm, "arm"}, {Arch::riscv, "riscv"}}};
}

// `install vim -x doc -x tests -j 8 --arch riscv`: options given again, defaults from the
// initializers, an enum held as its value.
struct Install {
  std::vector<std::string> package;
  std::vector<std::string> exclude;  // -x, given again for each
  std::vector<std::uint16_t> port;   // --port, given again for each
  std::uint32_t jobs = 4;            // the initializer is the default: --jobs 4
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

// `show vim`: one required value.
struct Show {
  std::string name;

  static constexpr auto declaration() {
    return cl::record(cl::command("show", "Show a package"),
                      cl::positional<&Show::name>().help("The package"));
  }
  friend bool operator==(const Show&, const Show&) = default;
};

// `pin vim -2`: a signed number, given as it is where the grammar expects one.
struct Pin {
  std::string name;
  std::int16_t offset = 0;  // versions from the installed one: -1 is the one before

  static constexpr auto declaration() {
    return cl::record(
        cl::command("pin", "Hold a package at a version"), cl::positional<&Pin::name>().help("The package"),
        cl::positional<&Pin::offset>().help("Versions from the installed one, -1 the one before"));
  }
  friend bool operator==(const Pin&, const Pin&) = default;
};

// `repo add NAME URL` and `repo remove NAME`: commands nested one level below.
struct RepoAdd {
  std::string name;
  std::string url;

  static constexpr auto declaration() {
    return cl::record(cl::command("add", "Add a repository"),
                      cl::positional<&RepoAdd::name>().help("Its name"),
                      cl::positional<&RepoAdd::url>().help("Where it is"));
  }
  friend bool operator==(const RepoAdd&, const RepoAdd&) = default;
};

struct RepoRemove {
  std::string name;

  static constexpr auto declaration() {
    return cl::record(cl::command("remove", "Remove a repository"),
                      cl::positional<&RepoRemove::name>().help("Its name"));
  }
  friend bool operator==(const RepoRemove&, const RepoRemove&) = default;
};

struct Repo {
  std::variant<RepoAdd, RepoRemove> command;

  static constexpr auto declaration() {
    return cl::record(cl::command("repo", "Manage the repositories"), cl::subcommands<&Repo::command>());
  }
  friend bool operator==(const Repo&, const Repo&) = default;
};

// `mirror 8080 8443 --share 0.5 --cap 5G`: a required list of port numbers, each in a declared
// range, a double, and a size, a kind of the program's own.
struct Mirror {
  std::vector<std::uint16_t> port;
  double share = 1.0;  // a double's default is written as text too: .default_value("1")
  std::optional<Size> cap;

  static constexpr auto declaration() {
    return cl::record(
        cl::command("mirror", "Serve the packages to other machines"),
        cl::positional<&Mirror::port>().required().range(1, 65535).help("The ports to listen on"),
        cl::option<&Mirror::share>().default_value("1").range(0.0, 1.0).help(
            "The share of the bandwidth to use"),
        cl::option<&Mirror::cap>().value_name("SIZE").help("The most to send in a day"));
  }
  friend bool operator==(const Mirror&, const Mirror&) = default;
};

// The root: global options, which any command below accepts too, and the variant of commands.
struct Pkgq {
  bool verbose = false;  // -v, before or after the command
  std::optional<std::string> root;
  std::uint16_t debug = 0;  // -d counts: `pkgq show vim -dd` is 2
  std::variant<Search, Exec, Install, Show, Pin, Repo, Mirror> command;

  static constexpr auto declaration() {
    return cl::record(cl::command("pkgq", "Query packages").with_version("1.0.0"),
                      cl::flag<&Pkgq::verbose>().short_option('v').global().help("Say more"),
                      cl::option<&Pkgq::root>().global().value_name("DIR").help("Where the packages are"),
                      cl::flag<&Pkgq::debug>().short_option('d').global().help("Trace more, each time given"),
                      cl::subcommands<&Pkgq::command>())
        .named("Pkgq");
  }
  friend bool operator==(const Pkgq&, const Pkgq&) = default;
};

}  // namespace pkgq
