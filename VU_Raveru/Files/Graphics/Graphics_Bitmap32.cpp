#include "VU_Raveru/Files/Graphics/Graphics_Bitmap32.h"

#include <cstring>

#include "VU_Raveru/Files/Platform/TBitmap.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#define BITMAP32_TAG "VU_Raveru\\Files\\Graphics\\Graphics_Bitmap32"

namespace {
uint32_t Alpha(uint32_t p) { return p >> 24; }
uint32_t WithAlpha(uint32_t p, uint32_t a) { return (p & 0x00FFFFFFu) | (a << 24); }
}  // namespace

CBitmap32::~CBitmap32() { Free(); }

void CBitmap32::Free() {
  if (m_pPixels != nullptr) MemoryManager::Free(m_pPixels);
  m_pPixels = nullptr;
  m_fValid = false;
  m_width = m_height = m_byteSize = 0;
}

void CBitmap32::Allocate(int32_t width, int32_t height) {
  Free();
  m_width = width;
  m_height = height;
  m_byteSize = width * height * 4;
  m_pPixels = static_cast<uint32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(m_byteSize) + 4, BITMAP32_TAG, __LINE__, true));
  m_fValid = true;
}

void CBitmap32::ConstructFilled(int32_t width, int32_t height, uint32_t colour) {
  Allocate(width < 1 ? 1 : width, height < 1 ? 1 : height);
  const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  const uint32_t pixel = 0xFF000000u + red * 65536 + green * 256 + blue;
  for (int32_t i = 0; i < m_width * m_height; ++i) m_pPixels[i] = pixel;
}

template <typename F>
void CBitmap32::FromRows(const IBitmap* bitmap, bool removeBackground, bool smooth, F convertRow) {
  const int32_t width = bitmap->GetWidth(), height = bitmap->GetHeight();
  Allocate(width > 0 ? width : 0, height > 0 ? height : 0);
  IBitmap* source = const_cast<IBitmap*>(bitmap);
  for (int32_t y = 0; y < m_height; ++y) {
    uint8_t* row = nullptr;
    int32_t stride = 0;
    uint8_t* lock = source->Lock(y, &row, &stride);
    convertRow(m_pPixels + y * m_width, row);
    source->Unlock(lock);
  }
  if (removeBackground) RemoveBackground(smooth);
}

void CBitmap32::ConstructOpaqueFromBitmap(const IBitmap* bitmap, bool removeBackground, bool smooth) {
  Free();
  if (bitmap == nullptr) return;
  const int32_t format = bitmap->GetFormat();
  if (format != BITMAP_24BIT && format != BITMAP_32BIT) return;
  const int32_t bytes = format == BITMAP_24BIT ? 3 : 4;
  FromRows(bitmap, removeBackground, smooth, [&](uint32_t* out, const uint8_t* in) {
    for (int32_t x = 0; x < m_width; ++x, in += bytes)
      out[x] = 0xFF000000u | static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[1]) << 8 | in[0];
  });
}

void CBitmap32::ConstructFromBitmap32(const IBitmap* bitmap, bool removeBackground, bool smooth) {
  Free();
  if (bitmap == nullptr || bitmap->GetFormat() != BITMAP_32BIT) return;
  FromRows(bitmap, removeBackground, smooth,
           [&](uint32_t* out, const uint8_t* in) { memcpy(out, in, static_cast<size_t>(m_width) * 4); });
}

void CBitmap32::ConstructFromBitmap(const IBitmap* bitmap, bool removeBackground, bool smooth) {
  Free();
  if (bitmap == nullptr) return;
  const int32_t format = bitmap->GetFormat();
  if (format == BITMAP_24BIT || format == BITMAP_32BIT) {
    ConstructOpaqueFromBitmap(bitmap, removeBackground, smooth);
    return;
  }
  TBitmap copy;
  copy.CopyFrom(bitmap);
  ConstructOpaqueFromBitmap(&copy, removeBackground, smooth);
}

void CBitmap32::ConstructFromBitmapWithAlpha(const IBitmap* bitmap, bool removeBackground, bool smooth,
                                             bool keepAlpha) {
  if (keepAlpha)
    ConstructFromBitmap32(bitmap, removeBackground, smooth);
  else
    ConstructFromBitmap(bitmap, removeBackground, smooth);
}

void CBitmap32::ConstructCopy(const CBitmap32& other) {
  Free();
  if (!other.m_fValid) {
    m_width = other.m_width;
    m_height = other.m_height;
    return;
  }
  Allocate(other.m_width, other.m_height);
  memcpy(m_pPixels, other.m_pPixels, static_cast<size_t>(m_byteSize));
}

