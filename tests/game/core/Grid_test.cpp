// Tile coordinates, packed positions, counter helpers and grid neighbours,
// run as the engine runs them: by script index and through the global
// method values that the script-file bodies bound.
#include <cmath>

#include "game/qtx/Script.h"
#include "tests/game/core/GridFixture.h"

// Tests handed to taccessibleneigh as scripts.
QTX_SCRIPT_FILE(grid_test_scripts)
QTX_SCRIPT(grid_test_row5) { return V(arg(1) == 5); }
QTX_SCRIPT(grid_test_none) { return V(false); }
QTX_SCRIPT(grid_test_all) { return V(1.0); }

namespace {

struct Case {
  const char* script;
  std::vector<double> args;
  double expected;
};

TEST_F(GridTest, CoordinatesRoundHalfToEvenAndClampIntoTheArena) {
  const Case cases[] = {
      {"tilesy_gx", {-3}, 0},    {"tilesy_gx", {14.4}, 14}, {"tilesy_gx", {20}, 14},  {"tilesy_gx", {2.5}, 2},
      {"tilesy_gx", {3.5}, 4},   {"tilesy_gy", {12.6}, 12}, {"tilesy_x", {8}, 0},     {"tilesy_x", {24}, 2},
      {"tilesy_x", {40}, 2},     {"tilesy_x", {23.9}, 1},   {"tilesy_x", {-20}, 0},   {"tilesy_y", {200}, 12},
      {"gx_gy_to_float", {3, 2}, 515}, {"gx_from_float", {515}, 3}, {"gy_from_float", {515}, 2},
      {"gx_from_float", {-1}, -1},     {"gy_from_float", {-1}, -1}, {"round_lerp", {0, 5, 0.5}, 2},
      {"round_lerp", {0, 7, 0.5}, 4},
  };
  for (const Case& c : cases) {
    std::vector<V> args(c.args.begin(), c.args.end());
    V byIndex = Script(c.script, {args.size() > 0 ? args[0] : V(), args.size() > 1 ? args[1] : V(),
                                  args.size() > 2 ? args[2] : V()});
    EXPECT_EQ(byIndex.Num(), c.expected) << c.script << "(" << c.args[0] << ")";
  }
  // The bound method value gives the same, and a new arena takes effect at once.
  EXPECT_EQ(Method("tilesy_gx", {V(20.0)}).Num(), 14);
  SetGlobal("active_map_w_minus_1", V(19.0));
  EXPECT_EQ(Method("tilesy_gx", {V(20.0)}).Num(), 19);
}

TEST_F(GridTest, PackingKeepsWholeNumbersAndUnpacksToAnArray) {
  V packed = Script("gx_gy_to_float", {V(3), V(2)});
  EXPECT_EQ(packed.Kind(), VALUE_INT32);  // two whole-number values give a whole number
  EXPECT_EQ(Script("gx_gy_to_float", {V(3.0), V(2)}).Kind(), VALUE_REAL);
  V pair = Method("float_to_gx_gy", {V(515.0)});
  ASSERT_EQ(pair.Kind(), VALUE_ARRAY);
  EXPECT_EQ(At(pair, 0), 3);
  EXPECT_EQ(At(pair, 1), 2);
}

TEST_F(GridTest, CounterTestsUseTheTolerance) {
  struct B {
    const char* script;
    std::vector<double> args;
    bool expected;
  } cases[] = {
      {"teq", {10, 9, 10}, true},         {"teq", {12, 9, 10}, true},       {"teq", {10.000001, 9, 10}, true},
      {"teq", {10, 10, 10}, false},       {"teq", {11, 10, 10}, false},     {"teq", {9.999995, 9, 10}, true},
      {"irange", {5, 5, 10}, false},      {"irange", {10, 5, 10}, false},   {"irange", {5.000001, 5, 10}, false},
      {"irange", {7, 5, 10}, true},       {"irange", {7, 10, 5}, false},
  };
  for (const B& c : cases) {
    V r = Script(c.script, {V(c.args[0]), V(c.args[1]), V(c.args[2])});
    EXPECT_EQ(r.Kind(), VALUE_BOOL) << c.script;
    EXPECT_EQ(static_cast<bool>(r), c.expected) << c.script << "(" << c.args[0] << ", " << c.args[1] << ")";
  }
  // Undefined cannot be ordered: never true, no error.
  EXPECT_FALSE(static_cast<bool>(Script("teq", {V(), V(9.0), V(10.0)})));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GridTest, TrangeSetsTheSliderOfTheCallingInstance) {
  // A struct stands for the calling instance: self of the call.
  XevObjectBase* holder = NewStruct();
  GC_AddRoot(holder);
  auto trange = [&](double t, double tp) {
    return Script("trange", {V(t), V(tp), V(0.0), V(10.0)}, holder);
  };
  auto slider = [&] {
    RValue* s = holder->FindOwnVariable(Variable_Find("timer_slider"));
    return s ? RValue_ToReal(s) : -1.0;
  };
  EXPECT_TRUE(static_cast<bool>(trange(5, 4)));
  EXPECT_DOUBLE_EQ(slider(), 0.5);
  EXPECT_TRUE(static_cast<bool>(trange(0, -1)));
  EXPECT_DOUBLE_EQ(slider(), 0);
  EXPECT_TRUE(static_cast<bool>(trange(13, 9)));  // jumped over the end: one last step at 1
  EXPECT_DOUBLE_EQ(slider(), 1);
  EXPECT_FALSE(static_cast<bool>(trange(14, 13)));
  EXPECT_FALSE(static_cast<bool>(trange(-1, -2)));
  EXPECT_DOUBLE_EQ(slider(), 1);
}

TEST_F(GridTest, NeighboursClampAtTheEdgesAndNormaliseDirections) {
  MakeArena();
  struct N {
    double x, y, dir;
    double nx, ny;
  } cases[] = {
      {0, 5, 3, 0, 5}, {14, 5, 1, 14, 5}, {3, 4, 0, 3, 5}, {3, 4, 2, 3, 3},
      {3, 4, 5, 4, 4}, {3, 4, -1, 3, 5},  {3, 4, 3.6, 2, 4}, {3, 4, 4.4, 3, 5},
  };
  for (const N& c : cases) {
    V r = Script("tneighd", {Array({c.x, c.y}), V(c.dir)});
    EXPECT_EQ(At(r, 0), c.nx) << c.x << "," << c.y << " dir " << c.dir;
    EXPECT_EQ(At(r, 1), c.ny) << c.x << "," << c.y << " dir " << c.dir;
  }
  V r = Method("tneigh", {Array({3, 4}), V(2.0), V(-1.0)});
  EXPECT_EQ(At(r, 0), 5);
  EXPECT_EQ(At(r, 1), 3);
  r = Method("tneigh", {Array({3.4, 4}), V(0.0), V(0.0)});
  EXPECT_EQ(At(r, 0), 3);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(GridTest, PassagesAreFollowedFloorLayerFirst) {
  MakeArena();
  // A block-layer passage at [7, 12] leading 11 rows up (-176 and -175 round alike).
  SetTile("tile_map_kind1", 7, 12, 768);
  SetTile("tile_map_param1", 7, 12, 5);
  for (double dy : {-176.0, -175.0}) {
    SetPassage(5, 0, dy, 0);
    V r = Script("tneighd", {Array({7, 11}), V(0.0)});
    EXPECT_EQ(At(r, 0), 7);
    EXPECT_EQ(At(r, 1), 1) << dy;
  }
  // A floor passage onto a block passage adds both displacements.
  SetTile("tile_map_kind0", 2, 2, 768);
  SetTile("tile_map_param0", 2, 2, 6);
  SetPassage(6, 32, 0, 0);  // to [4, 2]
  SetTile("tile_map_kind1", 4, 2, 768);
  SetTile("tile_map_param1", 4, 2, 7);
  SetPassage(7, 0, 48, 0);  // on to [4, 5]
  V r = Script("tneighd", {Array({2, 1}), V(0.0)});
  EXPECT_EQ(At(r, 0), 4);
  EXPECT_EQ(At(r, 1), 5);
}

TEST_F(GridTest, SameZoneRefusesLongPassages) {
  MakeArena();
  SetTile("tile_map_kind1", 5, 6, 768);
  SetTile("tile_map_param1", 5, 6, 9);
  struct Z {
    double dx, dz;
    double nx, ny;
  } cases[] = {{16, 8, 6, 6}, {16, 9, 0, 0}, {32, 0, 0, 0}};
  for (const Z& c : cases) {
    SetPassage(9, c.dx, 0, c.dz);
    V r = Script("tneighd_samezone", {Array({5, 5}), V(0.0)});
    EXPECT_EQ(At(r, 0), c.nx) << c.dx << " " << c.dz;
    EXPECT_EQ(At(r, 1), c.ny) << c.dx << " " << c.dz;
  }
}

TEST_F(GridTest, ModifyWritesTheCallersArrayInPlace) {
  MakeArena();
  V a = Array({3, 4});
  V r = Method("tneighd_modify", {a, V(1.0)});
  EXPECT_TRUE(r.IsUndefined());
  EXPECT_EQ(At(a, 0), 4);
  EXPECT_EQ(At(a, 1), 4);
}

TEST_F(GridTest, AccessibleNeighboursListTheDirectionsTheTestAccepts) {
  MakeArena();
  auto run = [&](const char* test) {
    V script(static_cast<double>(Script_FindByName(test)));
    return Script("taccessibleneigh", {V(3.0), V(4.0), script});
  };
  V row5 = run("grid_test_row5");
  ASSERT_EQ(row5.Kind(), VALUE_ARRAY);
  EXPECT_EQ(At(row5, 0), 0);
  V none = run("grid_test_none");
  EXPECT_EQ(none.Kind(), VALUE_REAL);
  EXPECT_EQ(none.Num(), -1);
  V all = run("grid_test_all");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(all, i), i);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
