#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"

#include <cmath>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "support/Runtime.h"

namespace {

class BuiltinTableTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Variable_BuiltIn_Init();
    inst = new CInstance(10.0f, 20.0f, 100001, -7, false);
    GC_AddRoot(inst);
  }
  void TearDown() override {
    g_pCurrentArgs = nullptr;
    g_CurrentArgCount = 0;
    if (g_pCurrentRoom) {
      delete g_pCurrentRoom;
      g_pCurrentRoom = nullptr;
    }
    Variable_BuiltIn_Clear();
    RuntimeTest::TearDown();
  }
  // Reads a builtin by name; the read's success in *ok.
  RValue Get(const char* name, int32_t index = ARRAY_NO_INDEX, bool* ok = nullptr) {
    RValue out;
    RValue_InitUnset(&out);
    int32_t id = Variable_BuiltIn_Find(name);
    EXPECT_GE(id, 0) << name;
    bool done = Variable_BuiltIn_Get(inst, id, index, &out);
    if (ok) *ok = done;
    return out;
  }
  double Real(const char* name, int32_t index = ARRAY_NO_INDEX) {
    RValue v = Get(name, index);
    double d = RValue_ToReal(&v);
    RValue_Destroy(&v);
    return d;
  }
  bool Set(const char* name, double d, int32_t index = ARRAY_NO_INDEX) {
    RValue v;
    RValue_InitReal(&v, d);
    return Variable_BuiltIn_Set(inst, Variable_BuiltIn_Find(name), index, &v);
  }
  static uint32_t KindOf(RValue v) {
    uint32_t kind = RValue_Kind(&v);
    RValue_Destroy(&v);
    return kind;
  }
  CInstance* inst = nullptr;
};

TEST_F(BuiltinTableTest, RegistersInstanceVariablesThenGlobalsInOrder) {
  EXPECT_EQ(g_BuiltInInstanceVariableCount, 92);
  // The six read-only OS variables follow the globals.
  EXPECT_EQ(g_BuiltInVariableCount, 92 + 101 + 6);
  EXPECT_EQ(Variable_BuiltIn_Find("os_type"), 193);
  struct { int32_t index; const char* name; } cases[] = {
      {0, "x"}, {1, "y"}, {12, "gravity_direction"}, {16, "alarm"}, {28, "image_index"},
      {55, "event_data"}, {56, "phy_rotation"}, {82, "phy_col_normal_x"}, {85, "delta_time"},
      {91, "drawn_by_sequence"}, {92, "argument_relative"}, {93, "argument"}, {94, "argument0"},
      {109, "argument15"}, {110, "argument_count"}, {192, "audio_bus_main"}};
  for (const auto& c : cases) EXPECT_STREQ(Variable_BuiltIn_GetName(c.index), c.name) << c.index;
  // A second start-up registers the same table again.
  Variable_BuiltIn_Init();
  EXPECT_EQ(g_BuiltInVariableCount, 199);
  EXPECT_EQ(Variable_BuiltIn_Find("audio_bus_main"), 192);
}

TEST_F(BuiltinTableTest, ReadOnlyVariablesAreRefusedThroughTheInstanceWrite) {
  const char* readOnly[] = {"id", "object_index", "bbox_left", "image_number", "path_index", "phy_mass",
                            "managed", "on_ui_layer"};
  for (const char* name : readOnly) {
    Reports().clear();
    RValue v;
    RValue_InitReal(&v, 5);
    EXPECT_FALSE(inst->SetVariable(Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, &v)) << name;
    ASSERT_EQ(Reports().size(), 1u) << name;
    EXPECT_EQ(Reports()[0], std::string("unable to set built in variable ") + name + "\n");
  }
  // Globals without setter are refused by the table itself.
  EXPECT_FALSE(Set("argument_count", 3));
  EXPECT_FALSE(Set("fps", 3));
}

