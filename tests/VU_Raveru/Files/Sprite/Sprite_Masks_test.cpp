#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

class SpriteMaskTest : public RuntimeTest {};

void SetBox(CSprite& s, float l, float t, float r, float b) {
  s.bbox_left = l;
  s.bbox_top = t;
  s.bbox_right = r;
  s.bbox_bottom = b;
}

bool Bit(const SpriteMask& m, int32_t stride, int32_t column, int32_t row) {
  return (m.data[row * stride + column / 8] & (0x80 >> (column % 8))) != 0;
}

// A w x h frame from rows of '#' (opaque), '+' (alpha 0x40) and others (clear).
std::vector<uint32_t> Pixels(const std::vector<std::string>& rows) {
  std::vector<uint32_t> p;
  for (const std::string& r : rows)
    for (char c : r) p.push_back(c == '#' ? 0xff000000u : c == '+' ? 0x40000000u : 0u);
  return p;
}

// A bitmap sprite of w x h frames kept on the CPU.
void WithFrames(CSprite& s, const std::vector<std::vector<std::string>>& frames) {
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<const uint32_t*> pointers;
  for (const auto& f : frames) pixels.push_back(Pixels(f));
  for (const auto& p : pixels) pointers.push_back(p.data());
  s.width = static_cast<int32_t>(frames[0][0].size());
  s.height = static_cast<int32_t>(frames[0].size());
  s.num_subimages = static_cast<int32_t>(frames.size());
  s.SetBitmaps(pointers.data(), s.width, s.height, s.num_subimages);
}

void FreeMask(SpriteMask& m) {
  MemoryManager::Free(m.data);
  m = SpriteMask{0, nullptr};
}

TEST_F(SpriteMaskTest, EllipseAndDiamondMasksAreInscribedInTheBox) {
  CSprite s;
  SpriteMask m{0, nullptr};
  SetBox(s, 5, 5, 5, 5);  // one pixel: dx = dy = 0
  for (int32_t kind : {MASK_KIND_ELLIPSE, MASK_KIND_DIAMOND}) {
    s.BuildFrameMask(nullptr, &m, nullptr, kind, 0);
    ASSERT_EQ(m.size, 1);
    EXPECT_EQ(m.data[0], 0x80) << kind;
  }
  // Centre 1.5 and radii 2: the corner is outside both shapes; (1, 0) lies
  // in the ellipse (0.625) and exactly on the diamond's edge (clear).
  SetBox(s, 0, 0, 3, 3);
  s.BuildFrameMask(nullptr, &m, nullptr, MASK_KIND_ELLIPSE, 0);
  EXPECT_FALSE(Bit(m, 1, 0, 0));
  EXPECT_TRUE(Bit(m, 1, 1, 0));
  EXPECT_TRUE(Bit(m, 1, 1, 1));
  s.BuildFrameMask(nullptr, &m, nullptr, MASK_KIND_DIAMOND, 0);
  EXPECT_FALSE(Bit(m, 1, 0, 0));
  EXPECT_FALSE(Bit(m, 1, 1, 0));
  EXPECT_TRUE(Bit(m, 1, 1, 1));
  // Other kinds leave the mask clear; an accumulation mask is or-ed in.
  SpriteMask acc{0, nullptr};
  s.BuildFrameMask(nullptr, &acc, nullptr, MASK_KIND_DIAMOND, 0);
  EXPECT_EQ(s.BuildFrameMask(&acc, &m, nullptr, MASK_KIND_RECTANGLE, 0), &acc);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(m.data[i], acc.data[i]);
  FreeMask(acc);
  FreeMask(m);
}

