// Zone pushes of riding instances, the instance and stage context queries
// and the private random sequences of stage gimmicks.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "tests/game/core/GridFixture.h"

namespace {

// --- zone push ----------------------------------------------------------------------

class ZonePushTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    MakeArena();  // the room (24 x 14 tiles) is larger than the zone map
    for (const char* table : {"zone_push_x", "zone_push_y", "zone_push_z"}) SetGlobal(table, Zeros(32));
    SetGlobal("zone_push_adapt", V(1.0));
    m_self = Holder();
    Lock(0, 0, 0, 0);
  }
  void Lock(double zone, double x, double y, double z) {
    SetOwn(m_self, "prev_zone", V(zone));
    SetOwn(m_self, "push_snapped", V(1.0));
    SetOwn(m_self, "push_x", V(x));
    SetOwn(m_self, "push_y", V(y));
    SetOwn(m_self, "push_z", V(z));
  }
  static void ZonePush(int zone, double x, double y, double z) {
    SetEntry("zone_push_x", zone, x);
    SetEntry("zone_push_y", zone, y);
    SetEntry("zone_push_z", zone, z);
  }
  void Push(double x, double y) { Script("get_zone_push", {V(x), V(y)}, m_self); }
  std::vector<double> State() const {
    return {Own(m_self, "prev_zone").Num(), Own(m_self, "push_snapped").Num(), Own(m_self, "push_x").Num(),
            Own(m_self, "push_y").Num(), Own(m_self, "push_z").Num()};
  }

  XevObjectBase* m_self = nullptr;
};

TEST_F(ZonePushTest, ALockedInstanceCopiesItsZoneAndPositionsMapToRoomTiles) {
  Push(40, 40);
  EXPECT_EQ(State(), (std::vector<double>{0, 1, 0, 0, 0}));
  SetTile("tile_map_zone", 2, 0, 3);
  ZonePush(3, 5, 6, 7);
  for (double x : {24.0, 40.0}) {  // 1.5 and 2.5 tiles: both column 2
    Lock(3, 0, 0, 0);
    Push(x, -30);
    EXPECT_EQ(State(), (std::vector<double>{3, 1, 5, 6, 7})) << x;
  }
  // Left of the room is column 0; past the zone map the tile is ground.
  Lock(3, 5, 6, 7);
  Push(-50, 0);
  EXPECT_EQ(State()[0], 0);
  Lock(3, 5, 6, 7);
  Push(10000, 0);
  EXPECT_EQ(State()[0], 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ZonePushTest, BelowTwiceTheRoomHeightNothingChanges) {
  MakeArena(kW, 14);  // the room's last row (13) in the zone map
  SetTile("tile_map_zone", 2, 13, 3);
  Push(40, 449);
  EXPECT_EQ(State()[0], 0);
  Push(40, 448);
  EXPECT_EQ(State()[0], 3);
}

TEST_F(ZonePushTest, AChangeBetweenZonesEasesInFasterAndFaster) {
  SetTile("tile_map_zone", 5, 5, 2);
  ZonePush(2, 10, 0, 0);
  Push(80, 80);  // the change only: same height
  EXPECT_EQ(State(), (std::vector<double>{2, 0, 0, 0, 0}));
  Push(80, 80);
  EXPECT_DOUBLE_EQ(State()[2], 1);
  EXPECT_DOUBLE_EQ(State()[1], 0.025);
  Push(80, 80);
  EXPECT_DOUBLE_EQ(State()[2], 1 + 1.075);
  // Close to the end the sum is cut at 1 and the next call copies.
  SetOwn(m_self, "push_snapped", V(0.99));
  SetOwn(m_self, "push_x", V(0.0));
  Push(80, 80);
  EXPECT_EQ(State()[1], 1);
  EXPECT_NEAR(State()[2], 0.99 * 3 + 1, 1e-9);
  Push(80, 80);
  EXPECT_EQ(State()[2], 10);
  // Within 0.5 in three dimensions locks at once.
  SetOwn(m_self, "push_snapped", V(0.0));
  SetOwn(m_self, "push_x", V(8.6));
  Push(80, 80);
  EXPECT_EQ(State()[1], 1);
}

TEST_F(ZonePushTest, AChangeOfHeightTakesZAtOnceAndFarAxesJump) {
  SetTile("tile_map_zone", 5, 5, 3);
  ZonePush(3, 20, 5, 8);
  Push(80, 80);
  EXPECT_EQ(State(), (std::vector<double>{3, 0, 20, 0, 8}));
  // Easing, an axis 14 or more away jumps while the others ease.
  SetOwn(m_self, "push_x", V(-20.0));
  Push(80, 80);
  EXPECT_EQ(State()[2], 20);
  EXPECT_DOUBLE_EQ(State()[3], 1);
  // On a passage tile the old zone's push is kept and the zone not changed.
  Lock(1, 0, 0, 0);
  ZonePush(1, 3, 4, 0);
  SetTile("tile_map_kind2", 5, 5, 768);
  Push(80, 80);
  EXPECT_EQ(State(), (std::vector<double>{1, 1, 3, 4, 0}));
}

TEST_F(ZonePushTest, SnapLocksAndTheLerpGoesPartWay) {
  SetTile("tile_map_zone", 5, 5, 4);
  ZonePush(4, 8, -8, 2);
  SetOwn(m_self, "push_snapped", V(0.3));
  Script("snap_zone_push", {V(5.0), V(5.0)}, m_self);
  EXPECT_EQ(State(), (std::vector<double>{4, 1, 0, 0, 0}));
  Push(80, 80);
  EXPECT_EQ(State(), (std::vector<double>{4, 1, 8, -8, 2}));
  for (auto [t, x, y, z] : {std::tuple{0.0, 2.0, 2.0, 2.0}, {1.0, 8.0, -8.0, 2.0}, {0.5, 5.0, -3.0, 2.0}}) {
    Script("get_zone_push_lerp", {V(2.0), V(2.0), V(2.0), V(80.0), V(80.0), V(t)}, m_self);
    EXPECT_EQ(State(), (std::vector<double>{4, 1, x, y, z})) << t;
  }
}

// --- instance and stage queries ----------------------------------------------------

class ContextTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    MakeArena();
  }
};

