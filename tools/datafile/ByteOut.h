// Little-endian writer over a fixed byte range; writing past the end is a
// bug of the caller and throws std::logic_error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datafile {

class ByteOut {
 public:
  ByteOut(uint8_t* data, size_t size, uint32_t absoluteStart)
      : m_pData(data), m_size(size), m_absoluteStart(absoluteStart) {}

  void U8(uint8_t v);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  void F32(float v);
  void Bytes(const void* data, size_t size);
  void Text(std::string_view text);  // the bytes and a terminating 0
  void Zeros(size_t count);
  void PadTo(size_t alignment);      // zeros up to the next multiple

  size_t Position() const { return m_pos; }  // from the start of the range
  uint32_t Absolute() const { return m_absoluteStart + static_cast<uint32_t>(m_pos); }
  size_t Size() const { return m_size; }
  void Seek(size_t pos);
  void SeekAbsolute(uint32_t offset) { Seek(offset - m_absoluteStart); }

 private:
  uint8_t* Reserve(size_t count);

  uint8_t* m_pData;
  size_t m_size;
  uint32_t m_absoluteStart;
  size_t m_pos = 0;
};

inline void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Chunk id from its four letters, the first in the lowest byte.
constexpr uint32_t ChunkId(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24);
}

}  // namespace datafile
