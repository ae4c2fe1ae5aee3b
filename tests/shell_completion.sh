#!/usr/bin/env bash
# Completion as a person meets it: a real bash, zsh, fish or elvish in a pseudo-terminal (tmux),
# with a program's completion loaded the way the shell finds it once installed, or by the one line
# that needs no install. Types each line of a table, presses Tab, and reads the screen.
#
#   tests/shell_completion.sh SHELL MODE PROGRAM SHARE_DIR TABLE
#     SHELL      bash, zsh, fish or elvish
#     MODE       installed: the shell finds the script under SHARE_DIR as it would under /usr/share,
#                           which must be what `NAME_COMPLETE=SHELL PROGRAM` prints; the rows
#                           before the table's line that begins "# In installed mode", if any
#                oneline:   the script comes from `NAME_COMPLETE=SHELL PROGRAM`; every row
#     PROGRAM    the program that is completed, found on PATH by its file name
#     SHARE_DIR  the share/ tree its scripts are laid out in
#     TABLE      the rows (tests/completion_zarn.tsv is zarn's)
set -uo pipefail
shell=$1 mode=$2 program=$3 share=$4 table=$5
name=${program##*/} bin=${program%/*}
# The variable the program answers completion under: its name in capitals, other characters as _.
variable=$(tr '[:lower:]' '[:upper:]' <<<"$name" | tr -c '[:upper:][:digit:]\n' _)_COMPLETE

home=$(mktemp -d)
socket="$name-completion-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  sleep 0.2 # the shell may still be writing its history
  rm -rf "$home" 2>/dev/null
}
trap cleanup EXIT
mkdir -p "$home/dir one" "$home/files" "$home/bin" "$home/.config"
touch "$home/notes.txt" "$home/été.txt" "$home/dir one/file a.txt" "$home/files/sp ace.txt"
ln -s "$program" "$home/bin/$name"

environment=(env -i "HOME=$home" "XDG_CONFIG_HOME=$home/.config" "TERM=xterm-256color" "LANG=C.UTF-8"
  "PATH=$bin:/usr/local/bin:/usr/bin:/bin" "XDG_DATA_DIRS=$share:/usr/local/share:/usr/share")
case "$shell" in
  bash)
    start=(bash --norc --noprofile)
    setup="PS1='\$ '; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; source /usr/share/bash-completion/bash_completion"
    else
      setup+="; source <($variable=bash $name)"
    fi
    # Whatever options a user has on, Tab must neither close the shell nor fail.
    setup+="; set -euo pipefail; shopt -s failglob nullglob extglob nocasematch"
    tabs=2 # the first Tab completes what is common, the second lists
    ;;
  zsh)
    start=(zsh -f)
    setup="PS1='%# '; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; fpath=($share/zsh/vendor-completions $share/zsh/site-functions \$fpath); autoload -U compinit && compinit -u"
    else
      setup+="; autoload -U compinit && compinit -u; source <($variable=zsh $name)"
    fi
    # Tab's default widget, expand-or-complete, expands the word (command substitutions
    # included) before any completion function runs; complete-word leaves that to them.
    setup+="; bindkey '^I' complete-word"
    tabs=1
    ;;
  fish)
    start=(fish)
    setup="function fish_prompt; echo -n '> '; end; set -g fish_autosuggestion_enabled 0; cd ~"
    if [ "$mode" != installed ]; then setup+="; $variable=fish $name | source"; fi
    tabs=1
    ;;
  elvish)
    start=(elvish -norc)
    # Ctrl-L clears the screen as in the other shells (elvish binds it to its location mode).
    setup="set edit:prompt = { put '> ' }; set edit:rprompt = { }; set edit:insert:binding[Ctrl-L] = { edit:clear }; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; use $name"
    else
      setup+="; eval (env $variable=elvish $name | slurp)"
    fi
    tabs=1
    ;;
  *)
    echo "unknown shell $shell"
    exit 2
    ;;
esac

failures=0
fail() {
  echo "FAIL ($shell, $mode) typing: $typed"
  echo "  $*"
  echo "--- screen"
  echo "$screen"
  echo "---"
  failures=$((failures + 1))
}

screen=
# The screen as read: its lines without trailing blanks, blank lines left out.
read_screen() {
  screen=$(tmux -L "$socket" capture-pane -p -t t | sed -e 's/[[:space:]]*$//' -e '/^$/d')
}

# The screen once it has stopped changing: the same at two looks 50 ms apart, and no sooner than
# six looks after the keys, for a shell that has not started answering yet (at most
# about five seconds). Each look is one tmux client: the pane's text is cleaned once, at the end.
settle() {
  local last='' raw i
  for ((i = 0; i < 100; i++)); do
    sleep 0.05
    raw=$(tmux -L "$socket" capture-pane -p -t t)
    if [ "$raw" = "$last" ] && [ $i -ge 5 ]; then break; fi
    last=$raw
  done
  read_screen
}

