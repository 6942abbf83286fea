// The round's soft blocks and items: thinning, treasure spots, hidden
// items by zone, hyper targets, the adapted item table; random item and
// mount outcomes; the item legality of a stage.
#include <map>

#include "tests/game/core/battle/BattleFixture.h"

namespace {

class SoftTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Grid arrays as large as the room (24 x 14), a 9 x 5 active map.
    MakeArena(24, 14);
    SetGlobal("active_map_w", V(9.0));
    SetGlobal("active_map_h", V(5.0));
    SetGlobal("active_map_w_minus_1", V(8.0));
    SetGlobal("active_map_h_minus_1", V(4.0));
    SetGlobal("is_online_mode", V(false));
    SetGlobal("treasury_mode", V(false));
    SetGlobal("game_rule", ScriptIndexOf("rule_battle_survival"));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("item_spawn_setting", Zeros(128));
    SetGlobal("item_zizir_min", V(0.0));
    SetGlobal("item_zizir_max", V(0.0));
    SetGlobal("item_zizir_in_egg", Zeros(32));
    SetGlobal("map_soft_number", V(99.0));
    SetGlobal("hyper_target", V(3.0));
  }
  // Run as the rules' room-start hooks run it: with an instance as self.
  static void PrepareSoft() { Script("game_prepare_soft", {}, Caller()); }
  static void Count(int item, double n) { Builtin("array_set", {Global("item_spawn_setting"), V(item), V(n)}); }
  static void Soft(std::initializer_list<std::pair<int, int>> tiles, double kind = 2) {
    for (auto [gx, gy] : tiles) SetTile("tile_map_kind1", gx, gy, kind);
  }
  static V BomberAt(int gx, int gy) {
    const V b = NewInstance(obj_bomber);
    SetField(b, "gx", V(static_cast<double>(gx)));
    SetField(b, "gy", V(static_cast<double>(gy)));
    return b;
  }
  static int Softs() {
    int n = 0;
    for (int gx = 0; gx < 24; ++gx)
      for (int gy = 0; gy < 14; ++gy) n += Tile("tile_map_kind1", gx, gy) == 2;
    return n;
  }
};

TEST_F(SoftTest, ThinningLeavesTheStagesCountAndFullPowerHidesNothing) {
  Soft({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, 3}, {2, 3}, {3, 3}});
  SetGlobal("map_soft_number", V(5.0));
  Count(1, 4);
  NewInstance(obj_full_power_marker);
  PrepareSoft();
  EXPECT_EQ(Softs(), 5);
  for (int gx = 0; gx < 9; ++gx)
    for (int gy = 0; gy < 5; ++gy) EXPECT_EQ(Tile("tile_map_param1", gx, gy), 0);
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
}

TEST_F(SoftTest, TreasureSpotsReceiveTheItemsInterleavedByNumber) {
  SetGlobal("treasury_mode", V(true));
  Soft({{2, 2}, {4, 2}, {6, 2}, {7, 3}}, 28);
  Count(1, 2);
  Count(2, 1);
  PrepareSoft();
  std::vector<double> items;
  for (int32_t i = 0; i < Instance_Number(obj_item); ++i) {
    const V item = Inst(Builtin("instance_find", {V(obj_item), V(i)}));
    items.push_back(Field(item, "item").Num());
    EXPECT_EQ(Field(item, "state").Num(), 1);
  }
  // with order is the newest first: made as 1, 2, 1.
  EXPECT_EQ(items, (std::vector<double>{1, 2, 1}));
}

// Column 2 walls the bomber in: its blocks are near, (3, 2) beside them
// middle, (6, 2) behind hard blocks far; the border block never hides.
TEST_F(SoftTest, HiddenItemsGoByZoneFarFirstItemsToTheFarZone) {
  Soft({{2, 1}, {2, 2}, {2, 3}, {3, 2}, {6, 2}, {8, 2}});
  Soft({{5, 1}, {5, 2}, {5, 3}}, 1);
  BomberAt(1, 2);
  Count(3, 1);   // speed up: far first, placed first (lowest number)
  Count(64, 2);  // kick: near or middle once the far zone is used up
  Builtin("random_set_seed", {V(9)});
  PrepareSoft();
  EXPECT_EQ(Tile("tile_map_param1", 6, 2), 3);
  EXPECT_EQ(Tile("tile_map_param1", 8, 2), 0);
  std::map<double, int> hidden;
  for (auto [gx, gy] : std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {3, 2}})
    ++hidden[Tile("tile_map_param1", gx, gy)];
  EXPECT_EQ(hidden[64], 2);
}

