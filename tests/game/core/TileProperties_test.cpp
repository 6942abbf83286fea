// The tile property maps: the setters that add, delete and never
// overwrite, the maps that gamevar_define fills kind by kind in order, and
// what each kind of mover and flame then finds on each tile kind.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/TileKinds.h"
#include "tests/game/core/TablesFixture.h"

namespace {

// The maps the setters write, in the order of the setters' flags.
const char* const kMaps[] = {
    "tprop_solid2bomb",       "tprop_solid2groundnpc",     "tprop_solid2hovernpc", "tprop_solid2player",
    "tprop_solid2player_bomb", "tprop_solid2player_wall",  "tprop_solid2item",     "tprop_solid2soft",
    "tprop_solid2explosion",  "tprop_solid2explosion_pene", "tprop_solid2pressure", "tprop_solid2linebomb",
    "tprop_solid2bombconjure", "tprop_explode2bomb",        "tprop_explode2player", "tprop_explode2item",
    "tprop_explode2npc",      "tprop_noshadow",
};

class TilePropertiesTest : public TablesTest {
 protected:
  // Fresh empty maps in every global the setters write.
  void FreshMaps() {
    for (const char* map : kMaps) SetGlobal(map, Builtin("ds_map_create", {}));
  }
  // The maps that mark kind t (value 1).
  static std::set<std::string> Marks(int64_t t) {
    std::set<std::string> out;
    for (const char* map : kMaps)
      if (Find(Global(map), V(t)) == V(1.0)) out.insert(map);
    return out;
  }
  static V Kind(int64_t t) { return V(t); }
};

const std::set<std::string> kMovers = {"tprop_solid2bomb", "tprop_solid2groundnpc", "tprop_solid2hovernpc",
                                       "tprop_solid2player", "tprop_solid2item", "tprop_solid2soft"};

std::set<std::string> Joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST_F(TilePropertiesTest, SettersAddDeleteAndNeverOverwrite) {
  const std::set<std::string> flames = {"tprop_solid2explosion", "tprop_solid2explosion_pene"};
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::vector<double>>> calls;  // flags after the kind
    std::set<std::string> marks;
  } const cases[] = {
      {"solid: every mover, both flames, no pass", {{"tilekind_set_solid", {}}}, Joined(kMovers, flames)},
      {"solid, then flames cleared",
       {{"tilekind_set_solid", {}}, {"tilekind_set_solid_explosion", {0, 0}}},
       kMovers},
      {"solid twice is solid once", {{"tilekind_set_solid", {}}, {"tilekind_set_solid", {}}}, Joined(kMovers, flames)},
      {"bomber-solid with wall pass",
       {{"tilekind_set_solid_bomber", {0, 1}}},
       Joined(kMovers, {"tprop_solid2player_wall"})},
      {"bomber-solid with no pass", {{"tilekind_set_solid_bomber", {}}}, kMovers},
      {"bomber-solid with bomb pass keeps the flames of an earlier solid",
       {{"tilekind_set_solid", {}}, {"tilekind_set_solid_bomber", {1, 0}}},
       Joined(Joined(kMovers, flames), {"tprop_solid2player_bomb"})},
      {"special decides all eight mover maps",
       {{"tilekind_set_solid", {}}, {"tilekind_set_solid_special", {1, 0, 0, 0, 0, 1, 1, 0}}},
       Joined(flames, {"tprop_solid2bomb", "tprop_solid2player_wall", "tprop_solid2item"})},
      {"special with fewer flags clears the missing positions",
       {{"tilekind_set_solid", {}}, {"tilekind_set_solid_special", {1, 1}}},
       Joined(flames, {"tprop_solid2bomb", "tprop_solid2groundnpc"})},
      {"a flag is set when it reads as true", {{"tilekind_set_solid_special", {0.6, 0.4}}}, {"tprop_solid2bomb"}},
      {"explode special with no flags changes nothing", {{"tilekind_set_explode_special", {}}}, {}},
      {"explode special adds only",
       {{"tilekind_set_explode_special", {1, 0, 1, 0}}, {"tilekind_set_explode_special", {0, 1, 0, 0}}},
       {"tprop_explode2bomb", "tprop_explode2player", "tprop_explode2item"}},
      {"one-map setters",
       {{"tilekind_set_no_shadow", {}},
        {"tilekind_set_solid_pressure", {}},
        {"tilekind_set_solid_linebomb", {}},
        {"tilekind_set_solid_bombconjure", {}}},
       {"tprop_noshadow", "tprop_solid2pressure", "tprop_solid2linebomb", "tprop_solid2bombconjure"}},
  };
  for (const Case& c : cases) {
    FreshMaps();
    for (const auto& [script, flags] : c.calls) {
      std::vector<V> args = {Kind(7)};
      for (double f : flags) args.push_back(V(f));
      EXPECT_TRUE(Call(script, args).IsUndefined()) << script;
    }
    EXPECT_EQ(Marks(7), c.marks) << c.what;
    EXPECT_TRUE(Marks(8).empty()) << c.what;
  }
  // The value is always the real 1, one entry per kind.
  FreshMaps();
  Script("tilekind_set_solid", {Kind(7)});
  Script("tilekind_set_solid", {V(7.0)});
  EXPECT_EQ(Find(Global("tprop_solid2bomb"), Kind(7)).Kind(), static_cast<uint32_t>(VALUE_REAL));
  EXPECT_EQ(Keys(Global("tprop_solid2bomb")), std::vector<double>{7});
}

