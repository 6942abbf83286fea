// Names of the room table, read by error texts.
#pragma once
#include <cstdint>

// The loader hands over its name list (kept, not copied; entries may be
// null for empty slots). Null and 0 forget it.
void Room_SetNameTable(const char* const* names, int32_t count);
// The room's name, or "<undefined>" when there is no such room.
const char* Room_GetName(int32_t index);
