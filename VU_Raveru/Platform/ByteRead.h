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
