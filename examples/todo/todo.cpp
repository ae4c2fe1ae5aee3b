// todo: a list of things to do, kept in the file that TODO_FILE names (./todo.txt by default),
// one task a line: its number, whether it is done, its priority, its due date and its text.
#include "todo.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>
#include <zarn/cmdline/run.hpp>

namespace {

namespace cl = zarn::cmdline;

struct Task {
  unsigned long id = 0;
  bool done = false;
  std::string priority, due, text;
};

std::string file_name() {
  const char* file = std::getenv("TODO_FILE");
  return file != nullptr && *file != '\0' ? file : "todo.txt";
}

std::vector<Task> load() {
  std::vector<Task> tasks;
  std::ifstream in(file_name());
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Task t;
    std::string done;
    if (!(fields >> t.id) || !fields.ignore() || !std::getline(fields, done, '\t') ||
        !std::getline(fields, t.priority, '\t') || !std::getline(fields, t.due, '\t') ||
        !std::getline(fields, t.text)) {
      continue;
    }
    t.done = done == "x";
    tasks.push_back(t);
  }
  return tasks;
}

bool save(const std::vector<Task>& tasks) {
  std::ofstream out(file_name(), std::ios::trunc);
  for (const Task& t : tasks)
    out << t.id << '\t' << (t.done ? "x" : "-") << '\t' << t.priority << '\t' << t.due << '\t' << t.text
        << '\n';
  out.close();
  if (!out) std::fprintf(stderr, "todo: cannot write %s\n", file_name().c_str());
  return static_cast<bool>(out);
}

// Each command is one overload: std::visit calls the one for the record the line parsed to.
struct Run {
  bool quiet = false;
  int operator()(const todo::Add& add) const {
    std::vector<Task> tasks = load();
    Task t{tasks.empty() ? 1 : tasks.back().id + 1, false, add.priority ? std::to_string(*add.priority) : "",
           add.due.value_or(""), add.text};
    tasks.push_back(t);
    if (!save(tasks)) return 1;
    if (!quiet) std::printf("added %lu\n", t.id);
    return 0;
  }
  int operator()(const todo::List& list) const {
    for (const Task& t : load()) {
      if (t.done && !list.all) continue;
      std::printf("%3lu %s %s", t.id, t.done ? "[x]" : "[ ]", t.text.c_str());
      if (!t.priority.empty()) std::printf("  priority %s", t.priority.c_str());
      if (!t.due.empty()) std::printf("  due %s", t.due.c_str());
      std::printf("\n");
    }
    return 0;
  }
  int operator()(const todo::Done& done) const {
    std::vector<Task> tasks = load();
    for (const std::uint64_t id : done.id) {
      bool found = false;
      for (Task& t : tasks) {
        if (t.id == id) t.done = found = true;
      }
      if (!found) {
        std::fprintf(stderr, "todo: no task %llu\n", static_cast<unsigned long long>(id));
        return 1;
      }
    }
    return save(tasks) ? 0 : 1;
  }
};

}  // namespace

// Completion, help, version, refusals in text or as JSON (TODO_OUTPUT=json), a line given as
// JSON (TODO_INPUT=json) and their exit statuses are the engine's; the action is the program's.
int main(int argc, char** argv) {
  return cl::run<todo::Todo>(
      argc, argv, [](const todo::Todo& line) { return std::visit(Run{line.quiet}, line.command); });
}
