#!/usr/bin/env bash
# Start-up of the front end as a whole process, beside an empty one, run by hyperfine without a
# shell between: `zarn hook-check` (what a hook handler runs on every tool call), and one answer
# to a shell's completion request (what every Tab runs), each beside /bin/true.
# The runs are split into rounds that alternate which of the two goes first, so that a machine
# growing busier or quieter favours neither; each figure is the median of the rounds' medians.
#
#   bench/startup.sh [ZARN [RUNS]]      # defaults: build/bin/zarn, 2000 runs of each
set -euo pipefail

zarn=${1:-build/bin/zarn}
runs=${2:-2000}
rounds=5
per_round=$(((runs + rounds - 1) / rounds))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Times the command `$1` beside /bin/true; `$2` names it in the report.
measure() {
  local command=$1 name=$2 r order
  rm -f "$work/true" "$work/zarn"
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then order=(/bin/true "$command"); else order=("$command" /bin/true); fi
    # Its warnings about outliers are expected on a shared machine; its errors are shown.
    if ! hyperfine --shell=none --warmup 100 --runs "$per_round" --style none --export-csv "$work/$r.csv" \
      "${order[@]}" >/dev/null 2>"$work/log"; then
      cat "$work/log" >&2
      exit 1
    fi
    # Columns: command,mean,stddev,median,user,system,min,max (seconds).
    awk -F, -v true_out="$work/true" -v zarn_out="$work/zarn" \
      'NR > 1 { print $4 >> ($1 == "/bin/true" ? true_out : zarn_out) }' "$work/$r.csv"
  done
  awk -v base="$(median "$work/true")" -v ours="$(median "$work/zarn")" -v name="$name" \
    -v n="$((per_round * rounds))" 'BEGIN {
    printf "%-40s median %7.1f us (%d runs)\n", "/bin/true", base * 1e6, n
    printf "%-40s median %7.1f us (%d runs)\n", name, ours * 1e6, n
    printf "ratio to /bin/true: %.2f\n", ours / base
  }'
}

measure "$zarn hook-check" "$zarn hook-check"
# /bin/true ignores the variable; for zarn it turns the words after "--" into a completion request.
ZARN_COMPLETE=bash measure "$zarn -- zarn live st" "ZARN_COMPLETE=bash $zarn -- zarn live st"