// After gamevar_define every map holds exactly the kinds of its row, in
// particular no kind lost to the order of the calls, and soft_blocks the
// soft-block kinds.
TEST_F(TilePropertiesTest, DefinedMapsHoldExactlyTheirKinds) {
  Script("gamevar_define");
  const std::map<std::string, std::vector<double>> expected = {
      {"tprop_solid2bomb", {1,  2,  3,  4,  5,  8,  9,  11, 12, 13, 14, 15, 16,  17,  18,  19,  20,  21,  22,  23,  24,
                            25, 27, 30, 34, 35, 38, 40, 41, 43, 44, 46, 47, 49, 258, 271, 287, 512, 515, 516, 518}},
      {"tprop_solid2player", {1,  2,  3,  4,  5,  9,  13, 14, 15, 16, 17, 18, 19,  21,  22,  23,  24,  25,  26,
                              27, 30, 35, 36, 37, 40, 41, 42, 43, 44, 45, 47, 49, 271, 272, 279, 512, 515, 518}},
      {"tprop_solid2player_bomb", {42, 512}},
      {"tprop_solid2player_wall", {2, 3, 42, 44}},
      {"tprop_solid2item", {1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 14,  15,  16,  17,  18,  19,  20,  21,  22,
                            23, 24, 25, 26, 27, 29, 30, 32, 33, 34, 35, 36,  37,  38,  40,  41,  42,  43,  44,  45,
                            46, 47, 49, 50, 268, 269, 271, 272, 274, 279, 284, 287, 512, 514, 515, 516, 518, 519}},
      {"tprop_solid2groundnpc", {1,  2,  3,  4,  5,  8,  9,  10, 11, 12, 13, 14, 15, 16,  17,  18,  19,  20,  21,  22,  23,  24,
                                 25, 26, 27, 30, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 49, 271, 272, 279, 512, 515, 518}},
      {"tprop_solid2hovernpc", {1,  4,  5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,  24,  25,  26,
                                27, 30, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 45, 46, 47, 49, 271, 272, 279, 512, 515, 518}},
      {"tprop_solid2soft", {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
                            17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  29,  30,  32,  33,  34,
                            35,  36,  37,  38,  40,  41,  43,  44,  45,  46,  47,  49,  50,  260, 265, 268,
                            269, 271, 272, 274, 279, 280, 283, 284, 287, 512, 513, 515, 516, 518, 519}},
      {"tprop_solid2explosion", {1,  2,  3,  4,  5,  9,  12, 13, 14, 15, 16, 18,  19,  20,  21,  22,  23, 24,
                                 25, 26, 27, 30, 35, 38, 40, 41, 43, 44, 47, 49, 271, 279, 515, 516, 518}},
      {"tprop_solid2explosion_pene", {1,  4,  5,  12, 13, 14, 15, 16, 18, 19,  20,  21,  22,  23, 24,
                                      25, 26, 27, 30, 35, 40, 41, 43, 47, 49, 271, 279, 515, 516}},
      {"tprop_solid2pressure", {21, 22, 23, 24, 26, 35, 36, 37, 40, 41, 43, 45, 47, 272, 277, 279}},
      {"tprop_solid2linebomb", {7, 26, 32, 39, 45, 260, 279}},
      {"tprop_solid2bombconjure", {7, 26, 32, 36, 37, 39, 45, 47, 272, 279}},
      {"tprop_explode2player", {4, 39, 269, 513}},
      {"tprop_explode2bomb", {4, 39, 269, 513}},
      {"tprop_explode2item", {4, 39, 269, 513}},
      {"tprop_explode2npc", {4, 39, 269, 513}},
      {"tprop_noshadow", {26, 47, 768}},
      {"tprop_drillable", {2, 3, 38, 44, 518}},
      {"soft_blocks", {2, 3, 38, 44}},
  };
  for (const auto& [map, kinds] : expected) {
    const V handle = Global(map.c_str());
    EXPECT_EQ(Keys(handle), kinds) << map;
    for (double k : kinds) {
      const V value = Find(handle, V(k));
      if (map == "tprop_drillable") {
        EXPECT_EQ(value.Kind(), static_cast<uint32_t>(VALUE_BOOL)) << map << " " << k;
      } else {
        EXPECT_EQ(value.Kind(), static_cast<uint32_t>(VALUE_REAL)) << map << " " << k;
      }
      EXPECT_TRUE(value == V(1.0)) << map << " " << k;
    }
  }
  // Twenty distinct maps, made in their order.
  std::set<double> handles;
  for (const char* map : kMaps) handles.insert(Global(map).Num());
  handles.insert(Global("tprop_drillable").Num());
  handles.insert(Global("soft_blocks").Num());
  EXPECT_EQ(handles.size(), 20u);
  EXPECT_LT(Global("soft_blocks").Num(), Global("tprop_solid2player").Num());
  EXPECT_LT(Global("tprop_drillable").Num(), Global("tprop_noshadow").Num());
}

