// The extension builtins: external_define, external_call and external_free
// over the native-library functions, and the extension_* queries of the
// data file's packages.
#pragma once

void Extension_AddBuiltins();
