// Whether an explosion on a tile reaches a bomb, a bomber, an item or an
// NPC (with the cover-up rules of covered bombs), and the damaging points:
// owners at a point or in a rectangle, clean-up of a tile, any left.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "tests/game/core/GridFixture.h"

namespace {

class ExposureTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    MakeArena();
    // Bombs: 513 (a flame) and 600 expose, 601 maps to 0, 602 to true.
    MakeMap("tprop_explode2bomb", {{513, V(1.0)}, {600, V(1.0)}, {601, V(0.0)}, {602, V(true)}});
    MakeMap("tprop_explode2player", {{700, V(1.0)}});
    MakeMap("tprop_explode2item", {{800, V(1.0)}});
    MakeMap("tprop_explode2npc", {{900, V(1.0)}});
  }
  static void MakeMap(const char* name, std::vector<std::pair<double, V>> entries) {
    V map = Builtin("ds_map_create", {});
    for (const auto& [kind, value] : entries) Builtin("ds_map_set", {map, V(kind), value});
    SetGlobal(name, map);
  }
  static bool Ask(const char* member, double gx, double gy, XevObjectBase* self = nullptr) {
    V r = Script(member, {V(gx), V(gy)}, self);
    EXPECT_EQ(r.Kind(), static_cast<uint32_t>(VALUE_BOOL)) << member;
    return static_cast<bool>(r);
  }
};

TEST_F(ExposureTest, EachMemberAsksItsOwnMapLayerByLayer) {
  SetTile("tile_map_kind0", 1, 1, 601);  // maps to 0: not exposing
  SetTile("tile_map_kind1", 1, 1, 55);   // absent
  SetTile("tile_map_kind2", 2, 1, 602);  // maps to true
  SetTile("tile_map_kind1", 3, 1, 700);
  SetTile("tile_map_kind2", 4, 1, 800);
  SetTile("tile_map_kind0", 5, 1, 900);
  struct {
    double gx, gy;
    bool bomb, bomber, item, npc;
  } cases[] = {
      {1, 1, false, false, false, false}, {2, 1, true, false, false, false}, {3, 1, false, true, false, false},
      {4, 1, false, false, true, false},  {5, 1, false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask("explodible_bomb", c.gx, c.gy), c.bomb) << c.gx;
    EXPECT_EQ(Ask("explodible_bomb_unsafe", c.gx, c.gy), c.bomb) << c.gx;
    EXPECT_EQ(Ask("explodible_bomber", c.gx, c.gy), c.bomber) << c.gx;
    EXPECT_EQ(Ask("explodible_bomber_unsafe", c.gx, c.gy), c.bomber) << c.gx;
    EXPECT_EQ(Ask("explodible_item", c.gx, c.gy), c.item) << c.gx;
    EXPECT_EQ(Ask("explodible_npc", c.gx, c.gy), c.npc) << c.gx;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ExposureTest, SafeMembersSnapToTheArenaAndUnsafeOnesTruncate) {
  SetTile("tile_map_kind2", 0, kH - 1, 600);
  SetTile("tile_map_kind1", 2, 4, 600);
  SetTile("tile_map_kind1", 2, 3, 700);
  EXPECT_TRUE(Ask("explodible_bomb", -3, 1000));
  EXPECT_TRUE(Ask("explodible_bomb", 2.5, 3.5));  // halves to the even tile (2, 4)
  EXPECT_FALSE(Ask("explodible_bomber", 2.5, 3.5));
  EXPECT_TRUE(Ask("explodible_bomber_unsafe", 2.9, 3.9));  // tile (2, 3)
  EXPECT_FALSE(Ask("explodible_bomb_unsafe", 2.9, 3.9));
}

TEST_F(ExposureTest, ACoveredBombSeesTheOnlineBlockAndOnlyVisibleFlames) {
  XevObjectBase* bomb = Holder();
  const V flame = NewAt(obj_explosion, 48, 48);
  const V other = NewAt(obj_bomb, 48, 48);
  struct {
    const char* what;
    double coverup;
    bool delay;
    double layer2, online;
    V object;
    bool visible;
    bool expected;
  } cases[] = {
      {"visible flame", 1, false, 513, 0, flame, true, true},
      {"hidden flame", 1, false, 513, 0, flame, false, false},
      {"no instance", 1, false, 513, 0, V(-4.0), true, false},
      {"not a flame", 1, false, 513, 0, other, true, false},
      {"another kind on layer 2", 1, false, 600, 0, V(-4.0), true, true},
      {"a flame in the online block", 1, false, 0, 513, V(-4.0), true, true},
      {"delaying: any flame", 1, true, 513, 0, flame, false, true},
      {"delaying: online block unread", 1, true, 0, 513, V(-4.0), true, false},
      {"uncovered: any flame", 0, false, 513, 0, flame, false, true},
      {"uncovered: online block unread", 0, false, 0, 513, V(-4.0), true, false},
  };
  for (const auto& c : cases) {
    SetOwn(bomb, "coverup", V(c.coverup));
    SetOwn(bomb, "coverup_delay_explosion", V(c.delay));
    SetField(flame, "coverup_visible", V(c.visible));
    SetField(other, "coverup_visible", V(c.visible));
    SetTile("tile_map_kind2", 3, 3, c.layer2);
    SetTile("tile_online_block", 3, 3, c.online);
    SetTile("tile_map_object2", 3, 3, c.object);
    EXPECT_EQ(Ask("explodible_bomb_advanced", 3, 3, bomb), c.expected) << c.what;
  }
  // The floor and block layers count whatever the cover-up.
  SetTile("tile_map_kind2", 3, 3, 0);
  SetTile("tile_map_kind1", 3, 3, 600);
  EXPECT_TRUE(Ask("explodible_bomb_advanced", 3.4, 2.6, bomb));
  EXPECT_TRUE(Reports().empty());
}

// --- damaging points ---------------------------------------------------------------

class DamagingPointsTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    SetGlobal("col_list", Builtin("ds_list_create", {}));
  }
  // A damaging instance covering the tile whose origin is (x, y).
  static V Point(int32_t object, double x, double y, double player, bool covered, double chain = 0) {
    V v = NewAt(object, x, y, true);
    SetField(v, "player", V(player));
    SetField(v, "coverup", V(covered ? 1.0 : 0.0));
    SetField(v, "score_chain", V(chain));
    return v;
  }
  static double Listed() { return Builtin("ds_list_size", {Global("col_list")}).Num(); }
  static double At40(const char* script) { return Script(script, {V(40.0), V(40.0)}).Num(); }
  static double Rect() { return Script("check_for_damaging_point_rectangle", {V(36.0), V(36.0), V(44.0), V(44.0)}).Num(); }
};

