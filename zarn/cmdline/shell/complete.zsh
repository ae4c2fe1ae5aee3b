#compdef @@PROGRAM@@ -p */@@PROGRAM@@
# zsh completion for @@PROGRAM@@; the candidates come from @@PROGRAM@@ itself.
# Nothing typed is ever evaluated: words reach @@PROGRAM@@ with their quotes removed by ${(Q)...},
# and zsh's own file completion, which expands what it is given (command substitutions and glob
# qualifiers included), is never handed a word that could hold code.

# The program that the first word names, in REPLY: a leading ~, ~user, $NAME or ${NAME} is
# expanded and quotes are removed; fails for a word holding any other expansion.
_@@FUNCTION@@_program() {
    setopt localoptions extendedglob
    local word=$1 head=
    if [[ $word == (#b)\~([A-Za-z0-9_.-]#)(/*|) ]]; then
        if [[ -z $match[1] ]]; then head=$HOME; else head=${userdirs[$match[1]]-}; fi
        [[ -n $head ]] || return 1
        word=$match[2]
    elif [[ $word == (#b)\$(\{|)([A-Za-z_][A-Za-z0-9_]#)(\}|)(*) && ${#match[1]} == ${#match[3]} ]]; then
        head=${(P)match[2]-}
        word=$match[4]
    fi
    [[ $word != *[\`\$\(]* ]] || return 1
    REPLY=$head${(Q)word}
}

_@@FUNCTION@@() {
    setopt localoptions extendedglob
    local -a answer candidates
    local line word description REPLY
    # Returning 0 even with nothing offered: zsh would otherwise fall back to its own file
    # completion of the word.
    _@@FUNCTION@@_program "$words[1]" || return 0
    answer=("${(@f)$(@@VARIABLE@@=zsh "$REPLY" -- "$REPLY" "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
    for line in $answer; do
        word=${line%%$'\t'*}
        description=${line#*$'\t'}
        if [[ $word == :files ]]; then
            if [[ $words[CURRENT] != *([\`\(]|\$\[)* ]]; then
                compset -P "${(b)description}"
                _files
            fi
        elif [[ -n $word ]]; then
            candidates+=("${word//:/\\:}:$description")
        fi
    done
    (( $#candidates )) && _describe -V -t @@PROGRAM@@ @@PROGRAM@@ candidates
    return 0
}

if [[ $funcstack[1] == _@@FUNCTION@@ ]]; then
    _@@FUNCTION@@ "$@"
else
    compdef _@@FUNCTION@@ @@PROGRAM@@
    compdef -p _@@FUNCTION@@ '*/@@PROGRAM@@'
fi
