// Small shell routines: path splitting, power-of-two rounding, UTF-16 run
// comparison and the vertex-buffer copy hook this platform lacks.
#pragma once
#include <cstdint>

// The text up to the last '\' or '/', with that separator when keepSeparator
// is set; empty when there is no separator or nothing before it. A new
// string (engine allocator); the caller frees it.
char* Filename_GetDirectory(const char* path, bool keepSeparator);
// The smallest power of two not below value; 0 gives 0.
uint32_t NextPowerOfTwo(uint32_t value);
// Compares length 16-bit units as unsigned numbers: 0 when equal, else -1
// or 1 by the first difference.
int32_t WideStringCompare(const uint16_t* a, const uint16_t* b, int32_t length);
// Compares at most n characters without regard to letter case: negative, 0
// or positive as a sorts before, equal to or after b.
int32_t Text_CompareNoCase(const char* a, const char* b, int32_t n);
// Copying between buffers and vertex buffers is not provided here.
bool VertexBuffer_UpdateFromBufferUnsupported();
