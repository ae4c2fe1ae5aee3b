// grammar_compat: reads two description files, within a bound, compares them and writes the
// report, checking that every byte of it was written; a failure is one line on standard error
// naming the program, the file and the reason, and an exit status of its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/gen/compat.hpp"
#include "zarn/gen/compat_model.hpp"
#include "zarn/gen/compat_report.hpp"
#include "zarn/gen/compat_text.hpp"

namespace zarn::gen::compat {

namespace {

constexpr std::string_view program = "grammar_compat";

std::string usage_text() {
  return "usage: grammar_compat [--format text|json|github] RELEASED.json CURRENT.json\n"
         "\n"
         "Compares the JSON description of a released command line with the current one and prints\n"
         "each difference with its class: breaking (a line that worked may fail or mean something\n"
         "else, or a record's type changes), additive, or text only.\n"
         "\n"
         "Options:\n"
         "  --format text    one line per difference, then the counts and the verdict (the default)\n"
         "  --format json    one JSON document: each finding with its code, class, contract,\n"
         "                   location and message, the counts and the verdict\n"
         "  --format github  GitHub Actions annotations: ::error for a breaking difference (::warning\n"
         "                   when the new version allows it), ::notice for the others; then the verdict\n"
         "  -h, --help       this text\n"
         "\n"
         "A description file holds at most 64 MiB.\n"
         "\n"
         "Exit status:\n"
         "  0  nothing breaks, or the current version is a new minor or major version, which may break\n"
         "  1  a breaking difference that the current version does not allow\n"
         "  2  a file cannot be read or is not a description (the message names the file and the\n"
         "     place in it), or the checker was called wrongly\n"
         "  3  the report could not be written in full (the message names the reason)\n"
         "\n"
         "Codes of the findings (class, then the promise it bears on):\n" +
         codes_table();
}

// One line on standard error; nothing more can be done if that fails too.
void complain(const std::string& what) {
  const std::string line = std::string(program) + ": " + what + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Writes all of `text` to standard output and flushes it: false, having said why, when any of
// it could not be written.
bool write_out(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (written && std::fflush(stdout) == 0) return true;
  const int error = errno != 0 ? errno : EIO;
  complain("standard output: cannot write the report: " + std::string(std::strerror(error)));
  return false;
}

// The bytes of `file`, at most `max_description_bytes` of them; nothing, with `error` set, for a
// file that cannot be read, is a directory, or is larger.
std::optional<std::string> read_file(const char* file, std::string& error) {
  const std::string name = said(file);
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "cannot read " + name + ": " + std::strerror(EISDIR);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + name + ": " + std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // A device or a pipe may never end: the bound is kept while reading, not after.
    if (text.size() + static_cast<std::size_t>(n) > max_description_bytes) {
      ::close(fd);
      error = name + ": more than 64 MiB, which no description is; not read";
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// The document in `file`, or nothing with `error` naming the file and why.
std::optional<json::Value> parse_file(const char* file, std::string& error) {
  const std::optional<std::string> text = read_file(file, error);
  if (!text) return std::nullopt;
  if (text->starts_with("\xEF\xBB\xBF")) {
    error = said(file) +
            ": begins with a byte-order mark, which JSON does not allow; save it as UTF-8 without one";
    return std::nullopt;
  }
  try {
    json::ParseResult parsed = json::parse(*text);
    if (!parsed.value) error = said(file) + ": " + parsed.error;
    return std::move(parsed.value);
  } catch (const std::bad_alloc&) {
    // Some 64 MiB of small nested values take gigabytes once read.
    error = said(file) + ": memory exhausted while reading it";
    return std::nullopt;
  }
}

int run(int argc, const char* const* argv) {
  Format format = Format::Text;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      if (argc != 2) break;
      return write_out(usage_text()) ? exit_compatible : exit_unwritten;
    }
    std::optional<std::string_view> name;
    if (word == "--format" && i + 1 < argc) {
      name = argv[++i];
    } else if (word.starts_with("--format=")) {
      name = word.substr(9);
    } else if (word == "--format") {
      complain("--format needs a value: text, json or github");
      return exit_unreadable;
    } else if (word.starts_with("-") && word != "-") {
      complain("unknown option " + said(word));
      std::fputs(usage_text().substr(0, usage_text().find('\n') + 1).c_str(), stderr);
      return exit_unreadable;
    } else {
      files.push_back(argv[i]);
      continue;
    }
    const std::optional<Format> f = format_named(*name);
    if (!f) {
      complain("no format is named " + quoted(*name) + " (text, json or github)");
      return exit_unreadable;
    }
    format = *f;
  }
  if (files.size() != 2) {
    const std::string text = usage_text();
    std::fwrite(text.data(), 1, text.size(), stderr);
    return exit_unreadable;
  }
  std::string error;
  const std::optional<json::Value> released = parse_file(files[0], error);
  const std::optional<json::Value> current = released ? parse_file(files[1], error) : std::nullopt;
  if (!released || !current) {
    complain(error);
    return exit_unreadable;
  }
  const Comparison c = compare(*released, *current, said(files[0]), said(files[1]));
  if (!c.error.empty()) {
    complain(c.error);
    return exit_unreadable;
  }
  const auto version = [](const json::Value& d) -> std::optional<std::string_view> {
    const json::Value* v = d.find("version");
    return v->is_null() ? std::nullopt : std::optional<std::string_view>(v->text);
  };
  const Report report =
      render(format, {files[0], files[1], version(*released), version(*current), c.differences});
  return write_out(report.text) ? report.status : exit_unwritten;
}

}  // namespace

int compat_main(int argc, const char* const* argv) {
  // Comparing two descriptions that fill memory fails as reading one does.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    complain("memory exhausted while comparing the descriptions");
    return exit_unreadable;
  }
}

}  // namespace zarn::gen::compat
