// Starting items and handicaps; item loss as the inverse of pickup.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class ItemLossTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetGlobal("max_bombs", V(8.0));
    SetGlobal("max_fire_range", V(8.0));
    SetGlobal("max_speed", V(8.0));
    SetGlobal("healthbar_mode", V(0.0));
    SetGlobal("skull_type", V(false));
    SetGlobal("nes_mode", V(false));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("time_flux", V(1.0));
    SetGlobal("item_spawn_setting", Zeros(128));
    SetGlobal("item_proof", V(0.0));
    V handicap;
    for (int p = 0; p < 4; ++p) RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(handicap), p), qtx::Raw(Zeros(128)));
    SetGlobal("bomber_handicap", handicap);
    SetGlobal("bomber_handicap_steed", Zeros(4));
  }

 public:
  static void SetHandicap(int player, int kind, double n) {
    V handicap = Global("bomber_handicap");
    V row = handicap[player];
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(row), kind), n);
    RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(handicap), player), qtx::Raw(row));
    SetGlobal("bomber_handicap", handicap);
  }
  static void SetSpawn(int kind, double n) {
    V spawn = Global("item_spawn_setting");
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(spawn), kind), n);
    SetGlobal("item_spawn_setting", spawn);
  }
  static V Lose(const V& b, double kind) { return On(b, "bmbr_lose_item", {V(kind)}); }
  static V Inherit(const V& b, bool reset, double player, bool extras, bool health, bool stage) {
    return On(b, "bmbr_item_inherit_handicap", {V(reset), V(player), V(extras), V(health), V(stage)});
  }
};

// --- starting items ----------------------------------------------------------------

