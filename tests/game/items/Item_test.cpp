// The field item: its fields at creation, its simulation step through the
// states (hidden, grounded, flying, marked, homing, hopping), its Destroy
// and End Step, its drawing style, the tsa look and the vanish, trail and
// farewell effects.
#include "tests/game/bombs/BombObjectFixture.h"
#include "tests/game/bomber/BomberFixture.h"

namespace {

class ItemTest : public BombObjectTest {
 protected:
  void SetUp() override {
    BombObjectTest::SetUp();
    SetGlobal("item_aesthetic", V(2.0));
    SetGlobal("target_item_number", V(0.0));
    SetGlobal("target_item_number_overflow", V(0.0));
    SetGlobal("hyper_target", V(2.0));
    SetGlobal("debugging", V(false));
    using qtx::arg;
#define ITEM_TEST_RECORDER(name) \
  qtx::SetStubStandIn(#name, [] { \
    Record(#name);                \
    return V();                   \
  });
    ITEM_TEST_RECORDER(netpro_add)
    ITEM_TEST_RECORDER(item_egg_animate)
    ITEM_TEST_RECORDER(item_power_animate)
#undef ITEM_TEST_RECORDER
  }

  // An item lying on its tile, as create_item leaves it.
  static V Lying(int gx, int gy, double kind) {
    V item = NewAt(obj_item, gx * 16.0, gy * 16.0);
    Pushed(item);
    Grounded(item);
    SetField(item, "item", V(kind));
    SetTile("tile_map_kind2", gx, gy, 514);
    SetTile("tile_map_object2", gx, gy, Id(item));
    Perform(item, EVENT_TYPE_OTHER, 22);
    Calls().clear();
    return item;
  }
  static void Step(const V& item) { Phase(item, 0); }
  // The way a one-tile hop of the item goes, from its speeds; -1 when it
  // is not on one.
  static double HopDir(const V& item) {
    if (!static_cast<bool>(Field(item, "midair_mode")) || !static_cast<bool>(Field(item, "midair_1tile_hop"))) return -1;
    const double xs = Field(item, "xs").Num(), ys = Field(item, "ys").Num();
    return ys > 0 ? 0 : xs > 0 ? 1 : ys < 0 ? 2 : xs < 0 ? 3 : -1;
  }
  // The flight fields that midair_init gives an object at rest.
  static void Grounded(const V& item) {
    for (const char* name : {"xs", "ys", "zs", "z"}) SetField(item, name, V(0.0));
    SetField(item, "z_scalar", V(1.0));
    SetField(item, "midair_mode", V(false));
    SetField(item, "midair_pr_light", V(false));
  }
};

TEST_F(ItemTest, ANewItemIsQueuedInPhaseZeroWithItsFieldsAndTheStyleOfTheSetting) {
  const V item = NewAt(obj_item, 48, 64);
  EXPECT_EQ(At(Field(item, "ev_priority"), 0), 7);
  EXPECT_EQ(At(Field(item, "ev_priority"), 1), -1);
  EXPECT_EQ(At(Field(item, "ev_priority"), 2), -1);
  EXPECT_TRUE(static_cast<bool>(Field(item, "registered")));
  EXPECT_EQ(Field(item, "gx").Num(), 3);
  EXPECT_EQ(Field(item, "gy").Num(), 4);
  EXPECT_EQ(RValue_Kind(qtx::Raw(Field(item, "item"))), VALUE_INT64);
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"state", 1}, {"time", 24}, {"period_check", 2}, {"target_player", -1}, {"destroyed", 1},
           {"anim_type", 2}, {"scx", 1}, {"leave_trail", 0}, {"grabbed_by", -1}})
    EXPECT_EQ(Field(item, name).Num(), value) << name;
  EXPECT_EQ(At(Field(item, "frame_spr"), 0), 1628);
  EXPECT_EQ(Field(item, "scr_draw").Num(), Script_FindByName("item_power_draw"));
  EXPECT_EQ(Field(item, "midair_scr_land").Num(), Script_FindByName("item_midair_land"));
  EXPECT_EQ(InstanceOf(item)->GetAlarm(0), 3);
  SetGlobal("is_online_mode", V(1.0));
  EXPECT_FALSE(static_cast<bool>(Field(NewAt(obj_item, 0, 0), "registered")));
}

