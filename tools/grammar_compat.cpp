// Compares the description of a released command line with today's and says, difference by
// difference, whether a caller of the released one could break (zarn/gen/compat.hpp).
#include "zarn/gen/compat.hpp"

int main(int argc, char** argv) { return zarn::gen::compat::compat_main(argc, argv); }