TEST_F(SpriteMaskTest, PreciseMasksFollowAlphaAboveTheTolerance) {
  CSprite s;
  WithFrames(s, {{"#.+", "...", ".##"}});
  SetBox(s, 0, 0, 2, 2);
  SpriteMask m{0, nullptr};
  // Bits past the box's width are padding (they read on into the next row).
  auto row = [&](int32_t r) { return m.data[r] & 0xe0; };
  s.BuildFrameMask(nullptr, &m, &s.bitmaps[0], MASK_KIND_PRECISE, 0);
  EXPECT_EQ(row(0), 0xa0);  // '#' and '+'
  EXPECT_EQ(row(1), 0x00);
  EXPECT_EQ(row(2), 0x60);
  s.BuildFrameMask(nullptr, &m, &s.bitmaps[0], MASK_KIND_PRECISE, 0x40u << 24);
  EXPECT_EQ(row(0), 0x80);
  s.BuildFrameMask(nullptr, &m, &s.bitmaps[0], MASK_KIND_PRECISE, 255u << 24);
  EXPECT_EQ(row(0) | row(1) | row(2), 0);
  FreeMask(m);
}

TEST_F(SpriteMaskTest, CollisionMaskBoxesByModeAndKind) {
  CSprite s;
  WithFrames(s, {{"......", ".#....", "......", "......"}, {"......", "......", "......", "....+."}});
  // Automatic: the pixels above the tolerance of every frame.
  s.CreateCollisionMask(true, BBOX_MODE_AUTOMATIC, 0, 0, 0, 0, MASK_KIND_PRECISE, 0);
  EXPECT_EQ(s.bbox_mode, BBOX_MODE_AUTOMATIC);
  EXPECT_FLOAT_EQ(s.bbox_left, 1);
  EXPECT_FLOAT_EQ(s.bbox_top, 1);
  EXPECT_FLOAT_EQ(s.bbox_right, 4);
  EXPECT_FLOAT_EQ(s.bbox_bottom, 3);
  ASSERT_EQ(s.num_masks, 2);
  EXPECT_TRUE(s.masks_owned);
  EXPECT_TRUE(Bit(s.masks[0], 1, 0, 0));
  EXPECT_FALSE(Bit(s.masks[0], 1, 3, 2));
  EXPECT_TRUE(Bit(s.masks[1], 1, 3, 2));
  // Shared masks: every later frame also holds frame 0's pixels.
  s.CreateCollisionMask(false, BBOX_MODE_AUTOMATIC, 0, 0, 0, 0, MASK_KIND_PRECISE, 0);
  EXPECT_TRUE(Bit(s.masks[1], 1, 0, 0));
  EXPECT_TRUE(Bit(s.masks[1], 1, 3, 2));
  // A tolerance that no pixel passes gives the empty box.
  s.CreateCollisionMask(true, BBOX_MODE_AUTOMATIC, 0, 0, 0, 0, MASK_KIND_PRECISE, 255u << 24);
  EXPECT_FLOAT_EQ(s.bbox_right, 0);
  EXPECT_FLOAT_EQ(s.bbox_bottom, 0);
  // Manual: ellipses and diamonds keep the rectangle, other kinds are clamped.
  s.CreateCollisionMask(true, BBOX_MODE_MANUAL, -5, -5, 40, 40, MASK_KIND_ELLIPSE, 0);
  EXPECT_FLOAT_EQ(s.bbox_left, -5);
  EXPECT_FLOAT_EQ(s.bbox_right, 40);
  s.CreateCollisionMask(true, BBOX_MODE_MANUAL, -5, -5, 40, 40, MASK_KIND_PRECISE, 0);
  EXPECT_FLOAT_EQ(s.bbox_left, 0);
  EXPECT_FLOAT_EQ(s.bbox_top, 0);
  EXPECT_FLOAT_EQ(s.bbox_right, 5);
  EXPECT_FLOAT_EQ(s.bbox_bottom, 3);
  // Rectangles need no masks; full image covers the frame.
  s.CreateCollisionMask(true, BBOX_MODE_FULL_IMAGE, 0, 0, 0, 0, MASK_KIND_RECTANGLE, 0);
  EXPECT_EQ(s.num_masks, 0);
  EXPECT_EQ(s.masks, nullptr);
  EXPECT_FLOAT_EQ(s.bbox_right, 5);
  EXPECT_FLOAT_EQ(s.bbox_bottom, 3);
}

