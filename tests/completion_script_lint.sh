#!/usr/bin/env bash
# The completion script that `ZARN_COMPLETE=SHELL zarn` prints, read by that shell's own checker:
# any fault it finds, or any warning it prints, fails.
#
#   tests/completion_script_lint.sh SHELL ZARN
#     SHELL  bash (shellcheck), zsh (zsh -n),
#            fish (fish --no-execute) or elvish (elvish -compileonly)
#     ZARN   the program whose script is checked
set -uo pipefail
shell=$1 zarn=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/script
if ! ZARN_COMPLETE=$shell "$zarn" >"$script"; then
  echo "ZARN_COMPLETE=$shell $zarn failed"
  exit 1
fi

case "$shell" in
  bash)
    if ! command -v shellcheck >/dev/null; then
      echo "shellcheck is not installed: apt-get install shellcheck (it is in .ci/packages)"
      exit 1
    fi
    check=(shellcheck --shell=bash --severity=warning "$script")
    ;;
  zsh) check=(zsh --no-rcs -n "$script") ;;
  fish) check=(fish --no-config --no-execute "$script") ;;
  elvish)
    # The script sets a completer in the `edit:` module, which elvish has only when interactive.
    # The module is stood in for by one with the names the script reaches, so that every other
    # name, and the syntax, is checked as elvish compiles the script; its line numbers are one more
    # than the script's.
    printf '%s\n' 'var edit: = (ns [&completion:=(ns [&arg-completer=[&]]) &complete-filename~={|@a| } &complex-candidate~={|@a| }])' >"$work/checked.elv"
    cat "$script" >>"$work/checked.elv"
    check=(elvish -norc -compileonly "$work/checked.elv")
    ;;
  *)
    echo "unknown shell $shell"
    exit 2
    ;;
esac

output=$("${check[@]}" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$output" ]; then
  echo "${check[*]} (status $status):"
  echo "$output"
  exit 1
fi
echo "$shell: ${check[0]} finds nothing in the script"
