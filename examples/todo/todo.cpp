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
#include <zarn/cmdline/complete_shell.hpp>
#include <zarn/cmdline/record.hpp>
#include <zarn/cmdline/terminal.hpp>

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

int main(int argc, char** argv) {
  const cl::Command& grammar = cl::command_of<todo::Todo>;

  // The completion scripts start the program with TODO_COMPLETE set to the shell's name.
  const std::string completion = cl::completion_variable(grammar);
  if (const char* shell = std::getenv(completion.c_str()); shell != nullptr && *shell != '\0') {
    const cl::CompletionAnswer answer = cl::answer_completion(grammar, shell, cl::Argv(argc, argv));
    std::fputs(answer.text.c_str(), answer.ok ? stdout : stderr);
    return answer.ok ? 0 : 2;
  }

  const cl::Result<todo::Todo> line = cl::parse<todo::Todo>(cl::Argv(argc, argv));
  if (!line) {
    // A refusal, or the help or version that was asked for: written where it belongs, with the
    // status it calls for (2 for a refusal, 0 for help and version).
    const cl::Error& error = line.error();
    std::FILE* out = error.is_requested_output() ? stdout : stderr;
    std::fputs(error.render(cl::render_options_for(fileno(out))).c_str(), out);
    return error.exit_code();
  }
  return std::visit(Run{line->quiet}, line->command);
}
