# fish completion for @@PROGRAM@@; the candidates come from @@PROGRAM@@ itself.
# Nothing typed is ever evaluated: the words come from fish's own reading of the line, and file
# names from fish's completion of the word, which runs no command substitution.

# The program that the line starts with: a leading ~, ~user, $NAME or ${NAME} is expanded as
# fish would; a first word holding quotes or any other expansion is left as fish read it.
function __@@FUNCTION@@_program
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

function __@@FUNCTION@@_complete
    set -l token (commandline -ct)
    set -l words (commandline -opc) (string unescape -- $token)
    test (count $words) -eq (count (commandline -opc)); and set -a words ''
    set -l program (__@@FUNCTION@@_program); or return
    set words[1] $program
    for line in (env @@VARIABLE@@=fish $program -- $words 2>/dev/null)
        set -l parts (string split -m 1 \t -- $line)
        if test "$parts[1]" = :files
            # fish completes a file name after the '=' of "--name=value" itself.
            for name in (complete -C "__@@FUNCTION@@_no_such_command $token")
                string match -q -- "$parts[2]*" $name; and printf '%s\n' $name
            end
        else if test -n "$parts[1]"
            printf '%s\n' "$line"
        end
    end
end

complete -c @@PROGRAM@@ -f -k -a '(__@@FUNCTION@@_complete)'
