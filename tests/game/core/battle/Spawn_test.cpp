// Spawning one bomber and placing the round's bombers: from the room's
// markers in layout order, shuffled, or by random placement; the repair of
// the result and the start sprites.
#include <map>
#include <set>

#include "tests/game/core/battle/BattleFixture.h"

namespace {

struct Seen {
  std::vector<std::string> ai;
  std::set<std::pair<int, int>> walls;  // tiles no bomber may start on
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

class SpawnTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Saw() = Seen();
    MakeArena(15, 13);
    SetGlobal("is_online_mode", V(false));
    SetGlobal("team_battle", V(false));
    SetGlobal("wide_arena", V(false));
    SetGlobal("battle_wide", V(false));
    SetGlobal("bomber_active", Zeros(32));
    SetGlobal("bomber_character", Zeros(32));
    SetGlobal("bomber_palette", Zeros(32));
    SetGlobal("bomber_cpu", Zeros(32));
    SetGlobal("bomber_team", Zeros(32));
    // Character 0: two sheets (sprites 10 and 11) and palette sprite 12.
    qtx::SetStubStandIn("chara_get", [] {
      return qtx::arg(0) == 0 ? Values({Array({10, 11}), V(12)}) : V(-1);
    });
    qtx::SetStubStandIn("chara_get_walk_type", [] { return V(2.0); });
    qtx::SetStubStandIn("ai_get_skin_specific", [] {
      Saw().ai.push_back(Text(Field(qtx::self(), "sheet")));
      return V();
    });
  }
  // A hard block no bomber may start on.
  static void Wall(int gx, int gy) {
    SetTile("tile_map_kind1", gx, gy, 1);
    Saw().walls.insert({gx, gy});
  }
  // The arena's border ring of hard blocks.
  static void BorderRing() {
    for (int gx = 0; gx < 15; ++gx)
      for (int gy = 0; gy < 13; ++gy)
        if (gx == 0 || gy == 0 || gx == 14 || gy == 12) Wall(gx, gy);
  }
  // Run as the rules' room-start hooks run it: with an instance as self.
  static void PrepareSpawns() { Script("game_prepare_bomber_spawns", {}, Caller()); }
  static void Activate(std::initializer_list<int> slots) {
    for (int s : slots) Builtin("array_set", {Global("bomber_active"), V(s), V(true)});
  }
  // A spawn marker for a layout slot at a tile, used for these counts.
  static V Marker(int slot, int gx, int gy, std::initializer_list<double> counts) {
    const V m = NewInstance(obj_bomber_spawn_type1);
    Builtin("variable_instance_set", {m, V("x"), V(gx * 16.0)});
    Builtin("variable_instance_set", {m, V("y"), V(gy * 16.0)});
    SetField(m, "player", V(static_cast<double>(slot)));
    SetField(m, "appearances", Array(counts));
    V row = Array({0, 0, 0});
    SetField(m, "desrow", Values({row, Array({1, 0, 1}), row}));
    return m;
  }
  // Player slot -> start tile of every bomber.
  static std::map<int, std::pair<int, int>> Starts() {
    std::map<int, std::pair<int, int>> starts;
    for (int32_t i = 0; i < Instance_Number(obj_bomber); ++i) {
      const V b = Inst(Builtin("instance_find", {V(obj_bomber), V(i)}));
      starts[Field(b, "player").Int()] = {Field(b, "gx").Int(), Field(b, "gy").Int()};
    }
    return starts;
  }
};

TEST_F(SpawnTest, ABomberTakesItsSlotsCharacterPaletteInputAndTeam) {
  Builtin("array_set", {Global("bomber_palette"), V(3), V(5.0)});
  Builtin("array_set", {Global("bomber_team"), V(3), V(2.0)});
  Builtin("array_set", {Global("bomber_cpu"), V(3), V(true)});
  const V b = Inst(Script("game_spawn_bomber", {V(4), V(6), V(3)}));
  EXPECT_EQ(Builtin("variable_instance_get", {b, V("x")}).Num(), 64);
  EXPECT_EQ(Builtin("variable_instance_get", {b, V("y")}).Num(), 96);
  EXPECT_EQ(Field(b, "player").Num(), 3);
  EXPECT_EQ(Field(b, "input").Num(), -1);
  EXPECT_EQ(Field(b, "sheet").Num(), 11);  // palette past the last sheet
  EXPECT_EQ(Field(b, "palette").Num(), 5);
  EXPECT_EQ(Field(b, "palette_sheet").Num(), 12);
  EXPECT_EQ(Field(b, "walk_type").Num(), 2);
  EXPECT_EQ(Field(b, "team").Num(), -1);
  // The AI personality came before the sheet.
  EXPECT_EQ(Saw().ai, std::vector<std::string>{"<not a string>"});
  SetGlobal("team_battle", V(true));
  EXPECT_EQ(Field(Inst(Script("game_spawn_bomber", {V(1), V(1), V(3)})), "team").Num(), 2);
  EXPECT_EQ(Instance_Number(obj_bomber), 2);
}

