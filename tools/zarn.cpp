// The front end a person runs: it parses its own command line and shows what it parses to.
// It carries out no command. On success the dump of the command goes to stdout (exit 0); help
// and version that were asked for go to stdout (exit 0); every refusal, the help shown because
// nothing was given included, goes to stderr with nothing on stdout (exit 2). With ZARN_OUTPUT=json
// each of them is one line of JSON instead (docs/output.schema.json), on the same stream and with
// the same status; with ZARN_INPUT=json the line is read from standard input as a JSON object.
// All of that is the engine's main (zarn/cmdline/run.hpp), which every program on it shares.
#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "zarn/cli/root.hpp"
#include "zarn/cmdline/run.hpp"

namespace {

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

// zarn's parse entry and writers are compiled once, in zarn/cli/root.cpp: the front end hands
// those to the engine's main rather than instantiating the grammar's templates a second time.
// The result is made where it is kept, never moved: a move would compile the moves of all of
// zarn's records into the front end.
struct Line {
  zarn::cmdline::Result<zarn::cli::Cli> result;
  explicit Line(zarn::cmdline::Argv argv) : result(zarn::cli::parse(argv)) {}
};

const zarn::cmdline::Error* parse_line(void* state, zarn::cmdline::Argv argv) {
  const Line& line = static_cast<std::optional<Line>*>(state)->emplace(argv);
  return line.result ? nullptr : &line.result.error();
}

std::string error_json(const zarn::cmdline::Error& error, const zarn::cmdline::RenderOptions& options) {
  return zarn::cli::json_line(error, options);
}

// The newline goes onto the dump itself, not into a copy: a long line's dump is megabytes, and
// all of it leaves in one write.
std::string show(const void* state, bool json) {
  const zarn::cli::Cli& cli = *(*static_cast<const std::optional<Line>*>(state))->result;
  if (json) return zarn::cli::json_line(cli);
  // Through the parse entry a record always holds a command; guard the record's own contract.
  std::string out = cli.command ? zarn::cli::dump(*cli.command) : std::string("Cli { command: None }");
  out += '\n';
  return out;
}

// A call given as JSON on standard input (ZARN_INPUT=json) is read only by a front end built with
// ZARN_JSON_INPUT: the reader is 22 KB of the installed program's budget.
#ifdef ZARN_READS_CALLS
constexpr auto read_call = &zarn::cmdline::argv_from_json;
#else
constexpr decltype(&zarn::cmdline::argv_from_json) read_call = nullptr;
#endif

}  // namespace

int main(int argc, char** argv) {
  prepare_heap_for(argc);
  std::optional<Line> line;
  return zarn::cmdline::run(
      {zarn::cli::root_command, &line, parse_line, error_json, show, nullptr, read_call}, argc, argv);
}
