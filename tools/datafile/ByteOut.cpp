#include "tools/datafile/ByteOut.h"

#include <cstring>
#include <stdexcept>

namespace datafile {

uint8_t* ByteOut::Reserve(size_t count) {
  if (count > m_size - m_pos) throw std::logic_error("chunk writer wrote past its size");
  uint8_t* p = m_pData + m_pos;
  m_pos += count;
  return p;
}

void ByteOut::U8(uint8_t v) { *Reserve(1) = v; }

void ByteOut::U16(uint16_t v) {
  uint8_t* p = Reserve(2);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void ByteOut::U32(uint32_t v) { StoreU32(Reserve(4), v); }

void ByteOut::U64(uint64_t v) {
  U32(static_cast<uint32_t>(v));
  U32(static_cast<uint32_t>(v >> 32));
}

void ByteOut::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(bits);
}

void ByteOut::Bytes(const void* data, size_t size) {
  if (size == 0) return;
  std::memcpy(Reserve(size), data, size);
}

void ByteOut::Text(std::string_view text) {
  Bytes(text.data(), text.size());
  U8(0);
}

void ByteOut::Zeros(size_t count) {
  if (count == 0) return;
  std::memset(Reserve(count), 0, count);
}

void ByteOut::PadTo(size_t alignment) {
  if (alignment > 1 && m_pos % alignment != 0) Zeros(alignment - m_pos % alignment);
}

void ByteOut::Seek(size_t pos) {
  if (pos > m_size) throw std::logic_error("chunk writer seeked past its size");
  m_pos = pos;
}

}  // namespace datafile
