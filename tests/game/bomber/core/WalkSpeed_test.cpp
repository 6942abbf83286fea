// Walking speed; merging bombers and the wet-floor stop; pipe snapping.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class WalkSpeedTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("time_flux", V(1.0));
  }

 public:
  static double SpeedOf(const V& b) {
    On(b, "bmbr_update_walk_speed");
    return Num(b, "walk_speed");
  }
};

TEST_F(WalkSpeedTest, LevelsBySpeedScalingAndTimeFlux) {
  struct Row {
    double scaling, flux, level, speed;
  };
  const Row rows[] = {
      {0, 1, 1, 1.0},   {0, 1, 2, 1.12},  {0, 1, 3, 1.2},  {0, 1, 9, 1.68}, {0, 1, 28, 3.2}, {0, 1, 40, 3.2},
      {1, 1, 1, 1.35},  {1, 1, 2, 1.5},   {1, 1, 20, 4.2}, {3, 1, 1, 1.2},  {3, 1, 2, 1.4},  {3, 1, 16, 4.2},
      {2, 1, 5, 1.5},   {2, 0, 1, 0.75},  {2, 2, 1, 3.0},  {0, 0, 1, 0.75}, {2, 1, 0, 0.95}, {2, 0, 0, 0.95},
      {0, 1, 0, 0.75},  {1, 1, -3, 0.85},
  };
  for (const Row& r : rows) {
    V b = NewBomber();
    SetGlobal("speed_scaling", V(r.scaling));
    SetGlobal("time_flux", V(r.flux));
    SetField(b, "pr_speed", V(r.level));
    EXPECT_NEAR(SpeedOf(b), r.speed, 1e-9) << r.scaling << " " << r.flux << " " << r.level;
  }
}

TEST_F(WalkSpeedTest, MountsFloorsProtectionStepsAndTheSpeedStageComeFirst) {
  V b = NewBomber(0, 2, 2);
  SetField(b, "pr_speed", V(4.0));
  // The slowing floor with parameter 1.
  SetCell("tile_map_kind0", 2, 2, 263);
  SetCell("tile_map_param0", 2, 2, 1);
  EXPECT_EQ(SpeedOf(b), 0.75);
  SetCell("tile_map_param0", 2, 2, 2);
  SetField(b, "pr_speed_cycle", V(2.7));
  EXPECT_EQ(SpeedOf(b), 1.25);
  EXPECT_EQ(Num(b, "pr_speed_cycle"), 2);  // stored floored
  SetField(b, "pr_speed_cycle", V(5.0));
  NewAt(obj_speed_stage, 0, 0);
  EXPECT_EQ(SpeedOf(b), 4.0);
  SetField(b, "pr_speed", V(0.0));
  EXPECT_EQ(SpeedOf(b), 3.625);
  SetField(b, "invincible_bomb", V(10.0));
  EXPECT_EQ(SpeedOf(b), 0.75);
  SetField(b, "steed", V(int64_t{10}));
  EXPECT_EQ(SpeedOf(b), 0.6);
  SetField(b, "pr_speed", V(1.0));
  EXPECT_EQ(SpeedOf(b), 0.82);
  // The brown zizir's ability wins over a speed disease; the disease alone
  // leaves the speed as it was.
  V sick = Zeros(11);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(sick), 3), 1.0);
  SetField(b, "disease", sick);
  EXPECT_EQ(SpeedOf(b), 0.82);
  SetField(b, "steed", V(int64_t{8}));
  SetField(b, "zizir_countdown", V(5.0));
  EXPECT_EQ(SpeedOf(b), 0.5);
}

TEST_F(WalkSpeedTest, LeavingASlowSpeedRoundsThePositionOutsideTheItemHelpRoom) {
  V b = NewBomber();
  Place(b, 10.4, 48);
  SetField(b, "walk_speed", V(0.5));
  SetField(b, "pr_speed", V(1.0));
  EXPECT_EQ(SpeedOf(b), 1.0);
  EXPECT_EQ(X(b), 10);
  Place(b, 10.4, 48);
  SetField(b, "walk_speed", V(0.75));  // not slow
  SpeedOf(b);
  EXPECT_NEAR(X(b), 10.4, 1e-5);
}

// --- merging ---------------------------------------------------------------------

