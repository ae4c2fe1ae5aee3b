#!/usr/bin/env bash
# A long line end to end: `zarn new-alarm a 10m` and 100,000 message words, run as a whole
# process with the dump sent to /dev/null, beside the floor (a static program that does nothing,
# built here with the same compiler) given the same words: the floor is what handing that many
# words to any process costs, so the difference is what the front end adds per word (parsing,
# the record, the dump and its write). The runs alternate which goes first, round by round.
#
#   bench/long_line.sh [ZARN [ROUNDS [WORDS]]]    # defaults: build/bin/zarn, 40 rounds, 100000
#   ZARN_OUTPUT=json bench/long_line.sh           # the same line written as JSON
#
# Target: at most 50 ns per word over the floor; the script says whether it is met and exits
# with 1 when it is not.
set -euo pipefail

zarn=${1:-build/bin/zarn}
rounds=${2:-40}
words=${3:-100000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'int main() { return 0; }\n' >"$work/noop.cpp"
"${CXX:-c++}" -O2 -static -o "$work/noop" "$work/noop.cpp"
"${CXX:-c++}" -std=c++20 -O2 -o "$work/spawn_timer" "$here/spawn_timer.cpp"

{
  printf '%s\n' new-alarm a 10m
  for ((i = 0; i < words; i++)); do echo word; done
} >"$work/words"

# The line must parse to what it says, or the figures would time a refusal.
mapfile -t line <"$work/words"
"$zarn" "${line[@]}" >"$work/out"
head=$(head -c 100 "$work/out")
case $head in
  'NewAlarm { self_id: "a", time_spec: "10m", message_file: None, message: ["word", "word"'*) ;;
  # ZARN_OUTPUT=json, which the runs below inherit.
  '{"format":1,"type":"command","record":{"record":"Cli","fields":{"command":{"record":"NewAlarm"'*) ;;
  *) echo "long_line.sh: unexpected output from $zarn: $head" >&2; exit 1 ;;
esac

"$work/spawn_timer" "$rounds" "$work/words" "$(realpath "$zarn")" "$work/noop" >"$work/times"
awk -v words="$words" -v rounds="$rounds" '
  NR == 1 { ours = $1; ours_min = $2; ours_cpu = $3 }
  NR == 2 { floor = $1; floor_min = $2; floor_cpu = $3 }
  END {
    printf "zarn new-alarm a 10m + %d words   median %9.1f us (fastest %.1f; CPU %.1f), %d runs\n", words, ours, ours_min, ours_cpu, rounds
    printf "  floor (static, does nothing)   median %9.1f us (fastest %.1f; CPU %.1f)\n", floor, floor_min, floor_cpu
    per_word = (ours - floor) * 1000 / words
    met = per_word <= 50
    printf "  added per word: %.1f ns (fastest to fastest %.1f ns, CPU %.1f ns); ratio to the floor: %.2f\n",
      per_word, (ours_min - floor_min) * 1000 / words, (ours_cpu - floor_cpu) * 1000 / words, ours / floor
    printf "  target at most 50 ns per word over the floor (medians): %s\n", met ? "met" : "MISSED"
    exit met ? 0 : 1
  }' "$work/times"
