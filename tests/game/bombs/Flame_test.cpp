// The flame tile through its updates and its drawing, the burning soft
// block, and the short effects.
#include "tests/game/bombs/BombsFixture.h"

namespace {

class FlameTest : public BombsTest {
 protected:
  // A flame made the way the explosion makes one, on tile (gx, gy).
  V Flame(int gx, int gy, double still, double disappear, double base = 0, bool coverup = false) {
    const V creator = Make(obj_kicked_soft, 0, 0);
    SetField(creator, "player", V(1));
    return Inst(Script("explosion_create_core", {V(gx), V(gy), V(base), V(1), V(1), V(false), V(false), V(still),
                                                 V(disappear), V(coverup), V(true)},
                       Obj(creator)));
  }
  double Frame(const V& v) { return Builtin("variable_instance_get", {v, V("image_index")}).Num(); }
};

TEST_F(FlameTest, AFlameStaysItsStillTimeThenFadesInFourFramesAndClearsItsMark) {
  const V flame = Flame(4, 4, 3, 4, 8);
  std::vector<double> frames;
  int updates = 0;
  while (Exists(flame) && updates < 20) {
    User(flame, 1, 1);
    ++updates;
    if (Exists(flame)) frames.push_back(Frame(flame));
  }
  EXPECT_EQ(updates, 7);  // still 3 + disappear 4
  // Still frames, then the first disappear frame already in update 3.
  EXPECT_EQ(frames, (std::vector<double>{8, 8, 8, 9, 10, 11}));
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 0);
  // The threat 7 was renewed on the first and every third update.
  EXPECT_EQ(Tile("tile_map_danger", 4, 4).Num(), 7);
  EXPECT_EQ(Tile("tile_map_danger_dir", 4, 4).Num(), 1);
}

TEST_F(FlameTest, TimeCarriesOverAndStandsStill) {
  const V flame = Flame(4, 4, 1, 6);
  User(flame, 1, 3);  // ends the still phase and takes 2 off the disappear time
  EXPECT_EQ(Field(flame, "still_countdown").Num(), 0);
  EXPECT_EQ(Field(flame, "disappear_countdown").Num(), 4);
  EXPECT_EQ(Field(flame, "up_timer").Num(), 3);
  const double pulse = Field(flame, "pulse_timer_save").Num();
  for (int i = 0; i < 4; ++i) User(flame, 1, 0);  // time stopped
  EXPECT_TRUE(Exists(flame));
  EXPECT_EQ(Field(flame, "disappear_countdown").Num(), 4);
  EXPECT_EQ(Field(flame, "up_timer").Num(), 3);
  EXPECT_EQ(Field(flame, "pulse_timer_save").Num(), pulse + 4);
  // A disappear time of 0 ends at the first update; so does a still time of 0 with disappear 1.
  const V quick = Flame(6, 6, 5, 0);
  User(quick, 1, 1);
  EXPECT_FALSE(Exists(quick));
  EXPECT_EQ(Tile("tile_map_kind2", 6, 6).Num(), 0);
}

TEST_F(FlameTest, TheMarkIsRenewedEveryThirdUpdateAndAnotherKindIsLeftAtTheEnd) {
  const V flame = Flame(4, 4, 10, 4);
  User(flame, 1, 1);
  SetTile("tile_map_kind2", 4, 4, V(514));
  User(flame, 1, 1);
  User(flame, 1, 1);
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 514);
  User(flame, 1, 1);  // the fourth update renews
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 513);
  for (int update = 5; update <= 13; ++update) User(flame, 1, 1);  // the last renewal is the 13th
  SetTile("tile_map_kind2", 4, 4, V(514));
  User(flame, 1, 1);
  EXPECT_FALSE(Exists(flame));
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 514);
}

