// The command line of `todo`: one record per command, each declared beside its members.
#pragma once

#include <array>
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
  std::vector<std::string> tag;           // -t, --tag <TAG>, given again for each tag

  static constexpr auto declaration() {
    return cl::record(
        cl::command("add", "Add a task"),  //
        cl::positional<&Add::text>().help("What there is to do"),
        cl::option<&Add::due>().value_name("DATE").help("When it is due"),
        cl::option<&Add::priority>().short_option('p').value_name("N").help("Its priority, 0 first"),
        cl::option<&Add::tag>().short_option('t').help("A tag, given again for each"));
  }
};

// The orders `list` shows the tasks in; its words are declared once, here.
enum class Order : std::uint8_t { newest, oldest };
constexpr std::array<cl::EnumWord<Order>, 2> enum_words(Order) {
  return {{{Order::newest, "newest"}, {Order::oldest, "oldest"}}};
}

struct List {
  bool all = false;
  Order order = Order::oldest;  // the initializer is the default: --order oldest

  static constexpr auto declaration() {
    return cl::record(cl::command("list", "List the tasks still to do").alias("ls"),
                      cl::flag<&List::all>().help("List the tasks done too"),
                      cl::option<&List::order>().help("Which tasks come first"));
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
  bool quiet = false;         // -q, also after the command: `todo add -q milk`
  std::uint16_t verbose = 0;  // -v counts: `todo -vv list` is 2
  std::variant<Add, List, Done> command;

  static constexpr auto declaration() {
    return cl::record(cl::command("todo", "Keep a list of things to do").with_version("1.0.0"),
                      cl::flag<&Todo::quiet>().short_option('q').global().help("Print nothing but tasks"),
                      cl::flag<&Todo::verbose>().short_option('v').global().help("Say more, each time given"),
                      cl::subcommands<&Todo::command>())
        .named("Todo");
  }
};

}  // namespace todo
