#include <math.h>

#include "VU_Raveru/Files/Object/Collision_BBox.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "support/LooseInstances.h"
#include "support/Runtime.h"
#include "Collision_Sprites.h"

namespace {

constexpr int32_t kSquare = 0;      // 16 x 16, origin 0
constexpr int32_t kCentred = 1;     // 16 x 16, origin (8, 8)
constexpr int32_t kRotated = 2;     // 16 x 16, origin (8, 8), rotated-rectangle kind
constexpr int32_t kPrecise = 3;     // 16 x 16, origin 0, precise, 2 frames
constexpr int32_t kNoFrames = 4;    // 16 x 16 without frames

class CollisionBBoxTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_fCollisionCompatibility = false;
    m_sprites.Add(kSquare, 16, 16, 0, 0);
    m_sprites.Add(kCentred, 16, 16, 8, 8);
    m_sprites.Add(kRotated, 16, 16, 8, 8, SPRITE_COLLISION_ROTATED_RECT);
    m_sprites.Add(kPrecise, 16, 16, 0, 0, SPRITE_COLLISION_PRECISE, 2);
    m_sprites.Add(kNoFrames, 16, 16, 0, 0, SPRITE_COLLISION_RECT, 0);
  }
  void TearDown() override {
    m_instances.Clear();
    g_fCollisionCompatibility = false;
    RuntimeTest::TearDown();
  }
  CInstance* Make(float x, float y, int32_t sprite, float xs = 1, float ys = 1, float angle = 0) { return m_instances.Make(sprite, x, y, xs, ys, angle); }
  TestSprites m_sprites;
  LooseInstances m_instances;
};

TEST_F(CollisionBBoxTest, BoxesInBothModes) {
  struct Case {
    const char* what;
    int32_t sprite;
    float x, y, xs, ys, angle;
    bool compat;
    float l, t, r, b;
  };
  const float kTol = 0.001f;
  const Case cases[] = {
      {"16x16 at (10,10)", kSquare, 10, 10, 1, 1, 0, false, 10, 10, 26, 26},
      {"16x16 at (10,10), compat", kSquare, 10, 10, 1, 1, 0, true, 10, 10, 25, 25},
      {"scale -1 swaps", kSquare, 10, 10, -1, 1, 0, false, -6, 10, 10, 26},
      {"scale -1 swaps, compat", kSquare, 10, 10, -1, 1, 0, true, -6, 10, 9, 25},
      {"origin, half positions", kCentred, 100.5f, 50.5f, 1, 1, 0, false, 92.5f, 42.5f, 108.5f, 58.5f},
      // 92.5 -> 92, 108.5 -> 108 - 1, 42.5 -> 42, 58.5 -> 58 - 1: halves to even.
      {"origin, half positions, compat", kCentred, 100.5f, 50.5f, 1, 1, 0, true, 92, 42, 107, 57},
      {"compat rounds odd halves up", kCentred, 101.5f, 51.5f, 1, 1, 0, true, 94, 44, 109, 59},
      {"scale 2", kCentred, 0, 0, 2, 0.5f, 0, false, -16, -4, 16, 4},
      {"angle 90", kSquare, 0, 0, 1, 1, 90, false, 0, -16, 16, 0},
      {"angle 90, compat", kSquare, 0, 0, 1, 1, 90, true, 0, -16, 15, -1},
      {"angle 360 takes the rotated path", kSquare, 10, 10, 1, 1, 360, false, 10, 10, 26, 26},
      {"angle 45 about the centre", kCentred, 0, 0, 1, 1, 45, false, -11.3137f, -11.3137f, 11.3137f, 11.3137f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_fCollisionCompatibility = c.compat;
    CInstance* inst = Make(c.x, c.y, c.sprite, c.xs, c.ys, c.angle);
    inst->ComputeBoundingBox(false);
    EXPECT_NEAR(inst->m_bbox.left, c.l, kTol);
    EXPECT_NEAR(inst->m_bbox.top, c.t, kTol);
    EXPECT_NEAR(inst->m_bbox.right, c.r, kTol);
    EXPECT_NEAR(inst->m_bbox.bottom, c.b, kTol);
    EXPECT_FALSE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY);
  }
}

TEST_F(CollisionBBoxTest, NoSpriteGivesAPointBoxThatNeverCollides) {
  CInstance* inst = Make(30, 40, -1);
  m_sprites.Add(9, 4, 4, 0, 0, SPRITE_COLLISION_PRECISE);
  inst->m_instFlags |= INSTFLAG_PRECISE_MASK;
  inst->ComputeBoundingBox(false);
  EXPECT_EQ(inst->m_bbox.left, 30);
  EXPECT_EQ(inst->m_bbox.right, 30);
  EXPECT_EQ(inst->m_bbox.top, 40);
  EXPECT_EQ(inst->m_bbox.bottom, 40);
  EXPECT_FALSE(inst->m_instFlags & INSTFLAG_PRECISE_MASK);
  EXPECT_FALSE(inst->CollisionPoint(30, 40, false));
  EXPECT_FALSE(inst->CollisionRectangle(0, 0, 100, 100, false));
  EXPECT_FALSE(inst->CollisionLine(0, 40, 100, 40, false));
  EXPECT_FALSE(inst->CollisionInstance(Make(30, 40, -1), true));
  // A precise mask sets the flag; a sprite without frames never collides.
  CInstance* precise = Make(0, 0, kPrecise);
  EXPECT_TRUE(precise->CollisionPoint(1, 1, false));
  EXPECT_TRUE(precise->m_instFlags & INSTFLAG_PRECISE_MASK);
  EXPECT_FALSE(Make(0, 0, kNoFrames)->CollisionPoint(1, 1, false));
}

