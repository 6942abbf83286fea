// Questions asked of one tile (pipes, ceilings, conveyors, view-hiding
// blocks, margins, the room's edge band, the arena's border) and the
// random tile pickers.
#include "TilesFixture.h"
#include "game/qtx/Script.h"

namespace {
int s_tests = 0;
}  // namespace

// Tests handed to tilesy_get_random_viable_tile, counting their runs.
QTX_SCRIPT_FILE(tiles_test_scripts)
QTX_SCRIPT(tiles_test_only_1_5) {
  ++s_tests;
  return V(arg(0) == 1 && arg(1) == 5);
}
QTX_SCRIPT(tiles_test_never) {
  ++s_tests;
  return V(false);
}
QTX_SCRIPT(tiles_test_any) {
  ++s_tests;
  return V(true);
}

namespace {

bool Ask(const char* script, double x, double y) { return static_cast<bool>(TilesTest::Script(script, {V(x), V(y)})); }

TEST_F(TilesTest, TileFlagsAndKindsAreAskedOfTheNearestTileOfTheArena) {
  Arena(240, 208);
  SetCell("tile_map_pipe", 2, 3, V(1.0));
  SetCell("tile_map_pipe", 0, 4, V(1.0));
  SetCell("tile_map_ceiling", 14, 3, V(1.0));
  SetCell("tile_map_pipe", 3, 3, V(0.4));  // not above 0.5: false
  EXPECT_TRUE(Ask("tilesy_is_pipe_tile", 2.5, 3));
  EXPECT_TRUE(Ask("tilesy_is_pipe_tile", -1, 4));
  EXPECT_FALSE(Ask("tilesy_is_pipe_tile", 3, 3));
  EXPECT_TRUE(Ask("tilesy_is_ceiling_tile", 40, 3));
  EXPECT_FALSE(Ask("tilesy_is_ceiling_tile", 2, 3));
  // Conveyors and their margins.
  Script("tilesy_set_layer0", {V(5), V(5), V(TILE_CONVEYOR)});
  Script("tilesy_set_layer0", {V(6), V(5), V(TILE_CONVEYOR_2)});
  EXPECT_TRUE(Ask("tilesy_is_conveyor_tile", 5, 5));
  EXPECT_TRUE(Ask("tilesy_is_conveyor_tile", 6, 5));
  EXPECT_FALSE(Ask("tilesy_is_conveyor_tile", 7, 5));
  EXPECT_EQ(Script("tilesy_get_margin", {V(5), V(5)}).Num(), 0.75);
  EXPECT_EQ(Script("tilesy_get_margin", {V(6), V(5)}).Num(), 0.1);
  EXPECT_EQ(Script("tilesy_get_margin", {V(7), V(5)}).Num(), 0.1);
  // Neo grass hides what enters it but has no ceiling; so does a pipe.
  Script("tilesy_set_layer1", {V(8), V(8), V(TILE_GRASS)});
  SetCell("tile_map_pipe", 8, 8, V(1.0));
  Script("tilesy_set_layer1", {V(9), V(8), V(TILE_PIPE)});
  EXPECT_TRUE(Ask("tilesy_is_view_obscured", 8, 8));
  EXPECT_TRUE(Ask("tilesy_is_pipe_tile", 8, 8));
  EXPECT_FALSE(Ask("tilesy_is_ceiling_tile", 8, 8));
  EXPECT_TRUE(Ask("tilesy_is_view_obscured", 9, 8));
  EXPECT_FALSE(Ask("tilesy_is_view_obscured", 10, 8));
}

TEST_F(TilesTest, TheEdgeBandIsFourTilesOfTheRoomNotOfTheArena) {
  Arena(240, 208);
  SetRoomSize(480, 320);  // 30 x 20 tiles
  const std::tuple<double, double, bool> cases[] = {{26, 10, true}, {25.9, 10, false}, {4, 10, false},
                                                    {3.9, 10, true}, {10, 16, true},    {10, 15, false},
                                                    {10, 3, true},   {10, 4, false}};
  for (auto [x, y, near] : cases) EXPECT_EQ(Ask("tilesy_is_near_wrap_passage", x, y), near) << x << ", " << y;
}

TEST_F(TilesTest, AHardBlockIsPartOfTheBorderWhenAShortRunOfHardBlocksLeadsToAWrapTile) {
  Arena(240, 208);  // the ring: columns 0 and 14, rows 0 and 12
  for (int gx = 1; gx <= 4; ++gx) Script("tilesy_set_layer1", {V(gx), V(6), V(TILE_HARD)});
  EXPECT_TRUE(Ask("tilesy_is_part_of_border", 1, 6));
  EXPECT_TRUE(Ask("tilesy_is_part_of_border", 3, 6));  // behind two more
  EXPECT_FALSE(Ask("tilesy_is_part_of_border", 4, 6));  // behind three more
  // A soft block is never part of it; a soft block between breaks the run.
  Script("tilesy_set_layer1", {V(1), V(9), V(TILE_SOFT)});
  Script("tilesy_set_layer1", {V(2), V(9), V(TILE_HARD)});
  EXPECT_FALSE(Ask("tilesy_is_part_of_border", 1, 9));
  EXPECT_FALSE(Ask("tilesy_is_part_of_border", 2, 9));
  // A wrap tile of the floor or object layer counts too.
  Script("tilesy_set_layer1", {V(7), V(7), V(TILE_HARD)});
  Script("tilesy_set_layer2_ex", {V(7), V(8), V(TILE_WRAP), V(0), V(-1), V(-4)});
  EXPECT_TRUE(Ask("tilesy_is_part_of_border", 7, 7));
}

TEST_F(TilesTest, TheBorderWalkStaysInsideTheArenaWhenTheRingIsGone) {
  Arena(240, 208);
  for (int gx = 0; gx < 15; ++gx)
    for (int gy : {0, 12}) Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(TILE_HARD), V(0), V(-1), V(-4)});
  for (int gy = 0; gy < 13; ++gy)
    for (int gx : {0, 14}) Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(TILE_HARD), V(0), V(-1), V(-4)});
  for (auto [gx, gy] : {std::pair{0, 0}, {14, 12}, {0, 12}, {14, 0}, {0, 6}})
    EXPECT_FALSE(Ask("tilesy_is_part_of_border", gx, gy)) << gx << ", " << gy;
  EXPECT_TRUE(Reports().empty());
}

