# bash completion for @@PROGRAM@@; the candidates come from @@PROGRAM@@ itself.
# Nothing typed is evaluated: the line is read as bash reads it, expanding only ~, ~user, $NAME
# and ${NAME}; a word holding any other expansion is offered nothing. Globs quote what is typed.
# Local names begin with '_', so that they hide no variable a user would type as $NAME.

# `2` characters of the line (fewer at its end) from `1`, from the reader's `_pieces`, in REPLY.
_@@FUNCTION@@_text() {
  local _k=$(($1 / 64))
  REPLY=${_pieces[_k]:$1-_k*64}
  while ((${#REPLY} < $2 && ++_k < ${#_pieces[@]})); do REPLY+=${_pieces[_k]}; done
  REPLY=${REPLY:0:$2}
}

# The character that the escape at `1` in a $'...' text stands for, in REPLY; `_skip` is set to
# the number of characters it takes after the backslash.
_@@FUNCTION@@_ansi_escape() {
  local _text _c _digits
  _@@FUNCTION@@_text "$1" 9
  _text=$REPLY
  _c=${_text:0:1}
  _skip=1
  REPLY=$_c
  case $_c in
    [abefnrtv]) printf -v REPLY '%b' "\\$_c" ;;
    E) printf -v REPLY '%b' '\e' ;;
    [0-7])
      _digits=${_text:0:3}
      _digits=${_digits%%[!0-7]*}
      _skip=${#_digits}
      printf -v REPLY '%b' "\\0$_digits"
      ;;
    x | u | U)
      _digits=${_text:1:8}
      _digits=${_digits%%[![:xdigit:]]*}
      if [[ $_c == x ]]; then _digits=${_digits:0:2}; elif [[ $_c == u ]]; then _digits=${_digits:0:4}; fi
      if [[ -n $_digits ]]; then
        _skip=$((${#_digits} + 1))
        printf -v REPLY '%b' "\\$_c$_digits"
      else
        REPLY=\\$_c
      fi
      ;;
    '' | \\ | \' | \" | \?) ;;
    *) REPLY=\\$_c ;;
  esac
}

# The directory that ~`1` stands for, in REPLY; fails where the shell leaves it as typed.
_@@FUNCTION@@_home() {
  local _entry
  local -a _fields=()
  REPLY=
  case $1 in
    '') REPLY=${HOME-} ;;
    +) REPLY=${PWD-} ;;
    -) REPLY=${OLDPWD-} ;;
    [A-Za-z0-9_.]*)
      if [[ $1 != *[!A-Za-z0-9_.-]* ]] && _entry=$(getent passwd -- "$1" 2>/dev/null); then
        IFS=: read -r -a _fields <<<"$_entry"
        REPLY=${_fields[5]-}
      fi
      ;;
  esac
  [[ -n $REPLY ]]
}

