// Neighbours within the whole room and through warps and springs, the
// straight-line reachability of targets and the search for targets in line.
#include <algorithm>
#include <vector>

#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "tests/game/core/GridFixture.h"

namespace {
// The tiles the passability script was asked about; walls are block-layer
// kind 1.
std::vector<std::pair<double, double>>& Asked() {
  static std::vector<std::pair<double, double>> asked;
  return asked;
}
}  // namespace

QTX_SCRIPT_FILE(grid_wrap_test_scripts)
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(grid_wrap_test_passable) {
  Asked().emplace_back(arg(0).Num(), arg(1).Num());
  return V(tile_map_kind1[arg(0)][arg(1)] != 1);
}

namespace {

class GridWrapTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // A room five columns wider than the arena.
    MakeArena(20, kH);
    SetGlobal("stage_width", V(19.0));
    Asked().clear();
  }
};

TEST_F(GridWrapTest, RoomNeighboursStayUnroundedAndClampToTheRoom) {
  MakeArena(24, kH);  // the grid reaches past the room, where tneighau may land
  PassageTile(0, 18, 5, 6);
  SetPassage(6, 64, 0, 0);  // would leave the room
  PassageTile(0, 1, 7, 3);
  SetPassage(3, 16 * kW - 33, 0, 0);  // the right wrap edge: w - 2 columns
  PassageTile(0, 5, 9, 7);
  SetPassage(7, 16, 0, 0);
  PassageTile(1, 6, 9, 8);
  SetPassage(8, 0, -32, 0);
  struct {
    const char* script;
    std::vector<double> pos;
    std::vector<double> step;
    std::pair<double, double> expected;
  } cases[] = {
      {"tneighu", {19, 5}, {1, 0}, {19, 5}},   // clamped at the room's edge, not wrapped
      {"tneighu", {0, 5}, {-1, 0}, {0, 5}},
      {"tneighu", {3.5, 2}, {1, 0}, {4.5, 2}},  // no rounding
      {"tneighu", {17, 5}, {1, 0}, {19, 5}},   // a passage out of the room clamps again
      {"tneighau", {17, 5}, {1}, {22, 5}},     // ...but not in tneighau
      {"tneighdu", {2, 7}, {3}, {14, 7}},      // across the arena through the wrap edge
      {"tneighdu", {5, 8}, {0}, {6, 7}},       // floor passage, then block passage
  };
  for (const auto& c : cases) {
    V step2 = c.step.size() > 1 ? V(c.step[1]) : V();
    V r = c.step.size() > 1 ? Script(c.script, {Array({c.pos[0], c.pos[1]}), V(c.step[0]), step2})
                            : Script(c.script, {Array({c.pos[0], c.pos[1]}), V(c.step[0])});
    EXPECT_EQ(Pair(r), c.expected) << c.script << " from " << c.pos[0] << "," << c.pos[1];
  }
  // The unrounded column 4.5 reads the tile of column 4.
  PassageTile(0, 4, 2, 9);
  SetPassage(9, 32, 0, 0);
  EXPECT_EQ(Pair(Method("tneighu", {Array({3.5, 2}), V(1.0), V(0.0)})), std::make_pair(6.5, 2.0));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GridWrapTest, WarpsCarryTheMoverUnlessRandomOrGone) {
  const V warp = NewAt(obj_warp, 80, 80);
  SetField(warp, "target_x", V(160.0));
  SetField(warp, "target_y", V(40.0));  // 2.5 rows: the even row
  SetField(warp, "random_warp", V(false));
  SetTile("tile_map_kind1", 5, 5, 8);
  SetTile("tile_map_object1", 5, 5, warp);
  EXPECT_EQ(Pair(Script("tneigha", {Array({4, 5}), V(1.0)})), std::make_pair(10.0, 2.0));
  EXPECT_EQ(Pair(Script("tneighau", {Array({4, 5}), V(1.0)})), std::make_pair(10.0, 2.0));
  SetField(warp, "random_warp", V(1.0));
  EXPECT_EQ(Pair(Script("tneigha", {Array({4, 5}), V(1.0)})), std::make_pair(5.0, 5.0));
  // A chocolate warp does not ask.
  SetTile("tile_map_kind1", 5, 5, 32);
  EXPECT_EQ(Pair(Script("tneigha", {Array({4, 5}), V(1.0)})), std::make_pair(10.0, 2.0));
  Builtin("instance_destroy", {warp});
  EXPECT_EQ(Pair(Script("tneigha", {Array({4, 5}), V(1.0)})), std::make_pair(5.0, 5.0));
  // Directions are normalised as tneighd does: -1 is down, 7 left.
  EXPECT_EQ(Pair(Script("tneigha", {Array({3, 4}), V(-1.0)})), std::make_pair(3.0, 5.0));
  EXPECT_EQ(Pair(Script("tneigha", {Array({3, 4}), V(7.0)})), std::make_pair(2.0, 4.0));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GridWrapTest, ASpringCarriesTheMoverFiveTilesOnInANewArray) {
  SetTile("tile_map_kind1", 3, 6, 7);
  for (const char* script : {"tneigha", "tneighau"}) {
    const V given = Array({2, 6});
    V r = Script(script, {given, V(1.0)});
    EXPECT_EQ(Pair(r), std::make_pair(8.0, 6.0)) << script;
    EXPECT_EQ(Pair(given), std::make_pair(2.0, 6.0)) << script;
    EXPECT_NE(qtx::Raw(r)->pArr, qtx::Raw(given)->pArr) << script;
  }
  // Without a spring the array given is the one written.
  V plain = Array({2, 2});
  V r = Script("tneigha", {plain, V(1.0)});
  EXPECT_EQ(Pair(r), std::make_pair(3.0, 2.0));
}