// A character no registry entry names (one another client chose) or a
// negative palette: the bomber is made without reading a missing record.
TEST_F(SpawnTest, AnUnknownCharacterOrANegativePaletteDoesNotReadAMissingRecord) {
  Builtin("array_set", {Global("bomber_character"), V(0), V(77.0)});
  // The sheet a bomber's creation gives it.
  const V probe = NewInstance(obj_bomber);
  const double own_sheet = Field(probe, "sheet").Num();
  Builtin("instance_destroy", {probe});
  const V b = Inst(Script("game_spawn_bomber", {V(2), V(2), V(0)}));
  EXPECT_EQ(Field(b, "player").Num(), 0);
  EXPECT_EQ(Field(b, "sheet").Num(), own_sheet);
  Builtin("array_set", {Global("bomber_palette"), V(1), V(-3.0)});
  const V c = Inst(Script("game_spawn_bomber", {V(2), V(2), V(1)}));
  EXPECT_EQ(Field(c, "sheet").Num(), 10);
  EXPECT_EQ(Field(c, "palette").Num(), -3);
}

TEST_F(SpawnTest, MarkersInLayoutOrderTakeTheActivePlayersInSlotOrder) {
  Activate({0, 2, 5, 7});
  SetGlobal("battle_shuffle", V(0.0));
  // Soft blocks beside every marker: the used markers clear their row.
  for (int gx = 0; gx < 15; ++gx)
    for (int gy = 0; gy < 13; ++gy) SetTile("tile_map_kind1", gx, gy, 2);
  const int tiles[6][2] = {{1, 1}, {13, 1}, {1, 11}, {13, 11}, {7, 6}, {7, 2}};
  for (int s = 0; s < 6; ++s) Marker(s, tiles[s][0], tiles[s][1], {2, 4, 8});
  Marker(1, 5, 5, {8});  // not for four players
  PrepareSpawns();
  EXPECT_EQ(Instance_Number(obj_bomber_spawn_type1), 0);
  EXPECT_EQ(Starts(), (std::map<int, std::pair<int, int>>{{0, {1, 1}}, {2, {13, 1}}, {5, {1, 11}}, {7, {13, 11}}}));
  // Row 1 of each used marker's square: its left and right neighbours.
  for (auto [gx, gy] : std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {12, 11}, {14, 11}})
    EXPECT_EQ(Tile("tile_map_kind1", gx, gy), 0) << gx << "," << gy;
  for (auto [gx, gy] : std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {6, 6}, {8, 2}})
    EXPECT_EQ(Tile("tile_map_kind1", gx, gy), 2) << gx << "," << gy;
  const V b = Inst(Builtin("instance_find", {V(obj_bomber), V(0)}));
  EXPECT_EQ(Field(b, "control_lock").Num(), -1);
  EXPECT_EQ(Field(b, "respawn_x").Num(), Field(b, "gx").Num() * 16);
}

TEST_F(SpawnTest, AFullLayoutShuffledKeepsOneBomberPerPlayerOnTheLayoutsPlaces) {
  Activate({1, 4, 9});
  SetGlobal("battle_shuffle", V(2.0));
  std::set<std::pair<int, int>> places;
  for (int s = 0; s < 8; ++s) {
    Marker(s, 1 + s, 1 + s % 3, {8});
    places.insert({1 + s, 1 + s % 3});
  }
  Builtin("random_set_seed", {V(11)});
  PrepareSpawns();
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(Instance_Number(obj_bomber), 3);
  for (const auto& [slot, tile] : starts) EXPECT_TRUE(places.count(tile)) << slot;
}

// The bomber's tile as its Create event gives it.
TEST_F(SpawnTest, ASlotWithoutABomberSharesTheTileOfARandomBomber) {
  Activate({0, 1});
  const V first = Inst(Script("game_spawn_bomber", {V(3), V(4), V(0)}));
  SetField(first, "gx", V(3.0));
  SetField(first, "gy", V(4.0));
  Script("game_prepare_bomber_spawns_finalize", {}, Caller());
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts.at(1), (std::pair<int, int>{3, 4}));
}

TEST_F(SpawnTest, NineLocalPlayersOnAStandardStagePlaceAtRandomTheSameWayForTheSameSeed) {
  Activate({0, 1, 2, 3, 4, 5, 6, 7, 8});
  SetGlobal("battle_shuffle", V(0.0));
  Marker(0, 1, 1, {9});
  BorderRing();
  for (int gy = 3; gy < 10; ++gy) Wall(7, gy);
  Builtin("random_set_seed", {V(3)});
  PrepareSpawns();
  const auto first = Starts();
  ASSERT_EQ(first.size(), 9u);
  std::set<std::pair<int, int>> distinct;
  for (const auto& [slot, tile] : first) {
    distinct.insert(tile);
    EXPECT_FALSE(Saw().walls.count(tile)) << slot;
    EXPECT_TRUE(tile.first > 0 && tile.second > 0 && tile.first < 14 && tile.second < 12) << slot;
  }
  EXPECT_EQ(distinct.size(), 9u);
  EXPECT_EQ(Instance_Number(obj_bomber_spawn_type1), 0);
  Builtin("instance_destroy", {V(obj_bomber)});
  Builtin("random_set_seed", {V(3)});
  PrepareSpawns();
  EXPECT_EQ(Starts(), first);
}

// No tile allows a start: the report, then the round begins without
// bombers instead of reading a bomber that is not there.
TEST_F(SpawnTest, WithNoStartTileTheRoundBeginsWithoutBombers) {
  Activate({0, 1});
  SetGlobal("battle_shuffle", V(3.0));
  for (int gx = 0; gx < 15; ++gx)
    for (int gy = 0; gy < 13; ++gy) Wall(gx, gy);
  ConsoleText().clear();
  PrepareSpawns();
  EXPECT_EQ(Instance_Number(obj_bomber), 0);
  EXPECT_NE(ConsoleText().find("fatal error type 2 during generating spawnsets"), std::string::npos);
}

}  // namespace
