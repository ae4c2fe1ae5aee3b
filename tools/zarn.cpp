// The front end a person runs: it parses its own command line and shows what it parses to.
// It carries out no command. On success the dump of the command goes to stdout (exit 0); help
// and version that were asked for go to stdout (exit 0); every refusal, the help shown because
// nothing was given included, goes to stderr with nothing on stdout (exit 2). With ZARN_OUTPUT=json
// each of them is one line of JSON instead (docs/output.schema.json), on the same stream and with
// the same status.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/terminal.hpp"
#include "zarn/cmdline/text.hpp"

namespace {

// ZARN_OUTPUT=json: what is written is JSON, for programs.
bool json_output = false;

// Writes all of `text` to `fd`; on failure returns the errno that stopped it, else 0.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Output that cannot be written is a failure, never a silent success: one line on stderr, when
// stderr can take it, and status 1. A refusal keeps its status 2 whether or not its text could be
// written: what the caller must know first is that the line was refused, and retrying it would
// not help. (A closed pipe ends the program by SIGPIPE first, as it does any tool in a pipeline,
// unless the caller ignores that signal.)
int emit(int fd, std::string_view text, std::string_view what, int status) {
  const int error = write_all(fd, text);
  if (error == 0) return status;
  std::string message = "cannot write ";
  message += what;
  message += fd == STDOUT_FILENO ? " to standard output: " : " to standard error: ";
  message += std::strerror(error);
  std::string line;
  if (json_output) {
    zarn::cmdline::JsonWriter(line)
        .begin('{')
        .key("format")
        .number(1)
        .key("type")
        .text("output_error")
        .key("message")
        .text(message)
        .end('}');
    line += '\n';
  } else {
    line = "zarn: " + message + "\n";
  }
  static_cast<void>(write_all(STDERR_FILENO, line));
  return status == 0 ? 1 : status;
}

// Memory that runs out ends the program as it ends the coreutils: one line and status 1. It is the
// handler that operator new calls when it finds no memory, wherever that is (parsing, rendering,
// the dump); the line is written as it stands here, so that saying so allocates nothing.
[[noreturn]] void memory_exhausted() {
  constexpr std::string_view text = "zarn: memory exhausted\n";
  constexpr std::string_view json =
      "{\"format\":1,\"type\":\"output_error\",\"message\":\"memory exhausted\"}\n";
  static_cast<void>(write_all(STDERR_FILENO, json_output ? json : text));
  ::_exit(1);
}

// A line of many words makes megabytes of record and dump (some 40 bytes a word), all of it
// fresh memory, and a fault for every 4 KiB page of it costs more than parsing the words on it
// (some 4 us a fault in a virtual machine, against some 30 ns a word). For such a line the heap
// is grown once, up front, and advised as huge pages (a fault for every 2 MiB wherever
// transparent huge pages are on, in `always` or `madvise` mode), and what is freed stays in it
// to the end. A short line, the common case, leaves the allocator as it is: a huge page is 2 MiB
// to clear.
void prepare_heap_for(int argc) {
  constexpr std::size_t huge_page = std::size_t{2} << 20;
  constexpr std::size_t per_word = 64;                    // a word's share, with room to spare
  constexpr std::size_t largest = std::size_t{32} << 20;  // the most glibc lets the heap serve
  const std::size_t words = static_cast<std::size_t>(argc);
  if (words < huge_page / per_word || words > largest / per_word) return;
  const std::size_t reserve = words * per_word + huge_page;  // and what lies below the first
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(largest));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * largest));
  char* const block = static_cast<char*>(std::malloc(reserve));
  if (block == nullptr) return;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (at + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t last = (at + reserve) & ~(huge_page - 1);
  if (last > first) static_cast<void>(madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE));
  // Freed, the block returns to the heap's top, where the parse's blocks are cut from; the part
  // below the first huge page is taken aside for good, so that they begin on it.
  std::free(block);
  constexpr std::size_t chunk_overhead = sizeof(std::size_t);
  if (first - at > 4 * chunk_overhead) {
    // Held to the end and never touched; kept where the optimiser cannot drop the allocation.
    [[maybe_unused]] static void* volatile below_first = nullptr;
    below_first = std::malloc(first - at - chunk_overhead);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(memory_exhausted);

  // Shell completion: the registration scripts start the program with this variable set
  // (zarn/cmdline/complete_shell.hpp); the grammar itself knows nothing of it.
  const std::string completion = zarn::cmdline::completion_variable(zarn::cli::root_command);
  if (const char* shell = std::getenv(completion.c_str()); shell != nullptr && *shell != '\0') {
    const zarn::cmdline::CompletionAnswer answer =
        zarn::cmdline::answer_completion(zarn::cli::root_command, shell, zarn::cmdline::Argv(argc, argv));
    if (!answer.ok) return emit(STDERR_FILENO, answer.text, "the error", 2);
    const bool request = argc >= 2 && std::string_view(argv[1]) == "--";
    return emit(STDOUT_FILENO, answer.text, request ? "the completion" : "the completion script", 0);
  }

  if (const char* output = std::getenv("ZARN_OUTPUT"); output != nullptr && *output != '\0') {
    if (std::string_view(output) != "json") {
      std::string line = "zarn: ZARN_OUTPUT is set to '";
      zarn::cmdline::append_escaped(line, output, false);
      line += "': the one output it selects is json (ZARN_OUTPUT=json zarn ...); unset, zarn writes text\n";
      return emit(STDERR_FILENO, line, "the error", 2);
    }
    json_output = true;
  }

  prepare_heap_for(argc);
  const zarn::cmdline::Result<zarn::cli::Cli> cli = zarn::cli::parse(zarn::cmdline::Argv(argc, argv));
  if (!cli) {
    const zarn::cmdline::Error& error = cli.error();
    const int fd = error.is_requested_output() ? STDOUT_FILENO : STDERR_FILENO;
    const std::string_view what = error.kind() == zarn::cmdline::ErrorKind::DisplayVersion ? "the version"
                                  : error.kind() == zarn::cmdline::ErrorKind::DisplayHelp ||
                                          error.kind() == zarn::cmdline::ErrorKind::DisplayHelpOnMissing
                                      ? "the help"
                                      : "the error";
    const zarn::cmdline::RenderOptions options = zarn::cmdline::render_options_for(fd);
    return emit(fd, json_output ? zarn::cli::json_line(error, options) : error.render(options), what,
                error.exit_code());
  }
  // Through the parse entry a record always holds a command; guard the record's own contract.
  // The newline goes onto the dump itself, not into a copy: a long line's dump is megabytes, and
  // all of it leaves in one write.
  std::string out;
  if (json_output) {
    out = zarn::cli::json_line(*cli);
  } else {
    out = cli->command ? zarn::cli::dump(*cli->command) : std::string("Cli { command: None }");
    out += '\n';
  }
  // The process ends here: the record and its dump (a long line's are a hundred thousand strings
  // and megabytes) are left to the system, not taken apart word by word on the way out.
  std::exit(emit(STDOUT_FILENO, out, "the parsed command", 0));
}
