#!/usr/bin/env bash
# Start-up of the front end as a whole process, beside two that do nothing: `zarn hook-check`
# (what a hook handler runs on every tool call), the floor (a static program that does nothing,
# built here with the same compiler, so it costs what any static program costs to start) and
# /bin/true (dynamically linked, as most tools are). hyperfine runs them without a shell between.
# The runs are split into rounds that rotate which goes first, so that a machine growing busier
# or quieter favours none; each figure is the median of the rounds' medians.
#
#   bench/startup.sh [ZARN [RUNS]]      # defaults: build/bin/zarn, 2000 runs of each
#
# Target: `zarn hook-check` within 1.1 times the floor; the script says whether it is met and
# exits with 1 when it is not.
set -euo pipefail

zarn=${1:-build/bin/zarn}
runs=${2:-2000}
rounds=6
per_round=$(((runs + rounds - 1) / rounds))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'int main() { return 0; }\n' >"$work/noop.cpp"
"${CXX:-c++}" -O2 -static -o "$work/noop" "$work/noop.cpp"

commands=("$zarn hook-check" "$work/noop" /bin/true)
names=(zarn floor true)
for ((r = 0; r < rounds; r++)); do
  order=()
  for ((k = 0; k < 3; k++)); do order+=("${commands[(r + k) % 3]}"); done
  # Its warnings about outliers are expected on a shared machine; its errors are shown.
  if ! hyperfine --shell=none --warmup 100 --runs "$per_round" --style none --export-csv "$work/$r.csv" \
    "${order[@]}" >/dev/null 2>"$work/log"; then
    cat "$work/log" >&2
    exit 1
  fi
  # Columns: command,mean,stddev,median,user,system,min,max (seconds).
  for ((k = 0; k < 3; k++)); do
    awk -F, -v cmd="${commands[k]}" 'NR > 1 && $1 == cmd { print $4 }' "$work/$r.csv" >>"$work/${names[k]}"
  done
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v zarn_s="$(median "$work/zarn")" -v floor_s="$(median "$work/floor")" -v true_s="$(median "$work/true")" \
  -v zarn="$zarn" -v n="$((per_round * rounds))" 'BEGIN {
  printf "%-40s median %7.1f us (%d runs)\n", zarn " hook-check", zarn_s * 1e6, n
  printf "%-40s median %7.1f us\n", "floor (static, does nothing)", floor_s * 1e6
  printf "%-40s median %7.1f us\n", "/bin/true", true_s * 1e6
  ratio = zarn_s / floor_s
  printf "ratio to the floor: %.2f (target at most 1.10: %s)\n", ratio, ratio <= 1.10 ? "met" : "MISSED"
  printf "ratio to /bin/true: %.2f\n", zarn_s / true_s
  exit ratio <= 1.10 ? 0 : 1
}'
