#include "VU_Raveru/Files/Object/Instance_PathState.h"

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "support/Runtime.h"

namespace {

class PathStepTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Path_FreeAll();
  }
  void TearDown() override {
    Path_FreeAll();
    RuntimeTest::TearDown();
  }
  static CInstance* Make(float x = 0, float y = 0) {
    auto* instance = new CInstance(x, y, 100001, -7, false);
    GC_AddRoot(instance);
    return instance;
  }
  // An open path (0, 0) - (128, 0) with a point speed.
  static int32_t Line(float pointSpeed = 100) {
    int32_t index = Path_Add();
    CPath* p = Path_GetByIndex(index);
    p->SetClosed(false);
    p->AddPoint(0, 0, pointSpeed);
    p->AddPoint(128, 0, pointSpeed);
    return index;
  }
  static CInstancePathState* State(CInstance* i) { return Instance_GetPathState(i, false); }
};

struct EndCase {
  const char* name;
  int32_t endAction;
  float speed, scale, pointSpeed;
  int32_t steps;     // steps until the one that reports the end
  float startX, endX;
  int32_t indexAfter;
  float nextX;       // after one more step
};

TEST_F(PathStepTest, EachEndActionAtEitherEnd) {
  const EndCase cases[] = {
      {"stop", PATH_END_STOP, 8, 1, 100, 16, 0, 128, -1, 128},
      {"stop, scale 2", PATH_END_STOP, 8, 2, 100, 32, 0, 256, -1, 256},
      {"stop, point speed 50", PATH_END_STOP, 8, 1, 50, 32, 0, 128, -1, 128},
      {"restart", PATH_END_RESTART, 8, 1, 100, 16, 0, 0, 0, 8},
      {"continue", PATH_END_CONTINUE, 8, 1, 100, 16, 0, 128, 0, 136},
      {"continue, scale 2", PATH_END_CONTINUE, 8, 2, 100, 32, 0, 256, 0, 264},
      {"reverse", PATH_END_REVERSE, 8, 1, 100, 16, 0, 128, 0, 120},
      {"unknown action stops at the far end", 7, 8, 1, 100, 16, 0, 128, -1, 128},
      {"backwards stop", PATH_END_STOP, -8, 1, 100, 16, 128, 0, -1, 0},
      {"backwards restart", PATH_END_RESTART, -8, 1, 100, 16, 128, 128, 0, 120},
      {"backwards continue", PATH_END_CONTINUE, -8, 1, 100, 16, 128, 0, 0, -8},
      {"backwards reverse", PATH_END_REVERSE, -8, 1, 100, 16, 128, 0, 0, 8},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Path_FreeAll();
    int32_t path = Line(c.pointSpeed);
    CInstance* inst = Make(500, 500);
    CInstance_StartPath(inst, path, c.speed, c.scale, 0, false, c.endAction);
    EXPECT_EQ(inst->x, c.startX);
    EXPECT_EQ(inst->y, 0.0f);
    for (int32_t s = 1; s < c.steps; ++s) ASSERT_FALSE(CInstance_AdvancePath(inst)) << "step " << s;
    EXPECT_TRUE(CInstance_AdvancePath(inst));
    EXPECT_EQ(inst->x, c.endX);
    EXPECT_EQ(State(inst)->path_index, c.indexAfter);
    bool again = CInstance_AdvancePath(inst);
    EXPECT_FALSE(again);
    EXPECT_EQ(inst->x, c.nextX);
    EXPECT_EQ(inst->y, 0.0f);
  }
}

