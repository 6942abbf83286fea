// The platform bitmap and its loader: strides, locked blocks, copies and
// frames.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "VU_Raveru/Files/Platform/TBitmap.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

class TBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryManager::Init(); }
};

TEST_F(TBitmapTest, TheStrideFollowsWidthAndFormat) {
  const struct {
    int32_t format, width, stride;
  } cases[] = {{BITMAP_1BIT, 12, 1}, {BITMAP_4BIT, 5, 2},   {BITMAP_8BIT, 5, 5}, {BITMAP_15BIT, 5, 10},
               {BITMAP_16BIT, 5, 10}, {BITMAP_24BIT, 5, 15}, {BITMAP_32BIT, 5, 20}, {99, 5, 20}};
  for (const auto& c : cases) {
    std::unique_ptr<TBitmap> b(TBitmap_Create());
    EXPECT_EQ(b->GetFormat(), BITMAP_32BIT);
    b->SetWidth(c.width);
    b->SetFormat(c.format);
    EXPECT_EQ(b->m_stride, c.stride) << c.format;
  }
}

TEST_F(TBitmapTest, LockMakesAZeroedBlockWithItsDataOffset) {
  std::unique_ptr<TBitmap> b(TBitmap_Create());
  b->SetFormat(BITMAP_24BIT);
  b->SetWidth(3);
  b->SetHeight(2);
  uint8_t* row = nullptr;
  int32_t stride = 0;
  uint8_t* pixels = b->Lock(1, &row, &stride);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(stride, 9);
  EXPECT_EQ(row, pixels + 9);
  EXPECT_EQ(pixels, b->m_pBlock + BITMAP_DATA_OFFSET);
  EXPECT_EQ(b->m_blockSize, BITMAP_DATA_OFFSET + 18);
  EXPECT_EQ(b->m_pBlock[8], BITMAP_DATA_OFFSET);
  for (int32_t i = 0; i < 18; ++i) EXPECT_EQ(pixels[i], 0);
  EXPECT_EQ(b->Lock(0, nullptr, nullptr), pixels);  // the same block again
  b->Unlock(pixels);
  EXPECT_EQ(b->GetUserData(), nullptr);
}

// A copy's pixels start at the copied block's data offset, like the
// pixels of every block made here (not two bytes before it).
TEST_F(TBitmapTest, CopiesSeeTheSamePixels) {
  uint8_t pixels[2 * 3 * 4];
  for (int i = 0; i < 24; ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 2, 3));
  std::unique_ptr<TBitmap> frame(loader->GetFrame(0));
  ASSERT_NE(frame, nullptr);
  TBitmap copy;
  copy.CopyFrom(frame.get());
  EXPECT_EQ(copy.GetWidth(), 2);
  EXPECT_EQ(copy.GetHeight(), 3);
  EXPECT_EQ(copy.GetFormat(), BITMAP_32BIT);
  EXPECT_EQ(copy.m_stride, 8);
  EXPECT_EQ(copy.m_pPixels, copy.m_pBlock + BITMAP_DATA_OFFSET);
  EXPECT_EQ(memcmp(copy.m_pPixels, pixels, sizeof pixels), 0);

  // A locked 8-bit bitmap holds no size in its header: the copy keeps the
  // source's size and format.
  TBitmap grey;
  grey.SetFormat(BITMAP_8BIT);
  grey.SetWidth(4);
  grey.SetHeight(2);
  grey.Lock(0, nullptr, nullptr)[5] = 77;
  TBitmap greyCopy;
  greyCopy.CopyFrom(&grey);
  EXPECT_EQ(greyCopy.GetFormat(), BITMAP_8BIT);
  EXPECT_EQ(greyCopy.GetWidth(), 4);
  EXPECT_EQ(greyCopy.m_stride, 4);
  EXPECT_EQ(greyCopy.m_pPixels[5], 77);

  // No block: the size comes along, no block is made.
  TBitmap empty;
  empty.SetWidth(7);
  empty.SetHeight(9);
  TBitmap emptyCopy;
  emptyCopy.CopyFrom(&empty);
  EXPECT_EQ(emptyCopy.GetWidth(), 7);
  EXPECT_EQ(emptyCopy.GetHeight(), 9);
  EXPECT_EQ(emptyCopy.m_pBlock, nullptr);
}

TEST_F(TBitmapTest, TheLoaderHandsOutItsOneFrame) {
  const uint8_t pixels[4] = {1, 2, 3, 4};
  std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 1, 1));
  EXPECT_FALSE(loader->HasFrames());
  EXPECT_EQ(loader->GetFrameCount(), 1);
  EXPECT_EQ(loader->GetFrame(1), nullptr);
  EXPECT_EQ(loader->GetFrame(-1), nullptr);
  const uint8_t header[28] = {0, 0, 0, 0, 0, 0, 0, 0, 52, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0};
  EXPECT_EQ(memcmp(loader->m_pBlock + 8, header + 8, 20), 0);
  std::unique_ptr<TBitmap> frame(loader->GetFrame(0));
  EXPECT_NE(frame->m_pBlock, loader->m_pBlock);
  EXPECT_EQ(frame->m_blockSize, 56);
  EXPECT_EQ(frame->m_stride, 4);
  EXPECT_EQ(memcmp(frame->m_pPixels, pixels, 4), 0);
}

}  // namespace
