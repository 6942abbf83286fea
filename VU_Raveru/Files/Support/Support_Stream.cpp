#include "VU_Raveru/Files/Support/Support_Stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Support\\Support_Stream";
constexpr uInt kChunk = 16384;

// Copies up to count bytes at the position into out, zero-filling what lies
// beyond the block; the position advances by count.
void ReadFixed(ByteStream* s, uint8_t* out, int32_t count) {
  memset(out, 0, count);
  int64_t available = s->m_size - s->m_position;
  if (s->m_position >= 0 && available > 0 && s->m_pData != nullptr)
    memcpy(out, s->m_pData + s->m_position, static_cast<size_t>(std::min<int64_t>(available, count)));
  s->m_position += count;
}

void WriteFixed(ByteStream* s, const uint8_t* bytes, int32_t count) {
  if (!s->Reserve(count)) return;
  memcpy(s->m_pData + s->m_position, bytes, count);
  s->m_position += count;
}

voidpf ZAlloc(voidpf, uInt items, uInt size) {
  return MemoryManager::Alloc(static_cast<size_t>(items) * size, kTag, 0, false);
}
void ZFree(voidpf, voidpf p) { MemoryManager::Free(p); }

// Inflates view from its position into out; 0 at the end of the zlib
// stream, else a zlib error code (-1 when out cannot grow).
int32_t Inflate(ByteStream* view, ByteStream* out) {
  z_stream z{};
  z.zalloc = ZAlloc;
  z.zfree = ZFree;
  int32_t result = inflateInit(&z);
  if (result != Z_OK) return result;
  uint8_t window[kChunk];
  for (;;) {
    int64_t left = view->m_size - view->m_position;
    if (left <= 0) {
      result = Z_DATA_ERROR;  // input used up before the end of the stream
      break;
    }
    z.avail_in = static_cast<uInt>(std::min<int64_t>(left, kChunk));
    z.next_in = view->m_pData + view->m_position;
    view->m_position += z.avail_in;
    do {
      z.avail_out = kChunk;
      z.next_out = window;
      result = inflate(&z, Z_NO_FLUSH);
      if (result == Z_NEED_DICT) result = Z_DATA_ERROR;
      if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) break;
      int32_t produced = static_cast<int32_t>(kChunk - z.avail_out);
      if (produced > 0 && out->Write(window, produced) != produced) {
        result = -1;
        break;
      }
    } while (z.avail_out == 0 && result != Z_STREAM_END);
    if (result == Z_STREAM_END) {
      result = Z_OK;
      break;
    }
    if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == -1) break;
  }
  inflateEnd(&z);
  return result;
}

}  // namespace

int32_t HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}


ByteStream::ByteStream(int64_t size) : m_fBorrowed(false), m_size(0), m_position(0), m_pData(nullptr) {
  if (size > 0) {
    m_pData = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(size), kTag, 0, true));
    if (m_pData != nullptr) m_size = size;
  }
}

ByteStream::~ByteStream() {
  if (!m_fBorrowed && m_pData != nullptr) MemoryManager::Free(m_pData);
  m_pData = nullptr;
  m_size = 0;
}

int64_t ByteStream::Seek(int64_t offset, int32_t origin) {
  switch (origin) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    case 2: m_position = m_size + offset; break;
    default: break;
  }
  return m_position;
}

bool ByteStream::Reserve(int64_t needed) {
  // A position before the start cannot be written at.
  if (m_position < 0) return false;
  if (m_size - m_position >= needed && m_pData != nullptr) return true;
  if (m_fBorrowed) return false;
  int64_t grown = std::max(2 * m_size, m_position + needed);
  void* data = MemoryManager::ReAlloc(m_pData, static_cast<size_t>(grown), kTag, 0, true);
  if (data == nullptr) return false;
  m_pData = static_cast<uint8_t*>(data);
  m_size = grown;
  return true;
}

int32_t ByteStream::Write(const void* bytes, int32_t n) {
  if (bytes == nullptr || n <= 0) return 0;
  if (!Reserve(n)) return 0;
  memcpy(m_pData + m_position, bytes, n);
  m_position += n;
  return n;
}

void ByteStream::WriteInteger(int32_t value) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(static_cast<uint32_t>(value) >> (8 * i));
  WriteFixed(this, b, 4);
}

void ByteStream::WriteInt64(int64_t value) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = uint8_t(static_cast<uint64_t>(value) >> (8 * i));
  WriteFixed(this, b, 8);
}

void ByteStream::WriteReal(double value) {
  int64_t bits;
  memcpy(&bits, &value, sizeof bits);
  WriteInt64(bits);
}

