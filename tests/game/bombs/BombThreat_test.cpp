// The bomb's threat propagation (its phase-2 update): the refresh period
// and delay, the patterns of resting, moving, danger and light bombs, and
// the push of bombers in front of a stopped kick.
#include "tests/game/bombs/BombObjectFixture.h"

namespace {

class BombThreatTest : public BombObjectTest {
 protected:
  // An empty bomber occupancy grid.
  void SetUp() override {
    BombObjectTest::SetUp();
    V grid;
    for (int gx = 0; gx < kW; ++gx) {
      V column;
      for (int gy = 0; gy < kH; ++gy) {
        V cell = Builtin("array_create", {V(40), V(-9)});
        RValue_ArraySet(qtx::Raw(column), qtx::Raw(cell), nullptr, gy);
      }
      RValue_ArraySet(qtx::Raw(grid), qtx::Raw(column), nullptr, gx);
    }
    SetGlobal("bomber_grid", grid);
    SetGlobal("bomber_grid_any", Grid(kW, kH, -9));
    ClearThreat();
    for (const char* redirect : {"tile_map_explosion_redirect_src", "tile_map_explosion_redirect_des"})
      SetGlobal(redirect, Grid(kW, kH, -1));
  }
  // A resting bomb past its first step with the fuse at countdown.
  static V Resting(int gx, int gy, double countdown, double range) {
    V bomb = NewBomb(gx, gy);
    Phase(bomb, 1);
    SetField(bomb, "countdown", V(countdown));
    SetField(bomb, "prediction_range", V(range));
    Calls().clear();
    return bomb;
  }
  // The threat grid: what is marked on tile (gx, gy), 0 for nothing.
  static double Danger(int gx, int gy) { return Tile("tile_map_danger", gx, gy); }
  // Every tile marked, as {gx, gy, time}, column by column.
  static std::vector<std::vector<double>> Marks() {
    std::vector<std::vector<double>> out;
    for (int gx = 0; gx < kW; ++gx)
      for (int gy = 0; gy < kH; ++gy)
        if (Danger(gx, gy) > 0) out.push_back({double(gx), double(gy), Danger(gx, gy)});
    return out;
  }
  // An empty threat grid.
  static void ClearThreat() {
    SetGlobal("tile_map_danger", Grid(kW, kH, 0));
    SetGlobal("tile_map_danger_dir", Grid(kW, kH, -1));
    SetGlobal("tile_map_danger_update", Grid(kW, kH, 0));
    SetGlobal("tile_map_danger_object", Grid(kW, kH, -4));
  }
};

TEST_F(BombThreatTest, ARestingBombMarksItsTileAndSendsFourWingsFromItsNeighbours) {
  const V bomb = Resting(5, 5, 150, 2);
  ASSERT_EQ(Field(bomb, "spread_timer").Num(), 1);  // as its first step tuned it
  Phase(bomb, 2);
  // Its own tile at countdown + 6; from each neighbour a wing of range 2 at
  // countdown + 10, spread_timer more on the next tile.
  EXPECT_EQ(Marks(), (std::vector<std::vector<double>>{{3, 5, 161}, {4, 5, 160}, {5, 3, 161}, {5, 4, 160},
                                                       {5, 5, 156}, {5, 6, 160}, {5, 7, 161}, {6, 5, 160},
                                                       {7, 5, 161}}));
  EXPECT_EQ(Tile("tile_map_danger_dir", 5, 5), -1);
  EXPECT_EQ(Tile("tile_map_danger_dir", 6, 5), 1);  // the east wing's direction
  // The next refresh comes four runs later.
  for (int run = 1; run <= 4; ++run) {
    ClearThreat();
    Phase(bomb, 2);
    EXPECT_EQ(Danger(5, 5), run < 4 ? 0 : 156) << run;
  }
}

TEST_F(BombThreatTest, RangesFollowRainPowerFullRangeFloorsAndLightning) {
  struct Case {
    const char* flag;
    bool rain;
    double floor, range;
  };
  for (const Case& c : std::vector<Case>{{"pr_gold", true, 0, 1}, {"pr_power", false, 0, 12},
                                         {"pr_power", true, 0, 1}, {"pr_gold", false, 259, 14},
                                         {"pr_lighting", false, 259, 6}}) {
    // Near the east edge, so that the west wing shows ranges up to 13.
    ClearThreat();
    SetGlobal("rain_state_down", V(c.rain));
    SetTile("tile_map_kind0", 13, 5, c.floor);
    const V bomb = Resting(13, 5, 150, 3);
    SetField(bomb, c.flag, V(true));
    Phase(bomb, 2);
    int reach = 0;
    while (12 - reach >= 0 && Danger(12 - reach, 5) > 0) ++reach;
    EXPECT_EQ(reach, std::min(c.range, 13.0)) << c.flag << c.rain << c.floor;
    Perform(bomb, EVENT_TYPE_DESTROY, 0);
  }
}

TEST_F(BombThreatTest, TheDelayPostponesTheFirstMarksAndAChainedPredictionLastsTwoRefreshes) {
  const V bomb = Resting(5, 5, 150, 2);
  SetField(bomb, "threat_delay", V(3.0));
  for (int run = 1; run <= 4; ++run) {
    ClearThreat();
    Phase(bomb, 2);
    EXPECT_EQ(Danger(5, 5), run < 4 ? 0 : 156) << run;
  }
  const V chained = Resting(8, 8, 150, 2);
  SetField(chained, "reduce_countdown", V(20.0));
  SetField(chained, "reduce_countdown_timer", V(2.0));
  std::vector<double> marks;
  for (int run = 0; run < 9; ++run) {
    ClearThreat();
    Phase(chained, 2);
    if (Danger(8, 8) > 0) marks.push_back(Danger(8, 8));
  }
  EXPECT_EQ(marks, (std::vector<double>{26, 26, 156}));
}

TEST_F(BombThreatTest, ABombThatIsCarriedFliesOrIsADecoyMarksNothingButRunsItsTimers) {
  for (const char* kind : {"state", "z", "ruse", "coverup"}) {
    const V bomb = Resting(5, 5, 150, 2);
    SetField(bomb, kind, V(kind == std::string("state") ? 100000.0 : 1.0));
    SetField(bomb, "kicked_lock", V(3.0));
    SetField(bomb, "invisible", V(0.5));
    SetField(bomb, "kick_stop", V(2.0));
    ClearThreat();
    Phase(bomb, 2);
    EXPECT_TRUE(Marks().empty()) << kind;
    EXPECT_EQ(Field(bomb, "kicked_lock").Num(), 2);
    EXPECT_EQ(Field(bomb, "invisible").Num(), 0);
    EXPECT_EQ(Field(bomb, "kick_stop").Num(), -1);
    Perform(bomb, EVENT_TYPE_DESTROY, 0);
  }
}

TEST_F(BombThreatTest, AMovingBombSendsItsBackFrontAndSideWingsAlongItsPath) {
  const V bomb = Resting(5, 5, 100, 2);
  SetField(bomb, "kicked", V(1.0));
  SetField(bomb, "kicked_speed", V(2.5));  // at 2.5 the path walks 7 tiles
  SetField(bomb, "pr_lighting", V(true));
  SetTile("tile_map_kind1", 9, 5, 1);  // the path ends before tile 9
  Phase(bomb, 2);
  // Back, west at countdown + 10 with the lightning range (here to the
  // arena's edge); front, east at countdown + 10 up to the block, which it
  // marks too.
  for (int gx = 0; gx <= 4; ++gx) EXPECT_EQ(Danger(gx, 5), 110 + (4 - gx)) << gx;
  for (int gx = 6; gx <= 9; ++gx) EXPECT_EQ(Danger(gx, 5), 110 + (gx - 6)) << gx;
  EXPECT_EQ(Danger(10, 5), 0);
  // Two side wings for each of the tiles 5 to 8, with the plain range, at
  // countdown + 8 + 10.
  for (int gx = 5; gx <= 9; ++gx) {
    const bool side = gx <= 8;
    EXPECT_EQ(Danger(gx, 4), side ? 118 : 0) << gx;
    EXPECT_EQ(Danger(gx, 3), side ? 119 : 0) << gx;
    EXPECT_EQ(Danger(gx, 6), side ? 118 : 0) << gx;
    EXPECT_EQ(Danger(gx, 7), side ? 119 : 0) << gx;
    EXPECT_EQ(Danger(gx, 2), 0) << gx;
    EXPECT_EQ(Danger(gx, 8), 0) << gx;
  }
}

TEST_F(BombThreatTest, DangerAndLightBombsMarkTheirSquaresStretchedAlongAKick) {
  const V danger = Resting(6, 6, 50, 2);
  SetField(danger, "pr_danger", V(true));
  Phase(danger, 2);
  // The 5 x 5 square around it, no wing.
  const auto square = Marks();
  EXPECT_EQ(square.size(), 25u);
  for (const auto& m : square) {
    EXPECT_TRUE(m[0] >= 4 && m[0] <= 8 && m[1] >= 4 && m[1] <= 8) << m[0] << "," << m[1];
    EXPECT_EQ(m[2], 56);
  }
  SetField(danger, "threat_update", V(1.0));
  SetField(danger, "kicked_warn", V(2.0));  // north
  SetField(danger, "kicked_speed", V(2.5));  // stretched by 3
  ClearThreat();
  Phase(danger, 2);
  EXPECT_EQ(Marks().size(), 5u * 8);
  EXPECT_EQ(Danger(4, 1), 56);  // from row 6 - 2 - 3
  EXPECT_EQ(Danger(4, 0), 0);
  const V light = Resting(2, 2, 50, 12);
  SetField(light, "pr_light", V(true));
  ClearThreat();
  Phase(light, 2);
  // Its 3 x 3 square at countdown + 6, and diagonal wings of at most 8
  // tiles that start there and add 10 per tile: the open one to the south
  // east runs its 8 tiles.
  for (int gx = 1; gx <= 3; ++gx)
    for (int gy = 1; gy <= 3; ++gy) EXPECT_EQ(Danger(gx, gy), 56) << gx << "," << gy;
  for (int i = 1; i < 8; ++i) EXPECT_EQ(Danger(3 + i, 3 + i), 56 + 10 * i) << i;
  EXPECT_EQ(Danger(11, 11), 0);
}

TEST_F(BombThreatTest, ASlowlySettlingBombAlsoSendsWingsFromTheSideItLeansTo) {
  const V bomb = Resting(5, 5, 150, 2);
  SetField(bomb, "stop_speed", V(0.5));
  MoveTo(bomb, 83, 80);
  Phase(bomb, 2);
  // The four wings of a resting bomb, and four more from the east
  // neighbour's neighbours.
  EXPECT_EQ(Marks(), (std::vector<std::vector<double>>{{3, 5, 161}, {4, 5, 160}, {5, 3, 161}, {5, 4, 160},
                                                       {5, 5, 156}, {5, 6, 160}, {5, 7, 161}, {6, 3, 161},
                                                       {6, 4, 160}, {6, 5, 160}, {6, 6, 160}, {6, 7, 161},
                                                       {7, 5, 160}, {8, 5, 161}}));
}

class BombKickStopTest : public BombThreatTest {
 protected:
  static V Bomber(double x, double y, double gx, double player, bool pass = false) {
    V b = NewAt(obj_bomber, x, y);
    for (const char* flag : {"can_ground", "can_interact"}) SetField(b, flag, V(true));
    SetField(b, "pr_bomb_pass", V(pass));
    // The fields the passability of bombers reads, as a plain bomber has them.
    for (const char* name : {"can_wall_pass", "can_bomb_pass", "push_force_x", "push_force_y", "pr_drill",
                             "pr_bomb_punch", "pr_bomb_kick", "steed"})
      SetField(b, name, V(0.0));
    SetField(b, "player", V(player));
    SetField(b, "gx", V(gx));
    SetField(b, "gy", V(5.0));
    Method("bomber_grid_place", {V(6.0), V(5.0), V(player)});
    return b;
  }
};

TEST_F(BombKickStopTest, AStoppedKickSnapsBombersOnItsSideOfTheTileInFrontOntoThatTile) {
  const V bomb = Resting(5, 5, 150, 2);
  SetField(bomb, "kick_stop", V(1.0));  // east: the tile in front is (6, 5)
  const V near = Bomber(6 * 16 - 4, 80, 5, 0), beyond = Bomber(6 * 16 + 4, 80, 6, 1),
          passer = Bomber(6 * 16 - 4, 80, 5, 2, true);
  Phase(bomb, 2);
  EXPECT_EQ(X(near), 96);
  EXPECT_EQ(Field(near, "gx").Num(), 6);
  EXPECT_EQ(Field(near, "last_gx").Num(), 6);
  EXPECT_EQ(X(beyond), 100);
  EXPECT_EQ(X(passer), 92);
  EXPECT_EQ(Field(bomb, "kick_stop").Num(), -1);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
