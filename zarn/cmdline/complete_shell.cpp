#include "zarn/cmdline/complete_shell.hpp"

#include <vector>

#include "zarn/cmdline/complete.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

// Each script hands the shell's words, up to the cursor and with the shell's quoting removed, to
// the program itself, and reads back the answer described in the header. In the scripts, PROGRAM
// is the program's name, VARIABLE its completion variable and FUNCTION a name for its functions.

// bash hands the function words split at COMP_WORDBREAKS, with the quotes as typed, and replaces
// only the text after the last break or opening quote; so the script reads the line itself and
// gives back, for each candidate, that text and the rest of the word quoted to fit it.
constexpr std::string_view bash_script =
    R"script(# bash completion for PROGRAM; the candidates come from PROGRAM itself.
# Nothing typed is ever evaluated: the line is read here as the shell reads it, performing only
# the expansions that run nothing (a leading ~ or ~user, $NAME, ${NAME}); a word that holds any
# other expansion is offered nothing. File names come from a glob whose typed part is quoted.
# Local names begin with '_' so that they hide no variable a user is likely to type as $NAME.

# The line before the cursor: COMP_POINT counts bytes.
_FUNCTION_before_cursor() {
    local LC_ALL=C
    REPLY=${COMP_LINE:0:COMP_POINT}
}

