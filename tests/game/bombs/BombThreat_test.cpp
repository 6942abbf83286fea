// The bomb's threat propagation (its phase-2 update): the refresh period
// and delay, the patterns of resting, moving, danger and light bombs, and
// the push of bombers in front of a stopped kick.
#include "tests/game/bombs/BombFixture.h"

namespace {

class BombThreatTest : public BombTest {
 protected:
  // An empty bomber occupancy grid.
  void SetUp() override {
    BombTest::SetUp();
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
  static std::vector<std::vector<double>> Args(const char* name) {
    std::vector<std::vector<double>> out;
    for (const Call& c : CallsOf(name)) out.push_back(c.args);
    return out;
  }
};

TEST_F(BombThreatTest, ARestingBombMarksItsTileAndSendsFourWingsFromItsNeighbours) {
  const V bomb = Resting(5, 5, 150, 2);
  Phase(bomb, 2);
  EXPECT_EQ(Args("tilesy_set_threat"), (std::vector<std::vector<double>>{{5, 5, 156, -1}}));
  EXPECT_EQ(Args("bomb_send_threat_wing"), (std::vector<std::vector<double>>{{6, 5, 1, 0, 4, 150, 2, 0},
                                                                             {4, 5, -1, 0, 4, 150, 2, 0},
                                                                             {5, 6, 0, 1, 4, 150, 2, 0},
                                                                             {5, 4, 0, -1, 4, 150, 2, 0}}));
  // The next refresh comes four runs later.
  Calls().clear();
  for (int run = 1; run <= 4; ++run) {
    Phase(bomb, 2);
    EXPECT_EQ(CallsOf("tilesy_set_threat").size(), run < 4 ? 0u : 1u) << run;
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
    SetGlobal("rain_state_down", V(c.rain));
    SetTile("tile_map_kind0", 5, 5, c.floor);
    const V bomb = Resting(5, 5, 150, 3);
    SetField(bomb, c.flag, V(true));
    Phase(bomb, 2);
    ASSERT_EQ(CallsOf("bomb_send_threat_wing").size(), 4u);
    EXPECT_EQ(CallsOf("bomb_send_threat_wing")[0].args[6], c.range) << c.flag << c.rain << c.floor;
    Perform(bomb, EVENT_TYPE_DESTROY, 0);
  }
}

TEST_F(BombThreatTest, TheDelayPostponesTheFirstMarksAndAChainedPredictionLastsTwoRefreshes) {
  const V bomb = Resting(5, 5, 150, 2);
  SetField(bomb, "threat_delay", V(3.0));
  for (int run = 1; run <= 4; ++run) {
    Phase(bomb, 2);
    EXPECT_EQ(CallsOf("tilesy_set_threat").size(), run < 4 ? 0u : 1u) << run;
  }
  const V chained = Resting(8, 8, 150, 2);
  SetField(chained, "reduce_countdown", V(20.0));
  SetField(chained, "reduce_countdown_timer", V(2.0));
  std::vector<double> marks;
  for (int run = 0; run < 9; ++run) {
    Calls().clear();
    Phase(chained, 2);
    for (const Call& c : CallsOf("tilesy_set_threat")) marks.push_back(c.args[2]);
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
    Phase(bomb, 2);
    EXPECT_TRUE(CallsOf("tilesy_set_threat").empty()) << kind;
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
  const auto wings = Args("bomb_send_threat_wing");
  ASSERT_GE(wings.size(), 2u);
  EXPECT_EQ(wings[0], (std::vector<double>{4, 5, -1, 0, 4, 100, 7, 0}));   // back, lightning range
  EXPECT_EQ(wings[1], (std::vector<double>{6, 5, 1, 0, 4, 100, 13, 0}));  // front
  // Two side wings for each of the tiles 5 to 8, with the plain range.
  ASSERT_EQ(wings.size(), 2u + 2 * 4);
  EXPECT_EQ(wings[2], (std::vector<double>{5, 4, 0, -1, 4, 108, 2, 0}));
  EXPECT_EQ(wings[3], (std::vector<double>{5, 6, 0, 1, 4, 108, 2, 0}));
  EXPECT_EQ(wings.back(), (std::vector<double>{8, 6, 0, 1, 4, 108, 2, 0}));
}

TEST_F(BombThreatTest, DangerAndLightBombsMarkTheirSquaresStretchedAlongAKick) {
  const V danger = Resting(6, 6, 50, 2);
  SetField(danger, "pr_danger", V(true));
  Phase(danger, 2);
  EXPECT_EQ(CallsOf("tilesy_set_threat").size(), 1u + 25);
  EXPECT_TRUE(CallsOf("bomb_send_threat_wing").empty());
  Calls().clear();
  SetField(danger, "threat_update", V(1.0));
  SetField(danger, "kicked_warn", V(2.0));  // north
  SetField(danger, "kicked_speed", V(2.5));  // stretched by 3
  Phase(danger, 2);
  const auto marks = Args("tilesy_set_threat");
  EXPECT_EQ(marks.size(), 1u + 5 * 8);
  EXPECT_EQ(marks[1], (std::vector<double>{4, 1, 56, -1}));  // from row 6 - 2 - 3
  const V light = Resting(2, 2, 50, 12);
  SetField(light, "pr_light", V(true));
  Phase(light, 2);
  const auto diagonals = Args("bomb_send_diagonal_threat_wing");
  ASSERT_EQ(diagonals.size(), 4u);
  EXPECT_EQ(diagonals[0], (std::vector<double>{2, 2, -1, 1, 56, 10, 8, 0}));
  EXPECT_EQ(CallsOf("tilesy_set_threat").size(), 1u + 9);
}

TEST_F(BombThreatTest, ASlowlySettlingBombAlsoSendsWingsFromTheSideItLeansTo) {
  const V bomb = Resting(5, 5, 150, 2);
  SetField(bomb, "stop_speed", V(0.5));
  MoveTo(bomb, 83, 80);
  Phase(bomb, 2);
  const auto wings = Args("bomb_send_threat_wing");
  ASSERT_EQ(wings.size(), 8u);
  EXPECT_EQ(wings[4], (std::vector<double>{7, 5, 1, 0, 4, 150, 2, 0}));  // from the east neighbour's neighbours
}

class BombKickStopTest : public BombThreatTest {
 protected:
  static V Bomber(double x, double y, double gx, double player, bool pass = false) {
    V b = NewAt(obj_bomber, x, y);
    for (const char* flag : {"can_ground", "can_interact"}) SetField(b, flag, V(true));
    SetField(b, "pr_bomb_pass", V(pass));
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