TEST_F(ItemLossTest, AFreshBomberHasTheStartPowers) {
  V b = NewBomber();
  SetField(b, "pr_bomb_kick", V(1.0));
  SetField(b, "pr_bombtype_salt", V(1.0));
  On(b, "bmbr_item_initial_state");
  for (const auto& [name, value] :
       std::vector<std::pair<const char*, double>>{{"pr_bombs", 1}, {"pr_max_bombs", 1}, {"pr_fire", 2},
                                                   {"prediction_range", 2}, {"pr_speed", 1}, {"pr_bomb_kick", 0},
                                                   {"pr_view_fire_range", 0}, {"pr_grapple", 0}, {"pr_bombtype_salt", 0}})
    EXPECT_EQ(Num(b, name), value) << name;
  EXPECT_EQ(Field(b, "steed").Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(Num(b, "steed"), 0);
}

TEST_F(ItemLossTest, FullPowerItemsAreGivenButNotCountedAndSoftFullPowerOnesAre) {
  SetSpawn(2, 3);
  SetSpawn(64, 2);
  SetSpawn(113, 1);  // an egg is never given
  NewAt(obj_full_power, 0, 0);
  V b = NewBomber();
  Inherit(b, true, 0, true, true, true);
  EXPECT_EQ(Num(b, "pr_fire"), 5);
  EXPECT_EQ(Num(b, "pr_bomb_kick"), 1);
  EXPECT_EQ(Count(b, 2) + Count(b, 64) + Count(b, 113), 0);
  EXPECT_EQ(Num(b, "hp"), 1);
  EXPECT_EQ(Num(b, "healthbar"), 32);
  // A soft-full-power stage keeps its items counted; a banned kind is not
  // given there.
  Builtin("instance_destroy", {V(obj_full_power)});
  NewAt(obj_soft_full_power, 0, 0);
  Answers()["is_item_banned_right_now"] = [] { return V(qtx::arg(0) == 64); };
  V soft = NewBomber(1);
  Inherit(soft, true, 1, true, true, true);
  EXPECT_EQ(Num(soft, "pr_fire"), 5);
  EXPECT_EQ(Num(soft, "pr_bomb_kick"), 0);
  EXPECT_EQ(Count(soft, 2), 3);
  EXPECT_EQ(Count(soft, 64), 0);
}

TEST_F(ItemLossTest, HandicapItemsActButStayOutOfTheCounts) {
  SetHandicap(0, 1, 2);
  SetHandicap(0, 12, 1);
  SetGlobal("item_proof", V(2.0));
  V b = NewBomber();
  SetCount(b, 1, 4);  // held before: the counts come back as they were
  Inherit(b, false, 0, true, false, false);
  EXPECT_EQ(Num(b, "pr_max_bombs"), 3);
  EXPECT_EQ(Num(b, "hp"), 2);
  EXPECT_EQ(Count(b, 1), 0);  // cleared without stage items, then kept at 0
  EXPECT_EQ(At(Field(b, "hard_item_count"), 1), 0);
  EXPECT_TRUE(Sounds().empty());  // given silently
  // At respawn the handicap hearts are not given again.
  V again = NewBomber();
  Inherit(again, true, 0, false, false, false);
  EXPECT_EQ(Num(again, "pr_max_bombs"), 3);
  EXPECT_EQ(Num(again, "hp"), 1);
}

TEST_F(ItemLossTest, StartingMountsByTheHandicapEncoding) {
  V zizirs = Builtin("ds_list_create", {});
  for (double z : {3.0, 5.0, 7.0, 9.0}) Builtin("ds_list_add", {zizirs, V(z)});
  SetGlobal("db_zizir_list", zizirs);
  SetGlobal("bomber_handicap_steed", Array({6, -1, 1, 5}));
  V b = NewBomber();
  Inherit(b, true, 0, true, false, false);
  EXPECT_EQ(Num(b, "steed"), 6);  // offline: the mount number
  EXPECT_EQ(ArgsOf("bmbr_spriteset_nzizir").size(), 1u);
  EXPECT_EQ(CallsOf("steed_step_zizir_red").size(), 1u);  // the mount's step script, once
  Inherit(b, true, 1, true, false, false);
  EXPECT_EQ(ArgsOf("game_prepare_determine_RanZizir_outcome"), (std::vector<std::vector<double>>{{0}}));
  Online(true);
  Inherit(b, true, 2, true, false, false);
  EXPECT_EQ(ArgsOf("game_prepare_determine_RanZizir_outcome").back(), (std::vector<double>{1}));
  Inherit(b, true, 3, true, false, false);
  EXPECT_EQ(Num(b, "steed"), 9);  // online 5: entry 3 of the stage's list
}

TEST_F(ItemLossTest, RandomHandicapItemsFromTheMatchResults) {
  SetHandicap(1, 123, 3);
  const V control = NewAt(obj_control, 0, 0);
  // Player 1's entries start at 1; the third one is missing.
  SetField(control, "RanItem_results",
           Builtin("@@NewQTXArray@@", {Array({0, 0, 3}), Array({1, 0, 15}), Array({1, 0, 13})}));
  NewAt(obj_random_item_display, 0, 0);
  SetField(Builtin("instance_find", {V(obj_random_item_display), V(0)}), "game_start_item_list", Builtin("array_create", {V(0.0)}));
  SetGlobal("game_active", V(false));
  V b = NewBomber(1);
  Inherit(b, true, 1, true, true, true);
  EXPECT_TRUE(static_cast<bool>(Field(b, "vest_buffered")));
  EXPECT_TRUE(static_cast<bool>(Field(b, "skull_buffered")));
  const V list = Field(Builtin("instance_find", {V(obj_random_item_display), V(0)}), "game_start_item_list");
  ASSERT_EQ(Builtin("array_length", {list}).Num(), 1);
  EXPECT_EQ(At(list[0], 0), IdOf(b));
  EXPECT_EQ(At(list[0], 1), 15);
  // At a respawn no skull is given.
  NewAt(obj_respawn_anticipation, 0, 0);
  V back = NewBomber(1);
  Inherit(back, true, 1, false, false, false);
  EXPECT_FALSE(static_cast<bool>(Field(back, "skull_buffered")));
}

TEST_F(ItemLossTest, ASingletonRefusedToTheStageIsPassedOver) {
  SetSpawn(124, 1);
  NewAt(obj_full_power, 0, 0);
  Answers()["create_item"] = [] { return V(-4.0); };
  V b = NewBomber();
  Inherit(b, true, 0, true, true, true);
  EXPECT_EQ(Count(b, 124), 0);
  EXPECT_TRUE(ArgsOf("itemhint_activate").empty());
}

// --- item loss -----------------------------------------------------------------

TEST_F(ItemLossTest, LossUndoesThePickupWithFloors) {
  struct Row {
    int kind;
    std::vector<std::pair<const char*, double>> before, after;
  };
  const Row rows[] = {
      {1, {{"pr_max_bombs", 1}, {"pr_bombs", 1}}, {{"pr_max_bombs", 1}, {"pr_bombs", 1}}},
      {1, {{"pr_max_bombs", 3}, {"pr_bombs", 3}}, {{"pr_max_bombs", 2}, {"pr_bombs", 2}}},
      {4, {{"pr_max_bombs", 2}, {"pr_bombs", 2}}, {{"pr_max_bombs", 1}, {"pr_bombs", 1}}},
      {2, {{"pr_fire", 1}, {"com_level", 4}}, {{"pr_fire", 1}, {"prediction_range", 1}}},
      {5, {{"pr_fire", 6}, {"com_level", 5}}, {{"pr_fire", 3}, {"prediction_range", 3}}},
      {3, {{"pr_speed", 0}}, {{"pr_speed", 0}}},
      {6, {{"pr_speed", 5}}, {{"pr_speed", 2}}},
      {7, {{"pr_max_bombs", 8}, {"pr_bombs", 8}}, {{"pr_max_bombs", 8}, {"pr_bombs", 8}}},
      {7, {{"pr_max_bombs", 2}, {"pr_bombs", 1}}, {{"pr_max_bombs", 3}, {"pr_bombs", 2}}},
      {8, {{"pr_fire", 8}, {"com_level", 4}}, {{"pr_fire", 8}, {"prediction_range", 8}}},
      {9, {{"pr_speed", 8}}, {{"pr_speed", 8}}},
      {10, {{"pr_bomb_pass", 1}, {"can_bomb_pass", 1}}, {{"pr_bomb_pass", 0}, {"can_bomb_pass", 0}}},
      {11, {{"pr_wall_pass", 1}, {"can_wall_pass", 1}}, {{"pr_wall_pass", 0}, {"can_wall_pass", 0}}},
      {68, {{"pr_power_glove", 2}}, {{"pr_power_glove", 0}}},
      {72, {{"pr_detonator", 0}}, {{"pr_detonator", 0}}},
      {72, {{"pr_detonator", 3}}, {{"pr_detonator", 2}}},
      {96, {{"pr_shield", 1}}, {{"pr_shield", 0}}},
      {114, {{"pr_grapple", 1}}, {{"pr_grapple", 0}}},
      {28, {{"pr_bombtype_lighting", 1}}, {{"pr_bombtype_lighting", 0}}},
      {101, {{"pr_fireproof", 1}}, {{"pr_fireproof", 0}}},
      {31, {{"pr_bombtype_crumble", 1}}, {{"pr_bombtype_crumble", 0}}},
  };
  for (const Row& r : rows) {
    V b = NewBomber(0, 2, 5);
    for (const auto& [n, v] : r.before) SetField(b, n, V(v));
    SetCount(b, r.kind, 2);
    SetHardCount(b, r.kind, 1);
    SetField(b, "items_total", V(2.0));
    const V dropped = Lose(b, r.kind);
    for (const auto& [n, v] : r.after) EXPECT_NEAR(Num(b, n), v, 1e-9) << "kind " << r.kind << " " << n;
    EXPECT_EQ(Count(b, r.kind), 1) << r.kind;
    EXPECT_EQ(At(Field(b, "hard_item_count"), r.kind), 0) << r.kind;
    EXPECT_EQ(Num(b, "items_total"), 1) << r.kind;
    ASSERT_TRUE(static_cast<bool>(Builtin("instance_exists", {dropped}))) << r.kind;
    EXPECT_EQ(Num(dropped, "item"), r.kind);
    EXPECT_EQ(Num(dropped, "hard_item"), 1);
    EXPECT_EQ(X(dropped), 32);
    EXPECT_EQ(Y(dropped), 80);
  }
}

// Picking an item up and losing it again leaves a fresh bomber's powers as
// they were, kind by kind.
TEST_F(ItemLossTest, LosingAPickedItemRestoresThePowers) {
  static const char* const powers[] = {
      "pr_bombs", "pr_max_bombs", "pr_fire", "prediction_range", "pr_speed", "walk_speed", "pr_bomb_pass",
      "can_bomb_pass", "pr_wall_pass", "can_wall_pass", "pr_bomb_kick", "pr_line_bomb", "pr_bomb_punch",
      "pr_power_glove", "pr_juggle_glove", "pr_marble", "pr_push", "pr_detonator", "pr_drill", "pr_full_fire",
      "pr_fireproof", "pr_shield", "pr_rocket", "pr_squirt_gun", "pr_bomb_change", "pr_ruse", "pr_dash", "pr_whip",
      "pr_gun", "pr_bomb_conjure"};
  std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 9, 10, 11, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 95, 96, 97, 98, 99,
                            100, 101, 117, 119, 120, 121};
  for (int k = 16; k <= 41; ++k) kinds.push_back(k);
  for (int kind : kinds) {
    V b = NewBomber();
    SetField(b, "com_level", V(4.0));
    On(b, "bmbr_update_walk_speed");
    std::vector<double> before;
    for (const char* p : powers) before.push_back(Num(b, p));
    for (const char* t : kBombTypes) before.push_back(Num(b, t));
    Pick(b, kind, true);
    Lose(b, kind);
    std::vector<double> after;
    for (const char* p : powers) after.push_back(Num(b, p));
    for (const char* t : kBombTypes) after.push_back(Num(b, t));
    EXPECT_EQ(after, before) << "kind " << kind;
    EXPECT_EQ(Count(b, kind), 0) << kind;
    EXPECT_EQ(Num(b, "items_total"), 0) << kind;
  }
}

