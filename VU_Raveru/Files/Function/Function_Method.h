// The builtin `method`: makes a method value from a function (a function
// object or a function index) and an optional self.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

// method(target, function): target undefined gives an unbound method, an
// object binds it, a number names an instance. Unbound methods made from a
// function index are cached by index.
void F_Method(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// Registers `method`.
void Method_AddBuiltins();

// Forgets the cache of unbound methods (tests and shutdown).
void Method_ForgetCache();