TEST_F(PathStepTest, RelativeAndOrientedPathsMoveFromTheInstance) {
  int32_t path = Line();
  CInstance* inst = Make(50, 50);
  CInstance_StartPath(inst, path, 4, 1, 0, true, PATH_END_STOP);
  EXPECT_EQ(inst->x, 50.0f);
  CInstance_AdvancePath(inst);
  EXPECT_EQ(inst->x, 54.0f);
  CInstance_AdvancePath(inst);
  EXPECT_EQ(inst->x, 58.0f);
  EXPECT_EQ(inst->y, 50.0f);
  // The motion is carried by the position: speeds read 0, direction follows.
  EXPECT_EQ(inst->speed, 0.0f);
  EXPECT_EQ(inst->hspeed, 0.0f);
  EXPECT_EQ(inst->vspeed, 0.0f);
  EXPECT_EQ(inst->direction, 0.0f);

  // Orientation 90 turns the rightward path upward on screen.
  CInstance* up = Make(50, 50);
  CInstance_StartPath(up, path, 4, 1, 90, true, PATH_END_STOP);
  CInstance_AdvancePath(up);
  EXPECT_NEAR(up->x, 50.0f, 1e-3);
  EXPECT_NEAR(up->y, 46.0f, 1e-3);
  EXPECT_EQ(up->direction, 90.0f);
  EXPECT_EQ(up->speed, 0.0f);
}

TEST_F(PathStepTest, StartPathRefusesPathsItCannotFollow) {
  int32_t line = Line();
  int32_t empty = Path_Add();
  CInstance* inst = Make(5, 6);
  EXPECT_FALSE(CInstance_AdvancePath(inst));  // no state
  EXPECT_EQ(State(inst), nullptr);

  CInstance_StartPath(inst, empty, 4, 1, 0, false, 0);  // length 0
  ASSERT_NE(State(inst), nullptr);
  EXPECT_EQ(State(inst)->path_index, -1);
  CInstance_StartPath(inst, 42, 4, 1, 0, false, 0);  // no such path
  EXPECT_EQ(State(inst)->path_index, -1);
  CInstance_StartPath(inst, line, 4, -1, 0, false, 0);  // negative scale
  EXPECT_EQ(State(inst)->path_index, -1);
  EXPECT_EQ(State(inst)->path_scale, -1.0f);
  EXPECT_EQ(inst->x, 5.0f);  // not moved
  EXPECT_FALSE(CInstance_AdvancePath(inst));

  CInstance_StartPath(inst, line, -4, 1, 0, false, 3);
  EXPECT_EQ(State(inst)->path_position, 1.0f);
  EXPECT_EQ(State(inst)->path_positionprevious, 1.0f);
  EXPECT_EQ(inst->x, 128.0f);
  // path_end: index -1, nothing else moves.
  CInstance_StartPath(inst, -1, 0, 1, 0, false, 0);
  EXPECT_EQ(State(inst)->path_index, -1);
  EXPECT_FALSE(CInstance_AdvancePath(inst));
  EXPECT_EQ(inst->x, 128.0f);

  // A zero scale set by a script leaves the instance where the path starts.
  CInstance_StartPath(inst, line, 0, 1, 0, false, 0);
  CInstance_SetPathScale(inst, 0);
  EXPECT_FALSE(CInstance_AdvancePath(inst));
  EXPECT_EQ(inst->x, 0.0f);
}

TEST_F(PathStepTest, SettersMakeTheStateAndClampPositions) {
  CInstance* inst = Make();
  CInstance_SetTimelineSpeed(inst, 2);
  CInstancePathState* s = State(inst);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->path_index, -1);
  EXPECT_EQ(s->path_scale, 0.0f);
  EXPECT_EQ(s->timeline_index, -1);
  EXPECT_EQ(s->timeline_speed, 2.0f);
  CInstance_SetPathPosition(inst, 1.5f);
  CInstance_SetPathPositionPrevious(inst, -0.5f);
  EXPECT_EQ(s->path_position, 1.0f);
  EXPECT_EQ(s->path_positionprevious, 0.0f);
  CInstance_SetTimelinePosition(inst, 40);
  CInstance_SetTimelinePositionPrevious(inst, 39);
  CInstance_SetTimelineIndex(inst, 3);
  CInstance_SetPathOriginX(inst, 7);
  EXPECT_EQ(s->timeline_position, 40.0f);
  EXPECT_EQ(s->timeline_positionprevious, 39.0f);
  EXPECT_EQ(s->timeline_index, 3);
  EXPECT_EQ(s->path_origin_x, 7.0f);
}

}  // namespace