# The character that the escape at `_at` in the $'...' text `_text` stands for, in REPLY; `_skip`
# is set to the number of characters it takes after the backslash.
_FUNCTION_ansi_escape() {
    local _text=$1 _at=$2 _c _digits
    _c=${_text:_at:1}
    _skip=1
    REPLY=$_c
    case $_c in
        [abefnrtv]) printf -v REPLY '%b' "\\$_c" ;;
        E) printf -v REPLY '%b' '\e' ;;
        [0-7])
            _digits=${_text:_at:3}
            _digits=${_digits%%[!0-7]*}
            _skip=${#_digits}
            printf -v REPLY '%b' "\\0$_digits"
            ;;
        x | u | U)
            _digits=${_text:_at+1:8}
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
_FUNCTION_home() {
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

# The variable's name at the start of `1` (NAME or {NAME}, what follows a '$'), in `_name`;
# `_skip` is set to the number of characters it takes.
_FUNCTION_name() {
    local _text=$1
    if [[ $_text == '{'* ]]; then
        _name=${_text:1}
        _name=${_name%%[!A-Za-z0-9_]*}
        _skip=$((${#_name} + 2))
        [[ $_name == [A-Za-z_]* && ${_text:_skip-1:1} == '}' ]]
    else
        _name=${_text%%[!A-Za-z0-9_]*}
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
_FUNCTION_read_line() {
    local _line=$1 _breaks=${COMP_WORDBREAKS-$' \t\n"\'><=;|&(:'} _i=0 _c _next _name _skip
    local _word= _started=0 _dark=0 _open=0 _n=${#1}
    _words=() _opaque=() _context= _region=0 _dangling=0
    while ((_i < _n)); do
        _c=${_line:_i:1}
        _next=${_line:_i+1:1}
        if [[ $_context == "'" ]]; then
            if [[ $_c == "'" ]]; then _context=; else _word+=$_c; fi
        elif [[ $_context == "\$'" ]]; then
            if [[ $_c == "'" ]]; then
                _context=
            elif [[ $_c == \\ ]]; then
                if ((_i + 1 == _n)); then _dangling=1; fi
                _FUNCTION_ansi_escape "$_line" $((_i + 1))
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
        elif [[ $_c == '$' && $_next == [A-Za-z_{] ]] && _FUNCTION_name "${_line:_i+1}"; then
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
            _word+=$_c
        elif [[ $_c == [$' \t\n'] ]]; then
            if ((_started)); then
                _words+=("$_word") _opaque+=("$_dark")
                _word= _started=0 _dark=0
            fi
            if [[ $_breaks == *"$_c"* ]]; then _region=$((_i + 1)); fi
        elif [[ $_c == '~' && $_started == 0 ]]; then
            # A tilde prefix, none of it quoted, up to the first slash or the end of the word.
            _name=${_line:_i+1}
            _name=${_name%%[/$' \t\n']*}
            _started=1
            if [[ $_name != *[!A-Za-z0-9_.+-]* ]] && _FUNCTION_home "$_name"; then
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
            _open=$((_i + 1))
            if [[ $_breaks == *"$_c"* ]]; then _region=$_open; fi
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
_FUNCTION_quote() {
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
_FUNCTION_files() {
    set +o noglob
    shopt -s nullglob dotglob
    shopt -u failglob nocaseglob
    unset GLOBIGNORE
    local _dir= _name
    if [[ $1 == */* ]]; then _dir=${1%/*}/; fi
    for _name in "$_dir${1##*/}"*; do
        case ${_name##*/} in
            . | ..) ;;
            *) if [[ -d $_name ]]; then printf '%s/\0' "$_name"; else printf '%s\0' "$_name"; fi ;;
        esac
    done
}

_FUNCTION() {
    # The user's own shell options come back when the function returns.
    local -
    set +o errexit +o nounset +o noglob
    local IFS=$' \t\n' _line _word _description _name _current _typed _context _region _dangling
    local -a _words=() _opaque=()
    _FUNCTION_before_cursor
    _line=$REPLY
    _FUNCTION_read_line "$_line"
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
                    _FUNCTION_quote "${_name:${#_word}}" "$_context"
                    COMPREPLY+=("$_typed$REPLY")
                fi
            done < <(_FUNCTION_files "$_word")
        elif [[ -n $_word && ${_word:0:${#_current}} == "$_current" ]]; then
            _FUNCTION_quote "${_word:${#_current}}" "$_context"
            COMPREPLY+=("$_typed$REPLY")
        fi
    done < <(VARIABLE=bash "${_words[0]}" -- "${_words[@]}" 2>/dev/null)
    compopt -o nosort 2>/dev/null
    # A directory is completed further, so no space goes after it.
    if [[ ${#COMPREPLY[@]} == 1 && $COMPREPLY == */ ]]; then compopt -o nospace 2>/dev/null; fi
    return 0
}

complete -F _FUNCTION PROGRAM
)script";

// zsh keeps the word's quotes in `words` and gives the part before the cursor in PREFIX.
constexpr std::string_view zsh_script = R"script(#compdef PROGRAM -p */PROGRAM
# zsh completion for PROGRAM; the candidates come from PROGRAM itself.
# Nothing typed is ever evaluated: words reach PROGRAM with their quotes removed by ${(Q)...},
# and zsh's own file completion, which expands what it is given (command substitutions and glob
# qualifiers included), is never handed a word that could hold code.

# The program that the first word names, in REPLY: a leading ~, ~user, $NAME or ${NAME} is
# expanded and quotes are removed; fails for a word holding any other expansion.
_FUNCTION_program() {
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

_FUNCTION() {
    setopt localoptions extendedglob
    local -a answer candidates
    local line word description REPLY
    # Returning 0 even with nothing offered: zsh would otherwise fall back to its own file
    # completion of the word.
    _FUNCTION_program "$words[1]" || return 0
    answer=("${(@f)$(VARIABLE=zsh "$REPLY" -- "$REPLY" "${(@Q)words[2,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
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
    (( $#candidates )) && _describe -V -t PROGRAM PROGRAM candidates
    return 0
}

if [[ $funcstack[1] == _FUNCTION ]]; then
    _FUNCTION "$@"
else
    compdef _FUNCTION PROGRAM
    compdef -p _FUNCTION '*/PROGRAM'
fi
)script";

// fish gives the words before the cursor without their quotes, and the current one as typed.
constexpr std::string_view fish_script =
    R"script(# fish completion for PROGRAM; the candidates come from PROGRAM itself.
# Nothing typed is ever evaluated: the words come from fish's own reading of the line, and file
# names from fish's completion of the word, which runs no command substitution.

# The program that the line starts with: a leading ~, ~user, $NAME or ${NAME} is expanded as
# fish would; a first word holding quotes or any other expansion is left as fish read it.
function __FUNCTION_program
    set -l word (commandline -pc | string trim -l | string split -m 1 -f 1 ' ')
    set -l head
    if string match -qr '^~[A-Za-z0-9_.-]*(/[^\'"$(\\\\]*)?$' -- $word
        set -l name (string match -r '^~([^/]*)' -- $word)[2]
        if test -z "$name"
            set head $HOME
        else
            set head (getent passwd -- $name | string split -f 6 :)
        end
        test -n "$head"; or return 1
        printf '%s\n' $head(string replace -r '^~[^/]*' '' -- $word)
    else if string match -qr '^\$[A-Za-z_][A-Za-z0-9_]*(/[^\'"$(\\\\]*)?$' -- $word
        set -l name (string match -r '^\$([A-Za-z_][A-Za-z0-9_]*)' -- $word)[2]
        set -q $name; or return 1
        printf '%s\n' $$name[1](string replace -r '^\$[A-Za-z_][A-Za-z0-9_]*' '' -- $word)
    else
        printf '%s\n' (commandline -opc)[1]
    end
end

function __FUNCTION_complete
    set -l token (commandline -ct)
    set -l words (commandline -opc) (string unescape -- $token)
    test (count $words) -eq (count (commandline -opc)); and set -a words ''
    set -l program (__FUNCTION_program); or return
    set words[1] $program
    for line in (env VARIABLE=fish $program -- $words 2>/dev/null)
        set -l parts (string split -m 1 \t -- $line)
        if test "$parts[1]" = :files
            # fish completes a file name after the '=' of "--name=value" itself.
            for name in (complete -C "__FUNCTION_no_such_command $token")
                string match -q -- "$parts[2]*" $name; and printf '%s\n' $name
            end
        else if test -n "$parts[1]"
            printf '%s\n' "$line"
        end
    end
end

complete -c PROGRAM -f -k -a '(__FUNCTION_complete)'
)script";

// elvish calls a completer keyed by the program's name with the words it has read.
constexpr std::string_view elvish_script =
    R"script(# elvish completion for PROGRAM; the candidates come from PROGRAM itself.
# Load it from rc.elv with: use PROGRAM
# elvish hands the completer the words already read, quotes removed and ~ and variables
# expanded, and completes only words that need no code run to read; file names come from its
# own edit:complete-filename.
use str

set edit:completion:arg-completer[PROGRAM] = {|@words|
  var answer = [(env VARIABLE=elvish $words[0] -- $@words 2>/dev/null)]
  for line $answer {
    var word description = (str:split &max=2 "\t" $line)
    if (eq $word :files) {
      var value = $words[-1][(count $description)..]
      for c [(edit:complete-filename $value)] {
        edit:complex-candidate $description$c[stem] &code-suffix=$c[code-suffix] &display=$c[display]
      }
    } elif (!=s $word '') {
      edit:complex-candidate $word &display=$word' '$description
    }
  }
}
)script";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A shell name: letters, digits and underscores.
std::string identifier(std::string_view name, bool upper) {
  std::string out;
  for (char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) c = '_';
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  return out;
}

// A description on one line, so that it cannot be read as another candidate.
void append_line_safe(std::string& out, std::string_view text) {
  for (char c : text) out += c == '\n' || c == '\t' || c == '\r' ? ' ' : c;
}

}  // namespace

std::string completion_variable(const Command& root) { return identifier(root.name, true) + "_COMPLETE"; }

std::string registration_script(const Command& root, std::string_view shell) {
  std::string script(shell == "bash"     ? bash_script
                     : shell == "zsh"    ? zsh_script
                     : shell == "fish"   ? fish_script
                     : shell == "elvish" ? elvish_script
                                         : "");
  // FUNCTION first: the others' replacements must not be read again.
  replace_all(script, "FUNCTION", identifier(root.name, false));
  replace_all(script, "VARIABLE", completion_variable(root));
  replace_all(script, "PROGRAM", root.name);
  return script;
}

CompletionAnswer answer_completion(const Command& root, std::string_view shell, Argv argv) {
  if (argv.size() >= 2 && argv[1] == "--") {
    std::vector<std::string_view> words;
    for (std::size_t i = 2; i < argv.size(); ++i) words.push_back(argv[i]);
    const Completion c = complete(root, Argv(std::span<const std::string_view>(words)), words.size() - 1);
    std::string out;
    for (const Candidate& k : c.candidates) {
      out += k.word;
      out += '\t';
      append_line_safe(out, k.description);
      out += '\n';
    }
    if (c.files) {
      out += ":files\t";
      append_line_safe(out, c.file_prefix);
      out += '\n';
    }
    return {out, true};
  }
  const std::string variable = completion_variable(root);
  std::string script = argv.size() == 1 ? registration_script(root, shell) : std::string();
  if (!script.empty()) return {std::move(script), true};
  // The value is shown as every refusal shows a word: escaped, so that it cannot move the cursor
  // or start a line.
  std::string out = std::string(root.name) + ": " + variable + " is set to '";
  append_escaped(out, shell, false);
  out += "': it prints the completion script for bash, zsh, fish or elvish (" + variable + "=bash " +
         std::string(root.name) + "), or completes the words after '--'\n";
  return {std::move(out), false};
}

}  // namespace zarn::cmdline
