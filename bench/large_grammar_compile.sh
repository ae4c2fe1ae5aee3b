#!/usr/bin/env bash
# How a grammar's compile time and size grow with its commands: zarn's grammar unit
# (zarn/cli/root.cpp, 44 commands) beside synthetic grammars of 50, 100 and 200 commands written
# by bench/large_grammar_gen.cpp, each unit compiled alone with the same flags (those of a
# Release build). For each: the compiler's CPU time (user and system), that time per command,
# and the stripped size of a static program that parses with that grammar and nothing else.
#
#   bench/large_grammar_compile.sh [BUILD_DIR [COUNTS...]]   # defaults: build, 50 100 200
#
# Needs BUILD_DIR configured and its engine library built (libzarn_cmdline.a). It measures; it
# states no target: at most linear growth shows as a flat time per command.
set -euo pipefail

build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(50 100 200)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target cmdline zarn_cli >/dev/null
cxx=${CXX:-c++}
flags=(-std=c++20 -O3 -DNDEBUG -ffunction-sections -fdata-sections -I"$source_dir" -I"$build/include")
"$cxx" -std=c++20 -O2 -o "$work/gen" "$source_dir/bench/large_grammar_gen.cpp"

# Compiles $1 to $2 and prints the CPU seconds it took.
compile() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$cxx" "${flags[@]}" -I"$(dirname "$1")" -c "$1" -o "$2"
  awk '{ printf "%.2f", $1 + $2 }' "$work/time"
}

# The stripped size of a static program whose main parses its own line with the grammar of the
# object $1; $2 is the program's source.
program_size() {
  "$cxx" "${flags[@]}" -I"$work/$3" -c "$2" -o "$work/main.o"
  "$cxx" -static -Wl,--gc-sections -s -o "$work/program" "$work/main.o" "$1" "$build/libzarn_cmdline.a"
  stat -c %s "$work/program"
}

cat >"$work/zarn_main.cpp" <<'EOF'
#include "zarn/cli/root.hpp"
int main(int argc, char** argv) { return zarn::cli::parse(zarn::cmdline::Argv(argc, argv)).ok() ? 0 : 1; }
EOF
cat >"$work/large_main.cpp" <<'EOF'
#include "large_grammar.hpp"
int main(int argc, char** argv) { return zarn::large_grammar::parse(zarn::cmdline::Argv(argc, argv)).ok() ? 0 : 1; }
EOF

printf '%-26s %9s %14s %22s\n' grammar 'CPU (s)' 'per command' 'static program (bytes)'
cpu=$(compile "$source_dir/zarn/cli/root.cpp" "$work/zarn.o")
size=$(program_size "$work/zarn.o" "$work/zarn_main.cpp" .)
awk -v c="$cpu" -v s="$size" 'BEGIN { printf "%-26s %9.2f %12.3f s %22d\n", "zarn (44 commands)", c, c / 44, s }'
for n in "${counts[@]}"; do
  mkdir -p "$work/$n"
  "$work/gen" "$n" "$work/$n"
  cpu=$(compile "$work/$n/large_grammar.cpp" "$work/$n.o")
  size=$(program_size "$work/$n.o" "$work/large_main.cpp" "$n")
  awk -v n="$n" -v c="$cpu" -v s="$size" 'BEGIN { printf "%-26s %9.2f %12.3f s %22d\n", "synthetic, " n " commands", c, c / n, s }'
done
