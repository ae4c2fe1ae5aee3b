// `pkgq` (examples/pkgq), the tool that uses every feature of the engine together, as the tests
// and the benchmark reach it: its records, its grammar, and a parse and an argument vector that
// read no environment.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "examples/pkgq/pkgq.hpp"
#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/matches.hpp"
#include "zarn/cmdline/record.hpp"

namespace parity_grammar {

namespace cl = zarn::cmdline;

using ::pkgq::Arch;
using ::pkgq::Exec;
using ::pkgq::Install;
using ::pkgq::Mirror;
using ::pkgq::Pin;
using ::pkgq::Pkgq;
using ::pkgq::Repo;
using ::pkgq::Search;
using ::pkgq::Show;

inline constexpr const cl::Command& pkgq = cl::command_of<Pkgq>;
static_assert(cl::sound<pkgq>);

inline cl::Result<Pkgq> parse(cl::Argv argv) {
  auto m = cl::match(pkgq, argv);
  if (!m) return std::move(m).error();
  return cl::extract_record<Pkgq>(m->root());
}

inline std::vector<std::string> to_argv(const Pkgq& record) {
  std::vector<std::string> words{"pkgq"};
  cl::detail::append_record(words, record, pkgq);
  return words;
}

}  // namespace parity_grammar
