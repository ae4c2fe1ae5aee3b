// `forge`, a small grammar of records that uses what the engine offers and zarn's grammar does
// not: a group whose members exclude each other, a required group, a conflict that names a
// group, two options that name each other among several conflicts, an option with only a short
// name, a subcommand's own `-V` (a path, while the root's `-V` is its version), a hidden
// subcommand under a command that requires one, and a root that shows its help when given
// nothing but also takes a flag; a required option; and a kind of value zarn's grammar has not, a
// 16-bit number. The engine's tests and the fuzz target read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/declare_path.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/record.hpp"

namespace engine_grammar {

namespace cl = zarn::cmdline;

struct Pack {
  bool all = false;
  std::optional<std::string> brief;
  bool verbose = false;
  std::optional<std::string> name;
  std::optional<std::filesystem::path> vault;
  std::uint32_t level = 7;
  std::optional<std::string> item;

  static constexpr auto declaration() {
    return cl::record(
        cl::command("pack", "Pack items into a crate"),
        cl::flag<&Pack::all>().short_option('a').conflicts_with("brief").help("Pack everything"),
        cl::option<&Pack::brief>().short_option('b').help("A note on the crate"),
        cl::flag<&Pack::verbose>().short_option('v').help("Say what is packed"),
        // Only a short name: `-n NAME`, `-nNAME`, `-n=NAME`.
        cl::option<&Pack::name>("").short_option('n').help("The crate's name"),
        // The root's `-V` is its version; here `-V` is this command's own path.
        cl::option<&Pack::vault>().short_option('V').help("Where the crate is kept"),
        cl::option<&Pack::level>().default_value("7").help("How tightly the items are packed"),
        cl::positional<&Pack::item>());
  }
  friend bool operator==(const Pack&, const Pack&) = default;
};

// `format` takes one member at most; `source` needs one at least.
inline constexpr std::string_view format_members[] = {"json", "plain", "csv"};
inline constexpr std::string_view source_members[] = {"from_file", "from_stdin"};
inline constexpr cl::Group show_groups[] = {{"format", format_members, false, false},
                                            {"source", source_members, true, true}};

struct Show {
  bool json = false;
  bool plain = false;
  bool csv = false;
  std::optional<std::filesystem::path> from_file;
  bool from_stdin = false;
  bool raw = false;
  bool wide = false;
  bool mono = false;

  static constexpr auto declaration() {
    return cl::record(cl::command("show", "Show a crate's contents").with_groups(show_groups),
                      cl::flag<&Show::json>(), cl::flag<&Show::plain>(), cl::flag<&Show::csv>(),
                      cl::option<&Show::from_file>().short_option('f'), cl::flag<&Show::from_stdin>(),
                      cl::flag<&Show::raw>().conflicts_with("format"),
                      // Each names the other, after a first conflict of its own.
                      cl::flag<&Show::wide>().conflicts_with("raw").conflicts_with("mono"),
                      cl::flag<&Show::mono>().conflicts_with("csv").conflicts_with("wide"));
  }
  friend bool operator==(const Show&, const Show&) = default;
};

struct Open {
  std::string crate;
  std::string key;  // a required option, which usage lines name
  static constexpr auto declaration() {
    return cl::record(cl::command("open", "Open a crate"), cl::positional<&Open::crate>(),
                      cl::option<&Open::key>().help("The crate's key"));
  }
  friend bool operator==(const Open&, const Open&) = default;
};

struct Seal {
  bool force = false;
  std::optional<std::uint16_t> weight;  // a kind of value that zarn's grammar has not
  static constexpr auto declaration() {
    return cl::record(cl::command("seal", "Seal the open crate"), cl::flag<&Seal::force>(),
                      cl::option<&Seal::weight>().short_option('w').help("The crate's weight in kilograms"));
  }
  friend bool operator==(const Seal&, const Seal&) = default;
};

struct Purge {
  static constexpr auto declaration() { return cl::record(cl::command("purge", "Empty every crate").hide()); }
  friend bool operator==(const Purge&, const Purge&) = default;
};

struct Crate {
  std::variant<Open, Seal, Purge> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("crate", "Work on crates"), cl::subcommands<&Crate::command>());
  }
  friend bool operator==(const Crate&, const Crate&) = default;
};

using Commands = std::variant<Pack, Show, Crate>;

struct Forge {
  bool quiet = false;
  std::optional<Commands> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("forge", "Make and keep crates").with_version("0.9.1").help_when_empty(),
                      cl::flag<&Forge::quiet>().short_option('q').help("Print nothing"),
                      cl::subcommands<&Forge::command>())
        .named("Forge");
  }
  friend bool operator==(const Forge&, const Forge&) = default;
};

inline constexpr const cl::Command& forge = cl::command_of<Forge>;
static_assert(cl::sound<forge>);

// The words after the program name go in `argv`, which begins with the program's.
inline cl::Result<Forge> parse(cl::Argv argv) {
  auto m = cl::match(forge, argv);
  if (!m) return std::move(m).error();
  return cl::extract_record<Forge>(m->root());
}

// The canonical words of `record`, the program's first.
inline std::vector<std::string> to_argv(const Forge& record) {
  std::vector<std::string> words{"forge"};
  cl::detail::append_record(words, record, forge);
  return words;
}

// Empty when `to_argv(record)` parses back to `record`; else the words and what became of them.
inline std::string round_trip_failure(const Forge& record) {
  const std::vector<std::string> words = to_argv(record);
  const auto back = parse(cl::Argv(std::span<const std::string>(words)));
  if (back && *back == record) return "";
  std::string out = "the words";
  for (const std::string& word : words) out += " " + cl::quoted(word);
  out += "\nof " + cl::dump(record) + "\n";
  if (!back) return out + "are refused: " + back.error().render();
  return out + "parse to " + cl::dump(*back) + "\n";
}

}  // namespace engine_grammar
