// The generator of zarn's manual pages, completion scripts and command reference: the generic
// generator over zarn's grammar.
#include "cli/root.hpp"
#include "tools/docs.hpp"

int main(int argc, char** argv) { return docs::generator_main(zarn::cli::root_command, argc, argv); }
