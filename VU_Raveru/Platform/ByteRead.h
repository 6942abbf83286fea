// Little-endian reads from unaligned bytes of a file image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, sizeof v);
  return v;
}
inline uint16_t ReadU16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, sizeof v);
  return v;
}
inline int32_t ReadI32(const uint8_t* p) {
  int32_t v;
  memcpy(&v, p, sizeof v);
  return v;
}
inline float ReadF32(const uint8_t* p) {
  float v;
  memcpy(&v, p, sizeof v);
  return v;
}

// Whether [offset, offset + n) lies inside a file image of fileSize bytes.
inline bool ByteRangeFits(size_t fileSize, uint64_t offset, uint64_t n) {
  return offset <= fileSize && n <= fileSize - offset;
}

// The zero-terminated text at a non-zero offset of a file image, or null
// when the offset is 0 or the text does not end inside the image.
inline const char* FileTextAt(const uint8_t* fileStart, size_t fileSize, uint64_t offset) {
  if (offset == 0 || fileStart == nullptr || offset >= fileSize) return nullptr;
  const void* end = memchr(fileStart + offset, 0, fileSize - static_cast<size_t>(offset));
  return end ? reinterpret_cast<const char*>(fileStart + offset) : nullptr;
}
