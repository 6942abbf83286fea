// Pixel-precise collisions through the instance tests: sprites of the
// sprite table with CPU frames and masks, instances placed, scaled and
// turned, in the snapped family (pixel-snapped option on) and the
// sub-pixel family.
#include <limits>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "support/LooseInstances.h"
#include "support/Runtime.h"

namespace {

constexpr int32_t kDot = 0;     // 4 x 4, one solid pixel at (1, 1)
constexpr int32_t kPixel = 1;   // 1 x 1 solid
constexpr int32_t kBar = 2;     // 4 x 1 solid
constexpr int32_t kNoMask = 3;  // 4 x 4 precise without masks: solid
constexpr int32_t kEmpty = 4;   // 4 x 4 without a solid pixel

int32_t AddSprite(const std::vector<std::string>& rows, bool masks = true) {
  const int32_t index = Sprite_New(nullptr);
  CSprite* s = Sprite_Get(index);
  std::vector<uint32_t> pixels;
  for (const std::string& r : rows)
    for (char c : r) pixels.push_back(c == '#' ? 0xff000000u : 0u);
  const uint32_t* frame = pixels.data();
  s->width = static_cast<int32_t>(rows[0].size());
  s->height = static_cast<int32_t>(rows.size());
  s->num_subimages = 1;
  s->SetBitmaps(&frame, s->width, s->height, 1);
  s->bbox_mode = BBOX_MODE_FULL_IMAGE;
  s->ComputeBoundingBox();
  if (masks) s->BuildMasks();
  return index;
}

class SpritePreciseTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Sprite_Init();
    ASSERT_EQ(AddSprite({"....", ".#..", "....", "...."}), kDot);
    ASSERT_EQ(AddSprite({"#"}), kPixel);
    ASSERT_EQ(AddSprite({"####"}), kBar);
    ASSERT_EQ(AddSprite({"....", "....", "....", "...."}, false), kNoMask);
    ASSERT_EQ(AddSprite({"....", "....", "....", "...."}), kEmpty);
  }
  void TearDown() override {
    m_instances.Clear();
    g_fCollisionCompatibility = false;
    Sprite_FreeAll();
    Sprite_SetCollisionSource(nullptr);
    RuntimeTest::TearDown();
  }
  CInstance* Make(int32_t sprite, float x, float y, float xs = 1, float ys = 1, float angle = 0) { return m_instances.Make(sprite, x, y, xs, ys, angle); }
  LooseInstances m_instances;
};

struct Placed {
  int32_t sprite;
  float x, y, xs, ys, angle;
};

TEST_F(SpritePreciseTest, InstancesCollideByPixelInBothFamilies) {
  struct Case {
    const char* what;
    Placed a, b;
    bool snapped, subPixel;  // expected hit in each family
  };
  const Case kCases[] = {
      {"same place", {kDot, 10, 10, 1, 1, 0}, {kDot, 10, 10, 1, 1, 0}, true, true},
      {"one pixel apart", {kDot, 10, 10, 1, 1, 0}, {kDot, 11, 10, 1, 1, 0}, false, false},
      {"0.4 apart shares a pixel centre", {kDot, 10, 10, 1, 1, 0}, {kDot, 10.4f, 10, 1, 1, 0}, true, true},
      {"0.6 apart shares none", {kDot, 10, 10, 1, 1, 0}, {kDot, 10.6f, 10, 1, 1, 0}, false, false},
      {"pixel on a doubled dot", {kDot, 10, 10, 2, 2, 0}, {kPixel, 13, 13, 1, 1, 0}, true, true},
      {"pixel beside a doubled dot", {kDot, 10, 10, 2, 2, 0}, {kPixel, 14, 13, 1, 1, 0}, false, false},
      {"mirrored dot", {kDot, 10, 10, -1, 1, 0}, {kPixel, 8, 11, 1, 1, 0}, true, true},
      {"beside a mirrored dot", {kDot, 10, 10, -1, 1, 0}, {kPixel, 9, 11, 1, 1, 0}, false, false},
      {"bar turned upright", {kBar, 20, 20, 1, 1, 90}, {kPixel, 20, 17, 1, 1, 0}, true, true},
      {"beside the upright bar", {kBar, 20, 20, 1, 1, 90}, {kPixel, 21, 17, 1, 1, 0}, false, false},
      {"bar turned half way round", {kBar, 20, 20, 1, 1, 180}, {kPixel, 17, 19, 1, 1, 0}, true, true},
      {"no mask is solid", {kNoMask, 10, 10, 1, 1, 0}, {kDot, 10, 10, 1, 1, 0}, true, true},
      {"no mask against an empty mask", {kNoMask, 10, 10, 1, 1, 0}, {kEmpty, 10, 10, 1, 1, 0}, false, false},
      {"empty against itself", {kEmpty, 10, 10, 1, 1, 0}, {kEmpty, 10, 10, 1, 1, 0}, false, false},
  };
  for (bool snapped : {true, false}) {
    g_fCollisionCompatibility = snapped;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + (snapped ? " (snapped)" : " (sub-pixel)"));
      CInstance* a = Make(c.a.sprite, c.a.x, c.a.y, c.a.xs, c.a.ys, c.a.angle);
      CInstance* b = Make(c.b.sprite, c.b.x, c.b.y, c.b.xs, c.b.ys, c.b.angle);
      const bool expected = snapped ? c.snapped : c.subPixel;
      EXPECT_EQ(a->CollisionInstance(b, true), expected);
      EXPECT_EQ(b->CollisionInstance(a, true), expected);
    }
  }
}

