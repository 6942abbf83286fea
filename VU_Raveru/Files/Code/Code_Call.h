// Calls of function values and methods from native code.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

// Whether v holds something that can be called (a method value or
// function object with a routine).
bool RValue_IsCallable(const RValue* v);
// Calls a function value with self and other; false when it is not
// callable. The result is released first.
bool FunctionValue_Call(XevObjectBase* self, XevObjectBase* other, RValue* result, int argc, RValue* args,
                        const RValue* function);
// Calls the value when it is a method value, with obj as self; returns
// whether a call was made.
bool Method_CallIfMethod(XevObjectBase* obj, const RValue* method, RValue* result);
// Makes a method value over a native routine (optionally bound).
class CScriptRef* Method_CreateNative(TRoutine routine, const char* name, XevObjectBase* boundSelf);