TEST_F(DamagingPointsTest, TheFirstUncoveredInstanceOfTheKindsInOrderGivesItsOwner) {
  EXPECT_EQ(At40("check_for_damaging_point"), -2);
  EXPECT_EQ(Rect(), -2);
  const V flame = Point(obj_explosion, 32, 32, 3, false, 2);
  EXPECT_EQ(At40("check_for_damaging_point"), 67);  // player + 32 * chain
  EXPECT_EQ(Rect(), 67);
  SetField(flame, "player", V(0.0));
  SetField(flame, "score_chain", V(0.0));
  EXPECT_EQ(At40("check_for_damaging_point"), 0);  // a hit, unlike -2
  // A covered flame is passed over: the god light is asked last, the orb
  // before it.
  SetField(flame, "coverup", V(1.0));
  Point(obj_god_light, 32, 32, 5, false);
  EXPECT_EQ(At40("check_for_damaging_point"), 5);
  const V orb = Point(obj_lighting_orb, 32, 32, 6, false);
  EXPECT_EQ(At40("check_for_damaging_point"), 6);
  EXPECT_EQ(Rect(), 6);
  SetField(orb, "coverup", V(true));
  EXPECT_EQ(Rect(), 5);
  EXPECT_EQ(Script("check_for_damaging_point", {V(100.0), V(100.0)}).Num(), -2);
  EXPECT_EQ(Listed(), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(DamagingPointsTest, CleaningATileRemovesCoveredInstancesTooAndExistenceIgnoresThem) {
  EXPECT_FALSE(static_cast<bool>(Script("damaging_points_exist")));
  Point(obj_explosion, 32, 48, 1, true);
  Point(obj_lighting_orb, 36, 52, 1, true);
  const V away = Point(obj_god_light, 160, 160, 2, true);
  EXPECT_FALSE(static_cast<bool>(Script("damaging_points_exist")));
  SetField(away, "coverup", V(0.0));
  EXPECT_TRUE(static_cast<bool>(Script("damaging_points_exist")));
  Script("clean_damaging_points_at_spot", {V(2.0), V(3.0)});  // the point (40, 56)
  EXPECT_EQ(Instance_Number(obj_explosion), 0);
  EXPECT_EQ(Instance_Number(obj_lighting_orb), 0);
  EXPECT_EQ(Instance_Number(obj_god_light), 1);
  EXPECT_EQ(Listed(), 0);
  EXPECT_TRUE(Script("clean_up_tile").IsUndefined());
}

}  // namespace