// Every kind the game names is either marked by some map or one the game
// places without a mark; no named kind is left out by accident.
TEST_F(TilePropertiesTest, EveryNamedKindIsMarkedOrKnownToBeFree) {
  Script("gamevar_define");
  const int64_t unmarked[] = {TILE_ITEM_HERE,      TILE_GOALPOST,       TILE_CONVEYOR,        TILE_CURVE_MARK,
                              TILE_POWER_FLOOR,    TILE_SURPRISE_FLOOR, TILE_BOOST,           TILE_PAUSE_PANEL,
                              TILE_SPEED_CHANGE,   TILE_ITEM_DIE_POINT, TILE_STREET,          TILE_MUTUAL_LAUNCH,
                              TILE_HONEY,          TILE_WEAK_HONEY,     TILE_SINKING_CLOUD,   TILE_SUNK_CLOUD_FLOOR,
                              TILE_FLOWER_FLOOR,   TILE_SEESAW};
  std::set<int64_t> marked;
  for (const char* map : kMaps)
    for (double k : Keys(Global(map))) marked.insert(static_cast<int64_t>(k));
  for (double k : Keys(Global("tprop_drillable"))) marked.insert(static_cast<int64_t>(k));
  std::set<int64_t> free(std::begin(unmarked), std::end(unmarked));
  for (int64_t k : free) EXPECT_EQ(marked.count(k), 0u) << k;
  std::set<int64_t> all = marked;
  all.insert(free.begin(), free.end());
  // Kinds 1 to 50 but 48, 256 to 287 but 261, 262 and 276, 512 to 519, 768.
  std::set<int64_t> named;
  for (int64_t k = 1; k <= 50; ++k)
    if (k != 48) named.insert(k);
  for (int64_t k = 256; k <= 287; ++k)
    if (k != 261 && k != 262 && k != 276) named.insert(k);
  for (int64_t k = 512; k <= 519; ++k) named.insert(k);
  named.insert(768);
  EXPECT_EQ(all, named);
  EXPECT_TRUE(Marks(0).empty());
}

