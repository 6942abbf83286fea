// Hash and equality of NUL-terminated texts, the key policy of the engine's
// text-keyed hash maps.
#pragma once
#include <cstddef>
#include <cstdint>

// 32-bit MurmurHash3 (x86 variant) of length bytes.
uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed);

// MurmurHash3 of the text's bytes (without the terminator), seed 0.
// A null text hashes like the empty text.
uint32_t CStringHash(const char* text);

// Byte-wise equality of two texts; two nulls are equal, one null is not.
bool CStringEqual(const char* a, const char* b);