TEST_F(FlameTest, ACoverUpFlameUsesTheOnlineBlockAndLeavesTheThreatAlone) {
  const V flame = Flame(4, 4, 1, 1, 0, true);
  User(flame, 1, 1);
  EXPECT_EQ(Tile("tile_online_block", 4, 4).Num(), 513);
  EXPECT_EQ(Tile("tile_map_danger", 4, 4).Num(), 0);
  User(flame, 1, 1);
  EXPECT_FALSE(Exists(flame));
  EXPECT_EQ(Tile("tile_online_block", 4, 4).Num(), -1);
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 0);
}

TEST_F(FlameTest, NeoGrassCatchesFireOnceAndOnlyUnderAShownFlame) {
  const V flame = Flame(4, 4, 5, 5);
  User(flame, 0, 1);
  User(flame, 0, 1);
  EXPECT_EQ(bombs_test::Count("tilesy_burn_neo_grass"), 1);
  const V hidden = Inst(Script("explosion_create_core", {V(6), V(6), V(0), V(-1), V(-1), V(false), V(false), V(5),
                                                          V(5), V(false), V(false)}));
  User(hidden, 0, 1);
  EXPECT_EQ(bombs_test::Count("tilesy_burn_neo_grass"), 1);
}

TEST_F(FlameTest, TheDestroyEventLiftsOnlyAWeakerThreat) {
  for (double threat : {5.0, 7.0, 0.0}) {
    const V flame = Flame(4, 4, 5, 5);
    SetTile("tile_map_danger", 4, 4, V(threat));
    SetTile("tile_map_danger_update", 4, 4, V(9));
    Builtin("instance_destroy", {flame});
    EXPECT_EQ(Tile("tile_map_danger", 4, 4).Num(), threat < 7 ? 0 : threat) << threat;
    EXPECT_EQ(Tile("tile_map_danger_update", 4, 4).Num(), threat > 0 && threat < 7 ? 0 : 9) << threat;
    EXPECT_EQ(Tile("tile_map_kind2", 4, 4).Num(), 513);  // destroyed from outside: the mark stays
  }
}

TEST_F(FlameTest, TheLookIsDecidedAtCreation) {
  const V pulsing = Flame(2, 2, 5, 5);
  EXPECT_EQ(Field(pulsing, "aesthetic").Num(), 1);
  EXPECT_EQ(Builtin("variable_instance_get", {pulsing, V("image_alpha")}).Num(), 1);
  SetGlobal("gfx_aesthetic", V(1));
  const V plain = Flame(3, 3, 5, 5);
  EXPECT_EQ(Field(plain, "aesthetic").Num(), 0);
  EXPECT_NEAR(Builtin("variable_instance_get", {plain, V("image_alpha")}).Num(), 0.8, 1e-6);
  SetGlobal("gfx_aesthetic", V(5));  // a style the map does not know
  EXPECT_EQ(Field(Flame(5, 3, 5, 5), "aesthetic").Num(), 0);
  Make(obj_explosion_pulse_lock, 7 * 16, 7 * 16);
  EXPECT_EQ(Field(Flame(7, 7, 5, 5), "no_pulse").Num(), 1);
  EXPECT_EQ(Field(Flame(8, 7, 5, 5), "no_pulse").Num(), 0);
}

// --- drawing ---------------------------------------------------------------------