# The line from `1` up to what the pattern `2` matches, in `_name`; it costs what it finds.
_@@FUNCTION@@_span() {
  local _window=64
  while :; do
    _@@FUNCTION@@_text "$1" $_window
    _name=${REPLY%%$2*}
    if ((${#_name} < _window)); then return 0; fi
    _window=$((_window * 4))
  done
}

# The name after a '$', NAME or {NAME} at `1`, in `_name`; `_skip` is set to its length.
_@@FUNCTION@@_name() {
  if [[ $_next == '{' ]]; then
    _@@FUNCTION@@_span $(($1 + 1)) '[!A-Za-z0-9_]'
    _skip=$((${#_name} + 2))
    [[ $_name == [A-Za-z_]* && ${REPLY:${#_name}:1} == '}' ]]
  else
    _@@FUNCTION@@_span "$1" '[!A-Za-z0-9_]'
    _skip=${#_name}
    [[ $_name == [A-Za-z_]* ]]
  fi
}

# Reads the line `1` as bash reads words, into the caller's _words (quotes removed, expanded),
# _opaque (1 for a word holding an expansion not performed), _context (the quoting open at the
# end: '', "'", '"' or "\$'"), _region (where readline's replaced text begins: after the last
# unquoted COMP_WORDBREAKS character, or the open quote) and _dangling (1: a final backslash).
_@@FUNCTION@@_read_line() {
  local _line=$1 _breaks=${COMP_WORDBREAKS-$' \t\n"\'><=;|&(:'} _i=0 _c _next _name _skip _run
  local _word='' _started=0 _dark=0 _open=0 _n=${#1} _base=-64 _window _stop _k
  local -a _pieces=()
  _words=() _opaque=() _context='' _region=0 _dangling=0
  # ${_line:_i:1} copies the whole line, which made reading it quadratic: it is read through a
  # window of two pieces of 64 characters, and plain text (up to a `_stop`) a run at a time.
  while IFS= read -r -d '' -N 64 _run || [[ -n $_run ]]; do _pieces+=("$_run"); done <<<"$_line"
  _pieces[${#_pieces[@]} - 1]=${_pieces[${#_pieces[@]} - 1]%$'\n'} # the here-string's newline
  _stop='['
  for ((_k = 0; _k < ${#_breaks}; _k++)); do _stop+=\\${_breaks:_k:1}; done
  _stop+='\\\"\$\`\~'"\\'"$' \t\n]'
  while ((_i < _n)); do
    if ((_i - _base >= 64)); then
      _base=$((_i / 64 * 64))
      _window=${_pieces[_base / 64]}${_pieces[_base / 64 + 1]}
    fi
    _c=${_window:_i-_base:1}
    _next=${_window:_i-_base+1:1}
    # shellcheck disable=SC2053 # the right side is meant as a pattern
    if [[ -z $_context && $_c != $_stop ]]; then
      _started=1
      _run=${_window:_i-_base}
      _run=${_run%%$_stop*}
      _word+=$_run
      _i=$((_i + ${#_run} - 1))
    elif [[ $_context == "'" ]]; then
      if [[ $_c == "'" ]]; then _context=; else _word+=$_c; fi
    elif [[ $_context == "\$'" ]]; then
      if [[ $_c == "'" ]]; then
        _context=
      elif [[ $_c == \\ ]]; then
        if ((_i + 1 == _n)); then _dangling=1; fi
        _@@FUNCTION@@_ansi_escape $((_i + 1))
        _word+=$REPLY
        _i=$((_i + _skip))
      else
        _word+=$_c
      fi
    elif [[ $_c == \\ ]]; then
      _started=1
      if ((_i + 1 == _n)); then
        _dangling=1
      elif [[ $_next == $'\n' ]]; then
        :
      elif [[ -z $_context || $_next == [\"\\\$\`] ]]; then
        _word+=$_next
      else
        _word+=$_c$_next
      fi
      _i=$((_i + 1))
    elif [[ $_context == '"' && $_c == '"' ]]; then
      _context=
    elif [[ $_c == '$' && $_next == [A-Za-z_\{] ]] && _@@FUNCTION@@_name $((_i + 1)); then
      # The variable is read; nothing is evaluated.
      _started=1
      _word+=${!_name-}
      _i=$((_i + _skip))
    elif [[ ( $_c == '$' && $_next == [0-9\{\(\[@*#?\$!-] ) || $_c == '`' ]]; then
      # Any other expansion is never run: the word's value is unknown.
      _started=1 _dark=1
      _word+=$_c
    elif [[ -n $_context ]]; then
      _word+=$_c
    elif [[ $_c == [$' \t\n'] ]]; then
      if ((_started)); then
        _words+=("$_word") _opaque+=("$_dark")
        _word='' _started=0 _dark=0
      fi
      if [[ $_breaks == *"$_c"* ]]; then _region=$((_i + 1)); fi
    elif [[ $_c == '~' && $_started == 0 ]]; then
      # Unquoted, up to a slash or the end of the word.
      _@@FUNCTION@@_span $((_i + 1)) $'[/ \t\n]'
      _started=1
      if [[ $_name != *[!A-Za-z0-9_.+-]* ]] && _@@FUNCTION@@_home "$_name"; then
        _word+=$REPLY
        _i=$((_i + ${#_name}))
      else
        _word+=$_c
      fi
    elif [[ $_c == [\'\"] || ( $_c == '$' && $_next == [\'\"] ) ]]; then
      _started=1
      if [[ $_c == '$' ]]; then
        _i=$((_i + 1))
        _c=$_next
        if [[ $_c == "'" ]]; then _context="\$'"; else _context='"'; fi
      else
        _context=$_c
      fi
      # bash counts a quote as quoted: it breaks no word unless still open at the end.
      _open=$((_i + 1))
    else
      _started=1
      _word+=$_c
      if [[ $_breaks == *"$_c"* ]]; then _region=$((_i + 1)); fi
    fi
    _i=$((_i + 1))
  done
  _words+=("$_word") _opaque+=("$_dark")
  if [[ -n $_context ]]; then _region=$_open; fi
  return 0
}

# The text `1` quoted for the quoting `2` it is inserted in, in REPLY.
_@@FUNCTION@@_quote() {
  local _text=$1 _c _i
  REPLY=
  if [[ -z $2 ]]; then
    if [[ -n $_text ]]; then printf -v REPLY '%q' "$_text"; fi
    return 0
  fi
  for ((_i = 0; _i < ${#_text}; _i++)); do
    _c=${_text:_i:1}
    if [[ $2 == "'" && $_c == "'" ]]; then
      REPLY+="'\\''"
    elif [[ ( $2 == '"' && $_c == [\"\\\$\`] ) || ( $2 == "\$'" && $_c == [\'\\] ) ]]; then
      REPLY+=\\$_c
    else
      REPLY+=$_c
    fi
  done
}

# The names that begin with the path `1`, NUL-separated, a directory's with a slash; run in a
# subshell, so that its glob options end with it.
_@@FUNCTION@@_files() {
  set +o noglob
  shopt -s nullglob dotglob
  shopt -u failglob nocaseglob
  unset GLOBIGNORE
  local _dir='' _name
  if [[ $1 == */* ]]; then _dir=${1%/*}/; fi
  for _name in "$_dir${1##*/}"*; do
    case ${_name##*/} in
      . | ..) ;;
      *) if [[ -d $_name ]]; then printf '%s/\0' "$_name"; else printf '%s\0' "$_name"; fi ;;
    esac
  done
}

_@@FUNCTION@@() {
  # The user's options come back on return.
  local -
  set +o errexit +o nounset +o noglob
  local IFS=$' \t\n' _line _word _description _name _current _typed _context _region _dangling
  local -a _words=() _opaque=()
  # COMP_POINT counts characters of the shell's locale, as ${#...} does.
  _line=${COMP_LINE:0:COMP_POINT}
  _@@FUNCTION@@_read_line "$_line"
  COMPREPLY=()
  _current=${_words[${#_words[@]} - 1]}
  # What only running something would give is not completed.
  if [[ ${_opaque[0]} == 1 || ${_opaque[${#_opaque[@]} - 1]} == 1 ]]; then return 0; fi
  # A candidate is the text readline replaces, as typed, and the rest of its word quoted to fit.
  _typed=${_line:_region}
  if ((_dangling)); then _typed=${_typed%?}; fi
  while IFS=$'\t' read -r _word _description; do
    if [[ $_word == :files ]]; then
      _word=${_current:${#_description}}
      while IFS= read -r -d '' _name; do
        if [[ ${_name:0:${#_word}} == "$_word" ]]; then
          _@@FUNCTION@@_quote "${_name:${#_word}}" "$_context"
          COMPREPLY+=("$_typed$REPLY")
        fi
      done < <(_@@FUNCTION@@_files "$_word")
    elif [[ -n $_word && ${_word:0:${#_current}} == "$_current" ]]; then
      _@@FUNCTION@@_quote "${_word:${#_current}}" "$_context"
      COMPREPLY+=("$_typed$REPLY")
    fi
  done < <(@@VARIABLE@@=bash "${_words[0]}" -- "${_words[@]}" 2>/dev/null)
  compopt -o nosort 2>/dev/null
  # A directory is completed further: no space after it.
  if [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == */ ]]; then compopt -o nospace 2>/dev/null; fi
  return 0
}

complete -F _@@FUNCTION@@ @@PROGRAM@@
