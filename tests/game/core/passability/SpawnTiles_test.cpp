// Spawn tiles of a round, respawn tiles of a knocked-out bomber and the
// tiles a hurry-up pressure block may fall on.
#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class SpawnTilesTest : public PassabilityTest {
 protected:
  void MarkKinds() override {
    for (double k : {1.0, 2.0, 512.0}) Mark("tprop_solid2player", k);
    Mark("tprop_solid2player_bomb", 512);
    Builtin("ds_map_set", {Global("soft_blocks"), V(2.0), V(1.0)});
  }

 public:
  // Asked by the round's preparation, an instance that is no bomber.
  static bool Spawn(double gx, double gy) {
    return Yes(Run("accessible_bomber_spawn", {V(gx), V(gy)}, Put(obj_item, kW - 1, kH - 1)));
  }
  // An instance whose box starts dx, dy pixels into tile (gx, gy).
  static V Area(int32_t object, int gx, int gy, double dx = 0, double dy = 0) {
    V a = Put(object, gx, gy);
    SetBuiltin(a, "x", V(gx * 16 + dx));
    SetBuiltin(a, "y", V(gy * 16 + dy));
    return a;
  }
};

TEST_F(SpawnTilesTest, ASpawnTileIsFreeOfKindsAndObjectsThatExcludeAStart) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool expected;
  } cases[] = {
      {"plain floor", [] {}, true},
      {"street floor", [] { SetTile("tile_map_kind0", 4, 4, V(275.0)); }, true},
      {"item-vanishing floor", [] { SetTile("tile_map_kind0", 4, 4, V(273.0)); }, false},
      {"hard block", [] { SetTile("tile_map_kind1", 4, 4, V(1.0)); }, false},
      {"an object kind", [] { SetTile("tile_map_kind2", 4, 4, V(517.0)); }, false},
      {"no-spawn marker", [] { Area(obj_md_no_spawn, 4, 4); }, false},
      {"trigger pit", [] { Area(obj_pittrig_pit, 4, 4); }, false},
      {"vent", [] { Area(obj_vent, 4, 4); }, false},
      {"signal floor", [] { Area(obj_signal_floor, 4, 4); }, false},
      {"spawn-clearing area", [] { Area(obj_no_random_shuffle_here, 4, 4); }, false},
      {"a box that misses the test point", [] { Area(obj_vent, 4, 4, 5, 5); }, true},
      {"a box that covers it from the tile before", [] { Area(obj_vent, 3, 3, 5, 5); }, false},
      {"soft block over a pit, a vent and a signal floor on an odd floor",
       [] {
         SetTile("tile_map_kind1", 4, 4, V(2.0));
         SetTile("tile_map_kind0", 4, 4, V(273.0));
         for (int32_t o : {obj_pittrig_pit, obj_vent, obj_signal_floor, obj_md_no_spawn}) Area(o, 4, 4);
       },
       true},
      {"soft block in a spawn-clearing area",
       [] {
         SetTile("tile_map_kind1", 4, 4, V(2.0));
         Area(obj_no_random_shuffle_here, 4, 4);
       },
       false},
  };
  for (const Case& c : cases) {
    ResetArena();
    c.arrange();
    EXPECT_EQ(Spawn(4, 4), c.expected) << c.what;
  }
  for (double k : {7.0, 8.0, 10.0, 20.0, 32.0, 33.0}) {
    ResetArena();
    SetTile("tile_map_kind1", 4, 4, V(k));
    EXPECT_FALSE(Spawn(4, 4)) << "block " << k;
  }
  // The caller passes tiles of the grid.
  EXPECT_EQ(ErrorOf([] { Spawn(kW, 2); }), "index out of bounds request 10 maximum size is 10");
}