TEST_F(SoftTest, WithoutBombersEveryInnerBlockIsFar) {
  Soft({{2, 1}, {2, 2}});
  Count(1, 1);
  Count(2, 1);
  PrepareSoft();
  EXPECT_EQ(Tile("tile_map_param1", 2, 1) + Tile("tile_map_param1", 2, 2), 3);
}

// Too few blocks for the hyper targets: the blocks become targets, the
// layout goes to the log; no file, no dialog.
TEST_F(SoftTest, AShortageOfHyperTargetsIsLoggedWithoutAFileOrADialog) {
  SetGlobal("game_rule", ScriptIndexOf("rule_battle_hyper"));
  SetGlobal("hyper_target", V(3.0));
  Soft({{3, 1}, {4, 3}});
  ConsoleText().clear();
  PrepareSoft();
  EXPECT_EQ(Tile("tile_map_param1", 3, 1), 126);
  EXPECT_EQ(Tile("tile_map_param1", 4, 3), 126);
  EXPECT_NE(ConsoleText().find("tile[3,1] - softblock - HYPER TARGET"), std::string::npos);
  EXPECT_EQ(ConsoleText().find("hacked"), std::string::npos);
  EXPECT_FALSE(static_cast<bool>(Builtin("file_exists", {V("hypererror.txt")})));
}

TEST_F(SoftTest, TheItemTableDrawsTheEggsAlwaysAndDropsSpeedItemsForSpeedScaling) {
  Count(3, 2);
  Count(6, 1);
  Count(9, 1);
  Count(113, 7);
  SetGlobal("item_zizir_min", V(2.7));
  SetGlobal("item_zizir_max", V(4.0));
  SetGlobal("speed_scaling", V(2.0));
  SetGlobal("game_rule", ScriptIndexOf("rule_battle_hyper"));
  SetGlobal("hyper_target", V(4.0));
  Builtin("random_set_seed", {V(1)});
  const V table = Script("get_adapted_item_table");
  const double after = Builtin("random", {V(1)}).Num();
  Builtin("random_set_seed", {V(1)});
  Builtin("irandom_range", {V(2), V(4)});
  EXPECT_EQ(Builtin("random", {V(1)}).Num(), after);
  EXPECT_EQ(At(table, 113), 0);  // no mount can hatch
  EXPECT_EQ(At(table, 3) + At(table, 6) + At(table, 9), 0);
  EXPECT_EQ(At(table, 126), 4);
  Builtin("array_set", {Global("item_zizir_in_egg"), V(1), V(1.0)});
  const double eggs = At(Script("get_adapted_item_table"), 113);
  EXPECT_TRUE(eggs >= 2 && eggs <= 4) << eggs;
}

// --- random items and mounts ------------------------------------------------------

class OutcomeTest : public SoftTest {
 protected:
  void SetUp() override {
    SoftTest::SetUp();
    m_control = NewInstance(obj_control);
    SetGlobal("bomber_active", Zeros(32));
    SetGlobal("random_item_possibility", Zeros(128));
    SetGlobal("debugging", V(false));
    V handicaps = Builtin("array_create", {V(32), V(0)});
    for (int p = 0; p < 32; ++p) Builtin("array_set", {handicaps, V(p), Zeros(128)});
    SetGlobal("bomber_handicap", handicaps);
    // The rule bans the skull and tri fire up.
    const V bans = Builtin("ds_map_create", {});
    for (int item : {13, 5}) Builtin("ds_map_add", {bans, V(item), V(1)});
    Builtin("ds_map_set", {Global("db_rules_to_item_ban_map"), Global("game_rule"), bans});
  }
  static void Weight(int item, double w) { Builtin("array_set", {Global("random_item_possibility"), V(item), V(w)}); }
  static void RandomItems(int p, double n) {
    Builtin("array_set", {V(Global("bomber_handicap")[p]), V(123), V(n)});
    Builtin("array_set", {Global("bomber_active"), V(p), V(true)});
  }
  std::vector<std::vector<double>> Results() {
    std::vector<std::vector<double>> out;
    const V results = Field(m_control, "RanItem_results");
    for (int32_t i = 0; i < Builtin("array_length", {results}).Int(); ++i)
      out.push_back({At(results[i], 0), At(results[i], 1), At(results[i], 2)});
    return out;
  }
  V Outcome() { return Script("game_prepare_determine_RanItem_outcome", {}, InstanceOf(m_control)); }
  V m_control;
};

TEST_F(OutcomeTest, DrawingAGroupMemberTakesTheWholeGroupOutOfThatPlayersList) {
  Weight(16, 1);   // remocon, group 2
  Weight(17, 1);   // penetration bomb, group 2
  Weight(123, 5);  // never a result of itself
  Weight(5, 9);    // banned now
  RandomItems(2, 2);
  EXPECT_TRUE(static_cast<bool>(Outcome()));
  const auto results = Results();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0][2] == 16 || results[0][2] == 17);
  EXPECT_EQ(results[1], (std::vector<double>{2, 1, 0}));  // the list ran dry
  EXPECT_EQ(Instance_Number(obj_random_item_display), 1);
}