// What each mover and flame finds on a tile that holds one kind, by the
// readers' rule: marked in the mover's map stops it; a bomber with bomb
// pass or wall pass still enters a kind its pass map marks.
TEST_F(TilePropertiesTest, MoversAndFlamesByTileKind) {
  Script("gamevar_define");
  auto marked = [](const char* map, int64_t t) { return Find(Global(map), V(t)) == V(1.0); };
  auto bomber_stopped = [&](int64_t t, bool bomb_pass, bool wall_pass) {
    if (!marked("tprop_solid2player", t)) return false;
    if (bomb_pass && marked("tprop_solid2player_bomb", t)) return false;
    if (wall_pass && marked("tprop_solid2player_wall", t)) return false;
    return true;
  };
  // Columns: bomb, bomber, bomber with bomb pass, bomber with wall pass,
  // item, walking NPC, hovering NPC, soft block, flame, penetrating flame,
  // acts as a flame; x stops (or explodes), . lets through.
  struct Row {
    int64_t kind;
    const char* marks;
  } const rows[] = {
      {0, "..........."},
      {TILE_HARD, "xxxxxxxxxx."},
      {TILE_SOFT, "xxx.xx.xx.."},
      {TILE_SOFT_DOUBLE, "xxx.xx.xx.."},
      {TILE_SOFT_38, "x...xx.xx.."},
      {TILE_SOFT_44, "xxx.xx.xx.."},
      {TILE_PRESSURE_BLOCK, "xxxxxxxxxxx"},
      {TILE_SIGNAL_CLOSED, "xxxxxxxxxx."},
      {TILE_SIGNAL_HALF, "x...xxxxxx."},
      {TILE_SIGNAL_OPEN, "x...xxxx..."},
      {TILE_PASS_BLOCK_42, ".x..xxx...."},
      {TILE_BOMB, "xx.xxxxx..."},
      {TILE_EXPLOSION, ".......x..x"},
      {TILE_NONSET, "x.........."},
      {TILE_ENEMY_SPAWN, "x...x..x..."},
      {TILE_FIRE, "..........x"},
      {TILE_OIL_BURNING, "....x..x..x"},
      {TILE_OIL_TRENCH, "....x..x..."},
      {TILE_ITEM_HERE, "..........."},
      {TILE_CONVEYOR, "..........."},
      {TILE_WRAP, "..........."},
  };
  for (const Row& r : rows) {
    const int64_t t = r.kind;
    const bool found[] = {marked("tprop_solid2bomb", t),
                          bomber_stopped(t, false, false),
                          bomber_stopped(t, true, false),
                          bomber_stopped(t, false, true),
                          marked("tprop_solid2item", t),
                          marked("tprop_solid2groundnpc", t),
                          marked("tprop_solid2hovernpc", t),
                          marked("tprop_solid2soft", t),
                          marked("tprop_solid2explosion", t),
                          marked("tprop_solid2explosion_pene", t),
                          marked("tprop_explode2player", t) && marked("tprop_explode2bomb", t) &&
                              marked("tprop_explode2item", t) && marked("tprop_explode2npc", t)};
    std::string got;
    for (bool f : found) got += f ? 'x' : '.';
    EXPECT_EQ(got, r.marks) << "kind " << t;
  }
  // Line bombs and conjured bombs: the fire tile closes the tile to both.
  EXPECT_TRUE(marked("tprop_solid2linebomb", TILE_FIRE) && marked("tprop_solid2bombconjure", TILE_FIRE));
  // Shadows fall everywhere but on pits and wraps; the drill takes soft
  // blocks and vines.
  EXPECT_TRUE(marked("tprop_noshadow", TILE_PITFALL) && !marked("tprop_noshadow", TILE_HARD));
  EXPECT_TRUE(Find(Global("tprop_drillable"), V(TILE_VINE)) == V(1.0));
}

}  // namespace
