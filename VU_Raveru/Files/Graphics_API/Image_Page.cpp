// Texture pages: a 12-byte header (magic, width, height, a 32-bit field)
// and a stream of pixel ops; "2zoq" pages hold a bzip2 stream of a whole
// "fioq" page.
#include <bzlib.h>

#include <cstring>

#include "VU_Raveru/Files/Graphics_API/Image_Decode.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define PAGE_TAG "VU_Raveru\\Files\\Graphics_API\\Image_Page"

namespace {

constexpr uint32_t kMagicPlain = 0x716f6966;   // "fioq"
constexpr uint32_t kMagicPacked = 0x716f7a32;  // "2zoq"
constexpr int32_t kHeaderSize = 12;
// The most bytes one pixel takes in the op stream (the masked op).
constexpr int64_t kMaxOpBytesPerPixel = 5;

uint32_t Word(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint32_t Half(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

// Signed fields of 2, 4 and 5 bits.
int32_t Signed(uint32_t v, int bits) {
  int32_t half = 1 << (bits - 1);
  int32_t x = static_cast<int32_t>(v & ((1u << bits) - 1));
  return x >= half ? x - 2 * half : x;
}

// Decodes the op stream into pixels (count of them); stops when all are
// written or the input ends (an op cut short writes nothing).
void DecodeOps(const uint8_t* in, int64_t n, uint8_t* out, int64_t count) {
  uint8_t px[4] = {0, 0, 0, 255};
  uint8_t index[64][4];
  memset(index, 0, sizeof index);
  int64_t p = 0, written = 0;
  auto put = [&](int64_t times) {
    if (times > count - written) times = count - written;
    for (int64_t i = 0; i < times; ++i) memcpy(out + 4 * (written + i), px, 4);
    written += times;
  };
  auto remember = [&]() { memcpy(index[(px[0] ^ px[1] ^ px[2] ^ px[3]) & 63], px, 4); };
  while (written < count && p < n) {
    uint8_t op = in[p++];
    if ((op & 0xC0) == 0x00) {
      memcpy(px, index[op & 63], 4);
      put(1);
    } else if ((op & 0xE0) == 0x40) {
      put((op & 31) + 1);
    } else if ((op & 0xE0) == 0x60) {
      if (p >= n) break;
      put((static_cast<int64_t>(op & 31) << 8) + in[p++] + 33);
    } else if ((op & 0xC0) == 0x80) {
      px[0] = static_cast<uint8_t>(px[0] + Signed(op >> 4, 2));
      px[1] = static_cast<uint8_t>(px[1] + Signed(op >> 2, 2));
      px[2] = static_cast<uint8_t>(px[2] + Signed(op, 2));
      put(1);
      remember();
    } else if ((op & 0xE0) == 0xC0) {
      if (p >= n) break;
      uint8_t x = in[p++];
      px[0] = static_cast<uint8_t>(px[0] + Signed(op, 5));
      px[1] = static_cast<uint8_t>(px[1] + Signed(x >> 4, 4));
      px[2] = static_cast<uint8_t>(px[2] + Signed(x, 4));
      put(1);
      remember();
    } else if ((op & 0xF0) == 0xE0) {
      if (p + 2 > n) break;
      uint32_t v = static_cast<uint32_t>(op & 15) << 16 | static_cast<uint32_t>(in[p]) << 8 | in[p + 1];
      p += 2;
      for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>(px[c] + Signed(v >> (15 - 5 * c), 5));
      put(1);
      remember();
    } else {
      int flags = 0;
      for (int c = 0; c < 4; ++c) flags += (op >> (3 - c)) & 1;
      if (p + flags > n) break;
      for (int c = 0; c < 4; ++c)
        if (op & (8 >> c)) px[c] = in[p++];
      put(1);
      remember();
    }
  }
}

// Unpacks the bzip2 stream of a packed page: at most limit bytes (the
// declared size, bounded by what the page can use; bytes past it would
// never be read). Null on a bzip2 error.
uint8_t* Unpack(const uint8_t* data, int32_t size, uint32_t limit, uint32_t* unpacked) {
  uint8_t* out = static_cast<uint8_t*>(MemoryManager::Alloc(limit > 0 ? limit : 1, PAGE_TAG, __LINE__, false));
  if (out == nullptr) return nullptr;
  bz_stream stream;
  memset(&stream, 0, sizeof stream);
  if (BZ2_bzDecompressInit(&stream, 0, 1) != BZ_OK) {
    MemoryManager::Free(out);
    return nullptr;
  }
  stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(data + kHeaderSize));
  stream.avail_in = static_cast<unsigned>(size - kHeaderSize);
  stream.next_out = reinterpret_cast<char*>(out);
  stream.avail_out = limit;
  int status;
  do {
    status = BZ2_bzDecompress(&stream);
  } while (status == BZ_OK && stream.avail_out > 0 && stream.avail_in > 0);
  bool ok = status == BZ_STREAM_END || (status == BZ_OK && stream.avail_out == 0);
  *unpacked = limit - stream.avail_out;
  BZ2_bzDecompressEnd(&stream);
  if (!ok) {
    MemoryManager::Free(out);
    return nullptr;
  }
  return out;
}

}  // namespace

bool QoiTexturePage_GetSize(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  // The header must be there to be read.
  if (data == nullptr || size < 8) {
    *width = *height = -1;
    return false;
  }
  *width = static_cast<int32_t>(Half(data + 4));
  *height = static_cast<int32_t>(Half(data + 6));
  return true;
}

uint8_t* DecodeQoiTexturePage(const uint8_t* data, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = -1;
  if (data == nullptr || size < kHeaderSize) return nullptr;
  uint32_t magic = Word(data);
  if (magic != kMagicPlain && magic != kMagicPacked) return nullptr;
  const uint32_t w = Half(data + 4), h = Half(data + 6);
  if (w == 0 || h == 0) return nullptr;
  const int64_t pixels = static_cast<int64_t>(w) * h;

  const uint8_t* page = data;
  int64_t pageSize = size;
  uint8_t* unpacked = nullptr;
  if (magic == kMagicPacked) {
    int64_t limit = Word(data + 8);
    int64_t most = kHeaderSize + kMaxOpBytesPerPixel * pixels;
    if (limit > most) limit = most;
    uint32_t got = 0;
    unpacked = Unpack(data, size, static_cast<uint32_t>(limit), &got);
    if (unpacked == nullptr) return nullptr;
    page = unpacked;
    pageSize = got;
    // The inner page is the one decoded: it must be a whole plain page of
    // the size the pixels were made for.
    if (pageSize < kHeaderSize || Word(page) != kMagicPlain || Half(page + 4) != w || Half(page + 6) != h) {
      MemoryManager::Free(unpacked);
      return nullptr;
    }
  }
  uint8_t* out = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(pixels) * 4, PAGE_TAG, __LINE__, true));
  if (out == nullptr) {
    if (unpacked != nullptr) MemoryManager::Free(unpacked);
    return nullptr;
  }
  DecodeOps(page + kHeaderSize, pageSize - kHeaderSize, out, pixels);
  if (unpacked != nullptr) MemoryManager::Free(unpacked);
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return out;
}
