// Times whole processes that take an argument vector too long for a shell's command string (or
// hyperfine's, whose command is one word, at most 128 KiB): each program is started with the
// same words, stdout sent to /dev/null, in rounds that rotate which goes first, so that a machine
// growing busier or quieter favours none. Prints, per program, the median and the fastest wall
// time and the median CPU time (user and system, which a loaded machine disturbs less), in
// microseconds: `median_us fastest_us median_cpu_us program`.
//
//   spawn_timer ROUNDS WORDS_FILE PROGRAM...
//
// WORDS_FILE holds the words after the program's name, one per line. A program that exits with
// any status but 0 stops the run with status 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Times {
  double wall_us = -1;  // negative when the program could not be started or did not exit with 0
  double cpu_us = 0;
};

double micros(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
}

// Runs `argv` once with stdout on /dev/null.
Times run_once(std::vector<char*>& argv, int dev_null) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, dev_null, STDOUT_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {std::chrono::duration<double, std::micro>(stop - start).count(),
          micros(usage.ru_utime) + micros(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: spawn_timer ROUNDS WORDS_FILE PROGRAM...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<std::string> words;
  std::ifstream in(argv[2]);
  for (std::string line; std::getline(in, line);) words.push_back(line);
  const int dev_null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (rounds <= 0 || !in.eof() || dev_null < 0) {
    std::fprintf(stderr, "spawn_timer: bad round count, words file or /dev/null\n");
    return 2;
  }

  const int programs = argc - 3;
  std::vector<std::vector<char*>> argvs(programs);
  for (int p = 0; p < programs; ++p) {
    argvs[p].push_back(argv[3 + p]);
    for (std::string& w : words) argvs[p].push_back(w.data());
    argvs[p].push_back(nullptr);
  }
  std::vector<std::vector<double>> times(programs);
  std::vector<std::vector<double>> cpu(programs);
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < programs; ++k) {
      const int p = (r + k) % programs;
      const Times t = run_once(argvs[p], dev_null);
      if (t.wall_us < 0) {
        std::fprintf(stderr, "spawn_timer: %s failed\n", argv[3 + p]);
        return 1;
      }
      times[p].push_back(t.wall_us);
      cpu[p].push_back(t.cpu_us);
    }
  }
  for (int p = 0; p < programs; ++p) {
    std::vector<double>& t = times[p];
    std::vector<double>& c = cpu[p];
    std::sort(t.begin(), t.end());
    std::sort(c.begin(), c.end());
    std::printf("%.1f %.1f %.1f %s\n", t[t.size() / 2], t.front(), c[c.size() / 2], argv[3 + p]);
  }
  return 0;
}
