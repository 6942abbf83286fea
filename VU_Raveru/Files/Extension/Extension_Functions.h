// Functions of extension packages, as the function table sees them. No
// extension package is loaded yet: every lookup misses.
#pragma once
#include <cstdint>

// The id of the first extension function named name, or -1.
int32_t Extension_FindFunction(const char* name);
// The name of extension function id, or null when there is none.
const char* Extension_GetFunctionName(int32_t id);
