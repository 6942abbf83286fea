// The script builtins: calling a script or builtin through a function
// index (script_execute, script_execute_ext), existence and names.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

BUILTIN(F_ScriptExecute);
BUILTIN(F_ScriptExecuteExt);
BUILTIN(F_ScriptExists);
BUILTIN(F_ScriptGetName);

// Runs function index (a builtin below 100000, else a script) with argc
// contiguous arguments into result, as script_execute does.
void Script_ExecuteByIndex(RValue* result, CInstance* self, CInstance* other, int32_t index, int argc,
                           RValue* args);

// Registers script_exists, script_get_name, script_execute and
// script_execute_ext.
void Script_AddBuiltins();
