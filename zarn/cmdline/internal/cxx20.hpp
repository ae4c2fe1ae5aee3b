// Included first by the public headers: a compiler in a mode older than C++20 stops here with
// one line that says what to do, instead of hundreds of errors about the parts of the standard
// library that only C++20 has.
#pragma once

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
#error "zarn needs C++20 or later: compile with -std=c++20 (or /std:c++20)"
// A header that cannot be found is fatal to every compiler, so nothing after this is read.
#include <zarn_needs_cxx20_stop_here>
#endif
