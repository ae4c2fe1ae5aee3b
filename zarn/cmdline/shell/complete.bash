# bash completion for @@PROGRAM@@; the candidates come from @@PROGRAM@@ itself.
# Nothing typed is ever evaluated: the line is read here as the shell reads it, performing only
# the expansions that run nothing (a leading ~ or ~user, $NAME, ${NAME}); a word that holds any
# other expansion is offered nothing. File names come from a glob whose typed part is quoted.
# Local names begin with '_' so that they hide no variable a user is likely to type as $NAME.

# The line before the cursor: COMP_POINT counts characters of the shell's locale, as ${#...} does.
_@@FUNCTION@@_before_cursor() {
    REPLY=${COMP_LINE:0:COMP_POINT}
}

# The text of the line that the reader holds in `_pieces` from `1`, `2` characters of it or fewer
# where the line ends, in REPLY. It costs what it takes, wherever in the line it is.
_@@FUNCTION@@_text() {
    local _k=$(($1 / _piece_size))
    REPLY=${_pieces[_k]:$1-_k*_piece_size}
    while ((${#REPLY} < $2 && ++_k < ${#_pieces[@]})); do REPLY+=${_pieces[_k]}; done
    REPLY=${REPLY:0:$2}
}

# The character that the escape at `1` in a $'...' text of the line stands for, in REPLY; `_skip`
# is set to the number of characters it takes after the backslash.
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

# The directory that the tilde prefix ~`1` stands for, in REPLY; fails where the shell would
# leave the prefix as typed.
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

# The text of the line from `1` up to the first character that the pattern `2` matches, in
# `_name`: read a window at a time, so that it costs the length of what it finds.
_@@FUNCTION@@_span() {
    local _window=64
    while :; do
        _@@FUNCTION@@_text "$1" $_window
        # shellcheck disable=SC2295 # the pattern is meant as one
        _name=${REPLY%%$2*}
        if ((${#_name} < _window)); then return 0; fi
        _window=$((_window * 4))
    done
}

# The variable's name after a '$' of the line, NAME or {NAME} at `1`, in `_name`; `_skip` is set
# to the number of characters it takes.
_@@FUNCTION@@_name() {
    if [[ $_next == '{' ]]; then
        _@@FUNCTION@@_span $(($1 + 1)) '[!A-Za-z0-9_]'
        _skip=$((${#_name} + 2))
        _@@FUNCTION@@_text $(($1 + _skip - 1)) 1
        [[ $_name == [A-Za-z_]* && $REPLY == '}' ]]
    else
        _@@FUNCTION@@_span "$1" '[!A-Za-z0-9_]'
        _skip=${#_name}
        [[ $_name == [A-Za-z_]* ]]
    fi
}

# Reads the line `1` as the shell reads words. Sets, in the caller's scope:
#   _words     the words, quotes removed, with ~, ~user, $NAME and ${NAME} expanded
#   _opaque    for each word, 1 when it holds an expansion that is not performed here
#   _context   the quoting still open at the end: '', "'", '"' or "\$'"
#   _region    where readline's replaced text begins: after the last unquoted COMP_WORDBREAKS
#              character, or after the opening quote that is still open
#   _dangling  1 when the line ends in a backslash that escapes nothing yet
_@@FUNCTION@@_read_line() {
    local _line=$1 _breaks=${COMP_WORDBREAKS-$' \t\n"\'><=;|&(:'} _i=0 _c _next _name _skip _run
    local _word='' _started=0 _dark=0 _open=0 _n=${#1} _piece_size=64 _base=-64 _window _stop _k
    local -a _pieces=()
    _words=() _opaque=() _context='' _region=0 _dangling=0
    # ${_line:_i:1} costs the length of the whole line (bash copies the value to take a part of
    # it), which made reading a line quadratic. The line is cut once into pieces of 64
    # characters, and read through a window of two of them: a character then costs the window's
    # length, whatever the line's, and a run of plain text is taken at once.
    while IFS= read -r -d '' -N $_piece_size _run || [[ -n $_run ]]; do _pieces+=("$_run"); done <<<"$_line"
    # The here-string ends in a newline that is no part of the line.
    _pieces[${#_pieces[@]} - 1]=${_pieces[${#_pieces[@]} - 1]%$'\n'}
    # The characters that end a run of plain text outside quotes, as a bracket expression.
    _stop='['
    for ((_k = 0; _k < ${#_breaks}; _k++)); do _stop+=\\${_breaks:_k:1}; done
    _stop+='\\\"\$\`\~'"\\'"$' \t\n]'
    while ((_i < _n)); do
        if ((_i - _base >= _piece_size)); then
            _base=$((_i / _piece_size * _piece_size))
            _window=${_pieces[_base / _piece_size]}${_pieces[_base / _piece_size + 1]}
        fi
        _c=${_window:_i-_base:1}
        _next=${_window:_i-_base+1:1}
        # shellcheck disable=SC2053 # the right side is meant as a pattern
        if [[ -z $_context && $_c != $_stop ]]; then
            # Plain text outside quotes, up to the next character that means something here or
            # breaks words: most of a line, taken at once.
            _started=1
            _run=${_window:_i-_base}
            # shellcheck disable=SC2295 # the pattern is meant as one
            _run=${_run%%$_stop*}
            _word+=$_run
            _i=$((_i + ${#_run} - 1))
        elif [[ $_context == "'" ]]; then
            if [[ $_c == "'" ]]; then
                _context=
            else
                _run=${_window:_i-_base}
                _run=${_run%%\'*}
                _word+=$_run
                _i=$((_i + ${#_run} - 1))
            fi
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
            # $NAME or ${NAME}: the variable is read; nothing is evaluated.
            _started=1
            _word+=${!_name-}
            _i=$((_i + _skip))
        elif [[ ( $_c == '$' && $_next == [0-9\{\(\[@*#?\$!-] ) || $_c == '`' ]]; then
            # Command, arithmetic and any other parameter expansion is never run, so the word's
            # value is unknown.
            _started=1 _dark=1
            _word+=$_c
        elif [[ -n $_context ]]; then
            # Within double quotes: up to the next character that means something there.
            _run=${_window:_i-_base}
            _run=${_run%%[\"\\\$\`]*}
            _word+=${_run:-$_c}
            if ((${#_run} > 1)); then _i=$((_i + ${#_run} - 1)); fi
        elif [[ $_c == [$' \t\n'] ]]; then
            if ((_started)); then
                _words+=("$_word") _opaque+=("$_dark")
                _word='' _started=0 _dark=0
            fi
            if [[ $_breaks == *"$_c"* ]]; then _region=$((_i + 1)); fi
        elif [[ $_c == '~' && $_started == 0 ]]; then
            # A tilde prefix, none of it quoted, up to the first slash or the end of the word.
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
            # bash counts a quote as quoted, so that it breaks no word unless it is still open at
            # the end (below).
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

# The names that begin with the path `1`, NUL-separated, a directory's with a slash after it.
# Run in a subshell, so that the glob options it sets end with it.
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
    # The user's own shell options come back when the function returns.
    local -
    set +o errexit +o nounset +o noglob
    local IFS=$' \t\n' _line _word _description _name _current _typed _context _region _dangling
    local -a _words=() _opaque=()
    _@@FUNCTION@@_before_cursor
    _line=$REPLY
    _@@FUNCTION@@_read_line "$_line"
    COMPREPLY=()
    _current=${_words[${#_words[@]} - 1]}
    # A program or a word that only running something would give is not completed.
    if [[ ${_opaque[0]} == 1 || ${_opaque[${#_opaque[@]} - 1]} == 1 ]]; then return 0; fi
    # Each candidate keeps the text that readline replaces as it was typed, and adds the rest of
    # its word quoted for where the cursor is.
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
    # A directory is completed further, so no space goes after it.
    if [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == */ ]]; then compopt -o nospace 2>/dev/null; fi
    return 0
}

complete -F _@@FUNCTION@@ @@PROGRAM@@