TEST_F(ItemTest, AHiddenItemGrowsUnderItsBlockAndAppearsOnItsTileWhenTheBlockBurns) {
  SetTile("tile_map_kind1", 5, 5, 2);  // the soft block
  const V item = NewAt(obj_item, 80, 80);
  Pushed(item);
  SetField(item, "item", V(3.0));
  SetField(item, "state", V(0.0));
  SetField(item, "scx", V(0.0));
  for (int step = 0; step < 30; ++step) Step(item);
  EXPECT_EQ(Field(item, "state").Num(), 0);
  EXPECT_EQ(Field(item, "scx").Num(), 1);  // full size after 24 steps
  EXPECT_EQ(Tile("tile_map_kind2", 5, 5), 0);  // not on the object layer yet
  SetTile("tile_map_kind1", 5, 5, 0);  // blown up
  Step(item);
  EXPECT_EQ(Field(item, "state").Num(), 1);
  EXPECT_EQ(Field(item, "timer").Num(), 0);
  // Its cell of the object layer: kind 514, the item kind, direction 0, itself.
  EXPECT_EQ(Tile("tile_map_param2", 5, 5), 3);
  EXPECT_EQ(Tile("tile_map_dir2", 5, 5), 0);
  EXPECT_EQ(IdOf(Global("tile_map_object2")[5][5]), IdOf(Id(item)));
  EXPECT_GE(CallsOf("netsec_item_inst_register").size(), 1u);
  EXPECT_EQ(Tile("tile_map_kind2", 5, 5), 514);
  // Destroy frees the cell while it still holds 514, and only then.
  Calls().clear();
  Perform(item, EVENT_TYPE_DESTROY, 0);
  EXPECT_EQ(Tile("tile_map_kind2", 5, 5), 0);
  const V burnt = Lying(7, 7, 2);
  SetTile("tile_map_kind2", 7, 7, 513);
  Perform(burnt, EVENT_TYPE_DESTROY, 0);
  EXPECT_EQ(Tile("tile_map_kind2", 7, 7), 513);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ItemTest, AnExplosionBurnsAnOrdinaryItemAndKnocksAHardOneOn) {
  const V plain = Lying(3, 3, 2);
  SetTile("tile_map_kind2", 3, 3, 513);
  Burn(3, 3);
  Step(plain);
  EXPECT_FALSE(Alive(plain));
  EXPECT_EQ(CallsOf("item_blow_up_effect").size(), 1u);
  EXPECT_EQ(CallsOf("item_power_animate").size(), 1u);  // the look still runs
  // A block put onto an item that no flame reaches: it vanishes (far below
  // the room, where the pushable parent's fields are not needed).
  const V covered = Lying(6, 12, 2);
  MoveTo(covered, 96, 1000);
  SetTile("tile_map_kind1", 6, 12, 7777);  // a block that no flame makes, solid to items
  if (Global("tprop_solid2item").IsUndefined()) SetGlobal("tprop_solid2item", Builtin("ds_map_create", {}));
  Builtin("ds_map_set", {Global("tprop_solid2item"), V(7777.0), V(1.0)});
  Step(covered);
  EXPECT_FALSE(Alive(covered));
  EXPECT_EQ(Instance_Number(obj_item_vanish), 1);
  EXPECT_TRUE(CallsOf("item_blow_up_effect").empty());
  // A hard item hops on in the flame's direction, or the sliding bomb's.
  const V hard = Lying(9, 3, 2);
  SetField(hard, "hard_item", V(true));
  SetTile("tile_map_kind2", 9, 3, 513);
  SetTile("tile_map_dir2", 9, 3, 2);
  Step(hard);
  EXPECT_TRUE(Alive(hard));
  EXPECT_EQ(HopDir(hard), 2);
  Grounded(hard);
  SetField(hard, "midair_1tile_hop", V(false));
  SetField(hard, "state", V(1.0));
  const V bomb = NewBomb(9, 3);
  SetField(bomb, "kicked", V(7.0));
  Step(hard);
  EXPECT_EQ(HopDir(hard), 3);
}

