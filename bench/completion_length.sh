#!/usr/bin/env bash
# Completion of one long line in each shell: the line `zarn new-alarm a 10m` and message words
# (quoted, escaped, holding $HOME and characters of two bytes) up to 2,000, 8,000 and 32,000
# characters, completed at its end as a Tab would, with zarn's own completion script loaded. What
# is timed is the whole of a Tab: the shell's reading of the line, the script, and zarn answering.
# Run by hand; its figures are in docs/performance.md.
#
#   bench/completion_length.sh [ZARN [SHELL...]]   # defaults: build/bin/zarn, bash zsh fish elvish
#
# bash and fish are timed in a script (bash calls the completion function with COMP_LINE set,
# fish runs `complete -C`); zsh and elvish only complete in their line editor, so they run in a
# tmux pane, where one key puts the line in the editor and times its completion.
set -euo pipefail

zarn=$(realpath "${1:-build/bin/zarn}")
shift || true
shells=("$@")
if [ ${#shells[@]} -eq 0 ]; then shells=(bash zsh fish elvish); fi
lengths=(2000 8000 32000)
rounds=${ROUNDS:-3}

work=$(mktemp -d)
socket="zarn-completion-bench-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin"
ln -s "$zarn" "$work/bin/zarn"
export LC_ALL=C.UTF-8 HOME=$work PATH="$work/bin:$PATH"

for n in "${lengths[@]}"; do
  line='zarn new-alarm a 10m'
  while ((${#line} < n)); do line+=" été 'a b' \"c d\" \\e \$HOME/x"; done
  printf '%s' "${line:0:n}" >"$work/line$n"
done

# Seconds of one completion of line N, once per line, in `times`.
time_bash() {
  bash --norc --noprofile -c '
    source <(ZARN_COMPLETE=bash zarn)
    COMP_LINE=$(<"$1") COMP_POINT=${#COMP_LINE}
    t0=$EPOCHREALTIME
    _zarn
    t1=$EPOCHREALTIME
    echo "$((${t1/./} - ${t0/./}))e-6"' bash "$work/line$1"
}

time_fish() {
  fish --no-config -c '
    ZARN_COMPLETE=fish zarn | source
    set -l line (cat $argv[1])
    set -l t0 (date +%s%N)
    complete -C "$line" >/dev/null
    set -l t1 (date +%s%N)
    echo (math "($t1 - $t0) / 1000")e-6' "$work/line$1"
}

# zsh and elvish: Ctrl-T loads the line into the editor and times the completion of it, and
# appends the seconds to $work/out.
start_editor() {
  local shell=$1 setup
  case $shell in
    zsh)
      setup="autoload -U compinit && compinit -u; source <(ZARN_COMPLETE=zsh zarn); zmodload zsh/datetime"
      setup+="; bench() { BUFFER=\$(<$work/line) CURSOR=\${#BUFFER}; local t0=\$EPOCHREALTIME"
      setup+="; zle complete-word; print -r -- \$((EPOCHREALTIME - t0)) >>$work/out; }"
      setup+="; zle -N bench; bindkey '^T' bench"
      tmux -L "$socket" -f /dev/null new-session -d -s t -x 200 -y 50 env -i "HOME=$work" LC_ALL=C.UTF-8 \
        TERM=xterm-256color "PATH=$PATH" zsh -f
      ;;
    elvish)
      setup="eval (env ZARN_COMPLETE=elvish zarn | slurp)"
      setup+="; set edit:insert:binding[Ctrl-T] = { set edit:current-command = (slurp < $work/line)"
      setup+="; time &on-end={|d| echo \$d >> $work/out } { edit:completion:smart-start } }"
      tmux -L "$socket" -f /dev/null new-session -d -s t -x 200 -y 50 env -i "HOME=$work" LC_ALL=C.UTF-8 \
        TERM=xterm-256color "PATH=$PATH" elvish -norc
      ;;
  esac
  sleep 1
  tmux -L "$socket" send-keys -t t -l "$setup"
  tmux -L "$socket" send-keys -t t Enter
  sleep 2
}

time_editor() {
  local before=0 i
  cp "$work/line$1" "$work/line"
  [ -e "$work/out" ] && before=$(wc -l <"$work/out")
  tmux -L "$socket" send-keys -t t C-t
  for ((i = 0; i < 6000; i++)); do
    sleep 0.05
    if [ -e "$work/out" ] && [ "$(wc -l <"$work/out")" -gt "$before" ]; then break; fi
  done
  tail -n 1 "$work/out" | sed -e 's/ms$/e-3/' -e 's/µs$/e-6/' -e 's/s$//'
  # Leave the completion and empty the line.
  tmux -L "$socket" send-keys -t t Escape C-c
  sleep 0.3
}

printf '%-8s %8s %12s\n' shell chars seconds
for shell in "${shells[@]}"; do
  case $shell in zsh | elvish) start_editor "$shell" ;; esac
  for n in "${lengths[@]}"; do
    best=
    for ((r = 0; r < rounds; r++)); do
      case $shell in
        bash) t=$(time_bash "$n") ;;
        fish) t=$(time_fish "$n") ;;
        zsh | elvish) t=$(time_editor "$n") ;;
        *) echo "unknown shell $shell" >&2; exit 2 ;;
      esac
      best=$(awk -v a="${best:-$t}" -v b="$t" 'BEGIN { print (b + 0 < a + 0 ? b : a) }')
    done
    printf '%-8s %8d %12.3f\n' "$shell" "$n" "$best"
  done
  tmux -L "$socket" kill-server 2>/dev/null || true
done
