#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Function/Function_Collision.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "support/CollisionRoom.h"
#include "support/RefValues.h"
#include "support/Values.h"

namespace {

using refvalues::RefOf;
using refvalues::RefPayload;
using testvalues::Bool;
using testvalues::Real;
using testvalues::Ref;

int64_t InstanceRef(const CInstance* i) { return RefPayload(REFTYPE_INSTANCE, i->i_id); }
const int64_t kNoone = RefPayload(REFTYPE_INSTANCE, -4);
const int64_t kTilemap = RefPayload(REFTYPE_TILEMAP, 7);

// Tilemap tests that count their calls and answer as told.
int s_tilemapCalls = 0;
bool s_tilemapAnswer = false;

class CollisionBuiltinsTest : public CollisionRoomTest {
 protected:
  void SetUp() override {
    CollisionRoomTest::SetUp();
    Run_AddBuiltins();
    s_tilemapCalls = 0;
    s_tilemapAnswer = false;
    g_CollisionTilemapTests = {};
    g_CollisionTilemapTests.CollisionRect = [](float, float, float, float, int64_t, bool) {
      ++s_tilemapCalls;
      return s_tilemapAnswer;
    };
    g_CollisionTilemapTests.PointPlace = [](float, float, int64_t) {
      ++s_tilemapCalls;
      return s_tilemapAnswer;
    };
  }
  void TearDown() override {
    g_CollisionTilemapTests = {};
    Function_Free();
    CollisionRoomTest::TearDown();
  }
  // The result of a call as a ref payload (or the real it returned).
  int64_t CallRef(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args), self);
    return RefOf(r.v);
  }
  double CallReal(const char* name, std::vector<RValue> args, CInstance* self = nullptr) {
    Value r;
    CallBuiltin(&r.v, name, std::move(args), self);
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_REAL) << name;
    return r->val;
  }
  // The list's entries as ref payloads.
  static std::vector<int64_t> Entries(int32_t list) {
    std::vector<int64_t> out;
    CDS_List* l = DsList_GetByIndex(list);
    for (int32_t i = 0; l && i < l->Size(); ++i) out.push_back(RefOf(*l->GetItem(i)));
    return out;
  }
  bool Reported(const std::string& text) {
    for (const std::string& r : Reports())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(CollisionBuiltinsTest, SingleResultQueriesReturnTheFirstHitOrNoone) {
  CInstance* coin = Make(40, 0, 1);
  CInstance* block = Make(0, 0, 0);
  const RValue coins = Real(1), all = Real(-3), coinRef = Ref(REFTYPE_INSTANCE, coin->i_id);
  struct Case {
    const char* name;
    std::vector<RValue> args;
    int64_t expected;
  } cases[] = {
      {"collision_point", {Real(44), Real(4), coins, Bool(true), Bool(false)}, InstanceRef(coin)},
      {"collision_point", {Real(20), Real(4), all, Bool(true), Bool(false)}, kNoone},
      {"collision_point", {Real(44), Real(4), coinRef, Bool(false), Bool(false)}, InstanceRef(coin)},
      {"collision_rectangle", {Real(30), Real(0), Real(50), Real(8), coins, Bool(false), Bool(false)}, InstanceRef(coin)},
      {"collision_rectangle", {Real(17), Real(0), Real(39), Real(8), all, Bool(false), Bool(false)}, kNoone},
      {"collision_circle", {Real(-4), Real(4), Real(6), Real(0), Bool(false), Bool(false)}, InstanceRef(block)},
      {"collision_ellipse", {Real(36), Real(0), Real(60), Real(9), coins, Bool(false), Bool(false)}, InstanceRef(coin)},
      {"collision_line", {Real(-10), Real(4), Real(70), Real(4), coins, Bool(false), Bool(false)}, InstanceRef(coin)},
      {"collision_line", {Real(-10), Real(40), Real(70), Real(40), all, Bool(false), Bool(false)}, kNoone},
      {"instance_position", {Real(44), Real(4), coins}, InstanceRef(coin)},
      {"instance_position", {Real(30), Real(4), all}, kNoone},
  };
  for (const Case& c : cases) EXPECT_EQ(CallRef(c.name, c.args), c.expected) << c.name;
}

TEST_F(CollisionBuiltinsTest, NotMeCountsOnlyForAnInstanceCaller) {
  CInstance* coin = Make(40, 0, 1);
  const std::vector<RValue> args = {Real(44), Real(4), Real(-3), Bool(false), Bool(true)};
  EXPECT_EQ(CallRef("collision_point", args, coin), kNoone);
  // From a struct (or no instance at all) nothing is left out.
  EXPECT_EQ(CallRef("collision_point", args, reinterpret_cast<CInstance*>(NewStruct())), InstanceRef(coin));
  EXPECT_EQ(CallRef("collision_point", args), InstanceRef(coin));
}

TEST_F(CollisionBuiltinsTest, TargetArraysAndTilemaps) {
  CInstance* coin = Make(40, 0, 1);
  Value targets;
  targets.v = refvalues::Array({Real(1), Ref(REFTYPE_TILEMAP, 7)});
  // The first element's hit comes before the tilemap is asked.
  EXPECT_EQ(CallRef("collision_rectangle", {Real(30), Real(0), Real(50), Real(8), targets.v, Bool(false), Bool(false)}),
            InstanceRef(coin));
  EXPECT_EQ(s_tilemapCalls, 0);
  // No instance there: the tilemap is tested and its ref is the hit.
  s_tilemapAnswer = true;
  EXPECT_EQ(CallRef("collision_rectangle", {Real(300), Real(0), Real(350), Real(8), targets.v, Bool(false), Bool(false)}),
            kTilemap);
  EXPECT_EQ(s_tilemapCalls, 1);
  EXPECT_EQ(CallReal("position_meeting", {Real(300), Real(4), Ref(REFTYPE_TILEMAP, 7)}), 1.0);
  // Without tilemap tests a tilemap meets nothing.
  g_CollisionTilemapTests = {};
  EXPECT_EQ(CallRef("collision_rectangle", {Real(300), Real(0), Real(350), Real(8), targets.v, Bool(false), Bool(false)}),
            kNoone);
  // A handle of another kind is reported with the builtin's name, then read
  // as a number.
  Reports().clear();
  EXPECT_EQ(CallRef("collision_point", {Real(44), Real(4), Ref(REFTYPE_DS_MAP, 1), Bool(false), Bool(false)}), InstanceRef(coin));
  EXPECT_TRUE(Reported("collision_point being called with handle that isn't a tilemap, instance or object 33554434"));
  Reports().clear();
  CallRef("collision_circle", {Real(44), Real(4), Real(2), Ref(REFTYPE_DS_MAP, 1), Bool(false), Bool(false)});
  EXPECT_TRUE(Reported("Collision test being called with handle"));
}

TEST_F(CollisionBuiltinsTest, ListQueriesCountFillAndOrder) {
  CInstance* far = Make(100, 0, 1);
  CInstance* near = Make(20, 0, 1);
  CInstance* child = Make(60, 0, 2);
  Value twice;
  twice.v = refvalues::Array({Real(1), Real(1)});
  const int32_t list = DsList_Create();
  // An object named twice counts each instance twice.
  EXPECT_EQ(CallReal("collision_rectangle_list",
                     {Real(0), Real(0), Real(200), Real(8), twice.v, Bool(false), Bool(false), Real(list), Bool(false)}),
            6.0);
  EXPECT_EQ(Entries(list).size(), 6u);
  // Ordered from the line's start, not its middle.
  DsList_Clear(list);
  EXPECT_EQ(CallReal("collision_line_list",
                     {Real(150), Real(4), Real(0), Real(4), Real(1), Bool(false), Bool(false), Real(list), Bool(true)}),
            3.0);
  EXPECT_EQ(Entries(list), (std::vector<int64_t>{InstanceRef(far), InstanceRef(child), InstanceRef(near)}));
  DsList_Clear(list);
  EXPECT_EQ(CallReal("collision_rectangle_list",
                     {Real(0), Real(0), Real(150), Real(8), Real(1), Bool(false), Bool(false), Real(list), Bool(true)}),
            3.0);
  // Nearest to the middle (75): the child at 60, then far at 100, near at 20.
  EXPECT_EQ(Entries(list), (std::vector<int64_t>{InstanceRef(child), InstanceRef(far), InstanceRef(near)}));
  // No such list: reported, and the result is left alone.
  Value r;
  CallBuiltin(&r.v, "collision_point_list", {Real(24), Real(4), Real(1), Bool(false), Bool(false), Real(99), Bool(false)});
  EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
  EXPECT_TRUE(Reported("Data structure with index does not exist."));
  DsList_DestroyIndex(list);
}

TEST_F(CollisionBuiltinsTest, PlacementBuiltins) {
  CInstance* mover = Make(0, 0, 1);
  CInstance* wall = Make(16, 0, 0);
  CInstance* coin = Make(0, 20, 1);
  EXPECT_EQ(CallReal("place_meeting", {Real(0), Real(0), Real(-1)}, mover), 0.0);  // never meets itself
  EXPECT_EQ(CallReal("place_meeting", {Real(2), Real(0), Real(0)}, mover), 1.0);
  EXPECT_EQ(CallReal("place_free", {Real(2), Real(0)}, mover), 0.0);
  EXPECT_EQ(CallReal("place_free", {Real(0), Real(8)}, mover), 1.0);
  EXPECT_EQ(CallReal("place_empty", {Real(0), Real(8)}, mover), 0.0);
  EXPECT_EQ(CallReal("place_empty", {Real(0), Real(8), Real(0)}, mover), 1.0);
  EXPECT_EQ(CallRef("instance_place", {Real(2), Real(0), Real(-3)}, mover), InstanceRef(wall));
  const int32_t list = DsList_Create();
  EXPECT_EQ(CallReal("instance_place_list", {Real(0), Real(8), Real(-3), Real(list), Bool(false)}, mover), 1.0);
  EXPECT_EQ(Entries(list), std::vector<int64_t>{InstanceRef(coin)});
  DsList_DestroyIndex(list);
  EXPECT_EQ(CallReal("position_empty", {Real(30), Real(4)}, mover), 0.0);
  EXPECT_EQ(CallReal("position_empty", {Real(60), Real(4)}, mover), 1.0);
  EXPECT_EQ(CallReal("position_meeting", {Real(4), Real(4), Real(-1)}, mover), 1.0);
  // A caller that is not an instance is reported and meets nothing.
  Reports().clear();
  EXPECT_EQ(CallReal("place_meeting", {Real(2), Real(0), Real(0)}), 0.0);
  EXPECT_EQ(CallRef("instance_place", {Real(2), Real(0), Real(0)}), kNoone);
  EXPECT_EQ(CallReal("place_free", {Real(2), Real(0)}), 1.0);
  EXPECT_TRUE(Reported("current self is not an instance"));
}

TEST_F(CollisionBuiltinsTest, SnappedAndDistances) {
  CInstance* me = Make(32.0005f, 8, 1);
  struct Case {
    float x, h, v;
    double expected;
  } snaps[] = {{32.0005f, 16, 0, 1}, {32.002f, 16, 0, 0}, {33, 0, 0, 1}, {33, -4, 0, 1}, {32, 16, 3, 0}};
  for (const Case& c : snaps) {
    me->SetPosition(c.x, 8);
    EXPECT_EQ(CallReal("place_snapped", {Real(c.h), Real(c.v)}, me), c.expected) << c.x << " " << c.h;
  }
  me->SetPosition(0, 0);
  EXPECT_EQ(CallReal("distance_to_point", {Real(8), Real(8)}, me), 0.0);
  EXPECT_DOUBLE_EQ(CallReal("distance_to_point", {Real(19), Real(20)}, me), 5.0);
  EXPECT_EQ(CallReal("distance_to_object", {Real(1)}, me), 1000000.0);  // only the caller
  Make(19, 20, 2);
  EXPECT_FLOAT_EQ(static_cast<float>(CallReal("distance_to_object", {Real(1)}, me)), 5.0f);
  Reports().clear();
  Value r;
  CallBuiltin(&r.v, "distance_to_point", {Real(1), Real(1)});
  EXPECT_TRUE(Reported("distance_to_point() can only be called from an instance"));
  EXPECT_EQ(CallReal("distance_to_object", {Real(1)}), 1000000.0);
}

}  // namespace