TEST_F(SpriteMaskTest, OwnedEntriesAreTrimmedToTheirOpaquePixels) {
  CSprite s;
  WithFrames(s, {{"....", ".##.", "....", "...."}, {"....", "....", "....", "...."}});
  s.tpes = static_cast<const TPE**>(MemoryManager::Alloc(2 * sizeof(TPE*), "test", 0, true));
  for (int i = 0; i < 2; ++i) {
    TPE* e = static_cast<TPE*>(MemoryManager::Alloc(sizeof(TPE), "test", 0, true));
    *e = TPE{100, 50, 4, 4, 0, 0, 4, 4, 4, 4, 7};
    s.tpes[i] = e;
  }
  s.num_tpes = s.num_owned_tpes = 2;
  s.tpes_owned = true;
  s.CreateCollisionMask(true, BBOX_MODE_AUTOMATIC, 0, 0, 0, 0, MASK_KIND_PRECISE, 0);
  const TPE* a = s.tpes[0];
  EXPECT_EQ(a->x, 101);
  EXPECT_EQ(a->y, 51);
  EXPECT_EQ(a->x_offset, 1);
  EXPECT_EQ(a->w, 2);
  EXPECT_EQ(a->crop_width, 2);
  EXPECT_EQ(a->crop_height, 1);
  const TPE* empty = s.tpes[1];
  EXPECT_EQ(empty->crop_width, 1);
  EXPECT_EQ(empty->x_offset, 0);
  // Entries shared with the game data keep the file's masks.
  s.tpes_owned = false;
  s.CreateCollisionMask(true, BBOX_MODE_MANUAL, 0, 0, 1, 1, MASK_KIND_PRECISE, 0);
  EXPECT_EQ(s.num_masks, 0);
  EXPECT_EQ(s.bbox_mode, BBOX_MODE_AUTOMATIC);
  s.tpes_owned = true;
}

TEST_F(SpriteMaskTest, MaskLookupsWrapFramesAndTreatNullAsSolid) {
  CSprite s;
  WithFrames(s, {{"#.", ".."}, {".#", ".."}, {"..", "#."}});
  SetBox(s, 0, 0, 1, 1);
  s.BuildMasks();
  ASSERT_EQ(s.num_masks, 3);
  EXPECT_EQ(s.GetCollisionMask(5), s.masks[2].data);
  EXPECT_EQ(s.GetCollisionMask(-1), s.masks[2].data);
  s.per_frame_masks = false;
  EXPECT_EQ(s.GetCollisionMask(2), s.masks[0].data);
  s.per_frame_masks = true;
  // Inclusive edges; a null mask is a hit even outside the box.
  EXPECT_TRUE(s.MaskPixelSet(0.9f, 1.9f, s.masks[2].data, 1, 1, false));
  EXPECT_FALSE(s.MaskPixelSet(2, 1, s.masks[2].data, 1, 1, false));
  EXPECT_FALSE(s.MaskPixelSet(-0.5f, 1, s.masks[2].data, 1, 1, true));
  EXPECT_TRUE(s.MaskPixelSet(-50, -50, nullptr, 1, 1, false));
  // Masks are built only for transparent precise sprites.
  s.collision_kind = 0;
  s.BuildMasks();
  EXPECT_EQ(s.num_masks, 0);
}