TEST_F(ItemLossTest, ALowCpuLosesARandomFractionOfItsPredictedRange) {
  V b = NewBomber();
  SetField(b, "prediction_range", V(6.0));
  SetCount(b, 2, 1);
  Lose(b, 2);
  const double left = Num(b, "prediction_range");
  EXPECT_GT(left, 5.0);
  EXPECT_LE(left, 6.0);
  EXPECT_EQ(Num(b, "pr_fire"), 1);
}

TEST_F(ItemLossTest, NothingHeldOrOutOfRangeDropsNothing) {
  V b = NewBomber();
  for (double kind : {0.0, 128.0, -3.0, 5.0}) EXPECT_EQ(Lose(b, kind).Num(), -4) << kind;
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 0);
  EXPECT_EQ(ArgsOf("sidepanel_refresh").size(), 4u);
}

TEST_F(ItemLossTest, TheCrownTheOrbsAndASingletonSomebodyHolds) {
  V b = NewBomber();
  V display = NewAt(obj_hyper_ball_display, 0, 0);
  SetField(b, "draw_partner", display);
  SetCount(b, 126, 2);
  Lose(b, 126);
  EXPECT_TRUE(static_cast<bool>(Field(display, "flash")));
  EXPECT_FALSE(static_cast<bool>(Field(display, "disconnected")));
  Lose(b, 126);
  EXPECT_TRUE(static_cast<bool>(Field(display, "disconnected")));
  EXPECT_EQ(Num(b, "draw_partner"), -4);
  const double items = Builtin("instance_number", {V(obj_item)}).Num();
  // A crown lost while another player holds one: nothing drops, counts go.
  V crown = NewAt(obj_king_display, 0, 0);
  SetField(b, "draw_partner", crown);
  SetCount(b, 124, 3);
  SetHardCount(b, 124, 3);
  Answers()["does_anybody_have_item"] = [] { return V(true); };
  EXPECT_EQ(Lose(b, 124).Num(), -4);
  EXPECT_EQ(Count(b, 124), 0);
  EXPECT_EQ(At(Field(b, "hard_item_count"), 124), 0);
  EXPECT_TRUE(static_cast<bool>(Field(crown, "disconnected")));
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), items);
}

