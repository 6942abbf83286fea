// Grid movement: the mover record, opening and closing a movement step,
// the move with lane alignment, the bombers' budgeted move, the lite path
// and conveyor belts.
#include <cmath>

#include "MovementFixture.h"

namespace {

class GridMovementTest : public MovementTest {
 public:
  // A mover standing at (x, y), its tile from its position.
  static V Mover(double x, double y) {
    V m = NewAt(obj_bomber, x, y);
    Run("tilesy_movement_init", m);
    SetField(m, "gx", V(std::nearbyint(x / 16)));
    SetField(m, "gy", V(std::nearbyint(y / 16)));
    return m;
  }
  static V Open() { return Ref("movement_test_open"); }
  static void Clear(const V& m) { Run("tilesy_movement_clear", m, {Open()}); }
  static void ClearLite(const V& m) { Run("tilesy_movement_clear_lite", m, {Open()}); }
  static std::vector<double> Array4(const V& m, const char* field) {
    V a = Field(m, field);
    std::vector<double> out;
    for (int i = 0; i < static_cast<int>(Builtin("array_length", {a}).Num()); ++i) out.push_back(At(a, i));
    return out;
  }
  static bool Move(const V& m, const char* script, std::initializer_list<V> args) {
    return static_cast<bool>(Run(script, m, args));
  }
};

using Tiles = std::vector<std::pair<int, int>>;

// --- the record, its opening and closing -----------------------------------------------

TEST_F(GridMovementTest, ANewMoverHasItsRecordAndFloorsAlterItsSpeed) {
  V m = Mover(40, 40);
  EXPECT_EQ(Array4(m, "used_dir"), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(Array4(m, "accessible"), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(Array4(m, "collided_tile"), (std::vector<double>{-1, -1}));
  EXPECT_EQ(Num(m, "grid_x"), 0);
  EXPECT_EQ(Num(m, "z_scalar"), 1);
  SetTile("tile_map_kind0", 2, 2, V(281));
  SetTile("tile_map_kind0", 3, 2, V(282));
  SetTile("tile_map_kind1", 4, 2, V(281));
  EXPECT_EQ(Script("tilesy_movement_get_altered_speed", {V(2), V(2), V(2)}).Num(), 1);
  EXPECT_NEAR(Script("tilesy_movement_get_altered_speed", {V(3), V(2), V(2)}).Num(), 1.6, 1e-12);
  EXPECT_EQ(Script("tilesy_movement_get_altered_speed", {V(4), V(2), V(2)}).Num(), 2);
}

TEST_F(GridMovementTest, OpeningAStepSettlesTheTileAndJudgesTheFourNeighbours) {
  V m = Mover(0, 200);
  SetField(m, "gx", V(0));
  SetField(m, "gy", V(12));
  Closed().insert({0, 11});
  Clear(m);
  EXPECT_EQ(Num(m, "gx"), 1);
  EXPECT_EQ(Num(m, "gy"), 11);
  EXPECT_EQ(X(m), 0);
  EXPECT_EQ(Asked(), (Tiles{{0, 11}, {1, 10}, {2, 11}, {1, 12}}));
  EXPECT_EQ(Array4(m, "accessible"), (std::vector<double>{1, 1, 1, 0}));
  EXPECT_EQ(Num(m, "grid_x"), 16);
  EXPECT_EQ(Num(m, "grid_y"), 176);
  for (const char* f : {"og_gx", "last_gx"}) EXPECT_EQ(Num(m, f), 1);
  // The far column; a passage neighbour is judged at its far side.
  SetField(m, "gx", V(20));
  SetTile("tile_map_kind0", 13, 10, V(768));
  SetTile("tile_map_param0", 13, 10, V(4));
  SetPassage(4, -160, 0, 0, true);
  Asked().clear();
  Clear(m);
  EXPECT_EQ(Num(m, "gx"), 13);
  EXPECT_EQ(Asked(), (Tiles{{12, 11}, {3, 10}, {14, 11}, {13, 12}}));
}

TEST_F(GridMovementTest, StepReTilesAndJudgesNeighboursOnlyOnANewTile) {
  V m = Mover(40, 40);
  Clear(m);
  Asked().clear();
  Run("tilesy_movement_step", m);
  EXPECT_TRUE(Asked().empty());
  Place(m, 8, 40);
  Run("tilesy_movement_step", m);
  EXPECT_EQ(Num(m, "gx"), 1);  // round gives 0, the ring is left out
  EXPECT_EQ(Num(m, "gy"), 2);
  EXPECT_EQ(Asked(), (Tiles{{1, 1}, {2, 2}, {1, 3}, {0, 2}}));
  EXPECT_EQ(Num(m, "last_gx"), 1);
  EXPECT_EQ(Num(m, "og_gx"), 2);
  Place(m, 24, 40);
  Run("tilesy_movement_step", m);
  EXPECT_EQ(Num(m, "gx"), 2);
}

TEST_F(GridMovementTest, PostTellsANewTileAndRoundsThePositionOffABelt) {
  V m = Mover(32, 40);
  Clear(m);
  Place(m, 48, 40);
  Place(m, 33, 40);
  EXPECT_FALSE(static_cast<bool>(Run("tilesy_movement_post", m)));
  EXPECT_EQ(Num(m, "last_gx"), 2);
  SetTile("tile_map_kind0", 2, 2, V(256));
  Place(m, 40.25, 40);
  EXPECT_TRUE(static_cast<bool>(Run("tilesy_movement_post", m)));
  EXPECT_EQ(X(m), 41);
  EXPECT_EQ(Num(m, "last_gx"), 2);
  EXPECT_EQ(Num(m, "gx"), 3);
  Place(m, 32, 40);
  SetField(m, "gx", V(2));
  Clear(m);
  Place(m, 23.75, 40);
  EXPECT_TRUE(static_cast<bool>(Run("tilesy_movement_post", m)));
  EXPECT_EQ(X(m), 23);
  // From belt to belt the fractions stay.
  SetTile("tile_map_kind0", 3, 2, V(256));
  Place(m, 32, 40);
  SetField(m, "gx", V(2));
  Clear(m);
  Place(m, 40.25, 40);
  Run("tilesy_movement_post", m);
  EXPECT_EQ(X(m), 40.25);
}

TEST_F(GridMovementTest, SnappingPullsAcrossTheDirectionOfTravel) {
  V m = Mover(40, 37);
  SetField(m, "grid_x", V(32));
  SetField(m, "grid_y", V(32));
  Run("tilesy_movement_snap_to_other_axis", m, {V(1), V(3)});
  EXPECT_EQ(Y(m), 34);
  EXPECT_EQ(X(m), 40);
  Run("tilesy_movement_snap_to_other_axis", m, {V(2.4), V(3)});
  EXPECT_EQ(X(m), 37);
  Run("tilesy_movement_snap_to_other_axis", m, {V(0), V(20)});
  EXPECT_EQ(X(m), 32);
}

// --- the move with sliding ------------------------------------------------------------

// A mover at (x, y) in tile (2, 3) with its step open.
V Opened(double x, double y) {
  V m = GridMovementTest::Mover(x, y);
  GridMovementTest::SetField(m, "gx", V(2));
  GridMovementTest::SetField(m, "gy", V(3));
  GridMovementTest::Clear(m);
  return m;
}

TEST_F(GridMovementTest, AMoverHaltsOnTheCentreBeforeAClosedTile) {
  Closed().insert({3, 3});
  V m = Opened(29, 48);
  const double expected[] = {31, 32, 32};
  for (int step = 0; step < 3; ++step) {
    Clear(m);
    EXPECT_EQ(Move(m, "tilesy_movement_move", {V(1), V(2)}), step < 2);
    EXPECT_EQ(X(m), expected[step]);
  }
  EXPECT_EQ(Array4(m, "used_dir"), (std::vector<double>{0, 1, 0, 1}));
  EXPECT_EQ(Array4(m, "collided_tile"), (std::vector<double>{3, 3}));
  // Already past the centre: pulled back by up to twice the speed.
  V past = Opened(35, 48);
  EXPECT_FALSE(Move(past, "tilesy_movement_move", {V(1), V(2)}));
  EXPECT_EQ(X(past), 32);
  // Open: the centre line is crossed without a stop.
  Closed().clear();
  V open = Opened(29, 48);
  Move(open, "tilesy_movement_move", {V(1), V(2)});
  Clear(open);
  Move(open, "tilesy_movement_move", {V(1), V(2)});
  EXPECT_EQ(X(open), 33);
}

TEST_F(GridMovementTest, AMoverSlidesBackOntoItsLaneUnlessBothTilesOnThatSideAreOpen) {
  Closed().insert({3, 2});
  V m = Opened(33, 45);
  EXPECT_TRUE(Move(m, "tilesy_movement_move", {V(1), V(2)}));
  EXPECT_EQ(X(m), 35);
  EXPECT_EQ(Y(m), 47);
  EXPECT_EQ(Array4(m, "used_dir")[0], 1);
  EXPECT_FALSE(Move(m, "tilesy_movement_move", {V(0), V(2)}));
  EXPECT_EQ(Array4(m, "collided_tile"), (std::vector<double>{-1, -1}));
  Closed().clear();
  V gap = Opened(33, 45);
  Move(gap, "tilesy_movement_move", {V(1), V(2)});
  EXPECT_EQ(Y(gap), 45);
}

struct Speed {
  double direction, vspeed, hspeed;
  bool separate;
  int floor, block;
  double dx, dy;
};

TEST_F(GridMovementTest, SpeedsAreAlteredByTheFloorCappedAndShared) {
  const Speed cases[] = {
      {1, 12, 0, false, 0, 0, 8, 0},   {1, 4, 0, false, 281, 0, 2, 0}, {1, 6, 0, false, 0, 32, 4, 0},
      {1, 2, 0, false, 0, 0, 2, 0},    {1, 2, 3, false, 0, 0, 3, 0},   {4.2, 2, 0, false, 0, 0, -2, 0},
      {-1, 2, 0, false, 0, 0, 0, 2},
      // Apart: the alignment across a vertical move at least 1 pixel.
      {0, 2, 0.5, true, 0, 0, -1, 2},
  };
  for (const Speed& c : cases) {
    SetTile("tile_map_kind0", 2, 3, V(c.floor));
    SetTile("tile_map_kind1", 2, 3, V(c.block));
    Closed().insert({3, 4});
    V m = Opened(c.separate ? 35 : 32, 48);
    const double x0 = X(m), y0 = Y(m);
    Run("tilesy_movement_move", m, {V(c.direction), V(c.vspeed), V(c.hspeed), V(c.separate)});
    EXPECT_EQ(X(m) - x0, c.dx) << c.direction << " " << c.vspeed << " " << c.hspeed;
    EXPECT_EQ(Y(m) - y0, c.dy) << c.direction << " " << c.vspeed << " " << c.hspeed;
    Builtin("instance_destroy", {m});
  }
}

TEST_F(GridMovementTest, ASecondMoveInADirectionIsRefusedAndABeltAgainstTheMoverAddsAPixel) {
  SetTile("tile_map_kind0", 1, 3, V(256));
  SetTile("tile_map_dir0", 1, 3, V(1));
  V m = Opened(25, 48);
  EXPECT_TRUE(Move(m, "tilesy_movement_move", {V(3), V(2)}));
  EXPECT_EQ(X(m), 22);  // 2 pixels, and one more onto the belt
  EXPECT_FALSE(Move(m, "tilesy_movement_move", {V(3), V(2)}));
  EXPECT_EQ(X(m), 22);
  // A belt running along the move adds nothing.
  SetTile("tile_map_dir0", 1, 3, V(3));
  V along = Opened(25, 48);
  Move(along, "tilesy_movement_move", {V(3), V(2)});
  EXPECT_EQ(X(along), 23);
}

// --- the bombers' move -----------------------------------------------------------------

TEST_F(GridMovementTest, TheBombersMoveSpendsItsSpeedPerDirection) {
  V m = Opened(32, 48);
  EXPECT_FALSE(Move(m, "tilesy_movement_move_dyna", {V(1), V(0)}));
  EXPECT_EQ(X(m), 32);
  EXPECT_TRUE(Move(m, "tilesy_movement_move_dyna", {V(1), V(2), V(1)}));
  EXPECT_EQ(X(m), 34);
  EXPECT_EQ(Array4(m, "used_dir")[1], 2);
  EXPECT_FALSE(Move(m, "tilesy_movement_move_dyna", {V(1), V(2)}));
  EXPECT_EQ(X(m), 34);
  // A higher speed in the same step moves again.
  EXPECT_TRUE(Move(m, "tilesy_movement_move_dyna", {V(1), V(3)}));
  EXPECT_EQ(X(m), 37);
  EXPECT_EQ(Num(m, "grid_x"), 32);
  // Capped at 8, and at 4 on the warp block; 1.6 acts as 2 (up).
  V fast = Opened(32, 48);
  Move(fast, "tilesy_movement_move_dyna", {V(1.6), V(12)});
  EXPECT_EQ(Y(fast), 40);
  SetTile("tile_map_kind1", 2, 3, V(32));
  V warp = Opened(32, 48);
  Move(warp, "tilesy_movement_move_dyna", {V(7), V(12)});
  EXPECT_EQ(X(warp), 28);
}

TEST_F(GridMovementTest, TheBomberStopsOnTheCentreAndRecordsWhatBlockedIt) {
  Closed().insert({3, 3});
  V slow = Opened(27, 48);
  EXPECT_TRUE(Move(slow, "tilesy_movement_move_dyna", {V(1), V(2)}));
  EXPECT_EQ(X(slow), 29);
  V quick = Opened(27, 48);
  EXPECT_TRUE(Move(quick, "tilesy_movement_move_dyna", {V(1), V(8)}));
  EXPECT_EQ(X(quick), 32);
  EXPECT_EQ(Array4(quick, "collided_tile"), (std::vector<double>{-1, -1}));
  Clear(quick);
  EXPECT_FALSE(Move(quick, "tilesy_movement_move_dyna", {V(1), V(3)}));
  EXPECT_EQ(X(quick), 32);
  EXPECT_EQ(Array4(quick, "used_dir"), (std::vector<double>{0, 3, 0, 3}));
  EXPECT_EQ(Array4(quick, "collided_tile"), (std::vector<double>{3, 3}));
}

TEST_F(GridMovementTest, TheBomberKeepsToItsLaneUnlessTheNeighbouringLaneIsOpen) {
  Closed().insert({3, 2});
  V m = Opened(33, 45);
  Move(m, "tilesy_movement_move_dyna", {V(1), V(2)});
  EXPECT_EQ(X(m), 35);
  EXPECT_EQ(Y(m), 47);
  EXPECT_EQ(Array4(m, "used_dir")[0], 2);
  Closed().clear();
  V gap = Opened(33, 45);
  Move(gap, "tilesy_movement_move_dyna", {V(1), V(2)});
  EXPECT_EQ(Y(gap), 45);
  // Half-way between two columns the rounding decides the lane: column 5
  // is odd, so x = 88 lies 8 left of column 6's line; x = 72 8 right of 4's.
  Closed() = {{5, 4}};
  V odd = Mover(88, 48), even = Mover(72, 48);
  for (const V& o : {odd, even}) {
    Clear(o);
    Move(o, "tilesy_movement_move_dyna", {V(0), V(2)});
  }
  EXPECT_EQ(X(odd), 90);
  EXPECT_EQ(X(even), 70);
}

TEST_F(GridMovementTest, OnAWetFloorTheBomberMovesThePlainWay) {
  SetGlobal("wet_floor_mode", V(true));
  V m = Opened(32, 48);
  // The plain move shares the larger speed; the budget is a mark, not a speed.
  EXPECT_TRUE(Move(m, "tilesy_movement_move_dyna", {V(1), V(2), V(3)}));
  EXPECT_EQ(X(m), 35);
  EXPECT_EQ(Array4(m, "used_dir")[1], 1);
  EXPECT_FALSE(Move(m, "tilesy_movement_move_dyna", {V(1), V(5)}));
}

// --- the lite path --------------------------------------------------------------------

TEST_F(GridMovementTest, TheLiteOpeningJudgesNothingAndMovesJudgeOnlyWhatTheyNeed) {
  V m = Mover(32, 48);
  SetField(m, "gx", V(0));
  SetField(m, "gy", V(3));
  ClearLite(m);
  EXPECT_EQ(Num(m, "gx"), 1);
  EXPECT_EQ(Num(m, "grid_x"), 16);
  EXPECT_EQ(Array4(m, "accessible"), (std::vector<double>{-1, -1, -1, -1}));
  EXPECT_TRUE(Asked().empty());
  SetField(m, "gx", V(2));
  ClearLite(m);
  Place(m, 32, 45);
  EXPECT_TRUE(Move(m, "tilesy_movement_move_lite", {V(1), V(2)}));
  // Right and left, then below and above the tile ahead.
  EXPECT_EQ(Asked(), (Tiles{{3, 3}, {1, 3}, {3, 4}, {3, 2}}));
  EXPECT_EQ(X(m), 34);
  EXPECT_EQ(Y(m), 47);  // up still unjudged counts as closed
  Asked().clear();
  EXPECT_FALSE(Move(m, "tilesy_movement_move_lite", {V(1), V(2)}));
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(X(m), 34);
  EXPECT_EQ(Array4(m, "collided_tile"), (std::vector<double>{-1, -1}));
  // Up and down judged now; the diagonals again.
  EXPECT_TRUE(Move(m, "tilesy_movement_move_lite", {V(2), V(1)}));
  EXPECT_EQ(Asked().size(), 4u);
  // A new tile forgets what was judged.
  Place(m, 48, 48);
  Run("tilesy_movement_step_lite", m);
  EXPECT_EQ(Num(m, "gx"), 3);
  EXPECT_EQ(Array4(m, "accessible"), (std::vector<double>{-1, -1, -1, -1}));
}

TEST_F(GridMovementTest, ALiteMoveStopsOnTheCentreAndIsBlockedThere) {
  Closed().insert({3, 3});
  V m = Mover(29, 48);
  ClearLite(m);
  EXPECT_TRUE(Move(m, "tilesy_movement_move_lite", {V(1), V(8)}));
  EXPECT_EQ(X(m), 32);
  ClearLite(m);
  EXPECT_FALSE(Move(m, "tilesy_movement_move_lite", {V(1), V(8)}));
  EXPECT_EQ(X(m), 32);
  EXPECT_EQ(Array4(m, "used_dir"), (std::vector<double>{0, 1, 0, 1}));
  EXPECT_EQ(Array4(m, "collided_tile"), (std::vector<double>{3, 3}));
}

TEST_F(GridMovementTest, LiteSpeedsAndDirections) {
  struct Lite {
    double direction, speed;
    int floor, block;
    double dx, dy;
  };
  const Lite cases[] = {
      {1, 12, 0, 0, 8, 0},    {1, -3, 0, 0, 0, 0}, {1, 3, 281, 32, 3, 0}, {1, 6, 281, 32, 4, 0},
      {1, 4, 281, 0, 2, 0},   {-1, 2, 0, 0, 0, 2}, {4, 2, 0, 0, -2, 0},   {9, 2, 0, 0, -2, 0},
  };
  for (const Lite& c : cases) {
    SetTile("tile_map_kind0", 2, 3, V(c.floor));
    SetTile("tile_map_kind1", 2, 3, V(c.block));
    V m = Mover(32, 48);
    ClearLite(m);
    Run("tilesy_movement_move_lite", m, {V(c.direction), V(c.speed)});
    EXPECT_EQ(X(m) - 32, c.dx) << c.direction << " " << c.speed;
    EXPECT_EQ(Y(m) - 48, c.dy) << c.direction << " " << c.speed;
    Builtin("instance_destroy", {m});
  }
}

// --- conveyors ------------------------------------------------------------------------

TEST_F(GridMovementTest, ABeltCentresTheMoverAcrossItFirstThenCarriesIt) {
  for (const char* script : {"tilesy_movement_conveyor", "tilesy_movement_conveyor_lite"}) {
    SetTile("tile_map_kind0", 2, 3, V(256));
    SetTile("tile_map_dir0", 2, 3, V(1));
    SetTile("tile_map_param0", 2, 3, V(2));
    V m = Mover(32, 51);
    std::vector<std::pair<double, double>> path;
    for (int step = 0; step < 3; ++step) {
      Run(script, m, {Open()});
      path.emplace_back(X(m), Y(m));
    }
    EXPECT_EQ(path, (std::vector<std::pair<double, double>>{{32, 49}, {32, 48}, {34, 48}})) << script;
    Builtin("instance_destroy", {m});
  }
  // The bombers' belt carries at once.
  V b = Mover(32, 51);
  Run("tilesy_movement_conveyor_allow_diagonal", b, {Open()});
  EXPECT_EQ(X(b), 34);
  EXPECT_EQ(Num(b, "ac"), 1);
}

TEST_F(GridMovementTest, ABeltOfSpeedZeroOrWithoutAnOpeningStillReports) {
  SetTile("tile_map_kind0", 2, 3, V(256));
  SetTile("tile_map_dir0", 2, 3, V(1));
  V m = Mover(32, 48);
  ClearLite(m);
  Run("tilesy_movement_move_lite", m, {V(3), V(1)});
  EXPECT_EQ(Array4(m, "used_dir")[3], 1);
  // -1: no opening (the spent direction stays), no report.
  EXPECT_FALSE(static_cast<bool>(Run("tilesy_movement_conveyor_lite", m, {V(-1)})));
  EXPECT_EQ(Array4(m, "used_dir")[3], 1);
  EXPECT_EQ(X(m), 31);
  // With a script: opened, not moved at speed 0, and the tile change
  // reported (from belt to belt the fraction stays).
  SetTile("tile_map_kind0", 3, 3, V(256));
  Place(m, 40.5, 48);
  EXPECT_TRUE(static_cast<bool>(Run("tilesy_movement_conveyor_lite", m, {Open()})));
  EXPECT_EQ(Array4(m, "used_dir")[3], 0);
  EXPECT_EQ(X(m), 40.5);
  EXPECT_EQ(Num(m, "gx"), 3);
}

TEST_F(GridMovementTest, ABeltIntoAClosedTilePressesTheBomberAgainstItsSideOfTheTile) {
  SetTile("tile_map_kind0", 2, 3, V(256));
  SetTile("tile_map_dir0", 2, 3, V(1));
  SetTile("tile_map_param0", 2, 3, V(2));
  Closed().insert({3, 3});
  V past = Mover(39, 48);
  for (int step = 0; step < 2; ++step) Run("tilesy_movement_conveyor_allow_diagonal", past, {Open()});
  EXPECT_NEAR(X(past), 39.99, 1e-4);
  EXPECT_EQ(Num(past, "ac"), 0);
  V shy = Mover(29, 48);
  Run("tilesy_movement_conveyor_allow_diagonal", shy, {Open()});
  EXPECT_EQ(X(shy), 31);
  Run("tilesy_movement_conveyor_allow_diagonal", shy, {Open()});
  EXPECT_EQ(X(shy), 32);
}

}  // namespace