void CBitmap32::ConstructSubRect(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height) {
  Free();
  if (!source.m_fValid || x < 0 || y < 0 || width < 0 || height < 0 ||
      static_cast<int64_t>(x) + width > source.m_width || static_cast<int64_t>(y) + height > source.m_height)
    return;
  Allocate(width, height);
  for (int32_t row = 0; row < height; ++row)
    memcpy(m_pPixels + row * width, source.m_pPixels + (y + row) * source.m_width + x, static_cast<size_t>(width) * 4);
}

void CBitmap32::RemoveBackground(bool smooth) {
  if (!m_fValid || m_width <= 0 || m_height <= 0) return;
  const int32_t w = m_width, h = m_height;
  uint32_t* px = m_pPixels;
  const uint32_t key = px[w * (h - 1)] & 0x00FFFFFFu;
  for (int32_t i = 0; i < w * h; ++i)
    if ((px[i] & 0x00FFFFFFu) == key) px[i] = WithAlpha(px[i], 0);
  // Transparent pixels take the colour of an opaque neighbour, so that
  // filtering at the edges does not pull in the key colour.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint32_t& p = px[y * w + x];
      if (Alpha(p) != 0) continue;
      const int32_t neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : neighbours) {
        if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
        const uint32_t q = px[n[1] * w + n[0]];
        if (Alpha(q) == 0) continue;
        p = WithAlpha(q, 0);
        break;
      }
    }
  }
  if (!smooth) return;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (Alpha(px[y * w + x]) != 0) continue;
      for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
          uint32_t& q = px[ny * w + nx];
          if (Alpha(q) >= 0x20) q = WithAlpha(q, Alpha(q) - 0x20);
        }
      }
    }
  }
}

void CBitmap32::GetOpaqueBounds(float* rectangle) const {
  rectangle[0] = rectangle[1] = rectangle[2] = rectangle[3] = 0.0f;
  if (!m_fValid || m_width <= 0 || m_height <= 0) return;
  int32_t left = m_width - 1, top = m_height - 1, right = 0, bottom = 0;
  for (int32_t y = 0; y < m_height; ++y) {
    for (int32_t x = 0; x < m_width; ++x) {
      if (Alpha(m_pPixels[y * m_width + x]) == 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (left > right) return;
  rectangle[0] = static_cast<float>(left);
  rectangle[1] = static_cast<float>(top);
  rectangle[2] = static_cast<float>(right);
  rectangle[3] = static_cast<float>(bottom);
}

TBitmap* CBitmap32::CreateTBitmap() const {
  if (!m_fValid) return nullptr;
  TBitmap* bitmap = TBitmap_Create();
  bitmap->SetFormat(BITMAP_32BIT);
  bitmap->SetWidth(m_width);
  bitmap->SetHeight(m_height);
  int32_t stride = 0;
  uint8_t* row = nullptr;
  uint8_t* lock = bitmap->Lock(0, &row, &stride);
  for (int32_t y = 0; y < m_height; ++y)
    memcpy(lock + static_cast<int64_t>(y) * stride, m_pPixels + y * m_width, static_cast<size_t>(m_width) * 4);
  bitmap->Unlock(lock);
  return bitmap;
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* mask) {
  if (!m_fValid || mask == nullptr || !mask->m_fValid) return;
  const int32_t w = m_width < mask->m_width ? m_width : mask->m_width;
  const int32_t h = m_height < mask->m_height ? m_height : mask->m_height;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t m = mask->m_pPixels[y * mask->m_width + x];
      const uint32_t grey = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
      uint32_t& p = m_pPixels[y * m_width + x];
      if (grey < Alpha(p)) p = WithAlpha(p, grey);
    }
  }
}

void CBitmap32::Resize(int32_t width, int32_t height) {
  if (!m_fValid || (width == m_width && height == m_height) || width < 0 || height < 0) return;
  uint32_t* scaled = static_cast<uint32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(width) * height * 4 + 4, BITMAP32_TAG, __LINE__, true));
  for (int32_t i = 0; i < height; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      const int64_t ox = static_cast<int64_t>(j) * m_width / width, oy = static_cast<int64_t>(i) * m_height / height;
      if (ox < m_width && oy < m_height) scaled[i * width + j] = m_pPixels[oy * m_width + ox];
    }
  }
  MemoryManager::Free(m_pPixels);
  m_pPixels = scaled;
  m_width = width;
  m_height = height;
  m_byteSize = width * height * 4;
}