TEST_F(ContextTest, InstancesComeInReadingOrder) {
  V empty = Script("get_array_of_all_instances_position_sorted", {V(obj_warp)});
  EXPECT_EQ(Builtin("array_length", {empty}).Num(), 0);
  NewAt(obj_warp, 32, 48);
  NewAt(obj_warp, 16, 48);
  NewAt(obj_warp, 64, 16);
  V sorted = Script("get_array_of_all_instances_position_sorted", {V(obj_warp)});
  ASSERT_EQ(Builtin("array_length", {sorted}).Num(), 3);
  std::vector<std::pair<double, double>> at;
  for (int i = 0; i < 3; ++i) {
    CInstance* inst = Instance_FindById(V(sorted[i]).Int());
    ASSERT_NE(inst, nullptr);
    at.emplace_back(inst->x, inst->y);
  }
  EXPECT_EQ(at, (std::vector<std::pair<double, double>>{{64, 16}, {16, 48}, {32, 48}}));
}

TEST_F(ContextTest, AStepGivesItsDirectionAlsoAcrossAPassage) {
  PassageTile(0, 0, 5, 3);
  SetPassage(3, 16 * kW - 33, 0, 0);
  struct {
    double x2, y2, dir;
  } cases[] = {
      {6, 6, 1},  {6, 7, 0}, {7, 6, 1}, {6, 5, 2}, {5, 6, 3},  // the same tile, then the four neighbours
      {7, 5, 2}, {5, 5, 2}, {5, 7, 0}, {7, 7, 0},              // diagonals
  };
  for (const auto& c : cases) EXPECT_EQ(Script("get_dir_from_tiles", {V(6.0), V(6.0), V(c.x2), V(c.y2)}).Num(), c.dir) << c.x2 << "," << c.y2;
  EXPECT_EQ(Script("get_dir_from_tiles", {V(1.0), V(5.0), V(13.0), V(5.0)}).Num(), 3);  // through the wrap edge
  EXPECT_EQ(Script("get_dir_from_tiles", {V(1.0), V(6.0), V(10.0), V(6.0)}).Num(), 1);  // far: by the angle
}

TEST_F(ContextTest, DepthFollowsYAndTheZoneBase) {
  SetGlobal("zone_base_dynamic_depth", Zeros(32));
  const V inst = NewAt(obj_warp, 0, 0);
  CInstance* self = InstanceOf(inst);
  EXPECT_EQ(Script("get_dynamic_depth", {V(40.0), V(100.0)}, self).Num(), -108);
  EXPECT_EQ(self->depth, -108);
  EXPECT_EQ(Script("get_dynamic_depth", {V(40.0), V(100.5)}, self).Num(), -108);
  EXPECT_EQ(self->depth, -108.5);
  EXPECT_EQ(Field(inst, "__depth").Num(), -108);
  SetTile("tile_map_zone", 2, 6, 2);
  SetEntry("zone_base_dynamic_depth", 2, 50);
  EXPECT_EQ(Script("get_dynamic_depth", {V(40.0), V(100.0)}, self).Num(), -58);
}