TEST_F(GridWrapTest, AClosedChainOfSpringsEndsOnASpring) {
  // The spring's fifth tile is a passage back onto the spring.
  SetTile("tile_map_kind1", 3, 8, 7);
  PassageTile(0, 8, 8, 10);
  SetPassage(10, -80, 0, 0);
  V r = Script("tneigha", {Array({2, 8}), V(1.0)});
  EXPECT_EQ(Pair(r), std::make_pair(3.0, 8.0));
  EXPECT_TRUE(Reports().empty());
}

// --- reachability ----------------------------------------------------------------

// A distance table from per-direction lists of distances.
V Table(const std::vector<std::vector<int>>& perDirection) {
  V table;
  for (int d = 0; d < 4; ++d) {
    V row = GridTest::Builtin("array_create", {V(0)});
    for (int dist : perDirection[d]) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(row), dist), 1.0);
    RValue_ArraySet(qtx::Raw(table), qtx::Raw(row), nullptr, d);
  }
  return table;
}

TEST_F(GridWrapTest, TheNearestReachableTargetsGiveTheirDirections) {
  const V passable(static_cast<double>(Script_FindByName("grid_wrap_test_passable")));
  struct {
    const char* what;
    std::vector<std::vector<int>> table;  // down, right, up, left
    std::vector<double> open, distances;
    std::vector<std::pair<int, int>> walls;
    std::vector<double> expected;
    size_t asked;
  } cases[] = {
      {"no targets", {{}, {}, {}, {}}, {0, 0, 0, 0}, {}, {}, {}, 0},
      {"two right, clear", {{}, {2}, {}, {}}, {0, 1, 0, 0}, {2}, {}, {1}, 1},
      {"two right, blocked", {{}, {2}, {}, {}}, {0, 1, 0, 0}, {2}, {{6, 5}}, {}, 1},
      {"adjacent", {{}, {}, {1}, {}}, {0, 0, 1, 0}, {1}, {{5, 4}}, {2}, 0},
      {"left 3 before down 5", {{5}, {}, {}, {3}}, {1, 0, 0, 1}, {5, 3}, {}, {3}, 2},
      {"left 3 blocked, down 5", {{5}, {}, {}, {3}}, {1, 0, 0, 1}, {5, 3}, {{3, 5}}, {0}, 6},
      {"right and up at 2", {{}, {2}, {2}, {}}, {0, 1, 1, 0}, {2, 2}, {}, {1, 2}, 2},
  };
  for (const auto& c : cases) {
    MakeArena(20, kH);
    for (auto [x, y] : c.walls) SetTile("tile_map_kind1", x, y, 1);
    Asked().clear();
    std::vector<double> open = c.open;
    V r = Script("grid_accessibility_check",
                 {V(5.0), V(5.0), Table(c.table), Array({open[0], open[1], open[2], open[3]}),
                  c.distances.size() == 2 ? Array({c.distances[0], c.distances[1]})
                  : c.distances.size() == 1 ? Array({c.distances[0]})
                                            : Builtin("array_create", {V(0)}),
                  passable});
    std::vector<double> got;
    for (int i = 0; i < Builtin("array_length", {r}).Int(); ++i) got.push_back(At(r, i));
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(Asked().size(), c.asked) << c.what;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GridWrapTest, ALineOfSightRunsThroughAWrapPassage) {
  const V passable(static_cast<double>(Script_FindByName("grid_wrap_test_passable")));
  PassageTile(0, 0, 5, 3);
  SetPassage(3, 16 * kW - 33, 0, 0);
  SetTile("tile_map_kind1", 13, 5, 1);
  V r = Script("grid_accessibility_check",
               {V(1.0), V(5.0), Table({{}, {}, {}, {2}}), Array({0, 0, 0, 1}), Array({2}), passable});
  EXPECT_EQ(Builtin("array_length", {r}).Num(), 0);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Asked()[0], std::make_pair(13.0, 5.0));
}