TEST_F(SpawnTilesTest, ARespawnLendsTheBombPassingPowerForOneCall) {
  V bomber = PutBomber(obj_bomber, 0, 0);
  PutBomb(obj_bomb, 4, 4);
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
  const V r = Run("accessible_respawn", {V(4), V(4)}, bomber);
  EXPECT_EQ(r.Kind(), VALUE_INT32);
  EXPECT_EQ(r.Num(), 1);
  EXPECT_EQ(Field(bomber, "can_bomb_pass").Num(), 0);
  SetField(bomber, "can_bomb_pass", V(true));
  Run("accessible_respawn", {V(4), V(4)}, bomber);
  EXPECT_EQ(Field(bomber, "can_bomb_pass").Kind(), VALUE_BOOL);
  // The respawn marker is no bomber: the plain answer.
  V marker = Put(obj_item, 0, 1);
  EXPECT_EQ(Run("accessible_respawn", {V(4), V(4)}, marker).Num(), 0);
  // Knock-out tiles and danger zones over the tile's middle.
  for (double k : {26.0, 34.0, 45.0}) {
    SetTile("tile_map_kind1", 5, 5, V(k));
    EXPECT_FALSE(Yes(Run("accessible_respawn", {V(5), V(5)}, bomber))) << k;
  }
  SetTile("tile_map_kind1", 5, 5, V(0.0));
  // A box from +5: it misses the spawn test point (+4) and covers the middle (+8).
  EXPECT_TRUE(Yes(Run("accessible_respawn", {V(5), V(5)}, bomber)));
  Area(obj_danger_zone, 5, 5, 5, 5);
  EXPECT_FALSE(Yes(Run("accessible_respawn", {V(5), V(5)}, bomber)));
  Area(obj_vent, 6, 6, 5, 5);
  EXPECT_TRUE(Spawn(6, 6));
}

TEST_F(SpawnTilesTest, APressureBlockFallsWithinTheRoomButNotOnStandingBlocksOrAnotherFallingBlock) {
  V width, height;
  Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find("room_width"), ARRAY_NO_INDEX, qtx::Raw(width));
  Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find("room_height"), ARRAY_NO_INDEX, qtx::Raw(height));
  const int w = width.Int() / 16, h = height.Int() / 16;
  ASSERT_GT(w, kW);
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2"})
    SetGlobal(layer, Layer(V(0.0), w, h));
  Mark("tprop_solid2pressure", 50);
  auto falls = [](double gx, double gy, const V& caller = V()) {
    return Yes(Run("accessible_pressure", {V(gx), V(gy)}, caller));
  };
  EXPECT_TRUE(falls(3, 3));
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2"}) {
    SetTile(layer, 3, 3, V(50.0));
    EXPECT_FALSE(falls(3, 3)) << layer;
    SetTile(layer, 3, 3, V(0.0));
  }
  for (double floor : {0.0, 768.0, 273.0, 275.0}) {
    for (double block : {1.0, 14.0, 26.0, 45.0, 31.0, 2.0}) {
      SetTile("tile_map_kind0", 3, 3, V(floor));
      SetTile("tile_map_kind1", 3, 3, V(block));
      const bool standing = floor != 275 && block != 2;
      EXPECT_EQ(falls(3, 3), !standing) << floor << "/" << block;
      SetTile("tile_map_kind2", 3, 3, V(512.0));
      EXPECT_TRUE(falls(3, 3)) << floor << "/" << block << " with an object";
      SetTile("tile_map_kind2", 3, 3, V(0.0));
    }
  }
  // The room's bounds, not the arena's.
  SetTile("tile_map_kind1", 0, h - 1, V(50.0));
  EXPECT_FALSE(falls(-5, 1000));
  SetTile("tile_map_kind1", w - 1, 0, V(50.0));
  EXPECT_FALSE(falls(1000, -1));
  // Another falling block over the tile's middle; a block does not see itself.
  V first = Area(obj_pressure_fall, 6, 6, 5, 5);
  EXPECT_TRUE(falls(6, 6, first));
  V second = Area(obj_pressure_fall, 6, 6);
  EXPECT_FALSE(falls(6, 6, second));
  EXPECT_FALSE(falls(6, 6));
}

}  // namespace
