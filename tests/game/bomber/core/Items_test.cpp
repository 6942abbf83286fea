// Item pickup and its special effects, starting items and handicaps, and
// item loss as the inverse of pickup.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class ItemPickupTest : public BomberTest {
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
  }

 public:
  // Fields of a bomber as numbers.
  static std::vector<double> Fields(const V& b, std::initializer_list<const char*> names) {
    std::vector<double> out;
    for (const char* n : names) out.push_back(Num(b, n));
    return out;
  }
  static std::vector<double> BombTypes(const V& b) {
    std::vector<double> out;
    for (const char* n : kBombTypes) out.push_back(Num(b, n));
    return out;
  }
};

// --- the effect table ------------------------------------------------------------

TEST_F(ItemPickupTest, PowerItemsChangeThePowersWithTheirCaps) {
  struct Row {
    int kind;
    std::vector<std::pair<const char*, double>> before, after;
  };
  const Row rows[] = {
      {1, {{"pr_max_bombs", 8}, {"pr_bombs", 5}}, {{"pr_max_bombs", 8}, {"pr_bombs", 5}}},  // at the cap
      {1, {{"pr_max_bombs", 2}, {"pr_bombs", 1}}, {{"pr_max_bombs", 3}, {"pr_bombs", 2}}},
      {4, {{"pr_max_bombs", 6}, {"pr_bombs", 6}}, {{"pr_max_bombs", 8}, {"pr_bombs", 8}}},  // two below
      {2, {{"pr_fire", 8}}, {{"pr_fire", 8}}},
      {5, {{"pr_fire", 6}}, {{"pr_fire", 8}}},
      {3, {{"pr_speed", 1}, {"pr_speed_cycle", 2}}, {{"pr_speed", 2}, {"pr_speed_cycle", -1}, {"walk_speed", 1.12}}},
      {6, {{"pr_speed", 7}}, {{"pr_speed", 8}}},
      {7, {{"pr_max_bombs", 1}, {"pr_bombs", 1}}, {{"pr_max_bombs", 1}, {"pr_bombs", 1}}},
      {7, {{"pr_max_bombs", 3}, {"pr_bombs", 2}}, {{"pr_max_bombs", 2}, {"pr_bombs", 1}}},
      {8, {{"pr_fire", 1}}, {{"pr_fire", 1}}},
      {9, {{"pr_speed", 0}}, {{"pr_speed", 0}}},
      {9, {{"pr_speed", 2}, {"pr_speed_cycle", 3}}, {{"pr_speed", 1}, {"pr_speed_cycle", -1}}},
      {10, {{"pr_bomb_kick", 1}}, {{"pr_bomb_pass", 1}, {"can_bomb_pass", 1}, {"pr_bomb_kick", 0}}},
      {64, {{"pr_bomb_pass", 1}, {"can_bomb_pass", 1}}, {{"pr_bomb_kick", 1}, {"pr_bomb_pass", 0}, {"can_bomb_pass", 0}}},
      {11, {}, {{"pr_wall_pass", 1}, {"can_wall_pass", 1}}},
      {65, {{"pr_power_glove", 2}, {"pr_juggle_glove", 1}}, {{"pr_line_bomb", 1}, {"pr_power_glove", 0}, {"pr_juggle_glove", 0}}},
      {67, {{"pr_power_glove", 2}, {"pr_line_bomb", 1}}, {{"pr_power_glove", 2}, {"pr_line_bomb", 0}}},
      {68, {{"pr_juggle_glove", 1}}, {{"pr_power_glove", 2}, {"pr_juggle_glove", 0}}},
      {71, {{"pr_power_glove", 1}}, {{"pr_power_glove", 0}, {"pr_juggle_glove", 1}}},
      {72, {{"pr_detonator", 2}}, {{"pr_detonator", 3}}},
      {66, {}, {{"pr_bomb_punch", 1}}},
      {69, {}, {{"pr_marble", 1}}},
      {70, {}, {{"pr_push", 1}}},
      {73, {}, {{"pr_drill", 1}}},
      {100, {}, {{"pr_full_fire", 1}}},
      {101, {}, {{"pr_fireproof", 1}}},
  };
  for (const Row& r : rows) {
    V b = NewBomber();
    for (const auto& [n, v] : r.before) SetField(b, n, V(v));
    Pick(b, r.kind);
    for (const auto& [n, v] : r.after) EXPECT_NEAR(Num(b, n), v, 1e-9) << "kind " << r.kind << " " << n;
    // A kept kind is counted, also when its cap refused it.
    EXPECT_EQ(Count(b, r.kind), 1) << r.kind;
    EXPECT_EQ(Num(b, "items_total"), 1) << r.kind;
  }
  // The speed floor is -7 on a speed stage.
  V b = NewBomber();
  NewAt(obj_speed_stage, 0, 0);
  SetField(b, "pr_speed", V(-6.0));
  Pick(b, 9);
  Pick(b, 9);
  EXPECT_EQ(Num(b, "pr_speed"), -7);
}