// --- targets in line --------------------------------------------------------------

TEST_F(GridWrapTest, TargetsInLineAreFoundByDirectionAndDistance) {
  auto target = [&](double gx, double gy) {
    V t = NewAt(obj_chocolate_warp, 0, 0);
    SetField(t, "gx", V(gx));
    SetField(t, "gy", V(gy));
    return t;
  };
  V none = Script("eligible_grids_search", {V(5.0), V(5.0), V(obj_chocolate_warp)});
  EXPECT_EQ(Builtin("array_length", {V(none[2])}).Num(), 0);
  EXPECT_EQ(Builtin("array_length", {V(none[0][1])}).Num(), 0);
  for (auto [gx, gy] : {std::pair{5.0, 7.0}, {5.0, 4.0}, {9.0, 5.0}, {5.0, 5.0}, {6.0, 6.0}, {9.0, 5.0}}) target(gx, gy);
  SetField(target(5, 1), "gx", V());  // no tile yet
  V r = Script("eligible_grids_search", {V(5.0), V(5.0), V(obj_chocolate_warp)});
  const V table = r[0];
  auto row = [&](int d) {
    std::vector<double> out;
    for (int i = 0; i < Builtin("array_length", {V(table[d])}).Int(); ++i) out.push_back(At(table[d], i));
    return out;
  };
  EXPECT_EQ(row(0), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(row(1), (std::vector<double>{0, 0, 0, 0, 1}));  // two targets on one tile: one mark
  EXPECT_EQ(row(2), (std::vector<double>{0, 1}));
  EXPECT_EQ(row(3), (std::vector<double>{}));
  for (int d = 0; d < 4; ++d) EXPECT_EQ(At(r[1], d), d < 3 ? 1 : 0);
  std::vector<double> distances;
  for (int i = 0; i < Builtin("array_length", {V(r[2])}).Int(); ++i) distances.push_back(At(r[2], i));
  std::sort(distances.begin(), distances.end());
  EXPECT_EQ(distances, (std::vector<double>{1, 2, 4, 4}));
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
