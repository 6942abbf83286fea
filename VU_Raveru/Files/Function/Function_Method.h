// The method and weak-reference builtins: `method` makes a method value
// from a function (a function object or a function index) and an optional
// self; the others take methods apart, call them with an argument array and
// make and test weak references.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

// method(target, function): target undefined gives an unbound method, an
// object binds it, a number names an instance. Unbound methods made from a
// function index are cached by index.
void F_Method(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

void F_MethodGetIndex(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MethodGetSelf(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MethodCall(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_WeakRefCreate(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_WeakRefAlive(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_WeakRefAnyAlive(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// The function index of a function object: 100000 + script slot for a
// script's method, the builtin row for a builtin's function object, -1
// when it names neither (or is not a function object).
int32_t Method_GetFunctionIndex(XevObjectBase* method);
// A script function's name without its "qtx_Script_" prefix.
const char* Method_PlainName(const char* name);

// Forgets the cache of unbound methods (tests and shutdown).
void Method_ForgetCache();