TEST_F(SpritePreciseTest, PointsRectanglesEllipsesAndLines) {
  for (bool snapped : {true, false}) {
    SCOPED_TRACE(snapped ? "snapped" : "sub-pixel");
    g_fCollisionCompatibility = snapped;
    CInstance* dot = Make(kDot, 10, 10);
    EXPECT_TRUE(dot->CollisionPoint(11.4f, 11.4f, true));
    EXPECT_FALSE(dot->CollisionPoint(12.2f, 11.4f, true));
    EXPECT_TRUE(dot->CollisionPoint(12.2f, 11.4f, false));  // the box alone
    EXPECT_TRUE(dot->CollisionRectangle(11.2f, 11.2f, 11.8f, 11.8f, true));
    EXPECT_FALSE(dot->CollisionRectangle(12.2f, 10.0f, 13.8f, 13.8f, true));
    EXPECT_TRUE(dot->CollisionEllipse(10, 10, 13, 13, true));
    EXPECT_FALSE(dot->CollisionEllipse(12, 12, 16, 16, true));
    EXPECT_TRUE(dot->CollisionLine(10, 11.4f, 14, 11.4f, true));
    EXPECT_FALSE(dot->CollisionLine(10, 12.4f, 14, 12.4f, true));
    EXPECT_TRUE(dot->CollisionLine(9, 9, 14, 14, true));
    EXPECT_FALSE(dot->CollisionLine(10, 13, 13, 10, true));
    CInstance* empty = Make(kEmpty, 10, 10);
    EXPECT_FALSE(empty->CollisionRectangle(10, 10, 14, 14, true));
    CInstance* solid = Make(kNoMask, 10, 10);
    EXPECT_TRUE(solid->CollisionRectangle(13.2f, 13.2f, 13.8f, 13.8f, true));
  }
}

TEST_F(SpritePreciseTest, ZeroScalesAndSpritesWithoutFramesNeverCollide) {
  const CSprite* dot = Sprite_Get(kDot);
  const float box[4] = {10, 10, 14, 14};
  for (auto test : {Sprite_PreciseCollisionSnapped, Sprite_PreciseCollision}) {
    EXPECT_TRUE(test(dot, 0, box, 10, 10, 1, 1, 0, dot, 0, box, 10, 10, 1, 1, 0));
    EXPECT_FALSE(test(dot, 0, box, 10, 10, 0, 1, 0, dot, 0, box, 10, 10, 1, 1, 0));
    EXPECT_FALSE(test(dot, 0, box, 10, 10, 1, 1, 0, dot, 0, box, 10, 10, 1, 0, 0));
    EXPECT_FALSE(test(dot, 0, box, 10, 10, 1, 1, 0, nullptr, 0, box, 10, 10, 1, 1, 0));
  }
  // A precise sprite without masks is solid, unless it has no frames.
  CSprite* bare = Sprite_Get(kNoMask);
  const float rect[4] = {11, 11, 12, 12};
  EXPECT_TRUE(bare->CollisionRectangleSnapped(0, box, 10, 10, 1, 1, 0, rect));
  EXPECT_TRUE(bare->CollisionEllipse(0, box, 10, 10, 1, 1, 0, rect));
  bare->num_subimages = 0;
  EXPECT_FALSE(bare->CollisionRectangleSnapped(0, box, 10, 10, 1, 1, 0, rect));
  EXPECT_FALSE(bare->CollisionRectangle(0, box, 10, 10, 1, 1, 0, rect));
  EXPECT_FALSE(bare->CollisionEllipse(0, box, 10, 10, 1, 1, 0, rect));
  EXPECT_FALSE(bare->CollisionLine(0, box, 10, 10, 1, 1, 0, 10, 10, 14, 14));
  EXPECT_FALSE(bare->CollisionPoint(0, 10, 10, 1, 1, 0, 11, 11));
  EXPECT_FALSE(Sprite_PreciseCollision(bare, 0, box, 10, 10, 1, 1, 0, dot, 0, box, 10, 10, 1, 1, 0));

  // A box that came out infinite (reported by the box code) samples nothing
  // rather than running without end.
  const float inf = std::numeric_limits<float>::infinity();
  const float endless[4] = {-inf, 10, inf, 14};
  EXPECT_FALSE(dot->CollisionRectangle(0, endless, 10, 10, 1, 1, 0, endless));
  EXPECT_FALSE(dot->CollisionRectangleSnapped(0, endless, 10, 10, 1, 1, 0, endless));
  EXPECT_FALSE(dot->CollisionLine(0, endless, 10, 10, 1, 1, 0, -inf, 11, inf, 11));
  EXPECT_FALSE(Sprite_PreciseCollision(dot, 0, endless, 10, 10, 1, 1, 0, dot, 0, endless, 10, 10, 1, 1, 0));
}

