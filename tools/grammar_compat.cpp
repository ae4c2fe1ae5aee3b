// Compares the description of a released command line with today's and says, difference by
// difference, whether a caller of the released one could break (tools/compat.hpp).
#include "tools/compat.hpp"

int main(int argc, char** argv) { return compat::compat_main(argc, argv); }
