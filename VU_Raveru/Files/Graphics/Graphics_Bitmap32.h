// The engine's 32-bit working bitmap: width x height pixels 0xAARRGGBB
// (in memory blue, green, red, alpha), row after row. Made from a colour,
// from platform bitmaps (with background removal and edge smoothing), from
// other working bitmaps or parts of them, and turned back into a platform
// bitmap.
#pragma once
#include <cstdint>

class IBitmap;
class TBitmap;

class CBitmap32 {
 public:
  CBitmap32() = default;
  virtual ~CBitmap32();
  CBitmap32(const CBitmap32&) = delete;
  CBitmap32& operator=(const CBitmap32&) = delete;

  // At least 1 x 1, every pixel opaque in an engine colour (red in the
  // lowest byte).
  void ConstructFilled(int32_t width, int32_t height, uint32_t colour);
  // 24- or 32-bit bitmaps: the colour of each pixel, alpha 0xFF.
  void ConstructOpaqueFromBitmap(const IBitmap* bitmap, bool removeBackground, bool smooth);
  // 32-bit bitmaps: the rows as they are, alpha kept.
  void ConstructFromBitmap32(const IBitmap* bitmap, bool removeBackground, bool smooth);
  // 24- or 32-bit bitmaps opaque; other formats are copied first and that
  // copy converted (their formats are not converted: empty).
  void ConstructFromBitmap(const IBitmap* bitmap, bool removeBackground, bool smooth);
  void ConstructFromBitmapWithAlpha(const IBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha);
  void ConstructCopy(const CBitmap32& other);
  // A rectangle lying wholly inside a valid source; else empty.
  void ConstructSubRect(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height);

  // Inclusive bounds (left, top, right, bottom) of the pixels with alpha;
  // all 0 when there are none.
  void GetOpaqueBounds(float* rectangle) const;
  // A new 32-bit platform bitmap of the same pixels, or null.
  TBitmap* CreateTBitmap() const;
  // Alpha becomes at most the mask pixel's grey level.
  void SetAlphaFromBitmap(const CBitmap32* mask);
  // Nearest-neighbour scaling.
  void Resize(int32_t width, int32_t height);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  // The pair (byte size, pixels).
  const int32_t* GetPixelData() const { return &m_byteSize; }

  bool m_fValid = false;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_byteSize = 0;
  uint32_t* m_pPixels = nullptr;

 private:
  void Free();
  void Allocate(int32_t width, int32_t height);
  void RemoveBackground(bool smooth);
  // The size of bitmap; each row converted by convertRow (pixels, source
  // row); then the background passes.
  template <typename F>
  void FromRows(const IBitmap* bitmap, bool removeBackground, bool smooth, F convertRow);
};