void ByteStream::WriteString(const char* text) {
  int32_t length = text == nullptr ? 0 : static_cast<int32_t>(strlen(text));
  WriteInteger(length);
  if (length > 0) Write(text, length);
}

int32_t ByteStream::Read(void* buffer, int32_t n) {
  if (m_position < 0 || m_pData == nullptr) return 0;
  int64_t available = m_size - m_position;
  if (available < n) n = static_cast<int32_t>(std::max<int64_t>(available, 0));
  if (n <= 0 || buffer == nullptr) return 0;
  memcpy(buffer, m_pData + m_position, n);
  m_position += n;
  return n;
}

int32_t ByteStream::ReadInteger() {
  uint8_t b[4];
  ReadFixed(this, b, 4);
  return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                              (uint32_t{b[3]} << 24));
}

int64_t ByteStream::ReadInt64() {
  uint8_t b[8];
  ReadFixed(this, b, 8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return static_cast<int64_t>(v);
}

double ByteStream::ReadReal() {
  int64_t bits = ReadInt64();
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

char* ByteStream::ReadString() {
  // The length: as many of its 4 bytes as remain.
  uint8_t b[4] = {0, 0, 0, 0};
  int64_t remaining = m_size - m_position;
  int32_t lengthBytes = static_cast<int32_t>(std::clamp<int64_t>(remaining, 0, 4));
  if (m_position >= 0 && m_pData != nullptr && lengthBytes > 0) memcpy(b, m_pData + m_position, lengthBytes);
  m_position += lengthBytes;
  uint32_t length = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  if (length == 0) return nullptr;
  remaining = m_position >= 0 ? std::max<int64_t>(m_size - m_position, 0) : 0;
  int64_t count = std::min<int64_t>(length, remaining);
  // Only the bytes that exist are kept; a stored length past the end does
  // not size the text.
  char* text = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(count + 1), kTag, 0, true));
  if (text == nullptr) return nullptr;
  if (count > 0) memcpy(text, m_pData + m_position, static_cast<size_t>(count));
  text[count] = '\0';
  m_position += count;
  return text;
}

char* ByteStream::ToHex() const {
  if (m_position <= 0) return nullptr;
  static const char kDigits[] = "0123456789ABCDEF";
  int64_t count = std::min(m_position, m_size);
  char* text = static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(2 * count + 1), kTag, 0, true));
  if (text == nullptr) return nullptr;
  for (int64_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[m_pData[i] >> 4];
    text[2 * i + 1] = kDigits[m_pData[i] & 15];
  }
  text[2 * count] = '\0';
  return text;
}

void ByteStream::FromHex(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  int64_t run = 0;
  while (text[run] != '\0' && text[run + 1] != '\0' && HexValue(text[run]) >= 0 && HexValue(text[run + 1]) >= 0)
    run += 2;
  int64_t size = run / 2;
  if (m_fBorrowed) {
    m_pData = nullptr;
    m_fBorrowed = false;
  }
  if (size == 0) {
    if (m_pData != nullptr) MemoryManager::Free(m_pData);
    m_pData = nullptr;
  } else {
    void* data = MemoryManager::ReAlloc(m_pData, static_cast<size_t>(size), kTag, 0, true);
    if (data == nullptr) return;
    m_pData = static_cast<uint8_t*>(data);
  }
  m_size = size;
  m_position = 0;
  for (int64_t i = 0; i < size; ++i)
    m_pData[i] = static_cast<uint8_t>((HexValue(text[2 * i]) << 4) | HexValue(text[2 * i + 1]));
}

ByteStream* ZDecompressStream(ByteStream* input) {
  ByteStream* out = new ByteStream(0);
  ByteStream view(0);
  int32_t length = input->ReadInteger();
  if (length > 0) {
    view.m_fBorrowed = true;
    int64_t start = std::clamp<int64_t>(input->m_position, 0, input->m_size);
    view.m_pData = input->m_pData + start;
    // The view never reaches past the input's block.
    view.m_size = std::min<int64_t>(length, input->m_size - start);
    input->m_position += length;
  } else {
    if (input->m_size > 0) {
      view.m_pData = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(input->m_size), kTag, 0, false));
      if (view.m_pData != nullptr) {
        memcpy(view.m_pData, input->m_pData, static_cast<size_t>(input->m_size));
        view.m_size = input->m_size;
      }
    }
    input->m_position = input->m_size;
  }
  g_pSilentConsole->Output("ZDecompressStream %d\n", length);
  int32_t result = Inflate(&view, out);
  if (result != Z_OK) {
    delete out;
    return nullptr;
  }
  g_pSilentConsole->Output("Done ZDecompressStream\n");
  // The stream holds the inflated bytes, not the capacity it grew to.
  out->m_size = out->m_position;
  out->m_position = 0;
  return out;
}
