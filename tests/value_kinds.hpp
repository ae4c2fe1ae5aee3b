// A grammar of every value kind that zarn's own grammar does not use: lists that require a
// value, lists of every value type, signed numbers and fixed sets of choices. The unit tests
// (value_kinds_test.cpp) and a fuzz target (fuzz/value_kinds_fuzz.cpp) parse it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/declare_path.hpp"

namespace kinds {

namespace cl = zarn::cmdline;

// `required` asks for at least one number. `takes_rest` makes the words after the first value
// values too, even with a leading '-': "sum 1 -2" is refused as a negative number, not as an
// unknown option.
struct Sum {
  std::vector<std::uint64_t> n;
  static constexpr auto declaration() {
    return cl::record(cl::command("sum", "Add numbers"),
                      cl::positional<&Sum::n>().required().takes_rest().help("The numbers"));
  }
  friend bool operator==(const Sum&, const Sum&) = default;
};

// The member types decide what must be given: `amount` is a plain number and so is required, while
// `floor` may be left out and `rest` may be empty. The default of `by` comes from the declaration,
// so a line without it yields -1 and not the 0 of the initializer.
struct Shift {
  std::int32_t by = 0;
  std::optional<std::int64_t> floor;
  std::int64_t amount = 0;
  std::vector<std::int32_t> rest;
  static constexpr auto declaration() {
    return cl::record(
        cl::command("shift", "Shift numbers"), cl::option<&Shift::by>().short_option('b').default_value("-1"),
        cl::option<&Shift::floor>(), cl::positional<&Shift::amount>(), cl::positional<&Shift::rest>());
  }
  friend bool operator==(const Shift&, const Shift&) = default;
};

// Without `required`, the list may be empty: "kinds ids" alone is accepted.
struct Ids {
  std::vector<std::uint32_t> id;
  static constexpr auto declaration() {
    return cl::record(cl::command("ids", "Name ids"), cl::positional<&Ids::id>());
  }
  friend bool operator==(const Ids&, const Ids&) = default;
};

// The list of paths takes words such as "-b" and "--c" as file names once a first value is given.
struct Files {
  std::vector<std::filesystem::path> file;
  static constexpr auto declaration() {
    return cl::record(cl::command("files", "Name files"),
                      cl::positional<&Files::file>().required().takes_rest());
  }
  friend bool operator==(const Files&, const Files&) = default;
};

// Positionals fill in order, so the first one goes to `color` and `part` can be given only after
// it: in "show never body head", "never" is the color.
struct Show {
  std::string format;
  std::optional<std::string> color;
  std::vector<std::string> part;
  static constexpr auto declaration() {
    return cl::record(cl::command("show", "Show it"),
                      cl::option<&Show::format>().one_of<"text", "json">().default_value("text").help("How"),
                      cl::positional<&Show::color>().one_of<"auto", "always", "never">(),
                      cl::positional<&Show::part>().one_of<"head", "body">());
  }
  friend bool operator==(const Show&, const Show&) = default;
};

struct Kinds {
  std::variant<Sum, Shift, Ids, Files, Show> command;
  static constexpr auto declaration() {
    return cl::record(cl::command("kinds", "Every value kind").with_version("1.0"),
                      cl::subcommands<&Kinds::command>())
        .named("Kinds");
  }
  // Comparing two variants compares which alternative they hold and then its members, so each
  // command struct above needs its own operator==. The round trip in the tests relies on this.
  friend bool operator==(const Kinds&, const Kinds&) = default;
};

}  // namespace kinds
