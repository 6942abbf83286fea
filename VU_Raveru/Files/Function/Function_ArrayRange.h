// Array builtins over a range of an array: searches, walks with a script
// function, reversing, shuffling and de-duplicating, each in a form that
// builds a new array and (for most) an _ext form that works in place.
#pragma once
#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

BUILTIN(F_ArrayContains);
BUILTIN(F_ArrayContainsExt);
BUILTIN(F_ArrayGetIndex);
BUILTIN(F_ArrayFindIndex);
BUILTIN(F_ArrayAny);
BUILTIN(F_ArrayAll);
BUILTIN(F_ArrayForeach);
BUILTIN(F_ArrayMap);
BUILTIN(F_ArrayMapExt);
BUILTIN(F_ArrayFilter);
BUILTIN(F_ArrayFilterExt);
BUILTIN(F_ArrayCopyWhile);
BUILTIN(F_ArrayReduce);
BUILTIN(F_ArrayReverse);
BUILTIN(F_ArrayReverseExt);
BUILTIN(F_ArrayShuffle);
BUILTIN(F_ArrayShuffleExt);
BUILTIN(F_ArrayUnique);
BUILTIN(F_ArrayUniqueExt);