TEST_F(ItemPickupTest, OneBombKindAndOneActionItemAtATime) {
  V b = NewBomber();
  Pick(b, 17);
  Pick(b, 28);
  std::vector<double> expected(26, 0.0);
  expected[12] = 1;  // lighting
  EXPECT_EQ(BombTypes(b), expected);
  Pick(b, 41);
  expected[12] = 0;
  expected[25] = 1;
  EXPECT_EQ(BombTypes(b), expected);
  Pick(b, 96);
  Pick(b, 95);
  EXPECT_EQ(Fields(b, {"pr_shield", "pr_squirt_gun"}), (std::vector<double>{0, 1}));
  Pick(b, 121);
  EXPECT_EQ(Fields(b, {"pr_squirt_gun", "pr_bomb_conjure"}), (std::vector<double>{0, 1}));
  // The hint lines follow the kinds.
  std::vector<double> lines;
  for (const auto& a : ArgsOf("itemhint_activate")) lines.push_back(a[1]);
  EXPECT_EQ(lines, (std::vector<double>{3518, 3529, 3542, 3597, 3596, 3622}));
}

TEST_F(ItemPickupTest, FeedbackVoicesStatisticsAndTheItemGetEffect) {
  V b = NewBomber(2);
  // The second AI's favour of the mount item is brought up to date.
  const V favour = Field(b, "nai_item_favor");
  Builtin("ds_map_set", {favour, V(113.0), V(-1.0)});
  Pick(b, 64);
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("vc_kick"), SoundId("snd_item")}));
  EXPECT_EQ(At(Global("bomberstat_item_pick"), 2), 1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_item_get_gfx)}).Num(), 1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 0);
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(113.0)}).Num(), 6);
  Calls().clear();
  Pick(b, 7);
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("vc_skull"), SoundId("snd_skull")}));
  // Silent: the effect and the counts only.
  Calls().clear();
  Pick(b, 1, true, true);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(At(Global("bomberstat_item_pick"), 2), 2);
  EXPECT_EQ(Builtin("instance_number", {V(obj_item_get_gfx)}).Num(), 2);
  EXPECT_EQ(Num(b, "pr_max_bombs"), 2);
  EXPECT_EQ(At(Field(b, "hard_item_count"), 1), 1);
  EXPECT_EQ(Num(b, "items_total"), 3);
  // Turbo mode: no voices, but the item sound.
  NewAt(obj_turbo_vars, 0, 0);
  Calls().clear();
  Pick(b, 66);
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("snd_item")}));
}

TEST_F(ItemPickupTest, TheClassicLookPlaysItsSoundForEveryKindAndTurboScores) {
  SetGlobal("nes_mode", V(true));
  V b = NewBomber();
  Pick(b, 50);  // a kind without a row
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("snd_nes_item")}));
  EXPECT_EQ(Builtin("instance_number", {V(obj_item_get_gfx)}).Num(), 0);
  EXPECT_EQ(Count(b, 50), 1);
  NewAt(obj_turbo_vars, 0, 0);
  Calls().clear();
  Pick(b, 2);
  EXPECT_EQ(ArgsOf("bgm_play").size(), 1u);
  EXPECT_EQ(ArgsOf("turbo_switch_background"), (std::vector<std::vector<double>>{{1}}));
  EXPECT_EQ(ArgsOf("turbo_add_score"), (std::vector<std::vector<double>>{{56, 56, 1000}}));
}