TEST_F(BuiltinTableTest, InstanceFieldsReadAndWriteThroughTheirSetters) {
  EXPECT_EQ(Real("x"), 10.0);
  EXPECT_TRUE(Set("x", 1.1));
  EXPECT_EQ(Real("x"), static_cast<double>(1.1f));
  EXPECT_EQ(inst->y, 20.0f);
  EXPECT_NE(inst->m_instFlags & INSTFLAG_BBOX_DIRTY, 0u);

  Set("hspeed", 3);
  Set("vspeed", -4);
  EXPECT_EQ(Real("speed"), 5.0);
  EXPECT_NEAR(Real("direction"), 53.130102, 1e-5);

  Set("speed", 2);
  Set("direction", 450);  // kept in 0..360
  EXPECT_EQ(Real("direction"), 90.0);
  EXPECT_EQ(Real("hspeed"), 0.0);
  EXPECT_EQ(Real("vspeed"), -2.0);

  Set("xstart", 7.5);
  Set("gravity_direction", 180);
  EXPECT_EQ(inst->xstart, 7.5f);
  EXPECT_EQ(Real("gravity_direction"), 180.0);

  Set("image_xscale", 0.1);
  EXPECT_EQ(Real("image_xscale"), static_cast<double>(0.1f));
  EXPECT_EQ(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM, 0u);
  Set("image_xscale", 1);
  EXPECT_NE(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM, 0u);
  Set("image_blend", 255);
  EXPECT_EQ(inst->image_blend, 255u);
  EXPECT_EQ(inst->m_instFlags & INSTFLAG_DEFAULT_TRANSFORM, 0u);

  Set("alarm", 4.9, 3);
  EXPECT_EQ(Real("alarm", 3), 4.0);
  Set("alarm", 8, 12);  // outside 0..11: alarm 0
  EXPECT_EQ(inst->alarm[0], 8);
  EXPECT_EQ(Real("alarm", -5), 8.0);

  RValue id = Get("id");
  EXPECT_EQ(RValue_Kind(&id), VALUE_REF);
  EXPECT_EQ(id.v64, (static_cast<int64_t>(0x4000001) << 32) | 100001);
}

TEST_F(BuiltinTableTest, ImageSingleAndFlagVariables) {
  inst->image_index = 2;
  EXPECT_EQ(Real("image_single"), -1.0);
  Set("image_single", 3);
  EXPECT_EQ(inst->image_index, 3.0f);
  EXPECT_EQ(inst->image_speed, 0.0f);
  EXPECT_EQ(Real("image_single"), 3.0);
  Set("image_single", -1);
  EXPECT_EQ(inst->image_speed, 1.0f);
  EXPECT_EQ(inst->image_index, 3.0f);

  Set("visible", 0.4);  // rounds to 0
  EXPECT_EQ(Real("visible"), 0.0);
  Set("visible", -2);
  EXPECT_EQ(Real("visible"), 1.0);
  Set("timeline_running", 0.6);
  EXPECT_EQ(Real("timeline_running"), 1.0);
  Set("timeline_running", -3);
  EXPECT_EQ(Real("timeline_running"), 0.0);

  inst->m_instFlags |= INSTFLAG_COLLISION_SPACE_2;
  EXPECT_EQ(Real("collision_space"), 2.0);

  Set("solid", 1);
  EXPECT_EQ(inst->m_instFlags & 0x28u, 0x28u);
  inst->m_instFlags |= INSTFLAG_IN_COLLISION_TREE;
  Set("solid", 0);
  EXPECT_EQ(Real("solid"), 0.0);
  EXPECT_EQ(Real("in_collision_tree"), 0.0);
}

TEST_F(BuiltinTableTest, PathAndTimelineStateIsMadeOnFirstWrite) {
  EXPECT_EQ(Real("path_scale"), 1.0);
  EXPECT_EQ(Real("timeline_speed"), -1.0);
  EXPECT_EQ(Instance_GetPathState(inst, false), nullptr);
  Set("path_position", 1.5);
  EXPECT_EQ(Real("path_position"), 1.0);  // clamped
  EXPECT_EQ(Real("path_scale"), 0.0);     // state made: scale 0
  EXPECT_EQ(Real("timeline_speed"), 1.0);
  Set("path_positionprevious", -0.5);
  EXPECT_EQ(Real("path_positionprevious"), 0.0);
  Set("timeline_index", 2.6);
  RValue t = Get("timeline_index");
  EXPECT_EQ(static_cast<int32_t>(t.v64), 3);
}

