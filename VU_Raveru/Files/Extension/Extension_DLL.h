// Functions of native libraries bound by name at run time (external_*):
// numbers pass as doubles, strings as texts, at most 16 arguments and only
// numbers beyond 4.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

constexpr int32_t DLL_MAX_ARGUMENTS = 16;

// Loads the library when needed and binds the function; its index, or -1
// (a missing export is said on the console).
int32_t DLL_Define(const char* library, const char* function, int32_t callConvention, int32_t argumentCount,
                   const bool* stringArguments, bool stringResult);
// Unloads the library of that name; its functions stay defined but can no
// longer be called.
void DLL_Free(const char* library);
// Unloads everything and forgets every function (shutdown, tests).
void DLL_FreeAll();
