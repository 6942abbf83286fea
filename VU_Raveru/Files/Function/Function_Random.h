// Random builtins over the engine generator (Support/Random): uniform reals
// and integers, choice among arguments, and the seed; plus the direct entry
// points compiled game code calls without the builtin table.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

// Set by the networking and rollback code while it owns the random
// sequence: scripts may not change the seed then.
extern bool g_fRandomSeedLocked;

// The builtins.
BUILTIN(F_Random);
BUILTIN(F_RandomRange);
BUILTIN(F_IRandom);
BUILTIN(F_IRandomRange);
BUILTIN(F_Choose);
BUILTIN(F_RandomSetSeed);
BUILTIN(F_RandomGetSeed);
BUILTIN(F_Randomize);

// Direct entry points: the same draws as their builtins.
double random_direct(double n);
double random_range_direct(double a, double b);
double irandom_direct(int64_t n);
double irandom_range_direct(int64_t a, int64_t b);
// A copy of one of the argc arguments into result (real 0 for none).
RValue& choose_direct(RValue& result, int argc, RValue** args);
