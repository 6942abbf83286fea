// Names of the object table, read by error texts.
#pragma once
#include <cstdint>

// The loader hands over its name list (kept, not copied; entries may be
// null for empty slots). Null and 0 forget it.
void Object_SetNameTable(const char* const* names, int32_t count);
// The object's name, or "<undefined>" when there is no such object.
const char* Object_GetName(int32_t index);
