// The value runtime's own builtins that compiled code calls: construction
// of structs, arrays and instances (@@new@@ ...), scopes, typeof and
// instanceof, statics, the exception hooks of try statements and the
// unhandled-exception handler, and the print and failure hooks of tests.
// Their routines are operations of the value runtime (Code_Object,
// Code_Exception); this is their registration table.
#pragma once

void Runtime_AddBuiltins();
