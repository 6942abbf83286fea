// Asset references by name, the builtins of two store platforms this
// desktop program does not have (each answers 0 and says so on the debug
// console), and the start-up and shutdown hooks of the platform.
#pragma once
#include "VU_Raveru/Files/Code/RValue.h"

// The reference of the asset with that name: *value becomes the ref
// ((0x1000000 + kind) << 32) | index and the result is true; with no such
// asset *value is the real -1 and the result false.
bool Asset_FindRef(const char* name, RValue* value);

// The win8_* and uwp_* builtins (a registrar of the builtin table).
void Platform_AddBuiltins();

// Called just before the program's locale is set, and by the game-end
// sequence; nothing to do on this platform.
void Runner_StartupHook();
void Runner_ShutdownHook();
