// The 32-bit working bitmap: construction from colours and platform
// bitmaps, background removal and smoothing, bounds, parts and scaling.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "VU_Raveru/Files/Graphics/Graphics_Bitmap32.h"
#include "VU_Raveru/Files/Platform/TBitmap.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

class Bitmap32Test : public ::testing::Test {
 protected:
  void SetUp() override { MemoryManager::Init(); }

  // A platform bitmap of 0xAARRGGBB pixels (32-bit) or their low three
  // bytes (24-bit).
  static std::unique_ptr<TBitmap> Platform(int32_t w, int32_t h, const std::vector<uint32_t>& px,
                                           int32_t format = BITMAP_32BIT) {
    std::unique_ptr<TBitmap> b(TBitmap_Create());
    b->SetFormat(format);
    b->SetWidth(w);
    b->SetHeight(h);
    int32_t stride = 0;
    uint8_t* base = b->Lock(0, nullptr, &stride);
    const int bytes = format == BITMAP_24BIT ? 3 : 4;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) memcpy(base + y * stride + x * bytes, &px[y * w + x], bytes);
    return b;
  }
  static std::vector<uint32_t> Pixels(const CBitmap32& b) {
    return std::vector<uint32_t>(b.m_pPixels, b.m_pPixels + b.m_width * b.m_height);
  }
};

TEST_F(Bitmap32Test, FilledBitmapsAreAtLeastOnePixel) {
  CBitmap32 tiny;
  tiny.ConstructFilled(0, -5, 0x00FF00);
  EXPECT_TRUE(tiny.m_fValid);
  EXPECT_EQ(tiny.GetWidth(), 1);
  EXPECT_EQ(tiny.GetHeight(), 1);
  EXPECT_EQ(Pixels(tiny), std::vector<uint32_t>{0xFF00FF00u});
  CBitmap32 red;
  red.ConstructFilled(2, 2, 0x0000FF);
  EXPECT_EQ(Pixels(red), std::vector<uint32_t>(4, 0xFFFF0000u));
  EXPECT_EQ(red.GetPixelData()[0], 16);
}

TEST_F(Bitmap32Test, OpaqueConversionDropsAlphaAndBitmap32KeepsIt) {
  auto half = Platform(2, 1, {0x80112233u, 0x00445566u});
  CBitmap32 opaque, kept;
  opaque.ConstructOpaqueFromBitmap(half.get(), false, false);
  kept.ConstructFromBitmap32(half.get(), false, false);
  EXPECT_EQ(Pixels(opaque), (std::vector<uint32_t>{0xFF112233u, 0xFF445566u}));
  EXPECT_EQ(Pixels(kept), (std::vector<uint32_t>{0x80112233u, 0x00445566u}));
  CBitmap32 viaAlpha;
  viaAlpha.ConstructFromBitmapWithAlpha(half.get(), false, false, true);
  EXPECT_EQ(Pixels(viaAlpha), Pixels(kept));
  viaAlpha.ConstructFromBitmapWithAlpha(half.get(), false, false, false);
  EXPECT_EQ(Pixels(viaAlpha), Pixels(opaque));

  auto rgb = Platform(2, 1, {0x00ABCDEFu, 0x00010203u}, BITMAP_24BIT);
  CBitmap32 fromRgb;
  fromRgb.ConstructFromBitmap(rgb.get(), false, false);
  EXPECT_EQ(Pixels(fromRgb), (std::vector<uint32_t>{0xFFABCDEFu, 0xFF010203u}));
  kept.ConstructFromBitmap32(rgb.get(), false, false);  // not 32-bit: empty
  EXPECT_FALSE(kept.m_fValid);

  // Other formats are not converted.
  TBitmap grey;
  grey.SetFormat(BITMAP_8BIT);
  grey.SetWidth(2);
  grey.SetHeight(2);
  grey.Lock(0, nullptr, nullptr);
  CBitmap32 fromGrey;
  fromGrey.ConstructFromBitmap(&grey, false, false);
  EXPECT_FALSE(fromGrey.m_fValid);
  fromGrey.ConstructFromBitmap(nullptr, false, false);
  EXPECT_FALSE(fromGrey.m_fValid);
}