TEST_F(SpriteMaskTest, RunLengthMasksFillEveryRowBit) {
  CSprite s;
  SetBox(s, 0, 0, 8, 1);  // 9 x 2: rows of 2 bytes, 32 bits in all
  const uint8_t first[] = {0x85, 0x02, 0x8f, 0x09};  // 6 set, 3 clear, 16 set, 10 clear (cut at 32)
  const uint8_t second[] = {0x80};                    // one set bit, then the stream ends
  const uint8_t* streams[] = {first, second};
  const int32_t sizes[] = {4, 1};
  s.DecodeRunLengthMasks(streams, sizes, 2);
  ASSERT_EQ(s.num_masks, 2);
  EXPECT_EQ(s.masks[0].data[0], 0xfc);
  EXPECT_EQ(s.masks[0].data[1], 0x7f);
  EXPECT_EQ(s.masks[0].data[2], 0xff);
  EXPECT_EQ(s.masks[0].data[3], 0x80);
  EXPECT_EQ(s.masks[1].data[0], 0x80);
  EXPECT_EQ(s.masks[1].data[1] | s.masks[1].data[2] | s.masks[1].data[3], 0);
  // A sprite that is not precise loses its masks and gets none.
  s.collision_kind = 0;
  s.DecodeRunLengthMasks(streams, sizes, 2);
  EXPECT_EQ(s.num_masks, 0);
  EXPECT_FALSE(s.masks_owned);
}

TEST_F(SpriteMaskTest, BoundingBoxesByMode) {
  CSprite s;
  WithFrames(s, {{"....", "..#.", "...."}, {"#...", "....", "...."}});
  s.xoffset = 2;
  s.ComputeBoundingBox();
  EXPECT_FLOAT_EQ(s.bbox_left, 0);
  EXPECT_FLOAT_EQ(s.bbox_top, 0);
  EXPECT_FLOAT_EQ(s.bbox_right, 2);  // the right edge starts at 0
  EXPECT_FLOAT_EQ(s.bbox_bottom, 1);
  EXPECT_EQ(s.cull_radius, 4);
  s.bbox_mode = BBOX_MODE_MANUAL;
  SetBox(s, 1, 1, 2, 2);
  s.ComputeBoundingBox();
  EXPECT_FLOAT_EQ(s.bbox_right, 2);
  s.bbox_mode = BBOX_MODE_AUTOMATIC;
  s.transparent = false;
  SetBox(s, 1, 1, 1, 1);
  s.ComputeBoundingBox();
  EXPECT_FLOAT_EQ(s.bbox_left, 0);
  EXPECT_FLOAT_EQ(s.bbox_right, 3);
  s.transparent = true;
  s.num_subimages = 0;
  s.ComputeBoundingBox();
  EXPECT_FLOAT_EQ(s.bbox_right, 0);
  EXPECT_FLOAT_EQ(s.bbox_bottom, 0);

  CSprite r;
  r.width = r.height = 32;
  r.xoffset = r.yoffset = 16;
  r.ComputeCullRadius();
  EXPECT_EQ(r.cull_radius, 23);
  // Offsets of a file far out give the largest radius, not an overflow.
  r.xoffset = r.yoffset = 2000000000;
  r.ComputeCullRadius();
  EXPECT_EQ(r.cull_radius, INT32_MAX);
}

TEST_F(SpriteMaskTest, ScaledBoxesFollowTheScaleAndTheSnappedOption) {
  CSprite s;
  s.width = 16;
  s.height = 16;
  SetBox(s, 0, 0, 15, 15);
  s.xoffset = 8;
  float b[4];
  s.GetScaledBoundingBox(b, -2, 1, false);
  EXPECT_FLOAT_EQ(b[0], -16);
  EXPECT_FLOAT_EQ(b[2], 16);
  EXPECT_FLOAT_EQ(b[1], 0);
  EXPECT_FLOAT_EQ(b[3], 16);
  s.GetScaledBoundingBox(b, -2, 1, true);
  EXPECT_FLOAT_EQ(b[2], 15);
  EXPECT_FLOAT_EQ(b[3], 15);

  // Nine-slice: a box that is not the full image stretches with the middle.
  auto* n = new CNineSliceData();
  n->left = n->right = 4;
  n->enabled = true;
  s.SetNineSliceData(n);
  s.xoffset = 0;
  SetBox(s, 2, 0, 13, 15);
  s.GetScaledBoundingBox(b, 2, 1, false);
  EXPECT_FLOAT_EQ(b[0], 2);   // inside the left border: unchanged
  EXPECT_FLOAT_EQ(b[2], 30);  // 14 - 12 + G (24) + F (4)
}