TEST_F(BuiltinTableTest, DepthChangesAreListedOnceAndUiLayersWarn) {
  DepthChange_Clear();
  inst->depth = 5;
  Set("depth", 5);
  EXPECT_EQ(DepthChange_Count(), 0);
  Set("depth", 6);
  Set("depth", 7);
  EXPECT_EQ(DepthChange_Count(), 1);
  EXPECT_TRUE(Reports().empty());
  inst->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
  Set("depth", 8);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Can't set depth on instance on ui layers");
  EXPECT_EQ(inst->depth, 8.0f);
}

TEST_F(BuiltinTableTest, ArgumentsFollowTheCurrentCall) {
  RValue args[2];
  RValue_InitReal(&args[0], 11);
  RefString_Create(&args[1], "two");
  g_pCurrentArgs = args;
  g_CurrentArgCount = 2;

  EXPECT_EQ(Real("argument_count"), 2.0);
  EXPECT_EQ(Real("argument0"), 11.0);
  EXPECT_EQ(Real("argument", 0), 11.0);
  RValue a1 = Get("argument1");
  ASSERT_EQ(RValue_Kind(&a1), VALUE_STRING);
  EXPECT_STREQ(a1.pStr->m_pText, "two");
  RValue_Destroy(&a1);
  EXPECT_EQ(KindOf(Get("argument2")), 0u + VALUE_UNDEFINED);

  bool ok = true;
  Get("argument", 2, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "illegal access of argument, argument is not provided to script");

  EXPECT_TRUE(Set("argument1", 5));
  EXPECT_EQ(RValue_ToReal(&args[1]), 5.0);
  EXPECT_TRUE(Set("argument", 9, 0));
  EXPECT_EQ(args[0].val, 9.0);
  EXPECT_TRUE(Set("argument", 1, 20));  // index 0 .. 15, else 0
  EXPECT_EQ(args[0].val, 1.0);
  EXPECT_FALSE(Set("argument", 4, 3));  // not passed
  EXPECT_TRUE(Set("argument3", 4));     // not passed: nothing written
  EXPECT_EQ(g_CurrentArgCount, 2);

  // Out of the call.
  g_pCurrentArgs = nullptr;
  g_CurrentArgCount = 0;
  EXPECT_EQ(Real("argument_count"), 0.0);
  EXPECT_EQ(KindOf(Get("argument0")), 0u + VALUE_UNDEFINED);
  RValue_Destroy(&args[0]);
  RValue_Destroy(&args[1]);
}

TEST_F(BuiltinTableTest, RoomAndViewVariables) {
  EXPECT_EQ(Real("room_width"), -1.0);
  EXPECT_EQ(Real("view_xview", 2), -1.0);
  EXPECT_EQ(Real("view_camera"), 0.0);
  EXPECT_TRUE(Set("room_width", 5));  // no room: nothing
  g_pCurrentRoom = new CRoom();
  Set("room_width", 300.6);
  EXPECT_EQ(g_pCurrentRoom->m_width, 301);
  Set("view_xview", 12.5, 9);  // index 9 means view 0
  EXPECT_EQ(g_pCurrentRoom->m_pViews[0]->m_x, 12.5f);
  EXPECT_EQ(Real("view_xview", 9), 12.5);
  Set("view_hborder", 4.6, 3);
  EXPECT_EQ(g_pCurrentRoom->m_pViews[3]->m_borderX, 5);
  Set("view_visible", 0.6, 7);
  EXPECT_TRUE(g_pCurrentRoom->m_pViews[7]->m_visible);
  Set("room_persistent", 1);
  EXPECT_EQ(Real("room_persistent"), 1.0);
  RValue caption;
  RefString_Create(&caption, "Title");
  Variable_BuiltIn_Set(inst, Variable_BuiltIn_Find("room_caption"), ARRAY_NO_INDEX, &caption);
  RValue_Destroy(&caption);
  RValue got = Get("room_caption");
  EXPECT_STREQ(got.pStr->m_pText, "Title");
  RValue_Destroy(&got);
  Set("room_caption", 3);
  got = Get("room_caption");
  EXPECT_STREQ(got.pStr->m_pText, "");
  RValue_Destroy(&got);
}