TEST_F(Bitmap32Test, BackgroundRemovalBleedsAndSmooths) {
  const uint32_t M = 0xFFFF00FFu, A = 0xFF102030u, B = 0xFF405060u;
  // 3 x 3, magenta where the last row starts.
  std::vector<uint32_t> px = {A, M, B,  //
                              M, M, M,  //
                              M, A, M};
  auto source = Platform(3, 3, px);
  CBitmap32 b;
  b.ConstructOpaqueFromBitmap(source.get(), true, false);
  // Each magenta pixel: alpha 0, the colour of its first opaque neighbour
  // (left, right, above, below).
  EXPECT_EQ(Pixels(b), (std::vector<uint32_t>{A, A & 0xFFFFFF, B,  //
                                               A & 0xFFFFFF, A & 0xFFFFFF, B & 0xFFFFFF,  //
                                               A & 0xFFFFFF, A, A & 0xFFFFFF}));
  CBitmap32 smooth;
  smooth.ConstructOpaqueFromBitmap(source.get(), true, true);
  // The top corners see 3 transparent pixels each, the bottom middle 5.
  EXPECT_EQ(smooth.m_pPixels[0] >> 24, 0xFFu - 3 * 0x20);
  EXPECT_EQ(smooth.m_pPixels[2] >> 24, 0xFFu - 3 * 0x20);
  EXPECT_EQ(smooth.m_pPixels[7] >> 24, 0xFFu - 5 * 0x20);
  // Smoothing alone does nothing.
  CBitmap32 alone;
  alone.ConstructOpaqueFromBitmap(source.get(), false, true);
  EXPECT_EQ(alone.m_pPixels[1], M);
  EXPECT_EQ(alone.m_pPixels[0], A);
}

TEST_F(Bitmap32Test, OpaqueBoundsAreInclusive) {
  CBitmap32 b;
  b.ConstructFilled(6, 8, 0);
  for (int32_t i = 0; i < 48; ++i) b.m_pPixels[i] &= 0x00FFFFFFu;
  float r[4] = {9, 9, 9, 9};
  b.GetOpaqueBounds(r);
  EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{0, 0, 0, 0}));
  b.m_pPixels[5 * 6 + 3] |= 0x01000000u;
  b.GetOpaqueBounds(r);
  EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{3, 5, 3, 5}));
  b.m_pPixels[1 * 6 + 4] |= 0xFF000000u;
  b.GetOpaqueBounds(r);
  EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{3, 1, 4, 5}));
}

TEST_F(Bitmap32Test, PartsCopiesAndScaling) {
  CBitmap32 source;
  source.ConstructFilled(4, 3, 0);
  for (int32_t i = 0; i < 12; ++i) source.m_pPixels[i] = static_cast<uint32_t>(i);
  CBitmap32 part;
  part.ConstructSubRect(source, 1, 1, 3, 2);
  EXPECT_EQ(Pixels(part), (std::vector<uint32_t>{5, 6, 7, 9, 10, 11}));
  part.ConstructSubRect(source, 2, 0, 3, 1);  // one past the width
  EXPECT_FALSE(part.m_fValid);
  part.ConstructSubRect(source, -1, 0, 2, 1);
  EXPECT_FALSE(part.m_fValid);
  CBitmap32 copy;
  copy.ConstructCopy(source);
  EXPECT_EQ(Pixels(copy), Pixels(source));

  CBitmap32 small;
  small.ConstructFilled(2, 2, 0);
  for (int32_t i = 0; i < 4; ++i) small.m_pPixels[i] = static_cast<uint32_t>(i + 1);
  small.Resize(4, 4);
  EXPECT_EQ(small.m_byteSize, 64);
  EXPECT_EQ(Pixels(small), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  small.Resize(1, 2);
  EXPECT_EQ(Pixels(small), (std::vector<uint32_t>{1, 3}));
}

TEST_F(Bitmap32Test, PlatformBitmapsAndAlphaMasks) {
  CBitmap32 b;
  b.ConstructFilled(2, 1, 0x112233);
  std::unique_ptr<TBitmap> platform(b.CreateTBitmap());
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->GetFormat(), BITMAP_32BIT);
  CBitmap32 back;
  back.ConstructFromBitmap32(platform.get(), false, false);
  EXPECT_EQ(Pixels(back), Pixels(b));
  CBitmap32 none;
  EXPECT_EQ(none.CreateTBitmap(), nullptr);

  CBitmap32 mask;
  mask.ConstructFilled(1, 1, 0x306090);  // grey (0x90 + 0x60 + 0x30) / 3 = 0x60
  b.SetAlphaFromBitmap(&mask);
  EXPECT_EQ(b.m_pPixels[0] >> 24, 0x60u);
  EXPECT_EQ(b.m_pPixels[1] >> 24, 0xFFu);  // outside the mask
  EXPECT_EQ(b.m_pPixels[0] & 0xFFFFFF, 0x332211u);
}

}  // namespace
