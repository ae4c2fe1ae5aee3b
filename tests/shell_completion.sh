#!/usr/bin/env bash
# Completion as a person meets it: a real bash, zsh, fish or elvish in a pseudo-terminal (tmux),
# with zarn's completion loaded the way the shell finds it once installed, or by the one line
# that needs no install. Types each line of the table below, presses Tab, and reads the screen.
#
#   tests/shell_completion.sh SHELL MODE BIN_DIR SHARE_DIR
#     SHELL      bash, zsh, fish or elvish
#     MODE       installed: the shell finds the script under SHARE_DIR as it would under /usr/share,
#                           which must be what `ZARN_COMPLETE=SHELL zarn` prints; the first rows
#                oneline:   the script comes from `ZARN_COMPLETE=SHELL zarn`; every row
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
mkdir -p "$home/dir one" "$home/files" "$home/bin" "$home/.config"
touch "$home/notes.txt" "$home/été.txt" "$home/dir one/file a.txt" "$home/files/sp ace.txt"
ln -s "$bin/zarn" "$home/bin/zarn"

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
    # Whatever options a user has on, Tab must neither close the shell nor fail.
    setup+="; set -euo pipefail; shopt -s failglob nullglob extglob nocasematch"
    tabs=2 # the first Tab completes what is common, the second lists
    ;;
  zsh)
    start=(zsh -f)
    setup="PS1='%# '; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; fpath=($share/zsh/vendor-completions \$fpath); autoload -U compinit && compinit -u"
    else
      setup+="; autoload -U compinit && compinit -u; source <(ZARN_COMPLETE=zsh zarn)"
    fi
    # Tab's default widget, expand-or-complete, expands the word (command substitutions
    # included) before any completion function runs; complete-word leaves that to them.
    setup+="; bindkey '^I' complete-word"
    tabs=1
    ;;
  fish)
    start=(fish)
    setup="function fish_prompt; echo -n '> '; end; set -g fish_autosuggestion_enabled 0; cd ~"
    if [ "$mode" != installed ]; then setup+="; ZARN_COMPLETE=fish zarn | source"; fi
    tabs=1
    ;;
  elvish)
    start=(elvish -norc)
    # Ctrl-L clears the screen as in the other shells (elvish binds it to its location mode).
    setup="set edit:prompt = { put '> ' }; set edit:rprompt = { }; set edit:insert:binding[Ctrl-L] = { edit:clear }; cd ~"
    if [ "$mode" = installed ]; then
      setup+="; use zarn"
    else
      setup+="; eval (env ZARN_COMPLETE=elvish zarn | slurp)"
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

# The screen once it has stopped changing: the same at two looks 50 ms apart, and at the earliest
# a quarter of a second after the keys, for a shell that has not started answering yet (at most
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
    bash) script=$share/bash-completion/completions/zarn ;;
    zsh) script=$share/zsh/vendor-completions/_zarn ;;
    fish) script=$share/fish/vendor_completions.d/zarn.fish ;;
    elvish) script=$share/elvish/lib/zarn.elv ;;
  esac
  if ! cmp -s "$script" <(ZARN_COMPLETE=$shell "$bin/zarn"); then
    echo "FAIL ($shell, $mode): $script is not what ZARN_COMPLETE=$shell zarn prints"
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

