// The method and weak-reference builtins: `method` makes a method value
// from a function (a function object or a function index) and an optional
// self; the others take methods apart, call them with an argument array and
// make and test weak references.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

// method(target, function): target undefined gives an unbound method, an
// object binds it, a number names an instance. Unbound methods made from a
// function index are cached by index.
BUILTIN(F_Method);

BUILTIN(F_MethodGetIndex);
BUILTIN(F_MethodGetSelf);
BUILTIN(F_MethodCall);
BUILTIN(F_WeakRefCreate);
BUILTIN(F_WeakRefAlive);
BUILTIN(F_WeakRefAnyAlive);

// The function index of a function object: 100000 + script slot for a
// script's method, the builtin row for a builtin's function object, -1
// when it names neither (or is not a function object).
int32_t Method_GetFunctionIndex(XevObjectBase* method);
// A script function's name without its "qtx_Script_" prefix.
const char* Method_PlainName(const char* name);

// Forgets the cache of unbound methods (tests and shutdown).
void Method_ForgetCache();
