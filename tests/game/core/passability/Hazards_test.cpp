// Stage hazards on a tile or at a point, on bombers as the bomber core
// treats them: the damage table by damage number, health bars and
// explosion stun; costumes; who is hit; NPC hits; every found bomber hit
// though a stun refills the scratch list; soft blocks broken and fuses cut
// under the point.
#include <algorithm>

#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

inline constexpr char kNpcSuffer[] = "npc_suffer";

class HazardsTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetUpKnockOutRules();
    SetGlobal("healthbar_mode", V(0.0));
    SetGlobal("tile_map_param1", Grid(16, 16, -1));  // no hidden items
    SetGlobal("tile_map_param2", Grid(16, 16));
    qtx::SetStubStandIn(kNpcSuffer, Record<kNpcSuffer>);
  }
  void TearDown() override {
    qtx::SetStubStandIn(kNpcSuffer, nullptr);
    BomberTest::TearDown();
  }

 public:
  static void Masked(const V& inst) {
    RValue sprite = testvalues::Real(1357);  // a 16 x 16 box from the position
    Variable_BuiltIn_Set(InstanceOf(inst), Variable_BuiltIn_Find("sprite_index"), ARRAY_NO_INDEX, &sprite);
  }
  // A bomber of a player standing on tile (gx, gy) with room on its health bar.
  static V Bomber(double player, double gx = 4, double gy = 4) {
    V b = NewBomber(player, gx, gy);
    Masked(b);
    SetField(b, "healthbar", V(100.0));
    return b;
  }
  static V Npc(double gx, double gy) {
    V n = NewAt(obj_npc, gx * 16, gy * 16);
    Masked(n);
    for (auto [name, value] : {std::pair{"gx", gx}, {"gy", gy}, {"can_ground", 1.0}, {"can_interact", 1.0},
                               {"invincible", 0.0}})
      SetField(n, name, V(value));
    return n;
  }
  static V Gimmick() { return NewAt(obj_item, 0, 0); }
  // What became of a bomber.
  static std::string Fate(const V& b) {
    if (In(b, "bmbr_state_ko")) return "knocked out";
    if (In(b, "bmbr_state_ko_stun")) return "stunned";
    if (Num(b, "healthbar") < 100) return "hurt " + std::to_string(static_cast<int>(100 - Num(b, "healthbar")));
    return "untouched";
  }
  static std::vector<double> NpcsHit() {
    std::vector<double> out;
    for (const Call& c : Calls())
      if (c.name == kNpcSuffer) {
        EXPECT_TRUE(c.args.empty());
        out.push_back(c.self);
      }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(HazardsTest, TheDamageNumberAndTheMatchSettingsChooseTheHit) {
  struct Case {
    V dmg;
    bool healthbars, stun;
    const char* fate;
  } cases[] = {
      {V(32.0), true, false, "hurt 32"},     {V(32.0), false, true, "stunned"},
      {V(32.0), false, false, "knocked out"}, {V(1024.0), true, true, "knocked out"},
      {V(), true, true, "knocked out"},      {V(2047.0), true, false, "knocked out"},
  };
  double player = 0;
  for (const Case& c : cases) {
    for (bool tile : {true, false}) {
      SetGlobal("healthbar_mode", V(c.healthbars ? 1.0 : 0.0));
      SetGlobal("player_explosion_stun", V(c.stun));
      V b = Bomber(player++);
      if (tile)
        On(Gimmick(), "ko_player_or_npc_on_the_tile", {V(4), V(4), c.dmg});
      else
        On(Gimmick(), "ruckus_at_point", {Array({70, 70}), c.dmg});
      EXPECT_EQ(Fate(b), c.fate) << c.dmg.Num() << (tile ? " on the tile" : " at the point");
      Builtin("instance_destroy", {V(obj_bomber)});
    }
  }
  // The tile form hits with 1024 unless given; a point given as x, y always
  // with 1024, whatever follows.
  SetGlobal("healthbar_mode", V(1.0));
  V b = Bomber(14);
  On(Gimmick(), "ko_player_or_npc_on_the_tile", {V(4), V(4)});
  EXPECT_EQ(Fate(b), "knocked out");
  V c = Bomber(15, 5, 4);
  On(Gimmick(), "ruckus_at_point", {V(85), V(70), V(32)});
  EXPECT_EQ(Fate(c), "knocked out");
}

TEST_F(HazardsTest, TheHeaviestTileHitTakesTheCostumeOffBeforeTheKnockOut) {
  auto dressed = [](double player) {
    V b = Bomber(player);
    SetField(b, "hp", V(3.0));
    SetField(b, "cosplay", V(1.0));
    SetField(b, "cosplay_original_sheet", V(7.0));
    SetField(b, "cosplay_original_palette", V(8.0));
    SetField(b, "cosplay_original_palette_sheet", V(9.0));
    SetField(b, "cosplay_original_walk_type", V(10.0));
    return b;
  };
  // At a point the costume takes the hit, as the knock-out gives it.
  V b = dressed(0);
  On(Gimmick(), "ruckus_at_point", {Array({70, 70}), V(2048)});
  EXPECT_EQ(Fate(b), "untouched");
  EXPECT_EQ(Num(b, "hp"), 3);
  Builtin("instance_destroy", {V(obj_bomber)});
  // On the tile: hp 1, its own looks back, then knocked out.
  b = dressed(1);
  On(Gimmick(), "ko_player_or_npc_on_the_tile", {V(4), V(4), V(2048)});
  EXPECT_EQ(Fate(b), "knocked out");
  EXPECT_EQ(Num(b, "cosplay"), 0);
  const std::pair<const char*, double> looks[] = {{"sheet", 7}, {"palette", 8}, {"palette_sheet", 9}, {"walk_type", 10}};
  for (auto [name, value] : looks) EXPECT_EQ(Num(b, name), value) << name;
}

TEST_F(HazardsTest, OnlyBombersAndNpcsThatStandThereAndCanBeHitAreHit) {
  V standing = Bomber(0);
  V arriving = Bomber(1, 3, 4);  // its box reaches into tile 4, its tile is 3
  RValue x = testvalues::Real(4 * 16 - 6);
  Variable_BuiltIn_Set(InstanceOf(arriving), Variable_BuiltIn_Find("x"), ARRAY_NO_INDEX, &x);
  V invincible = Bomber(2);
  SetField(invincible, "invincible", V(30.0));
  V aside = Bomber(3);
  SetField(aside, "can_interact", V(false));
  V npc = Npc(4, 4);
  V floating = Npc(4, 4);
  SetField(floating, "can_ground", V(false));
  V guarded = Npc(4, 4);
  SetField(guarded, "invincible", V(1.0));
  On(Gimmick(), "ko_player_or_npc_on_the_tile", {V(4), V(4), V(1024)});
  EXPECT_EQ(Fate(standing), "knocked out");
  EXPECT_EQ(Fate(arriving), "untouched");
  EXPECT_EQ(Fate(invincible), "untouched");
  EXPECT_EQ(Fate(aside), "untouched");
  EXPECT_EQ(NpcsHit(), std::vector<double>{IdOf(npc)});
  // A point hits whoever's box contains it, whatever tile it names.
  Calls().clear();
  On(Gimmick(), "ruckus_at_point", {Array({4 * 16 + 1, 70}), V(1024)});
  EXPECT_EQ(Fate(arriving), "knocked out");
  EXPECT_EQ(Fate(invincible), "untouched");
  EXPECT_EQ(NpcsHit(), std::vector<double>{IdOf(npc)});
}

TEST_F(HazardsTest, EveryFoundBomberIsHitThoughAStunRefillsTheScratchList) {
  // Stunned bombers drop their items: the stun clears and fills col_list.
  SetGlobal("player_explosion_stun", V(true));
  V first = Bomber(0);
  V second = Bomber(1);
  SetCount(first, 1, 2);
  SetCount(second, 2, 1);
  On(Gimmick(), "ko_player_or_npc_on_the_tile", {V(4), V(4), V(32)});
  EXPECT_EQ(Fate(first), "stunned");
  EXPECT_EQ(Fate(second), "stunned");
  Builtin("instance_destroy", {V(obj_bomber)});
  first = Bomber(2, 6, 6);
  second = Bomber(3, 6, 6);
  SetCount(first, 1, 2);
  SetCount(second, 2, 1);
  On(Gimmick(), "ruckus_at_point", {Array({100, 100}), V(32)});
  EXPECT_EQ(Fate(first), "stunned");
  EXPECT_EQ(Fate(second), "stunned");
}

TEST_F(HazardsTest, ARuckusBreaksTheSoftBlockAndCutsTheFuseUnderThePoint) {
  auto burning = [](int gx, int gy) {
    int n = 0;
    for (int i = 0; i < Builtin("instance_number", {V(obj_dying_soft)}).Int(); ++i) {
      const V v = Builtin("instance_find", {V(obj_dying_soft), V(i)});
      CInstance* d = Instance_FindById(static_cast<int32_t>(IdOf(v)));
      if (d != nullptr && d->x == gx * 16 && d->y == gy * 16) {
        ++n;
        EXPECT_EQ(Num(v, "timer"), 24);
        EXPECT_EQ(Num(v, "player"), -1);  // nobody's
      }
    }
    return n;
  };
  SetCell("tile_map_kind1", 4, 4, 2);
  On(Gimmick(), "ruckus_at_point", {Array({70, 70}), V(32)});
  EXPECT_EQ(burning(4, 4), 1);
  // Off the arena: the nearest edge tile.
  SetCell("tile_map_kind1", 15, 0, 2);
  On(Gimmick(), "ruckus_at_point", {Array({1000, -50}), V(32)});
  EXPECT_EQ(burning(15, 0), 1);

  V bomb = NewAt(obj_bomb, 5 * 16, 4 * 16);
  SetField(bomb, "countdown", V(10.0));
  SetField(bomb, "kicked", V(1.0));
  SetCell("tile_map_kind2", 5, 4, 512);
  SetCell("tile_map_object2", 5, 4, IdOf(bomb));
  On(Gimmick(), "ruckus_at_point", {V(5 * 16 + 3), V(70)});
  EXPECT_EQ(Num(bomb, "countdown"), 2);
  EXPECT_EQ(Num(bomb, "kicked"), -1);
  SetField(bomb, "countdown", V(1.0));
  SetField(bomb, "kicked", V(3.0));
  On(Gimmick(), "ruckus_at_point", {V(5 * 16 + 3), V(70)});
  EXPECT_EQ(Num(bomb, "countdown"), 1);
  EXPECT_EQ(Num(bomb, "kicked"), -1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_dying_soft)}).Num(), 2);  // no soft block under the bomb
}

}  // namespace
}  // namespace bomber_test
