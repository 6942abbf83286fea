// Display names of object events and keys (error headings).
#pragma once
#include <cstdint>

// Valid until the next call (one 512-byte scratch text).
const char* Event_GetName(int32_t type, int32_t number);
// Valid until the next call (one 64-byte scratch text).
const char* Key_GetName(int32_t code);