TEST_F(ItemLossTest, RepelAurasAndTheFloorPreview) {
  V b = NewBomber(2), keeper = NewBomber(3);
  V aura = NewAt(obj_repel, 0, 0);
  SetField(aura, "player", V(2.0));
  V preview = NewAt(obj_dodge_floor_preview, 0, 0);
  SetField(keeper, "pr_view_fire_range", V(1.0));
  SetCount(b, 122, 1);
  Lose(b, 122);
  EXPECT_EQ(Builtin("instance_exists", {preview}).Num(), 1);
  SetField(keeper, "pr_view_fire_range", V(0.0));
  SetCount(b, 122, 1);
  Lose(b, 122);
  EXPECT_EQ(Builtin("instance_number", {V(obj_dodge_floor_preview)}).Num(), 0);
  // Online the aura runs on until the mirror loses the repel.
  Online(true);
  SetCount(b, 116, 1);
  Lose(b, 116);
  EXPECT_FALSE(static_cast<bool>(Field(aura, "shutdown")));
  V mirror = NewBomber(2, 3, 3, obj_remote_bomber);
  SetCount(mirror, 116, 1);
  Lose(mirror, 116);
  EXPECT_TRUE(static_cast<bool>(Field(aura, "shutdown")));
}

}  // namespace
}  // namespace bomber_test
