// The command line of `todo`: one record per command, each declared beside its members.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include <zarn/cmdline/declare.hpp>

namespace todo {

namespace cl = zarn::cmdline;

struct Add {
  std::string text;                       // required: a value with no default
  std::optional<std::string> due;         // --due <DATE>, or absent
  std::optional<std::uint32_t> priority;  // -p, --priority <N>

  static constexpr auto declaration() {
    return cl::record(
        cl::command("add", "Add a task"),  //
        cl::positional<&Add::text>().help("What there is to do"),
        cl::option<&Add::due>().value_name("DATE").help("When it is due"),
        cl::option<&Add::priority>().short_option('p').value_name("N").help("Its priority, 0 first"));
  }
};

struct List {
  bool all = false;

  static constexpr auto declaration() {
    return cl::record(cl::command("list", "List the tasks still to do").alias("ls"),
                      cl::flag<&List::all>().help("List the tasks done too"));
  }
};

struct Done {
  std::vector<std::uint64_t> id;  // one number or more, options between and after them

  static constexpr auto declaration() {
    return cl::record(cl::command("done", "Mark tasks done"),
                      cl::positional<&Done::id>().required().help("The tasks' numbers, as list shows them"));
  }
};

struct Todo {
  bool quiet = false;  // -q, also after the command: `todo add -q milk`
  std::variant<Add, List, Done> command;

  static constexpr auto declaration() {
    return cl::record(cl::command("todo", "Keep a list of things to do").with_version("1.0.0"),
                      cl::flag<&Todo::quiet>().short_option('q').global().help("Print nothing but tasks"),
                      cl::subcommands<&Todo::command>())
        .named("Todo");
  }
};

}  // namespace todo