TEST_F(ItemTest, SurplusOrbsAndCrownsGoAtTheirPeriodicCheck) {
  SetGlobal("target_item_number", V(3.0));
  SetGlobal("target_item_number_overflow", V(1.0));
  const V a = Lying(2, 2, 126), b = Lying(4, 2, 126);
  Step(a);
  EXPECT_TRUE(Alive(a));
  Step(a);  // the second step checks
  EXPECT_FALSE(Alive(a));
  EXPECT_EQ(Global("target_item_number").Num(), 2);
  EXPECT_EQ(Instance_Number(obj_sparkle), 8);
  Step(b);
  Step(b);
  EXPECT_TRUE(Alive(b));  // two orbs are allowed
  const V crown = Lying(6, 2, 124), other = Lying(8, 2, 124);
  SetGlobal("target_item_number", V(2.0));
  Step(crown);
  Step(crown);
  EXPECT_FALSE(Alive(crown));
  Step(other);
  Step(other);
  EXPECT_TRUE(Alive(other));
}

TEST_F(ItemTest, AMarkedItemWaitsByItsTileThenHomesInOnItsBomberWhoGetsACopy) {
  // A bomber as the bomber core keeps it: the real pickup runs on it.
  for (const char* sound : {"snd_item", "snd_skull", "snd_nes_item", "vc_get", "vc_special"})
    SetGlobal(sound, V(static_cast<double>(bomber_test::BomberTest::SoundId(sound))));
  SetGlobal("bomberstat_item_pick", Zeros(16));
  SetGlobal("vc_type", V(0.0));
  const V bomber = bomber_test::BomberTest::NewBomber(1, 10, 2);
  Pushed(bomber);
  struct Case {
    int gx, gy, wait;
  };
  double picked = 0;
  for (const Case& c : std::vector<Case>{{4, 5, 5}, {3, 4, 5}, {2, 4, 7}}) {
    const V item = Lying(c.gx, c.gy, 19);
    SetField(item, "state", V(4.0));
    SetField(item, "timer", V(0.0));
    SetField(item, "target_player", V(1.0));
    int steps = 0;
    while (Field(item, "state").Num() == 4 && steps < 20) {
      Step(item);
      ++steps;
    }
    EXPECT_EQ(steps, c.wait) << c.gx << "," << c.gy;
    EXPECT_EQ(IdOf(Field(item, "target")), IdOf(Id(bomber)));
    for (int i = 0; i < 7; ++i) Step(item);
    EXPECT_DOUBLE_EQ(X(item), c.gx * 16 + (160 - c.gx * 16) * 0.5);
    for (int i = 0; i < 7; ++i) Step(item);
    EXPECT_FALSE(Alive(item));
    // The copy made for the bomber was picked up: no item is left.
    EXPECT_EQ(Instance_Number(obj_item), 0);
    EXPECT_EQ(At(Field(bomber, "item_count"), 19), ++picked);  // the bomber picked the copy up
    ASSERT_EQ(CallsOf("netpro_add").size(), 1u);
    EXPECT_EQ(CallsOf("netpro_add")[0].args, (std::vector<double>{11, 19, 0, 0}));
  }
  // One from each arriving item and one from each pickup the bomber shows.
  EXPECT_EQ(Instance_Number(obj_item_get_gfx), 6);
}