// --- random tiles -------------------------------------------------------------------

TEST_F(TilesTest, AViableTileIsFoundByRandomTriesAwayFromTheEdgesThenByAFullScan) {
  Arena(240, 208);  // 15 x 13 tiles
  s_tests = 0;
  V pick = Script("tilesy_get_random_viable_tile", {V(static_cast<double>(Script_FindByName("tiles_test_any")))});
  EXPECT_EQ(s_tests, 1);
  EXPECT_TRUE(At(pick, 0) >= 4 && At(pick, 0) <= 10 && At(pick, 1) >= 4 && At(pick, 1) <= 8)
      << At(pick, 0) << ", " << At(pick, 1);
  // Only a tile of the inner ring: the tries miss it, the scan finds it.
  s_tests = 0;
  pick = Script("tilesy_get_random_viable_tile", {V(static_cast<double>(Script_FindByName("tiles_test_only_1_5")))});
  EXPECT_EQ(std::make_pair(At(pick, 0), At(pick, 1)), std::make_pair(1.0, 5.0));
  EXPECT_GT(s_tests, 16);
  // Nothing passes: 16 tries, then every tile inside the room's border once.
  s_tests = 0;
  pick = Script("tilesy_get_random_viable_tile", {V(static_cast<double>(Script_FindByName("tiles_test_never")))});
  EXPECT_EQ(std::make_pair(At(pick, 0), At(pick, 1)), std::make_pair(-1.0, -1.0));
  EXPECT_EQ(s_tests, 16 + 13 * 11);
}

TEST_F(TilesTest, ARandomSoftBlockComesFromInsideTheRing) {
  Arena(240, 208);
  EXPECT_EQ(Script("tilesy_get_random_soft").Kind(), static_cast<uint32_t>(VALUE_REAL));
  EXPECT_EQ(Script("tilesy_get_random_soft").Num(), -1);
  EXPECT_EQ(Script("tilesy_get_random_soft_far_from_bomber").Num(), -1);
  // Soft blocks on the ring are never candidates.
  Script("tilesy_set_layer1_ex", {V(0), V(5), V(TILE_SOFT), V(-1), V(-1), V(-4)});
  Script("tilesy_set_layer1_ex", {V(14), V(5), V(TILE_SOFT), V(-1), V(-1), V(-4)});
  EXPECT_EQ(Script("tilesy_get_random_soft").Num(), -1);
  // Inside: every soft kind is one.
  const std::pair<int, int64_t> blocks[] = {
      {2, TILE_SOFT}, {4, TILE_SOFT_DOUBLE}, {6, TILE_SOFT_38}, {8, TILE_SOFT_44}};
  for (auto [gx, kind] : blocks) Script("tilesy_set_layer1", {V(gx), V(6), V(kind)});
  Script("tilesy_set_layer1", {V(10), V(6), V(TILE_HARD)});
  std::set<double> columns;
  for (int i = 0; i < 60; ++i) {
    const V pick = Script("tilesy_get_random_soft");
    ASSERT_EQ(pick.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(At(pick, 1), 6);
    columns.insert(At(pick, 0));
  }
  EXPECT_EQ(columns, (std::set<double>{2, 4, 6, 8}));
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  // Away from bombers: kinds 2 and 3 only.
  columns.clear();
  for (int i = 0; i < 40; ++i) columns.insert(At(Script("tilesy_get_random_soft_far_from_bomber"), 0));
  EXPECT_EQ(columns, (std::set<double>{2, 4}));
  // A bomber within about four and a half tiles of every soft block.
  NewAt(obj_bomber, 5 * 16, 7 * 16, true);
  EXPECT_EQ(Script("tilesy_get_random_soft_far_from_bomber").Num(), -1);
  EXPECT_EQ(Script("tilesy_get_random_soft").Kind(), static_cast<uint32_t>(VALUE_ARRAY));
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
}

TEST_F(TilesTest, TheBomberTestReaches71PixelsBeyondTheBlocksCentre) {
  Arena(480, 224);  // 30 x 14 tiles
  Script("tilesy_set_layer1", {V(20), V(6), V(TILE_SOFT)});
  // The rectangle of (20, 6) spans x 257 to 399 and y 33 to 175; bomber
  // boxes (16 pixels) a few pixels clear of it or inside it.
  const std::tuple<double, double, bool> cases[] = {
      {404, 96, true}, {394, 96, false}, {320, 180, true}, {320, 170, false}, {236, 96, true}, {246, 96, false}};
  for (auto [x, y, candidate] : cases) {
    const V bomber = NewAt(obj_bomber, x, y, true);
    const V pick = Script("tilesy_get_random_soft_far_from_bomber");
    EXPECT_EQ(pick.Kind() == VALUE_ARRAY, candidate) << x << ", " << y;
    Builtin("instance_destroy", {bomber});
  }
}

}  // namespace