// A tile cell at (100, 100) of a 4 x 4 tileset whose image has one solid
// pixel at its top-left: plain, mirrored (left and right corners swapped)
// and rotated (corners moved one place) tiles.
TEST_F(SpritePreciseTest, TilesAreTestedThroughTheirSourceCorners) {
  const int32_t set = AddSprite({"#...", "....", "....", "...#"});
  const CSprite* tiles = Sprite_Get(set);
  const uint8_t* mask = tiles->GetCollisionMask(0);
  const float quad[8] = {100, 100, 104, 100, 104, 104, 100, 104};
  const float plain[8] = {0, 0, 4, 0, 4, 4, 0, 4};
  const float mirrored[8] = {4, 0, 0, 0, 0, 4, 4, 4};
  const float rotated[8] = {0, 4, 0, 0, 4, 0, 4, 4};
  struct Case {
    const char* what;
    const float* corners;
    float rect[4];
    bool hit;
  };
  const Case kCases[] = {
      {"plain top-left", plain, {100, 100, 101, 101}, true},
      {"plain top-right", plain, {103, 100, 104, 101}, false},
      {"mirrored top-right", mirrored, {103, 100, 104, 101}, true},
      {"mirrored top-left", mirrored, {100, 100, 101, 101}, false},
      {"rotated bottom-left", rotated, {100, 103, 101, 104}, true},
      {"rotated top-left", rotated, {100, 100, 101, 101}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Sprite_TileCollisionRectangle(tiles, mask, quad, c.corners, c.rect), c.hit);
    EXPECT_EQ(Sprite_TileCollisionEllipse(tiles, mask, quad, c.corners, c.rect), c.hit);
  }
  // A line on the tile's right and bottom edges reads the last column and row.
  EXPECT_TRUE(Sprite_TileCollisionLine(tiles, mask, quad, plain, 104, 103, 104, 104));
  EXPECT_TRUE(Sprite_TileCollisionLine(tiles, mask, quad, plain, 103, 104, 104, 104));
  EXPECT_FALSE(Sprite_TileCollisionLine(tiles, mask, quad, plain, 101, 102, 102, 102));
  EXPECT_TRUE(Sprite_TileCollisionLine(tiles, mask, quad, plain, 100, 100, 100, 100));
  // An instance's dot over the tile's solid pixel; a null tileset mask is solid.
  const CSprite* dot = Sprite_Get(kDot);
  const float box[4] = {99, 99, 103, 103};
  EXPECT_TRUE(dot->CollisionTile(0, box, 99, 99, 1, 1, 0, quad, plain, mask, tiles));
  EXPECT_FALSE(dot->CollisionTile(0, box, 99, 99, 1, 1, 0, quad, mirrored, mask, tiles));
  EXPECT_TRUE(dot->CollisionTile(0, box, 99, 99, 1, 1, 0, quad, mirrored, nullptr, tiles));
  const float turnedBox[4] = {99, 98, 103, 102};
  EXPECT_TRUE(dot->CollisionTile(0, turnedBox, 99, 102, 1, 1, 90, quad, plain, mask, tiles));
  EXPECT_FALSE(dot->CollisionTile(0, turnedBox, 99, 102, 1, 1, 90, quad, mirrored, mask, tiles));
}

}  // namespace
