// The extension builtins: calls into native libraries (external_*) and
// the queries of extension packages (extension_*).
#pragma once

// Set by the start-up when the game withholds native-library calls: the
// external_* builtins are then not registered.
extern bool g_fNativeCallsWithheld;

// Registers external_define, external_call and external_free.
void External_AddBuiltins();
// Registers extension_exists ... extension_get_option_value.
void Extension_AddBuiltins();
