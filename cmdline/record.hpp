// Typed records bound to a grammar, in one include: the declaration form (cmdline/declare.hpp),
// the bindings of member types (cmdline/binding.hpp), extraction (cmdline/extract.hpp) and the
// dump and canonical argument vector (cmdline/dump.hpp).
#pragma once

#include "cmdline/binding.hpp"
#include "cmdline/declare.hpp"
#include "cmdline/dump.hpp"
#include "cmdline/extract.hpp"
