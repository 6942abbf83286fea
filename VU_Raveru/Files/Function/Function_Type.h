// The type builtins: the is_ family, typeof, instanceof, is_instanceof,
// the conversions bool, real, int64 and ptr, and handle_parse.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

BUILTIN(F_IsReal);
BUILTIN(F_IsString);
BUILTIN(F_IsArray);
BUILTIN(F_IsPtr);
BUILTIN(F_IsUndefined);
BUILTIN(F_IsInt32);
BUILTIN(F_IsInt64);
BUILTIN(F_IsBool);
BUILTIN(F_IsHandle);
BUILTIN(F_IsNumeric);
BUILTIN(F_IsStruct);
BUILTIN(F_IsMethod);
BUILTIN(F_IsCallable);
BUILTIN(F_IsNaN);
BUILTIN(F_IsInfinity);
BUILTIN(F_Typeof);
BUILTIN(F_Instanceof);
BUILTIN(F_IsInstanceof);
BUILTIN(F_Bool);
BUILTIN(F_Real);
BUILTIN(F_Int64);
BUILTIN(F_Ptr);
BUILTIN(F_HandleParse);

// Whether index names a live thing of ref type type (assets with a name,
// existing data structures, handed-out instance ids, ...).
bool Handle_IsValid(uint32_t type, int32_t index);