TEST_F(CollisionBBoxTest, AnInvalidBoundIsReported) {
  CInstance* inst = Make(0, 0, kSquare, NAN);
  inst->ComputeBoundingBox(false);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].rfind("Attempting to set Instance id 100001 with Object Index 0 with invalid bound top", 0), 0u)
      << Reports()[0];
}

// One 16 x 16 rectangle-kind instance at (10, 10): box (10, 10, 26, 26),
// (10, 10, 25, 25) in compatibility mode.
TEST_F(CollisionBBoxTest, ShapeTestsAgainstARectangleInstance) {
  enum Kind { kPoint, kRect, kEllipse, kLine };
  struct Case {
    const char* what;
    Kind kind;
    float x1, y1, x2, y2;
    bool normal, compat;
  };
  const Case cases[] = {
      {"point inside", kPoint, 10, 10, 0, 0, true, true},
      {"point on the right edge", kPoint, 26, 15, 0, 0, false, false},
      {"point at R + 0.5", kPoint, 25.5f, 15, 0, 0, true, true},
      {"point on the bottom edge", kPoint, 15, 26, 0, 0, false, false},
      {"point left of the box", kPoint, 9.99f, 15, 0, 0, false, false},
      {"rectangle touching the right edge", kRect, 26, 10, 30, 20, false, false},
      {"rectangle over a pixel column", kRect, 25, 10, 30, 20, true, true},
      {"rectangle overlapping 0.4 of a pixel", kRect, 25.6f, 10, 30, 20, false, true},
      {"rectangle given reversed", kRect, 30, 20, 25, 10, true, true},
      {"zero-width ellipse is a rectangle query", kEllipse, 15, 0, 15, 40, false, true},
      {"ellipse inside", kEllipse, 12, 12, 20, 20, true, true},
      {"ellipse reaching a corner", kEllipse, 0, 0, 12, 12, true, true},
      {"ellipse short of the corner", kEllipse, 0, 0, 11, 11, false, false},
      {"ellipse across one axis", kEllipse, 0, 14, 11, 18, true, true},
      {"vertical segment through the interior", kLine, 15, 0, 15, 40, true, true},
      {"horizontal segment above", kLine, 0, 5, 40, 5, false, false},
      {"diagonal segment", kLine, 0, 0, 40, 40, true, true},
      {"segment passing the corner", kLine, 0, 18, 18, 0, false, false},
      {"segment starting at the right edge", kLine, 26, 15, 40, 15, false, false},
      {"vertical segment just inside the right edge", kLine, 25.999996f, 0, 25.999996f, 40, true, true},
  };
  for (bool compat : {false, true}) {
    g_fCollisionCompatibility = compat;
    CInstance* inst = Make(10, 10, kSquare);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (compat ? " (compat)" : ""));
      bool got = false;
      switch (c.kind) {
        case kPoint: got = inst->CollisionPoint(c.x1, c.y1, true); break;
        case kRect: got = inst->CollisionRectangle(c.x1, c.y1, c.x2, c.y2, true); break;
        case kEllipse: got = inst->CollisionEllipse(c.x1, c.y1, c.x2, c.y2, true); break;
        case kLine: got = inst->CollisionLine(c.x1, c.y1, c.x2, c.y2, true); break;
      }
      EXPECT_EQ(got, compat ? c.compat : c.normal);
    }
  }
}

TEST_F(CollisionBBoxTest, DestroyedInstancesFailEveryTest) {
  for (uint32_t flag : {INSTFLAG_MARKED_DESTROYED, INSTFLAG_DESTROY_DEFERRED}) {
    CInstance* inst = Make(10, 10, kSquare);
    CInstance* other = Make(12, 12, kSquare);
    EXPECT_TRUE(inst->CollisionInstance(other, true));
    inst->m_instFlags |= flag;
    EXPECT_FALSE(inst->CollisionPoint(15, 15, false));
    EXPECT_FALSE(inst->CollisionRectangle(0, 0, 40, 40, false));
    EXPECT_FALSE(inst->CollisionEllipse(0, 0, 40, 40, false));
    EXPECT_FALSE(inst->CollisionLine(0, 0, 40, 40, false));
    EXPECT_FALSE(inst->CollisionInstance(other, true));
    EXPECT_FALSE(other->CollisionInstance(inst, true));
  }
  CInstance* self = Make(10, 10, kSquare);
  EXPECT_FALSE(self->CollisionInstance(self, true));
}