TEST_F(OutcomeTest, ABannedSkullStillEntersThePoolAndNoHandicapMeansNoDisplay) {
  Weight(13, 1);
  RandomItems(0, 1);
  Outcome();
  EXPECT_EQ(Results(), (std::vector<std::vector<double>>{{0, 0, 13}}));
  Builtin("array_set", {V(Global("bomber_handicap")[0]), V(123), V(0.0)});
  Builtin("instance_destroy", {V(obj_random_item_display)});
  SetField(m_control, "RanItem_results", Zeros(0));
  EXPECT_FALSE(static_cast<bool>(Outcome()));
  EXPECT_EQ(Instance_Number(obj_random_item_display), 0);
}

// Online: slot j of player p indexes the pool by start_seed[(p + 7j) mod 5]
// + x * j + floor(y / 2) + 11p.
TEST_F(OutcomeTest, OnlineTheOutcomeFollowsTheStartSeedsAndTheControllersPlace) {
  for (int item : {20, 21, 22, 23}) Weight(item, 1);  // 20..23: not in one group
  SetGlobal("is_online_mode", V(true));
  const V online = NewInstance(obj_online);
  SetField(online, "start_seed", Array({0, 0, 1, 0, 3}));
  Builtin("variable_instance_set", {m_control, V("x"), V(1.0)});
  Builtin("variable_instance_set", {m_control, V("y"), V(5.0)});
  RandomItems(2, 2);
  Outcome();
  const auto results = Results();
  ASSERT_EQ(results.size(), 2u);
  // floor(1 + 0 + 2 + 22) mod 4 = 1: item 21, then 21's group (if any) goes.
  EXPECT_EQ(results[0][2], 21);
}

TEST_F(OutcomeTest, TheMountPoolCoversOnlyWhatBothTablesHold) {
  const V b = NewInstance(obj_bomber);
  SetField(b, "player", V(1.0));
  SetGlobal("random_zizir_possibility", Array({0, 0, 2}));
  Script("game_prepare_determine_RanZizir_outcome", {V(false)}, InstanceOf(b));
  EXPECT_EQ(Field(b, "steed").Num(), 3);  // db_zizir_list[2]
  SetGlobal("random_zizir_possibility", Array({0, 0, 0}));
  Script("game_prepare_determine_RanZizir_outcome", {V(false)}, InstanceOf(b));
  EXPECT_EQ(Field(b, "steed").Num(), 0);
}

// --- item legality ------------------------------------------------------------------

TEST_F(SoftTest, OnlineAMappedItemAddsItsCountCappedAt99AndBansComeAfter) {
  SetGlobal("is_online_mode", V(true));
  const V online = Global("db_item_online_map");
  Builtin("ds_map_set", {online, V(30), V(27)});  // rc bomb -> magnet bomb
  Builtin("ds_map_set", {online, V(113), V(-1)});
  Count(30, 60);
  Count(27, 50);
  Count(40, 3);
  SetGlobal("item_zizir_min", V(1.0));
  SetGlobal("item_zizir_max", V(2.0));
  Script("ensure_online_item_legality");
  EXPECT_EQ(At(Global("item_spawn_setting"), 30), 0);
  EXPECT_EQ(At(Global("item_spawn_setting"), 27), 99);
  EXPECT_EQ(At(Global("item_spawn_setting"), 40), 3);
  EXPECT_EQ(Global("item_zizir_max").Num(), 0);
  // The rule's bans: counts above 0 of banned items go.
  const V bans = Builtin("ds_map_create", {});
  Builtin("ds_map_add", {bans, V(27), V(1)});
  Builtin("ds_map_set", {Global("db_rules_to_item_ban_map"), Global("game_rule"), bans});
  Script("ensure_item_legality");
  EXPECT_EQ(At(Global("item_spawn_setting"), 27), 0);
  EXPECT_EQ(At(Global("item_spawn_setting"), 40), 3);
}

TEST_F(SoftTest, OfflineTheEggRangeIsNeverTouched) {
  Builtin("ds_map_set", {Global("db_item_online_map"), V(113), V(-1)});
  Builtin("ds_map_set", {Global("db_item_local_map"), V(70), V(-1)});
  Count(70, 4);
  SetGlobal("item_zizir_max", V(2.0));
  Script("ensure_online_item_legality");
  EXPECT_EQ(Global("item_zizir_max").Num(), 2);
  EXPECT_EQ(At(Global("item_spawn_setting"), 70), 0);
}

}  // namespace