TEST_F(WalkSpeedTest, AMergingBomberCarriesTheSwallowedAndReleasesThemAll) {
  V carrier = NewBomber(0, 4, 4), a = NewBomber(1, 6, 6), c = NewBomber(2, 7, 7);
  SetField(carrier, "z", V(3.0));
  SetField(carrier, "dir", V(2.0));
  SetField(carrier, "merger_countdown", V(100.0));
  On(carrier, "bmbr_merger_inhale", {a});
  On(carrier, "bmbr_merger_inhale", {c});
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("vc_merged"), SoundId("vc_merged")}));
  // Both swallowed bombers took off on the light speeds (bombers fly
  // light): 1 high, 0.5 and 0.5 across, 0.25 up.
  for (const V& swallowed : {a, c}) {
    EXPECT_TRUE(static_cast<bool>(Field(swallowed, "midair_mode")));
    EXPECT_EQ((std::vector<double>{Num(swallowed, "z"), Num(swallowed, "xs"), Num(swallowed, "ys"), Num(swallowed, "zs")}),
              (std::vector<double>{1, 0.5, 0.5, 0.25}));
  }
  On(carrier, "bmbr_merger_carry");
  for (const V& swallowed : {a, c}) {
    EXPECT_FALSE(Visible(swallowed));
    EXPECT_EQ(X(swallowed), 64);
    EXPECT_EQ(Num(swallowed, "z"), 4);
    EXPECT_EQ(Num(swallowed, "dir"), 2);
    EXPECT_EQ(Num(swallowed, "invincible"), 150);
  }
  // Without merging time the carry does nothing; the unmerge always works.
  SetField(carrier, "merger_countdown", V(0.0));
  SetField(a, "invincible", V(3.0));
  On(carrier, "bmbr_merger_carry");
  EXPECT_EQ(Num(a, "invincible"), 3);
  On(carrier, "bmbr_merger_unmerge");
  EXPECT_TRUE(Visible(a));
  EXPECT_EQ(Num(a, "invincible"), 150);
  EXPECT_EQ(Builtin("ds_list_size", {Field(carrier, "merger_bomber")}).Num(), 0);
}

TEST_F(WalkSpeedTest, TheWetFloorStopSetsItsThreeVariables) {
  V b = NewBomber();
  SetField(b, "wet_floor_xs", V(1.5));
  SetField(b, "wet_floor_ys", V(-2.0));
  On(b, "bmbr_stop_wet_floor_momentum");
  EXPECT_EQ(Num(b, "wet_floor_xs"), 0);
  EXPECT_EQ(Num(b, "wet_floor_ys"), 0);
  EXPECT_TRUE(static_cast<bool>(Field(b, "wet_floor_stopped")));
}

// --- pipe snapping ---------------------------------------------------------------

TEST_F(WalkSpeedTest, ABomberOffCentreTowardsAPipeSnapsToItsTile) {
  struct Row {
    std::vector<std::pair<int, int>> pipes;
    float x, y, ex, ey;
  };
  const Row rows[] = {
      {{{5, 6}}, 80, 83, 80, 80},          // 3 below, pipe below: up onto the tile
      {{}, 80, 83, 80, 83},                // no pipe: stays
      {{{5, 4}}, 80, 77, 80, 80},          // 3 above, pipe above
      {{{4, 5}}, 78, 80, 80, 80},          // left of centre, pipe to the left
      {{{5, 5}, {5, 6}}, 80, 83, 80, 83},  // on a pipe itself: never moved
      {{{6, 5}, {4, 5}}, 80, 80, 80, 80},  // exactly on its tile
  };
  for (const Row& r : rows) {
    SetGlobal("tile_map_pipe", Grid(16, 16));
    for (const auto& [px, py] : r.pipes) SetCell("tile_map_pipe", px, py, 1);
    V b = NewBomber(0, 5, 5);
    Place(b, r.x, r.y);
    On(b, "bmbr_snap_to_grid_if_next_to_a_pipe_and_downscaled");
    EXPECT_EQ(X(b), r.ex) << r.x << "," << r.y;
    EXPECT_EQ(Y(b), r.ey) << r.x << "," << r.y;
    EXPECT_EQ(Num(b, "gx"), 5);
  }
}

}  // namespace
}  // namespace bomber_test
