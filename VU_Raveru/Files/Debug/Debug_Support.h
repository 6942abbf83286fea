// Small helpers of the debugger link shared with the value runtime: the
// CRC-32 used for hashing and the debugger's string form.
#pragma once
#include <cstddef>
#include <cstdint>

class IBuffer;

// CRC-32, reflected polynomial 0xEDB88320, starting from crc, no final
// inversion.
uint32_t CRC32_Calc(const void* data, size_t length, uint32_t crc = 0xFFFFFFFFu);
// CRC-32 of a NUL-terminated text (start 0xFFFFFFFF, no final inversion);
// 0xFFFFFFFF for a null text.
uint32_t CRC32_CalcString(const char* text);
// 32-bit length (characters plus the NUL) then the bytes with the NUL; a
// null text is written as "<null>".
void DebugBuffer_WriteString(IBuffer* buffer, const char* text);
