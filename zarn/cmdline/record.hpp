// Typed records bound to a grammar, in one include: the declaration form (cmdline/declare.hpp),
// what it derives at compile time (cmdline/derive.hpp), the bindings of member types
// (cmdline/binding.hpp), extraction (cmdline/extract.hpp), the dump and canonical argument
// vector (cmdline/dump.hpp), the JSON (cmdline/json.hpp), and the parse entry that checks the
// whole grammar (cmdline/parse.hpp). A unit that only holds records includes cmdline/declare.hpp alone.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include "zarn/cmdline/binding.hpp"
#include "zarn/cmdline/declare.hpp"
#include "zarn/cmdline/derive.hpp"
#include "zarn/cmdline/dump.hpp"
#include "zarn/cmdline/extract.hpp"
#include "zarn/cmdline/json.hpp"
#include "zarn/cmdline/parse.hpp"
