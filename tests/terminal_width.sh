#!/usr/bin/env bash
# The help that zarn writes into a pipe wraps to the terminal the pipeline runs in: in a
# 50-column pane (tmux), `zarn live --help | cat` is at most 50 columns wide; COLUMNS still wins;
# with no terminal on any standard stream the help is 100 columns wide.
#
#   tests/terminal_width.sh ZARN
set -uo pipefail
zarn=$1

socket="zarn-width-$$"
dir=$(mktemp -d)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

failures=0
# Runs the shell command `line` in a new 50-column pane and prints the width of the widest line
# it wrote to its standard output, which is a pipe.
widest_in_pane() {
  rm -f "$dir/out" "$dir/done"
  tmux -L "$socket" -f /dev/null new-session -d -x 50 -y 20 \
    env -i "PATH=/usr/bin:/bin" "TERM=xterm" sh -c "$1 | cat > '$dir/out'; touch '$dir/done'"
  local i
  for ((i = 0; i < 200; i++)); do
    [ -e "$dir/done" ] && break
    sleep 0.05
  done
  [ -e "$dir/done" ] || echo "timed out: $1" >&2
  awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }' "$dir/out"
}
# The help of `line` is between `low` and `high` columns wide.
expect_width() {
  local line=$1 low=$2 high=$3 width
  width=$(widest_in_pane "$line")
  if [ "$width" -lt "$low" ] || [ "$width" -gt "$high" ]; then
    echo "FAIL: $line | cat in a 50-column terminal is $width columns wide, not $low to $high"
    cat "$dir/out"
    failures=$((failures + 1))
  fi
}

# The about text of `list` fills every width up to 100, so its widest line shows the width.
expect_width "'$zarn' live --help" 30 50
expect_width "'$zarn' list --help" 40 50
expect_width "'$zarn' list --help 2>/dev/null" 40 50   # standard input is still the terminal
expect_width "COLUMNS=70 '$zarn' list --help" 58 70
expect_width "'$zarn' list --help 2>/dev/null </dev/null" 88 100

if [ $failures -ne 0 ]; then exit 1; fi
echo "help written into a pipe wraps to the terminal"