TEST_F(ItemTest, AHoppingItemSettlesOnAFreeTileAndHopsOnFromABlockedOne) {
  const V item = NewAt(obj_item, 32, 32);
  Pushed(item);
  SetField(item, "item", V(2.0));
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"state", 6}, {"timer", 0}, {"time", 10}, {"x1", 32}, {"y1", 32}, {"z1", 0}, {"x2", 64},
           {"y2", 32}, {"z2", 0}, {"jump_z", 12}})
    SetField(item, name, V(value));
  for (int i = 0; i < 5; ++i) Step(item);
  EXPECT_EQ(X(item), 48);
  EXPECT_NEAR(Field(item, "z").Num(), 12, 1e-4);
  for (int i = 0; i < 5; ++i) Step(item);
  EXPECT_EQ(Field(item, "state").Num(), 1);
  EXPECT_EQ(Field(item, "gx").Num(), 4);
  EXPECT_EQ(Tile("tile_map_kind2", 4, 2), 514);
  const V blocked = NewAt(obj_item, 32, 96);
  Pushed(blocked);
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"state", 6}, {"timer", 0}, {"time", 4}, {"x1", 32}, {"y1", 96}, {"z1", 0}, {"x2", 32},
           {"y2", 64}, {"z2", 0}, {"jump_z", 8}})
    SetField(blocked, name, V(value));
  SetTile("tile_map_kind1", 2, 4, 1);
  for (int i = 0; i < 4; ++i) Step(blocked);
  EXPECT_EQ(HopDir(blocked), 2);  // on up the screen
}

TEST_F(ItemTest, AReservationRunsOutAfterThreeHundredFramesAndTrailsFollowAFlight) {
  const V item = Lying(5, 5, 2);
  SetField(item, "state", V(3.0));
  for (int frame = 1; frame < 300; ++frame) Perform(item, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(item, "state").Num(), 3);
  EXPECT_DOUBLE_EQ(Field(item, "alpha").Num(), 0.5);
  Perform(item, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(item, "state").Num(), 1);
  EXPECT_EQ(Field(item, "alpha").Num(), 1);
  // After the flight the trail count runs down, one image a frame.
  SetField(item, "leave_trail", V(3.0));
  for (int frame = 0; frame < 5; ++frame) Perform(item, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(item, "leave_trail").Num(), 0);
  EXPECT_EQ(Instance_Number(obj_item_trail), 3);
  SetGlobal("nes_mode", V(true));
  SetField(item, "leave_trail", V(2.0));
  Perform(item, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(item, "leave_trail").Num(), 1);
  EXPECT_EQ(Instance_Number(obj_item_trail), 3);
}

TEST_F(ItemTest, TheStyleFollowsTheSettingEggsAndCrownsTakeTheEggLookAndEveryValueBindsAStyle) {
  struct Case {
    double aesthetic, kind;
    const char* draw;
    double sheet;
    bool trail;
  };
  Builtin("ds_map_set", {Global("db_item_tsa_outline"), V(16.0), V(3.0)});
  for (const Case& c : std::vector<Case>{{0, 2, "item_basic_draw", 1641, true},
                                         {1, 2, "item_saturn_draw", 1641, true},
                                         {3, 16, "item_tsa_draw", 1074, true},
                                         {3, 113, "item_egg_draw", 1074, false},
                                         {2, 124, "item_egg_draw", 1641, false},
                                         {2.5, 2, "item_power_draw", 1641, true},  // mended: halves round to even
                                         {1.4, 2, "item_saturn_draw", 1641, true}}) {
    const V item = NewAt(obj_item, 0, 0);
    SetField(item, "anim_type", V(c.aesthetic));
    SetField(item, "item", V(c.kind));
    Perform(item, EVENT_TYPE_OTHER, 22);
    EXPECT_EQ(Field(item, "scr_draw").Num(), Script_FindByName(c.draw)) << c.aesthetic << " " << c.kind;
    EXPECT_EQ(Field(item, "item_spr").Num(), c.sheet) << c.aesthetic << " " << c.kind;
    EXPECT_EQ(static_cast<bool>(Field(item, "trail_item")), c.trail) << c.aesthetic << " " << c.kind;
    if (c.aesthetic == 3) {
      EXPECT_EQ(Field(item, "tsa_outline").Num(), c.kind == 16 ? 3 : 0);
    }
  }
}