# Waits until the shell shows a new line to edit: the screen is no longer `before` and its last
# line is the prompt alone. Keys sent from then on are read by the line editor of the new line,
# none of them dropped with the old one. Quicker than settle(), which has to wait for the screen
# to stop changing (at most about five seconds).
prompt_shown() {
  local before=$1 i
  # On an empty line Ctrl-C may change nothing: there, wait for the screen to stop changing.
  if [[ ${before##*$'\n'} == [\$%#\>] ]]; then
    settle
    return
  fi
  for ((i = 0; i < 250; i++)); do
    sleep 0.02
    read_screen
    if [ "$screen" != "$before" ] && [[ ${screen##*$'\n'} == [\$%#\>] ]]; then return; fi
  done
  slow_prompts=$((slow_prompts + 1))
}
slow_prompts=0

# Types `typed` on a cleared screen and presses Tab `count` times.
complete_line() {
  local count=$1 keys=() i
  # Keys wait for the shell to be done with a line before: keys that come while it starts a new
  # one may be read into the old one, or dropped. Clearing the screen, typing and Tab are read
  # by the line editor in the order they come.
  tmux -L "$socket" send-keys -t t C-c
  prompt_shown "$screen"
  for ((i = 0; i < count; i++)); do keys+=(Tab); done
  tmux -L "$socket" send-keys -t t C-l
  # ^J in a typed line is a newline in it, typed as Ctrl-V Ctrl-J (quoted-insert).
  local rest=$typed
  while [[ $rest == *'^J'* ]]; do
    [ -n "${rest%%'^J'*}" ] && tmux -L "$socket" send-keys -t t -l "${rest%%'^J'*}"
    tmux -L "$socket" send-keys -t t C-v C-j
    rest=${rest#*'^J'}
  done
  [ -n "$rest" ] && tmux -L "$socket" send-keys -t t -l "$rest"
  tmux -L "$socket" send-keys -t t "${keys[@]}"
  settle
}

# One expectation of a row: reads=TEXT (the line being edited, the first on a cleared screen,
# reads TEXT after the prompt), shows=TEXT, hides=TEXT, or lines=N (the screen holds N lines).
expect() {
  local first=${screen%%$'\n'*}
  case "$1" in
    reads=*) [ "${first#* }" = "${1#reads=}" ] || fail "the line reads '${first#* }', not '${1#reads=}'" ;;
    shows=*) grep -qF -- "${1#shows=}" <<<"$screen" || fail "'${1#shows=}' is not on the screen" ;;
    hides=*) ! grep -qF -- "${1#hides=}" <<<"$screen" || fail "'${1#hides=}' is on the screen" ;;
    lines=*) [ "$(wc -l <<<"$screen")" -eq "${1#lines=}" ] || fail "the screen does not hold ${1#lines=} lines" ;;
  esac
}

# Installed, the script is the one the program prints, byte for byte: the rows after the first
# few, which only the one-line script runs, then hold for it too.
installed_rows_end='# In installed mode the rows above suffice'
if [ "$mode" = installed ]; then
  case "$shell" in
    bash) script=$share/bash-completion/completions/$name ;;
    zsh) for script in "$share"/zsh/{vendor-completions,site-functions}/_"$name"; do [ -e "$script" ] && break; done ;;
    fish) script=$share/fish/vendor_completions.d/$name.fish ;;
    elvish) script=$share/elvish/lib/$name.elv ;;
  esac
  if ! cmp -s "$script" <(env "$variable=$shell" "$program"); then
    echo "FAIL ($shell, $mode): '$script' is not what $variable=$shell $name prints"
    exit 1
  fi
fi

tmux -L "$socket" -f /dev/null new-session -d -s t -x 100 -y 30 "${environment[@]}" "${start[@]}"
settle
# A key pressed while the set-up still runs would interrupt it: wait for its last word.
tmux -L "$socket" send-keys -t t -l "$setup; echo set-up-'done'"
tmux -L "$socket" send-keys -t t Enter
for ((i = 0; i < 100; i++)); do
  settle
  grep -qF set-up-done <<<"$screen" && break
done

# One row a line of the table: the shells it applies to (* for all), the number of Tabs (- for the
# shell's way to list), the line typed, then what the screen shows, tab-separated. An expectation
# written SHELL,SHELL/EXPECTATION holds in those shells only. A file named canary in the home
# folder appears if anything typed is ever run.
while IFS=$'\t' read -r shells count typed expectations; do
  [[ $mode == installed && $shells == "$installed_rows_end"* ]] && break
  [[ -z $shells || $shells == '#'* ]] && continue
  [[ $shells == '*' || ",$shells," == *",$shell,"* ]] || continue
  [ "$count" = - ] && count=$tabs
  complete_line "$count"
  IFS=$'\t' read -r -a expectations <<<"$expectations"
  for e in "${expectations[@]}"; do
    if [[ $e == */* && ${e%%/*} != *=* ]]; then
      [[ ",${e%%/*}," == *",$shell,"* ]] || continue
      e=${e#*/}
    fi
    expect "$e"
  done
  if [ -e "$home/canary" ]; then
    fail "the canary file was created"
    rm -f "$home/canary"
  fi
done <"$table"

if [ $slow_prompts -ne 0 ]; then echo "note: the prompt of a new line was not recognised $slow_prompts times"; fi
if [ $failures -ne 0 ]; then exit 1; fi
echo "$shell ($mode): every line completes as expected"
