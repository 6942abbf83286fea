// The pushable parent (zone push, drawn displaced, carried by region
// moves) and the update-queue parent (priorities, tile, carried by tiles).
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "tests/game/core/battle/BattleFixture.h"

namespace {

class ParentsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    MakeArena(24, 14);
    SetGlobal("zone_push_x", Array({0, 5}));
    SetGlobal("zone_push_y", Array({0, 4}));
    SetGlobal("zone_push_z", Array({0, 10}));
    SetGlobal("zone_base_depth", Array({0, 50}));
    SetTile("tile_map_zone", 3, 2, 1);
  }
  static V At(const V& target, const char* var) { return Builtin("variable_instance_get", {target, V(var)}); }
  static V Make(int object, double x, double y) {
    CInstance* inst = Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  static void Perform(const V& instance, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(instance), InstanceOf(instance), type, number);
  }
};

TEST_F(ParentsTest, APushableObjectIsDrawnDisplacedByItsZoneAndStaysOnTheGridOtherwise) {
  const V o = Make(par_push_object, 48, 32);
  EXPECT_EQ(Field(o, "prev_zone").Num(), 1);
  EXPECT_EQ(Field(o, "push_snapped").Num(), 1);
  EXPECT_EQ(Field(o, "push_on_grid").Num(), 0.5);
  Perform(o, EVENT_TYPE_DRAW, 72);
  EXPECT_EQ(At(o, "x").Num(), 53);
  EXPECT_EQ(At(o, "y").Num(), 26);
  Perform(o, EVENT_TYPE_DRAW, 73);
  EXPECT_EQ(At(o, "x").Num(), 48);
  EXPECT_EQ(At(o, "y").Num(), 32);
  // Its end step: the zone's base depth less one.
  Perform(o, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(At(o, "depth").Num(), 49);
  const V still = Make(par_push_object, 0, 0);
  Perform(still, EVENT_TYPE_DRAW, 72);
  EXPECT_EQ(At(still, "x").Num(), 0);
  EXPECT_EQ(At(still, "y").Num(), 0);
}

TEST_F(ParentsTest, AnUpdateQueueMemberStartsOutOfEveryPhaseOnItsTileAndIsCarriedByWholeTiles) {
  const V m = Make(par_global_update_object, 40, 24);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(BattleTest::At(Field(m, "ev_priority"), p), -1);
  EXPECT_EQ(Field(m, "dt").Num(), 0);
  EXPECT_EQ(Field(m, "gx").Num(), 2);  // round(2.5)
  EXPECT_EQ(Field(m, "gy").Num(), 2);  // round(1.5)
  EXPECT_EQ(Field(m, "prev_zone").Num(), 0);
  const V move = Field(m, "push_on_grid");
  Builtin("method_call", {move, Values({V(1), V(-1)})});
  EXPECT_EQ(At(m, "x").Num(), 56);
  EXPECT_EQ(At(m, "y").Num(), 8);
  EXPECT_EQ(Field(m, "gx").Num(), 3);
  EXPECT_EQ(Field(m, "gy").Num(), 1);
  SetField(m, "on_grid", V(0));
  Builtin("method_call", {move, Values({V(1), V(1)})});
  EXPECT_EQ(At(m, "x").Num(), 56);
  EXPECT_EQ(Field(m, "gx").Num(), 3);
}

}  // namespace
