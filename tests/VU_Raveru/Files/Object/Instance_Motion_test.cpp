#include "support/CollisionRoom.h"

namespace {

class MotionTest : public CollisionRoomTest {
 protected:
  // A column of blocks at x from y0 to y1 (inclusive, 16 apart).
  void Wall(float x, float y0, float y1) {
    for (float y = y0; y <= y1; y += 16) Make(x, y, 0);
  }
};

TEST_F(MotionTest, ContactStopsBeforeTheFirstBlockedStep) {
  CInstance* mover = Make(0, 0, 1);
  mover->MoveContact(0, 0, false);  // no limit: at most 1000 steps
  EXPECT_FLOAT_EQ(mover->x, 1000.0f);
  mover->SetPosition(0, 0);
  Make(50, 0, 0);
  mover->MoveContact(0, 0, false);
  EXPECT_FLOAT_EQ(mover->x, 34.0f);  // box [34, 50] touches the block's edge only
  mover->MoveContact(0, 10, false);  // already in contact
  EXPECT_FLOAT_EQ(mover->x, 34.0f);
  // Already blocked: no move at all.
  mover->SetPosition(40, 0);
  mover->MoveContact(180, 5, false);
  EXPECT_FLOAT_EQ(mover->x, 40.0f);
  // The solid form ignores non-solid instances, the all form does not.
  CInstance* other = Make(0, 100, 1);
  mover->SetPosition(0, 60);
  mover->MoveContact(270, 100, false);
  EXPECT_FLOAT_EQ(mover->y, 160.0f);
  mover->SetPosition(0, 60);
  mover->MoveContact(270, 100, true);
  EXPECT_FLOAT_EQ(mover->y, 84.0f);
  (void)other;
}

TEST_F(MotionTest, OutsideLeavesByStepsAndAFreePlaceStays) {
  CInstance* mover = Make(0, 0, 1);
  Make(200, 200, 1);
  mover->MoveOutside(0, 0, true);
  EXPECT_FLOAT_EQ(mover->x, 0.0f);
  mover->SetPosition(190, 200);
  mover->MoveOutside(180, 0, true);
  EXPECT_FLOAT_EQ(mover->x, 184.0f);
  // The limit stops it short.
  mover->SetPosition(196, 200);
  mover->MoveOutside(180, 3, true);
  EXPECT_FLOAT_EQ(mover->x, 193.0f);
}

TEST_F(MotionTest, SimpleBounceReversesTheBlockedAxes) {
  CInstance* mover = Make(10, 0, 1);
  Wall(28, -64, 64);
  mover->SetHSpeed(4);
  mover->SetVSpeed(2);
  mover->MoveBounce(false, false);
  EXPECT_FLOAT_EQ(mover->hspeed, -4.0f);
  EXPECT_FLOAT_EQ(mover->vspeed, 2.0f);
  // In a corner both axes turn.
  Make(0, 17, 0);
  mover->SetHSpeed(4);
  mover->MoveBounce(false, false);
  EXPECT_FLOAT_EQ(mover->hspeed, -4.0f);
  EXPECT_FLOAT_EQ(mover->vspeed, -2.0f);
}

TEST_F(MotionTest, AdvancedBounceReflectsBetweenTheFirstFreeDirections) {
  CInstance* mover = Make(12, 0, 1);
  Wall(28, -96, 96);
  mover->SetSpeed(4);
  mover->SetDirection(0);
  mover->MoveBounce(true, false);
  // a = -90 and b = 90 around the wall: the direction becomes 180.
  EXPECT_FLOAT_EQ(mover->direction, 180.0f);
  // Nothing in the way: nothing changes.
  mover->SetPosition(500, 500);
  mover->SetDirection(30);
  mover->MoveBounce(true, false);
  EXPECT_FLOAT_EQ(mover->direction, 30.0f);
}

TEST_F(MotionTest, TowardsAPointAndSnapping) {
  CInstance* mover = Make(10, 10, 1);
  mover->SetDirection(45);
  mover->MoveTowardsPoint(10, 10, 3);  // its own place: the direction stays
  EXPECT_FLOAT_EQ(mover->direction, 45.0f);
  EXPECT_FLOAT_EQ(mover->speed, 3.0f);
  mover->MoveTowardsPoint(10, 50, 2);
  EXPECT_FLOAT_EQ(mover->direction, 270.0f);
  EXPECT_FLOAT_EQ(mover->vspeed, 2.0f);
  struct Case {
    float x, y, h, v, ex, ey;
  } cases[] = {{25, 7, 10, 0, 20, 7}, {35, 7, 10, 0, 40, 7}, {13, 17, 0, 4, 13, 16}, {-5, -6, 10, 4, 0, -8}};
  for (const Case& c : cases) {
    mover->SetPosition(c.x, c.y);
    mover->MoveSnap(c.h, c.v);
    EXPECT_EQ(mover->x, c.ex) << c.x;
    EXPECT_EQ(mover->y, c.ey) << c.y;
  }
}

}  // namespace
