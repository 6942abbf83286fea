#include "VU_Raveru/Files/Platform/TBitmap.h"

#include <cstring>

#include "VU_Raveru/Platform/MemoryManager.h"

#define TBITMAP_TAG "VU_Raveru\\Files\\Platform\\TBitmap"

namespace {

int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
void Put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
void Put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

int32_t FormatOfDepth(int32_t bits) {
  switch (bits) {
    case 1:
      return BITMAP_1BIT;
    case 4:
      return BITMAP_4BIT;
    case 8:
      return BITMAP_8BIT;
    case 15:
      return BITMAP_15BIT;
    case 16:
      return BITMAP_16BIT;
    case 24:
      return BITMAP_24BIT;
    default:
      return BITMAP_32BIT;
  }
}

// A block with a whole header for width x height 32-bit pixels.
uint8_t* NewBlock32(int32_t width, int32_t height, int32_t* size) {
  *size = BITMAP_DATA_OFFSET + width * height * 4;
  uint8_t* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(*size), TBITMAP_TAG, __LINE__, false));
  memset(block, 0, BITMAP_DATA_OFFSET);
  Put32(block + 8, BITMAP_DATA_OFFSET);
  Put32(block + 12, BITMAP_HEADER_SIZE);
  Put32(block + 16, width);
  Put32(block + 20, height);
  Put16(block + 24, 1);
  Put16(block + 26, 32);
  Put32(block + 28, 0);
  return block;
}

}  // namespace

TBitmap* TBitmap_Create() { return new TBitmap(); }

TBitmap::~TBitmap() { Clear(); }

void TBitmap::UpdateStride() {
  switch (m_format) {
    case BITMAP_1BIT:
      m_stride = m_width / 8;
      break;
    case BITMAP_4BIT:
      m_stride = m_width / 2;
      break;
    case BITMAP_8BIT:
      m_stride = m_width;
      break;
    case BITMAP_15BIT:
    case BITMAP_16BIT:
      m_stride = m_width * 2;
      break;
    case BITMAP_24BIT:
      m_stride = m_width * 3;
      break;
    default:
      m_stride = m_width * 4;
      break;
  }
}

void TBitmap::SetWidth(int32_t width) {
  m_width = width;
  UpdateStride();
}

void TBitmap::SetHeight(int32_t height) {
  m_height = height;
  UpdateStride();
}

void TBitmap::SetFormat(int32_t format) {
  m_format = format;
  UpdateStride();
}

uint8_t* TBitmap::Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) {
  if (m_pBlock == nullptr) {
    int64_t rows = m_height > 0 ? m_height : 0;
    int64_t bytes = m_stride > 0 ? static_cast<int64_t>(m_stride) * rows : 0;
    m_blockSize = static_cast<int32_t>(BITMAP_DATA_OFFSET + bytes);
    m_pBlock = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(m_blockSize), TBITMAP_TAG, __LINE__, true));
    Put32(m_pBlock + 8, BITMAP_DATA_OFFSET);
    m_pPixels = m_pBlock + BITMAP_DATA_OFFSET;
  }
  if (stride != nullptr) *stride = m_stride;
  if (rowPointer != nullptr) *rowPointer = m_pPixels + static_cast<int64_t>(row) * m_stride;
  return m_pPixels;
}

void TBitmap::Clear() {
  if (m_pBlock != nullptr) MemoryManager::Free(m_pBlock);
  m_pBlock = nullptr;
  m_pPixels = nullptr;
  m_blockSize = 0;
}

void TBitmap::CopyFrom(const IBitmap* other) {
  Clear();
  m_width = other->GetWidth();
  m_height = other->GetHeight();
  const TBitmap* source = dynamic_cast<const TBitmap*>(other);
  if (source == nullptr || source->m_pBlock == nullptr) {
    UpdateStride();
    return;
  }
  m_blockSize = source->m_blockSize;
  m_pBlock = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(m_blockSize), TBITMAP_TAG, __LINE__, false));
  memcpy(m_pBlock, source->m_pBlock, static_cast<size_t>(m_blockSize));
  // A block locked into being holds only its data offset: its size and
  // format are the source's own.
  if (Get32(m_pBlock + 12) == BITMAP_HEADER_SIZE) {
    m_width = Get32(m_pBlock + 16);
    m_height = Get32(m_pBlock + 20);
    m_format = FormatOfDepth(m_pBlock[26] | m_pBlock[27] << 8);
  } else {
    m_format = source->m_format;
  }
  UpdateStride();
  // The pixels begin at the data offset of the block, as in every block
  // made here.
  m_pPixels = m_pBlock + Get32(m_pBlock + 8);
}

void TBitmap::Attach(uint8_t* block, int32_t size) {
  Clear();
  m_pBlock = block;
  m_blockSize = size;
  m_pPixels = block + Get32(block + 8);
  m_width = Get32(block + 16);
  m_height = Get32(block + 20);
  m_format = BITMAP_32BIT;
  m_stride = m_width * 4;
}

BitmapLoader* BitmapLoader_Create(const uint8_t* pixels, int32_t width, int32_t height) {
  BitmapLoader* loader = new BitmapLoader();
  int32_t size = 0;
  loader->m_pBlock = NewBlock32(width, height, &size);
  memcpy(loader->m_pBlock + BITMAP_DATA_OFFSET, pixels, static_cast<size_t>(width) * height * 4);
  loader->m_frameCount = 1;
  return loader;
}

BitmapLoader::~BitmapLoader() {
  if (m_pBlock != nullptr) MemoryManager::Free(m_pBlock);
}

TBitmap* BitmapLoader::GetFrame(int32_t index) const {
  if (index < 0 || index >= m_frameCount) return nullptr;
  const int32_t width = Get32(m_pBlock + 16), height = Get32(m_pBlock + 20);
  const int32_t size = BITMAP_DATA_OFFSET + width * height * 4;
  uint8_t* copy = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(size), TBITMAP_TAG, __LINE__, false));
  memcpy(copy, m_pBlock, static_cast<size_t>(size));
  TBitmap* frame = TBitmap_Create();
  frame->Attach(copy, size);
  return frame;
}
