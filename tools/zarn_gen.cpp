// The generator of zarn's manual pages, completion scripts and command reference: the generic
// generator over zarn's grammar.
#include "tools/docs.hpp"
#include "zarn/cli/root.hpp"

int main(int argc, char** argv) { return docs::generator_main(zarn::cli::root_command, argc, argv); }
