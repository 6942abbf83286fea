// Base64 with the standard alphabet and '=' padding, no line breaks.
// Callers size and own the buffers.
#pragma once
#include <cstdint>

// Writes the encoded text of count bytes and a NUL into text (size bytes).
// A buffer that cannot hold 4 x ceil(count/3) + 1 bytes is reported and left
// untouched.
void Base64_EncodeToBuffer(const uint8_t* bytes, int32_t count, char* text, int32_t size);
// The number of bytes text decodes to.
int32_t Base64_DecodedSize(const char* text);
// Decodes text into bytes (size bytes), stopping at '=' or at the first
// character outside the alphabet; never writes past the buffer. With
// terminate set a NUL follows the decoded bytes when there is room.
void Base64_DecodeToBuffer(const char* text, int32_t size, uint8_t* bytes, bool terminate);
