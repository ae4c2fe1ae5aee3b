#!/usr/bin/env bash
# Completion as a person meets it: a real bash, zsh or fish in a pseudo-terminal (tmux), with
# zarn's completion loaded the way the shell finds it once installed, or by the one line that
# needs no install. Types a line, presses Tab, and reads the screen.
#
#   tests/shell_completion.sh SHELL MODE BIN_DIR SHARE_DIR
#     SHELL      bash, zsh or fish
#     MODE       installed: the shell finds the script under SHARE_DIR as it would under /usr/share
#                oneline:   the script comes from `ZARN_COMPLETE=SHELL zarn`
#     BIN_DIR    holds the zarn that is completed
#     SHARE_DIR  the generated share/ tree
set -uo pipefail
shell=$1 mode=$2 bin=$3 share=$4

home=$(mktemp -d)
socket="zarn-completion-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  sleep 0.2 # the shell may still be writing its history
  rm -rf "$home" 2>/dev/null
}
trap cleanup EXIT
mkdir -p "$home/dir one" "$home/.config"
touch "$home/notes.txt" "$home/dir one/file a.txt"

environment=(env -i "HOME=$home" "XDG_CONFIG_HOME=$home/.config" "TERM=xterm-256color" "LANG=C.UTF-8"
  "PATH=$bin:/usr/local/bin:/usr/bin:/bin" "XDG_DATA_DIRS=$share:/usr/local/share:/usr/share")
case "$shell" in
  bash)
    start=(bash --norc --noprofile)
    setup="PS1='\$ '; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; source /usr/share/bash-completion/bash_completion"
    else
      setup+="; source <(ZARN_COMPLETE=bash zarn)"
    fi
    tabs=2 # the first Tab completes what is common, the second lists
    ;;
  zsh)
    start=(zsh -f)
    setup="PS1='%# '; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; fpath=($share/zsh/site-functions \$fpath); autoload -U compinit && compinit -u"
    else
      setup+="; autoload -U compinit && compinit -u; source <(ZARN_COMPLETE=zsh zarn)"
    fi
    tabs=1
    ;;
  fish)
    start=(fish)
    setup="function fish_prompt; echo -n '> '; end; set -g fish_autosuggestion_enabled 0; cd ~"
    if [ "$mode" != installed ]; then setup+="; ZARN_COMPLETE=fish zarn | source"; fi
    tabs=1
    ;;
  *)
    echo "unknown shell $shell"
    exit 2
    ;;
esac

failures=0
fail() {
  echo "FAIL ($shell, $mode) $*"
  echo "--- screen"
  echo "$screen"
  echo "---"
  failures=$((failures + 1))
}

screen=
# The screen once it has stopped changing for a quarter of a second (at most about five seconds).
settle() {
  local last= i
  for ((i = 0; i < 100; i++)); do
    sleep 0.05
    screen=$(tmux -L "$socket" capture-pane -p -t t | sed -e 's/[[:space:]]*$//' -e '/^$/d')
    if [ "$screen" = "$last" ] && [ $i -ge 5 ]; then return; fi
    last=$screen
  done
}

# Types `line` on an empty screen and presses Tab `count` times.
complete_line() {
  local line=$1 count=${2:-$tabs} i
  # Each key waits for the shell to be done with the one before: a shell reads keys that come
  # too early into the wrong line.
  tmux -L "$socket" send-keys -t t C-c
  settle
  tmux -L "$socket" send-keys -t t -l 'clear'
  tmux -L "$socket" send-keys -t t Enter
  settle
  tmux -L "$socket" send-keys -t t -l "$line"
  settle
  for ((i = 0; i < count; i++)); do
    tmux -L "$socket" send-keys -t t Tab
    settle
  done
}

shows() {
  local text
  for text in "$@"; do
    grep -qF -- "$text" <<<"$screen" || fail "'$text' is not on the screen"
  done
}
hides() {
  local text
  for text in "$@"; do
    grep -qF -- "$text" <<<"$screen" && fail "'$text' is on the screen"
  done
}
# The line being edited, the first on a cleared screen, reads `text` (after the prompt).
line_reads() {
  local first=${screen%%$'\n'*}
  [ "${first#* }" = "$1" ] || fail "the line reads '${first#* }', not '$1'"
}

tmux -L "$socket" -f /dev/null new-session -d -s t -x 100 -y 30 "${environment[@]}" "${start[@]}"
settle
# A key pressed while the set-up still runs would interrupt it: wait for its last word.
tmux -L "$socket" send-keys -t t -l "$setup; echo set-up-'done'"
tmux -L "$socket" send-keys -t t Enter
for ((i = 0; i < 100; i++)); do
  settle
  grep -qF set-up-done <<<"$screen" && break
done

complete_line 'zarn li'
shows list live list-working
line_reads 'zarn li'
[ "$shell" = bash ] || shows 'Live agent subcommands' 'List active working perches'

complete_line 'zarn live st'
shows start stop
hides list-psyches
[ "$shell" = bash ] || shows 'Start a live agent' 'Stop a live agent or all live agents'

complete_line 'zarn list --all --'
shows --here --verbose --help
hides --offline

complete_line 'zarn new-alarm --message-file no' 1
line_reads 'zarn new-alarm --message-file notes.txt'
complete_line 'zarn new-alarm --message-file=no' 1
line_reads 'zarn new-alarm --message-file=notes.txt'
complete_line 'zarn new-alarm --message-file di' 1
line_reads 'zarn new-alarm --message-file dir\ one/'
complete_line 'zarn new-alarm --message-file ~/no' 1
line_reads 'zarn new-alarm --message-file ~/notes.txt'

# A hidden command is never offered: the line stays as typed and nothing is listed.
complete_line 'zarn hook-c'
line_reads 'zarn hook-c'
[ "$(wc -l <<<"$screen")" -eq 1 ] || fail "something is listed for a hidden command"

# Quoted words before the cursor come through as one word each.
complete_line "zarn send 'a b' \"c'd\" --d" 1
line_reads "zarn send 'a b' \"c'd\" --deferred"

if [ $failures -ne 0 ]; then exit 1; fi
echo "$shell ($mode): every line completes as expected"
