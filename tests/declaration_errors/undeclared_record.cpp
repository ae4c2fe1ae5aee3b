// A record of the subcommand variant without a declaration, in a program that parses, dumps and
// writes back its records: one error, naming that record.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/record.hpp"

struct Add {
  std::string text;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("add", "Add a task"), cl::positional<&Add::text>());
  }
};

struct Done {
  std::vector<std::string> id;
};

struct Todo {
  std::variant<Add, Done> command;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("todo", "Keep a list of tasks"), cl::subcommands<&Todo::command>())
        .named("Todo");
  }
};

int main(int argc, char** argv) {
  const zarn::cmdline::Result<Todo> todo = zarn::cmdline::parse<Todo>(zarn::cmdline::Argv(argc, argv));
  if (!todo) return todo.error().exit_code();
  std::puts(zarn::cmdline::dump(*todo).c_str());
  std::vector<std::string> words;
  zarn::cmdline::append_argv(words, todo->command, zarn::cmdline::command_of<Todo>);
  return 0;
}
