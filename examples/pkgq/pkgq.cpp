// pkgq: answers questions about a small, fixed set of packages, and says what it would do for the
// commands that change something; the command line is the engine's, the action pkgq's own.
#include "pkgq.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <zarn/cmdline/run.hpp>

namespace {

namespace cl = zarn::cmdline;

struct Package {
  std::string_view name, version, summary;
};
constexpr Package packages[] = {{"emacs", "29.1", "An extensible editor"},
                                {"nano", "7.2", "A small editor"},
                                {"vim", "9.0", "A modal editor"}};

const Package* find(std::string_view name) {
  for (const Package& p : packages)
    if (p.name == name) return &p;
  return nullptr;
}

// Each command is one overload: std::visit calls the one for the record the line parsed to.
struct Run {
  const pkgq::Pkgq& line;

  int operator()(const pkgq::Search& search) const {
    std::uint32_t shown = 0;
    for (const Package& p : packages) {
      if (search.limit && shown == *search.limit) break;
      for (const std::string& term : search.term) {
        if (search.exact ? p.name == term
                         : p.name.find(term) != std::string_view::npos ||
                               p.summary.find(term) != std::string_view::npos) {
          std::printf("%.*s %.*s\n", static_cast<int>(p.name.size()), p.name.data(),
                      static_cast<int>(p.version.size()), p.version.data());
          ++shown;
          break;
        }
      }
    }
    if (line.verbose)
      std::printf("%u found for %s\n", shown, search.arch.value_or("any architecture").c_str());
    return 0;
  }
  int operator()(const pkgq::Show& show) const {
    const Package* p = find(show.name);
    if (p == nullptr) {
      std::fprintf(stderr, "pkgq: no package %s\n", show.name.c_str());
      return 1;
    }
    std::printf("%.*s %.*s: %.*s\n", static_cast<int>(p->name.size()), p->name.data(),
                static_cast<int>(p->version.size()), p->version.data(), static_cast<int>(p->summary.size()),
                p->summary.data());
    return 0;
  }
  // The commands that would change something say what they would do: the record as the engine
  // writes it.
  int operator()(const auto& command) const {
    std::printf("would run: %s\n", cl::dump(command).c_str());
    return 0;
  }
};

}  // namespace

// Completion, help, version, refusals in text or as JSON (PKGQ_OUTPUT=json), a line given as JSON
// (PKGQ_INPUT=json), the environment's PKGQ_ARCH and the exit statuses are the engine's.
int main(int argc, char** argv) {
  return cl::run<pkgq::Pkgq>(argc, argv, [](const pkgq::Pkgq& line) {
    if (line.debug > 0) std::fprintf(stderr, "pkgq: debug level %u\n", static_cast<unsigned>(line.debug));
    return std::visit(Run{line}, line.command);
  });
}
