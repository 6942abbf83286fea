// Calls into extension functions, as the call layer sees them. No
// extension package is loaded by the runtime yet, so no function id names
// a callable function: calls do nothing and report false.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

// Kinds of extension functions.
constexpr int32_t EXTENSION_KIND_LIBRARY = 0;
constexpr int32_t EXTENSION_KIND_SCRIPT = 2;

// The kind of extension function id and, for a library function, its
// library function number; false for an unknown id.
bool Extension_GetFunctionInfo(int32_t id, int32_t* kind, int32_t* libraryFunction);
// Calls extension function id; false for an unknown id or another kind.
bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result);
// Calls a bound library function (Extension_DLL): the result is 0 unless
// the function is callable with that many arguments.
void DLL_CallFunction(CInstance* self, CInstance* other, int32_t libraryFunction, int argc, RValue* args,
                      RValue* result);
// Runs an extension function defined in a script file.
void Extension_CallScriptFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args,
                                  RValue* result);
