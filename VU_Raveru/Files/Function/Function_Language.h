// The registration table of the language builtins: types, methods and weak
// references, arrays, random numbers, math and strings, one row per builtin
// in the order that gives their builtin indices.
#pragma once

// Enters every language builtin into the builtin table with Function_Add.
void Language_AddBuiltins();
