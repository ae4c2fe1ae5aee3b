#!/usr/bin/env bash
# Start-up of the front end as a whole process, beside two programs that do nothing, run by
# hyperfine without a shell between: `zarn hook-check` (what a hook handler runs on every tool
# call) and one answer to a shell's completion request (what every Tab runs). Beside each: the
# floor (a static program that does nothing, built here with the same compiler, so it costs what
# any static program costs to start), the path floor (the same program holding one
# std::filesystem::path, linked as zarn is: what the C++ library's start-up adds to any static
# program that uses that type, whatever it does with it) and /bin/true (dynamically linked, as
# most tools are).
# The runs are split into rounds that rotate which goes first, so that a machine growing busier
# or quieter favours none; each figure is the median of the rounds' medians.
#
#   bench/startup.sh [ZARN [RUNS]]      # defaults: build/bin/zarn, 2000 runs of each
#
# Target: `zarn hook-check` within 1.05 times the floor; the script says whether it is met and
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
# The path is built from an argument, so that the compiler cannot drop it.
printf '%s\n' '#include <filesystem>' \
  'int main(int argc, char** argv) { return std::filesystem::path(argv[argc - 1]).empty() ? 1 : 0; }' \
  >"$work/path_floor.cpp"
"${CXX:-c++}" -std=c++20 -O2 -static -Wl,--gc-sections -o "$work/path_floor" "$work/path_floor.cpp"

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Times the command `$1` beside the floors and /bin/true; `$2` names it in the report. With
# `$3` = target, says whether it is within 1.05 times the floor and returns 1 when it is not.
measure() {
  local commands=("$1" "$work/noop" "$work/path_floor" /bin/true) names=(ours floor path true) r k order
  rm -f "$work/ours" "$work/floor" "$work/path" "$work/true"
  for ((r = 0; r < rounds; r++)); do
    order=()
    for ((k = 0; k < 4; k++)); do order+=("${commands[(r + k) % 4]}"); done
    # Its warnings about outliers are expected on a shared machine; its errors are shown.
    if ! hyperfine --shell=none --warmup 100 --runs "$per_round" --style none --export-csv "$work/$r.csv" \
      "${order[@]}" >/dev/null 2>"$work/log"; then
      cat "$work/log" >&2
      exit 1
    fi
    # Columns: command,mean,stddev,median,user,system,min,max (seconds).
    for ((k = 0; k < 4; k++)); do
      awk -F, -v cmd="${commands[k]}" 'NR > 1 && $1 == cmd { print $4 }' "$work/$r.csv" >>"$work/${names[k]}"
    done
  done
  awk -v ours="$(median "$work/ours")" -v floor="$(median "$work/floor")" -v path="$(median "$work/path")" \
    -v base="$(median "$work/true")" -v name="$2" -v target="${3:-}" -v n="$((per_round * rounds))" 'BEGIN {
    printf "%-44s median %7.1f us (%d runs)\n", name, ours * 1e6, n
    printf "%-44s median %7.1f us\n", "  floor (static, does nothing)", floor * 1e6
    printf "%-44s median %7.1f us (%.3f times the floor)\n", "  path floor (static, one filesystem::path)", path * 1e6, path / floor
    printf "%-44s median %7.1f us\n", "  /bin/true", base * 1e6
    ratio = ours / floor
    met = ratio <= 1.05
    printf "  ratio to the floor: %.3f%s\n", ratio, target == "" ? "" : met ? " (target at most 1.05: met)" : " (target at most 1.05: MISSED)"
    printf "  ratio to the path floor: %.3f\n", ours / path
    printf "  ratio to /bin/true: %.2f\n", ours / base
    exit target == "" || met ? 0 : 1
  }'
}

status=0
measure "$zarn hook-check" "$zarn hook-check" target || status=1
# The floor and /bin/true ignore the variable; for zarn it turns the words after "--" into a
# completion request.
ZARN_COMPLETE=bash measure "$zarn -- zarn live st" "ZARN_COMPLETE=bash $zarn -- zarn live st" || status=1
exit $status
