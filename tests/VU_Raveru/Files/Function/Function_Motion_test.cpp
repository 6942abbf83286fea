#include <cmath>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "support/CollisionRoom.h"
#include "support/RefValues.h"
#include "support/Values.h"

namespace {

using refvalues::RefPayload;
using testvalues::Bool;
using testvalues::Real;
using testvalues::Undef;

class MotionBuiltinsTest : public CollisionRoomTest {
 protected:
  void SetUp() override {
    CollisionRoomTest::SetUp();
    Run_AddBuiltins();
  }
  void TearDown() override {
    Function_Free();
    CollisionRoomTest::TearDown();
  }
  // The refs move_and_collide returned.
  std::vector<int64_t> Collide(CInstance* self, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, "move_and_collide", std::move(args), self);
    std::vector<int64_t> out;
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
    if (RValue_Kind(&r.v) != VALUE_ARRAY) return out;
    for (int32_t i = 0; i < r->pArr->m_length; ++i) out.push_back(r->pArr->m_pItems[i].v64);
    return out;
  }
  void Call(const char* name, std::vector<RValue> args, CInstance* self) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args), self);
  }
  bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(MotionBuiltinsTest, MoveAndCollideReturnsAtOnceWhenThereIsNothingToDo) {
  CInstance* mover = Make(0, 0, 1);
  Make(8, 0, 0);  // overlapping a block
  EXPECT_TRUE(Collide(mover, {Real(0), Real(0), Real(1)}).empty());
  EXPECT_TRUE(Collide(mover, {Real(30), Real(0), Real(0)}).empty());
  EXPECT_EQ(mover->x, 0.0f);
  EXPECT_TRUE(Collide(mover, {Real(30), Real(0), Real(-4)}).empty());  // noone as a number
  EXPECT_EQ(mover->x, 0.0f);
}

TEST_F(MotionBuiltinsTest, MoveAndCollideReadsItsOptionalArgumentsByCount) {
  const float r = 0.70710677f * 40.0f;
  CInstance* mover = Make(0, 0, 1);
  CInstance* wall = Make(46, 0, 0);
  const int64_t wallRef = RefPayload(REFTYPE_INSTANCE, wall->i_id);
  struct Case {
    const char* what;
    std::vector<RValue> args;
    float x, y;
  } cases[] = {
      {"three arguments: 4 iterations", {Real(40), Real(0), Real(0)}, 30, 0},
      {"undefined iterations: 4", {Real(40), Real(0), Real(0), Undef()}, 30, 0},
      {"one iteration slides round", {Real(40), Real(0), Real(0), Real(1)}, r, -r},
      {"five arguments: the x offset is not read", {Real(40), Real(0), Real(0), Real(1), Real(1)}, r, -r},
      {"six arguments: the offset steers", {Real(40), Real(0), Real(0), Real(1), Real(0), Real(1)}, r, r},
      {"seven arguments: the x limit is not read",
       {Real(40), Real(0), Real(0), Real(1), Undef(), Undef(), Real(10)},
       r,
       -r},
      {"eight arguments: limits clamp",
       {Real(40), Real(0), Real(0), Real(1), Undef(), Undef(), Real(10), Real(10)},
       10,
       0},
  };
  for (const Case& c : cases) {
    mover->SetPosition(0, 0);
    std::vector<int64_t> met = Collide(mover, c.args);
    EXPECT_NEAR(mover->x, c.x, 0.001f) << c.what;
    EXPECT_NEAR(mover->y, c.y, 0.001f) << c.what;
    if (c.x == 30) EXPECT_EQ(met, std::vector<int64_t>{wallRef}) << c.what;
  }
}

TEST_F(MotionBuiltinsTest, MoveAndCollideSlidesAlongADiagonalWall) {
  // A long thin rotated box rising to the right through (100, 100).
  CInstance* slope = Make(100, 100, 3);
  slope->SetImageXScale(20);
  slope->SetImageYScale(0.25f);
  slope->SetImageAngle(45);
  slope->ComputeBoundingBox(true);
  CInstance* mover = Make(40, 120, 1);
  std::vector<int64_t> met = Collide(mover, {Real(80), Real(0), Real(3), Real(8)});
  EXPECT_EQ(met, std::vector<int64_t>{RefPayload(REFTYPE_INSTANCE, slope->i_id)});
  EXPECT_GT(mover->x, 40.0f);
  EXPECT_LT(mover->y, 120.0f);  // pushed up along the slope
  EXPECT_FALSE(mover->CollisionInstance(slope, true));
}

TEST_F(MotionBuiltinsTest, WrapRandomAndMotion) {
  CInstance* mover = Make(-0.5f, 10, 1);
  Call("move_wrap", {Bool(true), Bool(false), Real(0)}, mover);
  EXPECT_FLOAT_EQ(mover->x, 639.5f);
  Call("move_wrap", {Bool(false), Bool(true), Real(0)}, mover);
  EXPECT_FLOAT_EQ(mover->y, 10.0f);
  // A free room: a snapped place with the box inside the room.
  for (int i = 0; i < 20; ++i) {
    Call("move_random", {Real(16), Real(8)}, mover);
    EXPECT_EQ(std::fmod(mover->x, 16.0f), 0.0f);
    EXPECT_EQ(std::fmod(mover->y, 8.0f), 0.0f);
    EXPECT_LE(mover->x, 640.0f - 16.0f);
    EXPECT_LE(mover->y, 480.0f - 16.0f);
  }
  // A room full of solid: it stays where it was.
  CInstance* floor = Make(0, 0, 0);
  floor->SetImageXScale(41);
  floor->SetImageYScale(31);
  mover->SetPosition(700, 700);
  Call("move_random", {Real(0), Real(0)}, mover);
  EXPECT_EQ(mover->x, 700.0f);
  Call("motion_set", {Real(90), Real(3)}, mover);
  EXPECT_FLOAT_EQ(mover->vspeed, -3.0f);
  Call("motion_add", {Real(0), Real(4)}, mover);
  EXPECT_FLOAT_EQ(mover->speed, 5.0f);
}

TEST_F(MotionBuiltinsTest, PathsAndCallersThatAreNoInstance) {
  CInstance* mover = Make(0, 0, 1);
  Call("path_end", {}, mover);  // no path: harmless
  const int32_t path = Path_Add();
  Path_GetByIndex(path)->AddPoint(0, 0, 100);
  Path_GetByIndex(path)->AddPoint(100, 0, 100);
  Call("path_start", {testvalues::Ref(REF_TYPE_PATH, path), Real(2), Real(0), Bool(true)}, mover);
  CInstancePathState* state = Instance_GetPathState(mover, false);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->path_index, path);
  EXPECT_EQ(state->path_speed, 2.0f);
  Call("path_end", {}, mover);
  EXPECT_EQ(state->path_index, -1);
  Path_Delete(path);
  Reports().clear();
  for (const char* name : {"motion_set", "move_random", "move_and_collide", "path_end", "move_snap"})
    Call(name, {Real(1), Real(1), Real(1)}, nullptr);
  EXPECT_TRUE(Reported("motion_set() can only be called from an instance"));
  EXPECT_TRUE(Reported("move_random() can only be called from an instance"));
  EXPECT_TRUE(Reported("Error:: move_and_collide::current self is not an instance"));
  EXPECT_TRUE(Reported("path_end :: function cannot be called from outside the scope of an instance"));
  EXPECT_TRUE(Reported("current self is not an instance"));
}

}  // namespace
