// A list of a member type no field can have, in a program that parses, dumps and writes back its
// records: one error, about the field, however many places read it.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "zarn/cmdline/record.hpp"

struct Done {
  std::vector<float> id;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("done", "Mark tasks done"), cl::positional<&Done::id>());
  }
};

struct Todo {
  std::variant<Done> command;
  static constexpr auto declaration() {
    namespace cl = zarn::cmdline;
    return cl::record(cl::command("todo", "Keep a list of tasks"), cl::subcommands<&Todo::command>())
        .named("Todo");
  }
};

int main(int argc, char** argv) {
  const zarn::cmdline::Result<Todo> todo = zarn::cmdline::parse<Todo>(zarn::cmdline::Argv(argc, argv));
  if (!todo) return todo.error().exit_code();
  std::puts(zarn::cmdline::dump(todo->command).c_str());
  std::vector<std::string> words;
  zarn::cmdline::append_argv(words, todo->command, zarn::cmdline::command_of<Todo>);
  return 0;
}
