# elvish completion for @@PROGRAM@@; the candidates come from @@PROGRAM@@ itself.
# Load it from rc.elv with: use @@PROGRAM@@
# elvish hands the completer the words already read, quotes removed and ~ and variables
# expanded, and completes only words that need no code run to read; file names come from its
# own edit:complete-filename.
use str

set edit:completion:arg-completer[@@PROGRAM@@] = {|@words|
  var answer = [(env @@VARIABLE@@=elvish $words[0] -- $@words 2>/dev/null)]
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
