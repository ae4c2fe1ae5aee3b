// The similarity search behind "a similar subcommand exists": which of the words a command
// shows may be what a person meant by a word it does not know.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zarn::cmdline::internal {

// Writes to `out` every one of `candidates` that is close enough to `word` to be what was meant
// and as close as the closest, in the order of `candidates`; returns how many. The candidates
// that `word` begins come first of all: when there are any, they are the answer. Bounded: words
// longer than 64 bytes are never compared, and at most `out.size()` are written.
std::size_t closest(std::string_view word, std::span<const std::string_view> candidates,
                    std::span<std::string_view> out);

}  // namespace zarn::cmdline::internal
