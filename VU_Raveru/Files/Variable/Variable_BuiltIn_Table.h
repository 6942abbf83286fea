// The builtin variables of scripts: their registration in the table of
// Variable_BuiltIn with getters, setters and the checks on the way.
#pragma once

// Clears the table and registers every builtin variable: the instance
// ones, the instance-builtin count, then the global ones.
void Variable_BuiltIn_Init();
void Variable_BuiltIn_AddInstance();
// Records the instance-builtin count, then registers the global ones.
void Variable_BuiltIn_AddGlobals();