TEST_F(FlameTest, DrawingStretchesEachPieceAcrossItsArmAndPutsItBack) {
  struct Case {
    double base, pulse_lerp;
    int timer;
    double xscale, yscale, dx, dy;
  } cases[] = {
      {4, 1, 0, 1, 1.375, 0, -3},      // horizontal middle: height only
      {20, 1, 1, 1.25, 1, -2, 0},      // vertical end: width only
      {0, 1, 3, 1.125, 1.125, -1, -1}, // centre: both
      {0, 0.6, 0, 1, 1, 0, 0},         // fading centre keeps its size
      {12, 0.6, 0, 1, 1.125, 0, -1},   // fading end: (16 + 2 * floor(0.1 * 16)) / 16
      {12, 0.8, 0, 1, 1, 0, 0},        // not yet below 0.75
  };
  for (const Case& c : cases) {
    const V flame = Flame(4, 4, 5, 5, c.base);
    SetField(flame, "pulse_lerp", V(c.pulse_lerp));
    SetField(flame, "pulse_timer", V(c.timer));
    SetField(flame, "push_x", V(16));
    SetField(flame, "push_y", V(2));
    SetField(flame, "push_z", V(5));
    Perform(flame, EVENT_TYPE_DRAW, 72);
    EXPECT_NEAR(InstanceOf(flame)->image_xscale, c.xscale, 1e-6) << c.base;
    EXPECT_NEAR(InstanceOf(flame)->image_yscale, c.yscale, 1e-6) << c.base;
    EXPECT_NEAR(InstanceOf(flame)->x, 64 + 16 + c.dx, 1e-6) << c.base;
    EXPECT_NEAR(InstanceOf(flame)->y, 64 + 2 - 5 + c.dy, 1e-6) << c.base;
    Perform(flame, EVENT_TYPE_DRAW, 73);
    EXPECT_EQ(InstanceOf(flame)->x, 64);
    EXPECT_EQ(InstanceOf(flame)->y, 64);
    EXPECT_EQ(InstanceOf(flame)->image_xscale, 1);
    Builtin("instance_destroy", {flame});
  }
}

TEST_F(FlameTest, TheEndStepRunsThePulseClockAndTheFirstChoiceOnce) {
  const V flame = Flame(4, 4, 200, 5);
  for (int i = 0; i < 300; ++i) Perform(flame, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(flame, "pulse_timer").Num(), 187);
  EXPECT_TRUE(static_cast<bool>(Field(flame, "initial_visibility")));
  EXPECT_EQ(Field(flame, "depth_update").Num(), 0);
  User(flame, 1, 1);  // an update puts the clock back to the updates counted
  EXPECT_EQ(Field(flame, "pulse_timer").Num(), 1);
  // The classic look never pulses but still follows the floor.
  SetGlobal("nes_mode", V(true));
  const V classic = Flame(6, 6, 5, 5, 4);
  Perform(classic, EVENT_TYPE_STEP, 2);
  EXPECT_EQ(Field(classic, "pulse_timer").Num(), 0);
  SetField(classic, "push_x", V(3));
  Perform(classic, EVENT_TYPE_DRAW, 72);
  EXPECT_EQ(InstanceOf(classic)->x, 96 + 3);
  EXPECT_EQ(InstanceOf(classic)->image_yscale, 1);
}

// --- the burning soft block ---------------------------------------------------------

class SoftTest : public BombsTest {
 protected:
  V Burn(int gx, int gy, double time, double player = 0) {
    return Inst(Script("tilesy_soft_blow_up", {V(gx), V(gy), V(time), V(player)}));
  }
  std::vector<double> FramesShown() { return bombs_test::BlowUpFrames(3, 3); }
};

TEST_F(SoftTest, ABlockBurnsItsTimeThroughSixFramesThenClears) {
  SetTile("tile_map_kind1", 3, 3, V(2));
  const V block = Burn(3, 3, 24, 2);
  ASSERT_TRUE(Exists(block));
  EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 513);
  EXPECT_EQ(Tile("tile_map_param2", 3, 3).Num(), 2);
  int updates = 0;
  while (Exists(block) && updates < 40) {
    User(block, 0, 1);
    ++updates;
    if (Exists(block)) {
      EXPECT_EQ(Tile("tile_map_kind1", 3, 3).Num(), 2);
      EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 513);
    }
  }
  EXPECT_EQ(updates, 25);
  const auto frames = FramesShown();
  ASSERT_EQ(frames.size(), 25u);
  for (int n = 1; n <= 24; ++n) EXPECT_EQ(frames[n - 1], (n - 1) / 4) << n;
  EXPECT_EQ(frames[24], 5);
  EXPECT_EQ(Tile("tile_map_kind1", 3, 3).Num(), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 0);
  EXPECT_EQ(bombs_test::SoftRenders(), 1);
}

