// Completion against the parse, on a line that the parse accepts: asked inside each of its
// words, completion offers that word (but where it fills a value slot, or is a hidden command or
// an alias); every candidate it offers, put in place, gives a line that the parse does not refuse
// because of that word; and it asks for file names only where a path value would be taken.
// Shared by the table test over the grammar tests' lines and by the fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/matches.hpp"

namespace zarn::test {

namespace agreement {

using Line = std::vector<std::string_view>;

inline cmdline::Result<cmdline::Matches> match(const cmdline::Command& root, const Line& line) {
  return cmdline::match(root, cmdline::Argv(std::span<const std::string_view>(line)));
}

// Where the value held by word `k` begins in it: 0 for a value word, the length of the option
// for "--name=value" and "-nvalue", npos for a word that holds no value.
inline std::size_t value_offset(const cmdline::Matches& m, const Line& line, std::size_t k) {
  const std::string_view w = line[k];
  if (w.empty()) return 0;
  std::size_t offset = std::string_view::npos;
  for (std::size_t d = 0; d < m.depth(); ++d) {
    const cmdline::Matches::Level& l = m.level(d);
    for (std::size_t i = 0; i < l.command->args.size(); ++i) {
      const cmdline::Matches::Slot& s = m.slot(l.first_slot + i);
      if (s.source != cmdline::ValueSource::CommandLine || l.command->args[i].is_flag()) continue;
      if (l.command->args[i].is_trailing) {
        if (k >= s.list_first && k < s.list_first + s.list_count) return 0;
        continue;
      }
      if (s.text_size == 0) continue;
      const auto at = static_cast<std::size_t>(s.text_data - w.data());
      if (s.text_data >= w.data() && at < w.size()) offset = std::min(offset, at);
    }
  }
  return offset;
}

// Whether the parse refuses `line` because of its last word, rather than for what the line
// lacks after it.
inline bool refused_by_last(const cmdline::Command& root, Line line) {
  const auto r = match(root, line);
  if (r) return false;
  switch (r.error().kind()) {
    case cmdline::ErrorKind::MissingRequiredArgument:
    case cmdline::ErrorKind::MissingSubcommand:
    case cmdline::ErrorKind::DisplayHelpOnMissing:
    case cmdline::ErrorKind::DisplayHelp:
    case cmdline::ErrorKind::DisplayVersion: return false;
    case cmdline::ErrorKind::InvalidValue: {
      // An option that takes a value ends the line, or the word stands where a value is due:
      // only a value after it tells which.
      line.push_back("0");
      const auto again = match(root, line);
      return !again && again.error().kind() == cmdline::ErrorKind::InvalidValue;
    }
    default: return true;
  }
}

}  // namespace agreement

// Every disagreement found on `line` (program first; the parse accepts it), one per line of
// text; empty when there is none. Words are cut at every length up to `max_cut` and at their
// full length.
inline std::string completion_disagreements(const cmdline::Command& root, const agreement::Line& line,
                                            std::size_t max_cut = static_cast<std::size_t>(-1)) {
  using agreement::Line;
  std::string found;
  const auto whole = agreement::match(root, line);
  if (!whole) return "the line is refused: " + whole.error().message() + "\n";
  const cmdline::Matches& m = *whole;
  std::size_t command_words = 0;
  for (std::size_t k = 1; k < line.size(); ++k) {
    const std::string_view w = line[k];
    const std::size_t value_at = agreement::value_offset(m, line, k);
    // The word that completion is to offer, and from which cut on.
    std::string_view expected;
    std::size_t first_cut = 0;
    if (value_at == 0) {
      // A value.
    } else if (w == "--") {
      // The end of options is typed, not offered.
    } else if (w[0] == '-') {
      expected = w.substr(0, value_at == std::string_view::npos ? w.size() : value_at);
      if (expected.size() > 1 && expected.back() == '=') expected.remove_suffix(1);
      first_cut = 1;
      // A cluster of several short options: completion offers them one at a time.
      if (!expected.starts_with("--") && expected.size() > 2) expected = {};
    } else {
      ++command_words;
      const cmdline::Command& named = *m.level(std::min(command_words, m.depth() - 1)).command;
      if (!named.hidden && named.name == w) expected = w;
    }

    for (std::size_t n = 0; n <= w.size(); ++n) {
      if (n > max_cut && n < w.size()) continue;
      Line cut(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(k));
      cut.push_back(w.substr(0, n));
      const cmdline::Completion c =
          cmdline::complete(root, cmdline::Argv(std::span<const std::string_view>(cut)), k);
      const std::string where = "word " + std::to_string(k) + " cut to '" + std::string(cut.back()) + "': ";
      if (!expected.empty() && n >= first_cut && n <= expected.size() &&
          std::none_of(c.candidates.begin(), c.candidates.end(),
                       [&](const cmdline::Candidate& x) { return x.word == expected; })) {
        found += where + "'" + std::string(expected) + "' is not offered\n";
      }
      for (const cmdline::Candidate& x : c.candidates) {
        cut.back() = x.word;
        if (agreement::refused_by_last(root, cut)) found += where + "'" + x.word + "' is refused\n";
      }
      if (c.files) {
        // Bytes that are no UTF-8: a path takes them, where text, a number, a command word or a
        // word too many is refused.
        const std::string name = std::string(c.file_prefix) + "file\xff";
        cut.back() = name;
        if (agreement::refused_by_last(root, cut))
          found += where + "file names are asked for where no path is taken\n";
      }
    }
  }
  return found;
}

}  // namespace zarn::test
