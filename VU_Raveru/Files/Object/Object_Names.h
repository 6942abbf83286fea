// Names of objects, read by error texts.
#pragma once
#include <cstdint>

// The object's name from the object table, or "<undefined>" when there is
// no such object.
const char* Object_GetName(int32_t index);