TEST_F(BuiltinTableTest, GlobalSettersWithChecks) {
  EXPECT_FALSE(Set("room_speed", 0.4));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Trying to set the room speed to a value <= 0.");
  EXPECT_TRUE(Set("room_speed", 0.6));
  EXPECT_EQ(g_GameClock.m_targetFPS.load(), 0.6);

  EXPECT_TRUE(Set("transition_kind", 3));
  EXPECT_EQ(Real("transition_kind"), 0.0);

  Set("score", 10.6);
  EXPECT_EQ(Real("score"), 11.0);
  Set("health", 12.25);
  EXPECT_EQ(Real("health"), 12.25);
  Set("show_score", 0.2);
  EXPECT_FALSE(g_fShowScore);
  EXPECT_TRUE(g_fShowScoreSet);

  Set("error_occurred", 0.5);
  EXPECT_EQ(Real("error_occurred"), 1.0);
  Set("font_texture_page_size", 2048.9);
  RValue page = Get("font_texture_page_size");
  EXPECT_EQ(RValue_Kind(&page), 0u + VALUE_INT64);
  EXPECT_EQ(page.v64, 2048);

  RValue caption;
  RefString_Create(&caption, "Score: ");
  Variable_BuiltIn_Set(inst, Variable_BuiltIn_Find("caption_score"), ARRAY_NO_INDEX, &caption);
  RValue_Destroy(&caption);  // the caption keeps its own reference
  RValue got = Get("caption_score");
  EXPECT_STREQ(got.pStr->m_pText, "Score: ");
  RValue_Destroy(&got);

  EXPECT_TRUE(std::isnan(Real("NaN")));
  EXPECT_TRUE(std::isinf(Real("infinity")));
  RValue p = Get("pointer_invalid");
  EXPECT_EQ(RValue_Kind(&p), 0u + VALUE_PTR);
  EXPECT_EQ(p.v64, -1);
}

TEST_F(BuiltinTableTest, PhysicsSettersReportWithoutBodyOrWorld) {
  const char* names[] = {"seeker"};
  SetObjectNames(names, 1);
  CInstance* body = new CInstance(0, 0, 100002, 0, false);
  GC_AddRoot(body);
  RValue v;
  RValue_InitReal(&v, 1);
  EXPECT_FALSE(Variable_BuiltIn_Set(body, Variable_BuiltIn_Find("phy_bullet"), ARRAY_NO_INDEX, &v));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0],
            "Can not set the physics property for object \"seeker\", as physics have not been enabled for this object.");
  // Position setters: nothing without a room, the world report with one.
  Reports().clear();
  EXPECT_TRUE(Variable_BuiltIn_Set(body, Variable_BuiltIn_Find("phy_position_x"), ARRAY_NO_INDEX, &v));
  EXPECT_TRUE(Reports().empty());
  g_pCurrentRoom = new CRoom();
  EXPECT_FALSE(Variable_BuiltIn_Set(body, Variable_BuiltIn_Find("phy_speed_y"), ARRAY_NO_INDEX, &v));
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Can not set any physics properties as physics has not been in this room.");

  Reports().clear();
  bool ok = true;
  Get("phy_col_normal_y", -1, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Invalid index passed to phy_col_normal_y -1");
  EXPECT_EQ(KindOf(Get("phy_rotation")), 0u + VALUE_UNDEFINED);
}

}  // namespace

// The sprite's frame count, size and origin follow the instance's sprite and
// scale; without a valid sprite every one reads 0.
TEST_F(BuiltinTableTest, SpriteSizesFollowTheInstancesSpriteAndScale) {
  Sprite_Init();
  const int32_t index = Sprite_New("spr_three");
  CSprite* s = Sprite_Get(index);
  s->num_subimages = 3;
  s->width = 16;
  s->height = 8;
  s->xoffset = 4;
  s->yoffset = 2;
  const char* names[] = {"image_number", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"};
  for (const char* n : names) EXPECT_EQ(Real(n), 0.0) << n;
  inst->sprite_index = index;
  inst->image_xscale = 2.0f;
  inst->image_yscale = -0.5f;
  const double expected[] = {3, 32, -4, 8, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Real(names[i]), expected[i]) << names[i];
  inst->sprite_index = index + 100;
  for (const char* n : names) EXPECT_EQ(Real(n), 0.0) << n;
  inst->sprite_index = -1;
  Sprite_FreeAll();
}
