#!/usr/bin/env bash
# Start-up of the front end as a whole process, beside an empty one: `zarn hook-check` (what a
# hook handler runs on every tool call) and /bin/true, in one hyperfine run, without a shell
# between. Prints the median of each and their ratio.
#
#   bench/startup.sh [ZARN [RUNS]]      # defaults: build/bin/zarn, 2000 runs each
set -euo pipefail

zarn=${1:-build/bin/zarn}
runs=${2:-2000}
csv=$(mktemp)
log=$(mktemp)
trap 'rm -f "$csv" "$log"' EXIT

# Its warnings about outliers are expected on a shared machine; its errors are shown.
if ! hyperfine --shell=none --warmup 200 --runs "$runs" --style none --export-csv "$csv" \
  /bin/true "$zarn hook-check" >/dev/null 2>"$log"; then
  cat "$log" >&2
  exit 1
fi

# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, -v runs="$runs" '
  NR == 2 { base = $4; printf "%-32s median %7.1f us (%d runs)\n", $1, $4 * 1e6, runs }
  NR == 3 { printf "%-32s median %7.1f us (%d runs)\n", $1, $4 * 1e6, runs
            printf "ratio to /bin/true: %.2f\n", $4 / base }
' "$csv"
