// Builtins of other platforms' services (notifications, achievements,
// consoles, ...): accepted and answered with a fixed value, nothing done.
#pragma once
#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

// Result real 0.
BUILTIN(Stub_ReturnZero);
// Result real -1.
BUILTIN(Stub_ReturnMinusOne);

void Ignored_AddBuiltins();
