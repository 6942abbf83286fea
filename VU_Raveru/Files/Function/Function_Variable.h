// The variable and struct builtins: variables of structs, instances and the
// global object reached by name or by hash (the variable id), listed,
// counted, removed and walked; statics read and set; deep copies
// (variable_clone).
#pragma once

// Registers the variable_*, struct_* and static_* builtins (family "Misc..").
void Variable_AddBuiltins();
