#include "zarn/cmdline/complete_shell.hpp"

#include <vector>

#include "zarn/cmdline/complete.hpp"

namespace zarn::cmdline {
namespace {

// Each script hands the shell's words, up to the cursor and with the shell's quoting removed, to
// the program itself, and reads back the answer described in the header. In the scripts, PROGRAM
// is the program's name, VARIABLE its completion variable and FUNCTION a name for its functions.

// bash splits "--file=x" at '=' (COMP_WORDBREAKS) and keeps the quotes people type, so the script
// rejoins the words from the line itself, removes the quotes, and gives back only the part of
// each candidate that bash replaces.
constexpr std::string_view bash_script =
    R"(# bash completion for PROGRAM; the candidates come from PROGRAM itself.
_FUNCTION_dequote() {
    local w=$1 q= c i
    REPLY=
    for ((i = 0; i < ${#w}; i++)); do
        c=${w:i:1}
        if [[ $q == "'" ]]; then
            if [[ $c == "'" ]]; then q=; else REPLY+=$c; fi
        elif [[ $c == '\' && ( -z $q || ${w:i+1:1} == [\"\\\$\`] ) ]]; then
            REPLY+=${w:i+1:1}
            ((i++))
        elif [[ $c == '"' ]]; then
            if [[ $q == '"' ]]; then q=; else q='"'; fi
        elif [[ $c == "'" && -z $q ]]; then
            q="'"
        else
            REPLY+=$c
        fi
    done
}

_FUNCTION() {
    local line=${COMP_LINE:0:COMP_POINT} at=0 start=0 piece=0 i gap rest
    local -a starts=() ends=() words=()
    for ((i = 0; i <= COMP_CWORD; i++)); do
        rest=${line:at}
        gap=${rest%%[![:space:]]*}
        at=$((at + ${#gap}))
        if ((i == 0 || ${#gap} > 0)); then starts+=("$at") ends+=("$at"); fi
        piece=$at
        at=$((at + ${#COMP_WORDS[i]}))
        ends[-1]=$at
    done
    for ((i = 0; i < ${#starts[@]}; i++)); do
        _FUNCTION_dequote "${line:starts[i]:ends[i] - starts[i]}"
        words+=("$REPLY")
    done
    start=${starts[-1]}
    # Bash replaces the text after the last word break (COMP_WORDBREAKS) or opening quote, even
    # when it names that character the current word ("--file=" ends in the word "=").
    rest=${line:piece}
    while [[ -n $rest && $COMP_WORDBREAKS == *"${rest:0:1}"* ]]; do
        rest=${rest:1}
        piece=$((piece + 1))
    done
    _FUNCTION_dequote "${line:start:piece - start}"
    local lead=$REPLY word description name
    COMPREPLY=()
    while IFS=$'\t' read -r word description; do
        if [[ $word == :files ]]; then
            compopt -o filenames
            while IFS= read -r name; do
                name=$description$name
                [[ $name == "$lead"* ]] && COMPREPLY+=("${name#"$lead"}")
            done < <(compgen -f -- "${words[-1]#"$description"}")
        elif [[ -n $word && $word == "$lead"* ]]; then
            compopt -o nosort
            COMPREPLY+=("${word#"$lead"}")
        fi
    done < <(VARIABLE=bash "${words[0]}" -- "${words[@]}" 2>/dev/null)
}

complete -F _FUNCTION PROGRAM
)";

// zsh keeps the word's quotes in `words` and gives the part before the cursor in PREFIX.
constexpr std::string_view zsh_script = R"(#compdef PROGRAM
# zsh completion for PROGRAM; the candidates come from PROGRAM itself.
_FUNCTION() {
    local -a answer candidates
    local line word description
    answer=("${(@f)$(VARIABLE=zsh ${(Q)words[1]} -- "${(@Q)words[1,CURRENT-1]}" "${(Q)PREFIX}" 2>/dev/null)}")
    for line in $answer; do
        word=${line%%$'\t'*}
        description=${line#*$'\t'}
        if [[ $word == :files ]]; then
            compset -P "${(b)description}"
            _files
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
fi
)";

// fish gives the words before the cursor without their quotes, and the current one as typed.
// File names come from fish's own completion of the word as typed, which knows '~' and quotes.
constexpr std::string_view fish_script =
    R"(# fish completion for PROGRAM; the candidates come from PROGRAM itself.
function __FUNCTION_complete
    set -l token (commandline -ct)
    set -l words (commandline -opc) (string unescape -- $token)
    test (count $words) -eq (count (commandline -opc)); and set -a words ''
    for line in (env VARIABLE=fish $words[1] -- $words 2>/dev/null)
        set -l parts (string split -m 1 \t -- $line)
        if test "$parts[1]" = :files
            set -l value (string sub -s (math (string length -- "$parts[2]") + 1) -- "$token")
            for name in (complete -C "__FUNCTION_no_such_command $value")
                printf '%s%s\n' "$parts[2]" "$name"
            end
        else if test -n "$parts[1]"
            printf '%s\n' "$line"
        end
    end
end

complete -c PROGRAM -f -k -a '(__FUNCTION_complete)'
)";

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
  std::string script(shell == "bash"   ? bash_script
                     : shell == "zsh"  ? zsh_script
                     : shell == "fish" ? fish_script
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
  return {std::string(root.name) + ": " + variable + " is set to '" + std::string(shell) +
              "': it prints the completion script for bash, zsh or fish (" + variable + "=bash " +
              std::string(root.name) + "), or completes the words after '--'\n",
          false};
}

}  // namespace zarn::cmdline
