#include "VU_Raveru/Files/Debug/Debug_Support.h"

#include <cstring>

#include "VU_Raveru/Files/Buffer/Buffer.h"

namespace {

struct Crc32Table {
  uint32_t entries[256];
  constexpr Crc32Table() : entries() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
      entries[i] = c;
    }
  }
};
constexpr Crc32Table kCrcTable;

}  // namespace

uint32_t CRC32_Calc(const void* data, size_t length, uint32_t crc) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) crc = kCrcTable.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t CRC32_CalcString(const char* text) {
  uint32_t crc = 0xFFFFFFFFu;
  if (text == nullptr) return crc;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p)
    crc = kCrcTable.entries[(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

void DebugBuffer_WriteString(IBuffer* buffer, const char* text) {
  if (text == nullptr) text = "<null>";
  size_t n = strlen(text) + 1;
  RValue len;
  RValue_InitInt64(&len, static_cast<int64_t>(n));
  len.flags = 0;
  buffer->Write(eBuffer_U32, &len);
  buffer->WriteBytes(text, 1, n);
}
