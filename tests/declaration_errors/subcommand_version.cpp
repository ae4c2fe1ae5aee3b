// A version on a subcommand, which only the root may have: parsing the grammar finds it, with no
// assertion of the program's own.
#include <string>
#include <variant>

#include "zarn/cmdline/parse.hpp"

struct Add {
  std::string text;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("add", "Add a task").with_version("9.9"), cl::positional<&Add::text>());
  }
};

struct List {
  bool all = false;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("list", "List the tasks"), cl::flag<&List::all>());
  }
};

struct Todo {
  std::variant<Add, List> command;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("todo", "Keep a list of tasks").with_version("1.0"),
                      cl::subcommands<&Todo::command>())
        .named("Todo");
  }
};

int main(int argc, char** argv) {
  return zarn::cmdline::parse<Todo>(zarn::cmdline::Argv(argc, argv)) ? 0 : 1;
}