TEST_F(SpriteMaskTest, NineSliceLookupsMapBackToTheSourceFrame) {
  CSprite s;
  WithFrames(s, {{"#..#", "....", "....", "#..#"}});
  SetBox(s, 0, 0, 3, 3);
  s.BuildMasks();
  auto* n = new CNineSliceData();
  n->left = n->right = n->top = n->bottom = 1;
  n->enabled = true;
  s.SetNineSliceData(n);
  const uint8_t* m = s.GetCollisionMask(0);
  // Stretched 4x: the right border lies at local x >= 4 - 1/4.
  EXPECT_TRUE(s.MaskPixelSet(3.9f, 0.1f, m, 4, 4, false));
  EXPECT_FALSE(s.MaskPixelSet(2.0f, 0.1f, m, 4, 4, false));
  n->tilemode[NINESLICE_CENTRE] = NINESLICE_HIDE;
  EXPECT_FALSE(s.MaskPixelSet(2.0f, 2.0f, m, 4, 4, false));
  EXPECT_TRUE(s.MaskPixelSet(0.1f, 0.1f, m, 4, 4, false));
}

TEST_F(SpriteMaskTest, NineSlicePropertiesAndTheirErrors) {
  CNineSliceData n;
  Value v;
  n.dirty = false;
  RValue off = Real(0);
  ASSERT_TRUE(n.SetProperty("enabled", CNineSliceData::kNoIndex, &off));
  EXPECT_FALSE(n.dirty);
  RValue zero = Real(0);
  n.SetProperty("left", CNineSliceData::kNoIndex, &zero);
  EXPECT_TRUE(n.dirty);  // even though the value did not change
  EXPECT_FALSE(n.GetProperty("width", CNineSliceData::kNoIndex, &v.v));

  // An item outside 0..4 is reported once and stored as stretch.
  Value modes;
  RValue_MakeArray(&modes.v, 5);
  const double items[5] = {0, 1, 2, 3, 7};
  for (int i = 0; i < 5; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(&modes.v, i), items[i]);
  ::testing::internal::CaptureStdout();
  n.SetProperty("tilemode", CNineSliceData::kNoIndex, &modes.v);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Invalid mode (7) passed to tilemode property in nineslice, defaulting to stretch mode\n");
  EXPECT_EQ(n.tilemode[3], 3);
  EXPECT_EQ(n.tilemode[4], 0);
  n.GetProperty("tilemode", 2, &v.v);
  EXPECT_DOUBLE_EQ(v->val, 2);

  Reports().clear();
  n.GetProperty("tilemode", 5, &v.v);
  n.GetProperty("left", 0, &v.v);
  RValue_MakeArray(&modes.v, 3);
  n.SetProperty("tilemode", CNineSliceData::kNoIndex, &modes.v);
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0], "trying to access index 5 from an array with 5 elements");
  EXPECT_EQ(Reports()[1], "trying to index a property which is not an array");
  EXPECT_EQ(Reports()[2], "Array passed to tilemode property is too small - should have 5 elements");
}

TEST_F(SpriteMaskTest, TilesetRoutinesSamplePixelCentresAndUnitSteps) {
  const float rect[4] = {10, 10, 20, 20};
  EXPECT_TRUE(Sprite_EllipseHitsRect(rect, 0, 0, 21, 21));
  EXPECT_FALSE(Sprite_EllipseHitsRect(rect, 0, 0, 12, 12));  // only the ellipse's corner reaches in
  EXPECT_TRUE(Sprite_LineHitsRect(rect, 10, 5, 10, 15));
  EXPECT_FALSE(Sprite_LineHitsRect(rect, 20, 15, 20, 15));  // a point on the far edge
  EXPECT_TRUE(Sprite_LineHitsRect(rect, 10, 10, 10, 10));
  EXPECT_TRUE(Sprite_LineHitsRect(rect, 0, 30, 30, 0));
  EXPECT_FALSE(Sprite_LineHitsRect(rect, 0, 0, 30, 5));
}

}  // namespace