TEST_F(SoftTest, ADoubleBlockLeavesAnOrdinaryOneAndAShortBurnStartsLate) {
  SetTile("tile_map_kind1", 3, 3, V(3));
  const V block = Burn(3, 3, 2);
  EXPECT_TRUE(static_cast<bool>(Field(block, "double_soft")));
  int updates = 0;
  while (Exists(block) && updates < 10) {
    User(block, 0, 1);
    ++updates;
  }
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(FramesShown(), (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(Tile("tile_map_kind1", 3, 3).Num(), 2);
  EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 0);
}

TEST_F(SoftTest, ALongerFlameLengthensTheBurnAndAShorterOneChangesNothing) {
  SetTile("tile_map_kind1", 3, 3, V(2));
  const V block = Burn(3, 3, 24, 1);
  for (int i = 0; i < 10; ++i) User(block, 0, 1);
  EXPECT_TRUE(Burn(3, 3, 20, 2) == block);
  EXPECT_EQ(Field(block, "timer").Num(), 14);
  EXPECT_EQ(Field(block, "player").Num(), 1);
  Burn(3, 3, 30, 3);
  EXPECT_EQ(Field(block, "timer").Num(), 30);
  EXPECT_EQ(Field(block, "player").Num(), 3);
  EXPECT_EQ(Tile("tile_map_param2", 3, 3).Num(), 3);
}

// While time stands still the burn holds; asked to end it ends at once.
TEST_F(SoftTest, StoppedTimeHoldsTheBurnAndTheEndingAskEndsItAnyway) {
  SetTile("tile_map_kind1", 3, 3, V(2));
  const V block = Burn(3, 3, 24);
  for (int i = 0; i < 50; ++i) User(block, 0, 0);
  ASSERT_TRUE(Exists(block));
  EXPECT_EQ(Field(block, "timer").Num(), 24);
  SetField(block, "dt", V(0));
  Perform(block, EVENT_TYPE_OTHER, 25);
  EXPECT_FALSE(Exists(block));
  EXPECT_EQ(Tile("tile_map_kind1", 3, 3).Num(), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 0);
  // With time running the ask ends it inside its own update.
  SetTile("tile_map_kind1", 5, 5, V(3));
  const V other = Burn(5, 5, 24);
  SetField(other, "dt", V(1));
  Perform(other, EVENT_TYPE_OTHER, 25);
  EXPECT_FALSE(Exists(other));
  EXPECT_EQ(Tile("tile_map_kind1", 5, 5).Num(), 2);
  EXPECT_EQ(bombs_test::SoftRenders(), 2);
}

// --- effects ------------------------------------------------------------------------

TEST_F(BombsTest, TheWallBurstSitsOnItsTilesPushAndTheClassicLookHidesIt) {
  SetGlobal("zone_push_x", Array({0, 5}));
  SetGlobal("zone_push_y", Array({0, 3}));
  SetGlobal("zone_push_z", Array({0, 1}));
  SetTile("tile_map_zone", 2, 2, V(1));
  const V burst = Make(obj_explosion_break_gfx, 32, 32);
  EXPECT_EQ(InstanceOf(burst)->x, 32 + 5 + 8);
  EXPECT_EQ(InstanceOf(burst)->y, 32 + 3 - 1 + 8);
  EXPECT_TRUE(InstanceOf(burst)->image_xscale == 1 || InstanceOf(burst)->image_xscale == -1);
  EXPECT_TRUE(InstanceOf(burst)->m_instFlags & INSTFLAG_VISIBLE);
  SetGlobal("nes_mode", V(true));
  EXPECT_FALSE(InstanceOf(Make(obj_explosion_break_gfx, 32, 32))->m_instFlags & INSTFLAG_VISIBLE);
  const V impact = Make(obj_impact_gfx, 40, 40);
  EXPECT_FALSE(InstanceOf(impact)->m_instFlags & INSTFLAG_VISIBLE);
  EXPECT_EQ(InstanceOf(impact)->x, 48);
  EXPECT_EQ(Field(impact, "depth_yoffset").Num(), -12);
}

}  // namespace