TEST_F(CollisionBBoxTest, InstanceAgainstInstance) {
  struct Case {
    const char* what;
    float bx, by;
    bool normal, compat;
  };
  const Case cases[] = {
      {"touching edges", 26, 10, false, false},
      {"overlap without a pixel centre", 25.6f, 10, false, false},
      {"overlap of a pixel column", 25, 10, true, true},
      {"overlap of a pixel row", 10, 25, true, true},
      {"diagonal neighbour", 26, 26, false, false},
      {"well inside", 14, 14, true, true},
  };
  for (bool compat : {false, true}) {
    g_fCollisionCompatibility = compat;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (compat ? " (compat)" : ""));
      CInstance* a = Make(10, 10, kSquare);
      CInstance* b = Make(c.bx, c.by, kSquare);
      EXPECT_EQ(a->CollisionInstance(b, true), compat ? c.compat : c.normal);
      EXPECT_EQ(b->CollisionInstance(a, true), compat ? c.compat : c.normal);
    }
  }
}

TEST_F(CollisionBBoxTest, RotatedRectanglesUseTheOrientedBox) {
  // A square turned 45 degrees about its centre at (50, 50): the point
  // (60, 40) is inside its box but outside the square.
  CInstance* rotated = Make(50, 50, kRotated, 1, 1, 45);
  CInstance* plain = Make(50, 50, kCentred, 1, 1, 45);
  EXPECT_FALSE(rotated->CollisionPoint(60, 40, false));
  EXPECT_TRUE(plain->CollisionPoint(60, 40, false));
  EXPECT_TRUE(rotated->CollisionPoint(58, 50, false));
  EXPECT_FALSE(rotated->CollisionRectangle(58, 38, 61, 41, false));
  EXPECT_TRUE(rotated->CollisionRectangle(55, 45, 61, 51, false));
  EXPECT_FALSE(rotated->CollisionLine(56, 38, 62, 44, false));
  EXPECT_TRUE(rotated->CollisionLine(40, 50, 60, 50, false));
  EXPECT_FALSE(rotated->CollisionEllipse(58, 38, 62, 42, false));
  EXPECT_TRUE(rotated->CollisionEllipse(46, 46, 54, 54, false));
  // Instance against instance: a small square in the corner gap.
  CInstance* corner = Make(60, 40, kSquare, 0.125f, 0.125f);
  EXPECT_FALSE(rotated->CollisionInstance(corner, true));
  EXPECT_TRUE(plain->CollisionInstance(corner, true));

  OrientedBox box;
  rotated->GetOrientedBox(&box);
  // Top-left corner (-8, -8) turned 45 degrees anticlockwise on screen
  // ends on the left; top-right (8, -8) on top.
  EXPECT_NEAR(box.m_x[0], 50.0f - 11.3137f, 0.001f);
  EXPECT_NEAR(box.m_y[0], 50.0f, 0.001f);
  EXPECT_NEAR(box.m_x[1], 50.0f, 0.001f);
  EXPECT_NEAR(box.m_y[1], 50.0f - 11.3137f, 0.001f);
}

TEST_F(CollisionBBoxTest, PreciseMasksDecideAfterTheBoxAndRoundInCompatibilityMode) {
  CInstance* inst = Make(10.5f, 20.5f, kPrecise);
  inst->SetImageIndex(1.7f);
  m_sprites.m_maskAnswer = false;
  EXPECT_TRUE(inst->CollisionPoint(12.5f, 23.5f, false));
  EXPECT_TRUE(m_sprites.m_calls.empty());
  EXPECT_FALSE(inst->CollisionPoint(12.5f, 23.5f, true));
  ASSERT_EQ(m_sprites.m_calls.size(), 1u);
  EXPECT_EQ(m_sprites.m_calls[0].m.frame, 1);
  EXPECT_EQ(m_sprites.m_calls[0].m.x, 10.5f);
  EXPECT_EQ(m_sprites.m_calls[0].a, 12.5f);
  // Outside the box the mask is never asked.
  EXPECT_FALSE(inst->CollisionPoint(40, 40, true));
  EXPECT_EQ(m_sprites.m_calls.size(), 1u);

  g_fCollisionCompatibility = true;
  inst->SetPosition(10.5f, 21.5f);
  m_sprites.m_maskAnswer = true;
  EXPECT_TRUE(inst->CollisionPoint(12.5f, 23.5f, true));
  ASSERT_EQ(m_sprites.m_calls.size(), 2u);
  const TestSprites::Call& call = m_sprites.m_calls[1];
  EXPECT_TRUE(call.compat);
  EXPECT_EQ(call.m.x, 10.0f);  // halves to even
  EXPECT_EQ(call.m.y, 22.0f);
  EXPECT_EQ(call.a, 12.0f);
  EXPECT_EQ(call.b, 24.0f);

  // Instance tests go to the mask test when either side is precise.
  CInstance* other = Make(12, 22, kSquare);
  m_sprites.m_maskAnswer = false;
  EXPECT_FALSE(inst->CollisionInstance(other, true));
  EXPECT_FALSE(other->CollisionInstance(inst, true));
  EXPECT_EQ(m_sprites.m_calls.size(), 4u);
}

}  // namespace
