// The platform bitmap: a block laid out like a BMP file image without its
// two-byte signature (header, then pixel rows first row first, rows not
// padded), holding 1- to 32-bit pixels; and the loader that hands out its
// one frame.
#pragma once
#include <cstdint>

// Pixel formats of a TBitmap.
enum eBitmapFormat : int32_t {
  BITMAP_1BIT = 1,
  BITMAP_4BIT = 2,
  BITMAP_8BIT = 3,
  BITMAP_15BIT = 4,
  BITMAP_16BIT = 5,
  BITMAP_24BIT = 6,
  BITMAP_32BIT = 7,
};
// The block's header: the pixel data begins at this offset in every block
// made here.
constexpr int32_t BITMAP_DATA_OFFSET = 52;
constexpr int32_t BITMAP_HEADER_SIZE = 40;

class IBitmap {
 public:
  virtual ~IBitmap() = default;
  virtual void SetWidth(int32_t width) = 0;
  virtual int32_t GetWidth() const = 0;
  virtual void SetHeight(int32_t height) = 0;
  virtual int32_t GetHeight() const = 0;
  virtual void SetFormat(int32_t format) = 0;
  virtual int32_t GetFormat() const = 0;
  virtual uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) = 0;
  virtual void Unlock(uint8_t* lockValue) = 0;
  virtual void CopyFrom(const IBitmap* other) = 0;
  virtual void Clear() = 0;
  virtual void* GetUserData() const = 0;
  virtual void Attach(uint8_t* block, int32_t size) = 0;
};

class TBitmap : public IBitmap {
 public:
  TBitmap() = default;
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Store the value and work out the stride again; pixels untouched.
  void SetWidth(int32_t width) override;
  int32_t GetWidth() const override { return m_width; }
  void SetHeight(int32_t height) override;
  int32_t GetHeight() const override { return m_height; }
  void SetFormat(int32_t format) override;
  int32_t GetFormat() const override { return m_format; }
  // Makes a zero-filled block on first use; the row's address and the
  // stride (each when asked for); returns the pixels.
  uint8_t* Lock(int32_t row, uint8_t** rowPointer, int32_t* stride) override;
  void Unlock(uint8_t*) override {}
  // A copy of the other's block; size and format from the copied header
  // when it has a whole one.
  void CopyFrom(const IBitmap* other) override;
  void Clear() override;
  void* GetUserData() const override { return m_pUserData; }
  // Takes ownership of a block with a header: 32-bit pixels.
  void Attach(uint8_t* block, int32_t size) override;

  void UpdateStride();

  uint8_t* m_pBlock = nullptr;
  void* m_pUserData = nullptr;
  uint8_t* m_pPixels = nullptr;
  int32_t m_blockSize = 0;
  int32_t m_format = BITMAP_32BIT;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_stride = 0;
};

// An empty bitmap: no block, 32-bit, size 0.
TBitmap* TBitmap_Create();

class IBitmapLoader {
 public:
  virtual ~IBitmapLoader() = default;
  virtual bool HasFrames() const = 0;
  virtual int32_t GetFrameCount() const = 0;
  virtual TBitmap* GetFrame(int32_t index) const = 0;
};

class BitmapLoader : public IBitmapLoader {
 public:
  BitmapLoader() = default;
  ~BitmapLoader() override;
  BitmapLoader(const BitmapLoader&) = delete;
  BitmapLoader& operator=(const BitmapLoader&) = delete;

  // One picture, which the sprite code cuts into frames itself.
  bool HasFrames() const override { return false; }
  int32_t GetFrameCount() const override { return m_frameCount; }
  // A new bitmap over a copy of the frame (the caller owns it); null for
  // an index outside the frames.
  TBitmap* GetFrame(int32_t index) const override;

  uint8_t* m_pBlock = nullptr;
  int32_t m_frameCount = 0;
};

// A loader of one 32-bit frame of width x height pixels copied from pixels.
BitmapLoader* BitmapLoader_Create(const uint8_t* pixels, int32_t width, int32_t height);