TEST_F(ContextTest, TheFirstLocalBomberAndTheRulesOverrideFile) {
  V control = Builtin("array_create", {V(32), V(-1)});
  SetGlobal("bomber_online_control", control);
  EXPECT_EQ(Script("get_first_index_local_bombers").Num(), 0);
  SetEntry("bomber_online_control", 5, 1);
  SetEntry("bomber_online_control", 3, 0);
  EXPECT_EQ(Script("get_first_index_local_bombers").Num(), 3);

  auto rule = [](const char* script) { SetGlobal("game_rule", V(static_cast<double>(Script_FindByName(script)))); };
  rule("rule_battle_paint");
  EXPECT_EQ(Text(Script("get_rule_context_stage_filename", {Str("rm_x")})), "PAINT_rm_x");
  rule("rule_battle_royale");
  EXPECT_EQ(Text(Script("get_rule_context_stage_filename", {V(0.0)})), "ROYALE_rm_start");
  rule("rule_battle_survival");
  EXPECT_EQ(Text(Script("get_rule_context_stage_filename", {Str("rm_x")})), "rm_x");
}

// --- private random sets -----------------------------------------------------------

class PrivateRandomTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // Row r, place c holds r * 64 + c + 1.
    V table;
    for (int r = 0; r < 64; ++r) {
      V row;
      for (int c = 0; c < 64; ++c) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(row), c), r * 64 + c + 1);
      RValue_ArraySet(qtx::Raw(table), qtx::Raw(row), nullptr, r);
    }
    SetGlobal("pseudoran", table);
  }
  static double Draw(XevObjectBase* self, double n) { return Script("pirandom", {V(n)}, self).Num(); }
  static void Init(XevObjectBase* self, double n) { Script("prandom_init", {V(n)}, self); }
};

TEST_F(PrivateRandomTest, ASequenceReadsTheTableRowByRowAndWraps) {
  XevObjectBase* a = Holder();
  Init(a, 65);
  EXPECT_EQ(Own(a, "pran_set").Num(), 1);
  EXPECT_EQ(Own(a, "pran_value").Num(), 0);
  EXPECT_EQ(Draw(a, 100000), 65);  // above every number: the number itself
  Init(a, 63);
  SetOwn(a, "pran_value", V(62.0));
  EXPECT_EQ(Draw(a, 100000), 4095);
  EXPECT_EQ(Draw(a, 100000), 4096);
  EXPECT_EQ(Own(a, "pran_set").Num(), 0);
  EXPECT_EQ(Own(a, "pran_value").Num(), 0);
  EXPECT_EQ(Draw(a, 100000), 1);
  EXPECT_EQ(Draw(a, 1), 0);
  EXPECT_EQ(Draw(a, 2), 3 % 2);
}

TEST_F(PrivateRandomTest, EqualStartsGiveEqualSequencesAndLeaveTheSharedSeed) {
  SetGlobal("seed", V(12345.0));
  XevObjectBase* a = Holder();
  XevObjectBase* b = Holder();
  Init(a, 7);
  Init(b, 7);
  std::vector<double> first, second;
  for (int i = 0; i < 70; ++i) first.push_back(Draw(a, 5 + i % 3));
  for (int i = 0; i < 70; ++i) second.push_back(Draw(b, 5 + i % 3));
  EXPECT_EQ(first, second);
  EXPECT_EQ(Global("seed").Num(), 12345);
  for (int i = 0; i < 20; ++i) {
    const double set = Script("prandom_get_random_set").Num();
    EXPECT_TRUE(set >= 0 && set <= 63 && set == static_cast<int>(set)) << set;
  }
}

TEST_F(PrivateRandomTest, ADrawModuloZeroGivesZeroAndANegativeStartNamesARow) {
  XevObjectBase* a = Holder();
  Init(a, 0);
  EXPECT_EQ(Draw(a, 0), 0);
  EXPECT_EQ(Own(a, "pran_value").Num(), 1);  // the sequence still advances
  EXPECT_EQ(Draw(a, 1000), 2);
  Init(a, -1);
  EXPECT_EQ(Own(a, "pran_set").Num(), 63);
  EXPECT_EQ(Draw(a, 100000), 63 * 64 + 1);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