TEST_F(ItemPickupTest, AnyOtherItemCuresADiseaseAndThrowsTheOldSkullOut) {
  V b = NewBomber();
  SetField(b, "disease_countdown", V(200.0));
  SetField(b, "disease", Array({0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  SetField(b, "dir", V(3.0));
  SetField(b, "disease_hard_item", V(1.0));
  Pick(b, 2);
  EXPECT_EQ(Num(b, "disease_countdown"), 0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(At(Field(b, "disease"), i), 0);
  EXPECT_EQ(ArgsOf("bmbr_skull_throw"), (std::vector<std::vector<double>>{{3, 1}}));
  // Silent: cured, nothing thrown; online the throw is procedure 40.
  SetField(b, "disease_countdown", V(5.0));
  Pick(b, 2, true);
  EXPECT_EQ(Num(b, "disease_countdown"), 0);
  EXPECT_EQ(ArgsOf("bmbr_skull_throw").size(), 1u);
  Online(true);
  SetField(b, "disease_countdown", V(5.0));
  Pick(b, 2);
  EXPECT_EQ(ArgsOf("netpro_add"), (std::vector<std::vector<double>>{{40, 3, 1, 0}}));
  // With the skull setting on, nothing is cured.
  SetGlobal("skull_type", V(true));
  SetField(b, "disease_countdown", V(5.0));
  Pick(b, 2);
  EXPECT_EQ(Num(b, "disease_countdown"), 5);
}

TEST_F(ItemPickupTest, EmergencyHealthForEveryItemButTheHeart) {
  SetGlobal("healthbar_mode", V(1.0));
  V b = NewBomber();
  SetField(b, "healthbar", V(5.0));
  Pick(b, 1);
  EXPECT_EQ(Num(b, "healthbar"), 6);
  // The heart: to full when far below, else 16 through the health gain.
  Calls().clear();
  SetField(b, "healthbar", V(12.0));
  Pick(b, 12);
  EXPECT_EQ(Num(b, "healthbar"), 32);
  EXPECT_EQ(ArgsOf("bmbr_gain_health"), (std::vector<std::vector<double>>{{0}}));
  Calls().clear();
  SetField(b, "healthbar", V(22.0));
  Pick(b, 12);
  EXPECT_EQ(ArgsOf("bmbr_gain_health"), (std::vector<std::vector<double>>{{16}}));
  EXPECT_EQ(Count(b, 12), 0);
  EXPECT_EQ(Num(b, "items_total"), 1);
  // Without health bars a heart is an extra hit.
  SetGlobal("healthbar_mode", V(0.0));
  Pick(b, 12);
  EXPECT_EQ(Num(b, "hp"), 2);
  EXPECT_EQ(Count(b, 12), 0);
}

// --- special effects -------------------------------------------------------------

TEST_F(ItemPickupTest, SkullsVestsInvisibilityAndMergerTime) {
  V b = NewBomber();
  SetField(b, "disease_countdown", V(50.0));
  Pick(b, 13, false, true);
  EXPECT_EQ(ArgsOf("bmbr_skull_throw").size(), 1u);
  // The skull's own disease: a fresh one-minute countdown, one kind.
  EXPECT_EQ(Num(b, "disease_countdown"), 780);
  double kinds = 0;
  for (int i = 0; i <= 10; ++i) kinds += At(Field(b, "disease"), i);
  EXPECT_EQ(kinds, 1);
  EXPECT_EQ(Num(b, "disease_hard_item"), 1);
  EXPECT_EQ(Count(b, 13), 0);
  Pick(b, 15);
  EXPECT_EQ(Fields(b, {"invincible", "invincible_bomb"}), (std::vector<double>{630, 630}));
  SetField(b, "invincible", V(-1.0));
  Pick(b, 15);
  EXPECT_EQ(Num(b, "invincible"), -1);
  Pick(b, 118);
  Pick(b, 118);
  EXPECT_EQ(Num(b, "invisible"), 840);
  struct Merge {
    double before, after;
  };
  for (Merge m : {Merge{0, 1500}, Merge{300, 1200}, Merge{1400, 1400}}) {
    SetField(b, "merger_countdown", V(m.before));
    Pick(b, 104);
    EXPECT_EQ(Num(b, "merger_countdown"), m.after);
  }
  EXPECT_EQ(Num(b, "items_total"), 0);
  // Before the match is live: buffered, and invisibility stacks.
  SetGlobal("game_active", V(false));
  V early = NewBomber(1);
  Pick(early, 13, true);
  Pick(early, 15, true);
  Pick(early, 118, true);
  Pick(early, 118, true);
  EXPECT_TRUE(static_cast<bool>(Field(early, "skull_buffered")));
  EXPECT_TRUE(static_cast<bool>(Field(early, "vest_buffered")));
  EXPECT_EQ(Num(early, "invincible_bomb"), 0);
  EXPECT_EQ(Num(early, "invisible"), 1440);
}

TEST_F(ItemPickupTest, ACostumeDrawsAnUnusedLookAndASecondThrowsTheFirstOut) {
  V list = Builtin("ds_list_create", {});
  for (double c : {5.0, 6.0}) Builtin("ds_list_add", {list, V(c)});
  SetGlobal("db_character_unlock_list", list);
  Answers()["chara_get_palette_no"] = [] { return V(2.0); };
  Answers()["chara_get_sprite"] = [] { return qtx::arg(0) * 10 + qtx::arg(1); };
  // Three of the four looks are taken by active players.
  SetGlobal("bomber_active", Padded({1, 1, 1, 0}, 32));
  SetGlobal("bomber_character", Padded({5, 5, 6, 6}, 32));
  SetGlobal("bomber_palette", Padded({0, 1, 0, 1}, 32));
  V b = NewBomber();
  Pick(b, 103, false, true);
  EXPECT_EQ(Fields(b, {"sheet", "palette", "cosplay", "cosplay_hard_item"}), (std::vector<double>{61, 1, 1, 1}));
  EXPECT_EQ(Fields(b, {"cosplay_original_sheet", "cosplay_original_palette"}), (std::vector<double>{40, 1}));
  EXPECT_EQ(Count(b, 103), 0);
  Pick(b, 103);
  // The first costume flies off the bomber's place.
  ASSERT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 1);
  const V thrown = Builtin("instance_find", {V(obj_item), V(0)});
  for (const auto& [var, value] : std::vector<std::pair<const char*, double>>{
           {"x", 48}, {"y", 48}, {"item", 103}, {"xs", 0}, {"ys", 3}, {"zs", 3.5}})
    EXPECT_EQ(Builtin("variable_instance_get", {thrown, V(var)}).Num(), value) << var;
  EXPECT_EQ(Num(b, "cosplay_original_sheet"), 40);
}

TEST_F(ItemPickupTest, RepelAurasPreviewsCrownsAndOrbs) {
  V b = NewBomber(3);
  Pick(b, 116);
  Pick(b, 116);
  EXPECT_EQ(Builtin("instance_number", {V(obj_repel)}).Num(), 1);
  EXPECT_EQ(Num(b, "pr_repel"), 1);
  // Offline no floor preview; online for a bomber driven here.
  SetGlobal("bomber_online_control", Array({-1, -1, -1, -1}));
  Pick(b, 122);
  EXPECT_EQ(Builtin("instance_number", {V(obj_dodge_floor_preview)}).Num(), 0);
  SetGlobal("bomber_online_control", Array({-1, -1, -1, 0}));
  Pick(b, 122);
  EXPECT_EQ(Builtin("instance_number", {V(obj_dodge_floor_preview)}).Num(), 1);
  // Orbs bring their display once; a crown another bomber holds is not kept.
  Pick(b, 126);
  Pick(b, 126);
  EXPECT_EQ(Builtin("instance_number", {V(obj_hyper_ball_display)}).Num(), 1);
  EXPECT_EQ(Count(b, 126), 2);
  V other = NewBomber(4);
  V holder = NewBomber(5);
  SetCount(holder, 124, 1);
  Calls().clear();
  Pick(other, 124);
  EXPECT_EQ(Count(other, 124), 0);
  EXPECT_EQ(Num(other, "items_total"), 0);
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("snd_item")}));
  Builtin("instance_destroy", {holder});
  Pick(other, 124, false, true);
  Pick(other, 124);
  EXPECT_EQ(Count(other, 124), 1);
  EXPECT_EQ(At(Field(other, "hard_item_count"), 124), 1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_king_display)}).Num(), 1);
}

TEST_F(ItemPickupTest, TheChimePlaysEvenSilentlyAtAPitchByTheItemsOnTheField) {
  V b = NewBomber();
  for (int i = 0; i < 9; ++i) NewItemAt(1, 0, 0);
  Pick(b, 105, true);  // ten items with the chime itself
  ASSERT_EQ(ArgsOf("sfx_play_pitch").size(), 1u);
  EXPECT_NEAR(ArgsOf("sfx_play_pitch")[0][1], 1.2, 1e-9);
  for (int i = 0; i < 40; ++i) NewItemAt(1, 0, 0);
  Pick(b, 105);
  EXPECT_EQ(ArgsOf("sfx_play_pitch")[1][1], 0.5);
  EXPECT_EQ(Count(b, 105), 0);
}

}  // namespace
}  // namespace bomber_test