TEST_F(ItemTest, TheTsaLookRisesForFourteenStepsThenBobs) {
  const V item = Lying(2, 2, 2);
  SetField(item, "anim_type", V(3.0));
  Perform(item, EVENT_TYPE_OTHER, 22);
  SetField(item, "dt", V(1.0));
  std::vector<double> shy;
  for (int step = 1; step <= 40; ++step) {
    Script("item_tsa_animate", {}, qtx::Raw(item)->pObj);
    shy.push_back(Field(item, "shy").Num());
  }
  EXPECT_NEAR(shy[6], -4 * (1 - std::cos(M_PI * 7 / 14)), 1e-9);
  EXPECT_NEAR(shy[13], -8, 1e-9);  // timer 14: no jump between the two
  EXPECT_NEAR(shy[13 + 22], -10, 0.01);  // near the top of the bob, a quarter period on
  EXPECT_NEAR(Field(item, "border_frame").Num(), 0, 1e-9);  // 40 steps of 0.25 wrap at 5
  Script("item_tsa_draw", {}, qtx::Raw(item)->pObj);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ItemTest, VanishingPlatesShrinkAwayByTheStyleAndTheClassicLookShowsNone) {
  // Far below the room, where no zone push is looked up (the pushable
  // parent gives the plates their push fields).
  SetGlobal("item_aesthetic", V(1.0));
  const V item = NewAt(obj_item, 32, 1000);
  Pushed(item);
  SetField(item, "item", V(7.0));
  Script("item_vanish_effect", {}, qtx::Raw(item)->pObj);
  ASSERT_EQ(Instance_Number(obj_item_vanish), 1);
  SetGlobal("item_aesthetic", V(0.0));
  Script("item_vanish_effect", {}, qtx::Raw(item)->pObj);
  std::vector<V> plates;
  for (int i = 0; i < 2; ++i) plates.push_back(Instance(Builtin("instance_find", {V(obj_item_vanish), V(i)})));
  EXPECT_EQ(Field(plates[0], "item").Num(), 7);
  EXPECT_NEAR(Field(plates[0], "z").Num(), 16 / 3.0, 1e-12);
  EXPECT_EQ(Field(plates[1], "z").Num(), 0);
  SetGlobal("item_aesthetic", V(1.0));
  int frames = 0;
  while (Alive(plates[0]) && frames < 30) {
    Perform(plates[0], EVENT_TYPE_STEP, 0);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  SetGlobal("nes_mode", V(true));
  Script("item_vanish_effect", {}, qtx::Raw(item)->pObj);
  EXPECT_EQ(Instance_Number(obj_item_vanish), 1);
}

TEST_F(ItemTest, TrailImagesShowEachFrameOnceAndFarewellsLastFortyEightFrames) {
  const V trail = NewAt(obj_item_trail, 0, 0);
  SetField(trail, "__depth", V(10.0));
  int frames = 0;
  while (Alive(trail) && frames < 10) {
    Perform(trail, EVENT_TYPE_STEP, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // frames 0..3 shown, gone at the fourth begin step
  EXPECT_EQ(InstanceOf(trail)->depth, 18);
  const V farewell = NewAt(obj_item_farewell_gfx, 0, 0);
  EXPECT_EQ(Field(farewell, "time").Num(), 48);
  frames = 0;
  while (Alive(farewell) && frames < 60) {
    Perform(farewell, EVENT_TYPE_STEP, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 48);
}

}  // namespace