# One row a line: the shells it applies to (* for all), the number of Tabs (- for the shell's
# way to list), the line typed, then what the screen shows, tab-separated. An expectation
# written SHELL,SHELL/EXPECTATION holds in those shells only. The canary file appears if
# anything typed is ever run.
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
done <<'TABLE'
# shells	tabs	typed	expectations
*	-	zarn li	shows=list	shows=live	shows=list-working	bash,zsh,fish/reads=zarn li	zsh,fish,elvish/shows=Live agent subcommands	zsh,fish,elvish/shows=List active working perches
*	-	zarn live st	shows=start	shows=stop	hides=list-psyches	zsh,fish,elvish/shows=Start a live agent	zsh,fish,elvish/shows=Stop a live agent or all live agents
*	-	zarn list --all --	shows=--here	shows=--verbose	shows=--help	hides=--offline
*	1	zarn new-alarm --message-file no	bash,zsh,fish/reads=zarn new-alarm --message-file notes.txt	elvish/shows=zarn new-alarm --message-file notes.txt
# In installed mode the rows above suffice: the script the shell found is the one-line script.
*	1	zarn new-alarm --message-file=no	bash,zsh,fish/reads=zarn new-alarm --message-file=notes.txt	elvish/shows=zarn new-alarm '--message-file=notes.txt'
*	1	zarn new-alarm --message-file di	bash,zsh,fish/reads=zarn new-alarm --message-file dir\ one/	elvish/shows=zarn new-alarm --message-file 'dir one/'
# The cursor is found on a line that holds characters of more than one byte.
*	1	zarn new-alarm --message-file é	bash,zsh,fish/reads=zarn new-alarm --message-file été.txt	elvish/shows=zarn new-alarm --message-file été.txt
*	1	zarn new-alarm --message-file ~/no	bash,zsh,fish/reads=zarn new-alarm --message-file ~/notes.txt
bash,zsh,fish	1	zarn new-alarm --message-file $HOME/no	reads=zarn new-alarm --message-file $HOME/notes.txt
bash,zsh	1	zarn new-alarm --message-file ${HOME}/no	reads=zarn new-alarm --message-file ${HOME}/notes.txt
# The '$' is the last character of the first piece that bash's script reads the line in.
bash,zsh,fish	1	zarn                                  new-alarm --message-file $HOME/no	reads=zarn                                  new-alarm --message-file $HOME/notes.txt
# A hidden command is never offered: the line stays as typed and nothing is listed.
*	-	zarn hook-c	bash,zsh,fish/reads=zarn hook-c	bash,zsh,fish/lines=1	elvish/shows=no candidates
# A backslash at the end escapes what is typed next, nothing yet: the word is read without it, and
# the first Tab takes it away for the part that the candidates share.
bash	3	zarn li\	reads=zarn li	shows=list-working	hides=li\
# A backslash before a newline joins the lines: the word is "live".
bash	-	zarn li\^Jve st	shows=start	shows=stop
# Quoted words before the cursor come through as one word each.
*	1	zarn send 'a b' "c'd" --d	bash,zsh,fish/reads=zarn send 'a b' "c'd" --deferred
*	1	zarn send \a --d	bash,zsh,fish/reads=zarn send \a --deferred
# A line longer than the pieces that bash's script reads it in, with quotes across them.
bash,zsh,fish	1	zarn send 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb" --d	shows=--deferred
# A quote opened inside the word is closed after the candidate, not repeated before it.
bash,fish	1	zarn live s"ta	reads=zarn live s"tart"
bash,fish	1	zarn new-alarm --message-file ~/"dir one/fi	reads=zarn new-alarm --message-file ~/"dir one/file a.txt"
bash,fish	1	zarn new-alarm --message-file files/'sp a	reads=zarn new-alarm --message-file files/'sp ace.txt'
# A quote closed before the cursor is kept as typed, opening quote and all.
bash,fish	1	zarn new-alarm --message-file "dir one"/fi	reads=zarn new-alarm --message-file "dir one"/file\ a.txt
bash,fish	1	zarn new-alarm --message-file "$HOME"/no	reads=zarn new-alarm --message-file "$HOME"/notes.txt
bash	1	zarn new-alarm --message-file $'dir one'/fi	reads=zarn new-alarm --message-file $'dir one'/file\ a.txt
# zsh writes such a word again in its own quoting.
zsh	1	zarn live s"ta	reads=zarn live start
zsh	1	zarn new-alarm --message-file ~/"dir one/fi	reads=zarn new-alarm --message-file ~/dir\ one/file\ a.txt
zsh	1	zarn new-alarm --message-file files/'sp a	reads=zarn new-alarm --message-file files/sp\ ace.txt
zsh	1	zarn new-alarm --message-file "dir one"/fi	reads=zarn new-alarm --message-file "dir one/file a.txt"
zsh	1	zarn new-alarm --message-file $'dir one'/fi	reads=zarn new-alarm --message-file $'dir one/file a.txt'
bash,zsh,fish	1	zarn new-alarm '--message-file=no	reads=zarn new-alarm '--message-file=notes.txt'
bash,zsh	-	zarn $'live' s	shows=start	shows=stop	hides=send
# Quoted text is literal: no directory of these names exists, so nothing is offered.
*	1	zarn new-alarm --message-file '~'/no	bash,zsh,fish/reads=zarn new-alarm --message-file '~'/no
*	1	zarn new-alarm --message-file '$HOME'/no	bash,zsh,fish/reads=zarn new-alarm --message-file '$HOME'/no
# Nothing typed is run, quoted or not.
*	1	zarn new-alarm --message-file '$((a[$(touch canary)]))'/	bash,zsh,fish/reads=zarn new-alarm --message-file '$((a[$(touch canary)]))'/
*	1	zarn new-alarm --message-file "$((a[$(touch canary)]))"/	bash,zsh,fish/reads=zarn new-alarm --message-file "$((a[$(touch canary)]))"/
*	1	zarn new-alarm --message-file=$((a[$(touch canary)]))/	bash,zsh,fish/reads=zarn new-alarm --message-file=$((a[$(touch canary)]))/
*	1	zarn new-alarm --message-file '${a[$(touch canary)]}'/	bash,zsh,fish/reads=zarn new-alarm --message-file '${a[$(touch canary)]}'/
# The program as typed, resolved as the shell would.
bash,zsh,fish	-	~/bin/zarn live st	shows=start	shows=stop
bash,zsh,fish	-	$HOME/bin/zarn live st	shows=start	shows=stop
TABLE

if [ $slow_prompts -ne 0 ]; then echo "note: the prompt of a new line was not recognised $slow_prompts times"; fi
if [ $failures -ne 0 ]; then exit 1; fi
echo "$shell ($mode): every line completes as expected"
