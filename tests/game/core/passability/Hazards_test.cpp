// Stage hazards on a tile or at a point: the damage table for bombers by
// damage number, health bars and explosion stun; NPC hits; soft blocks
// broken and fuses cut under the point; the found instances handled even
// when a knock-out reuses the scratch list.
#include <algorithm>
#include <cmath>

#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class HazardsTest : public PassabilityTest {
 protected:
  void MarkKinds() override {
    SetGlobal("healthbar_mode", V(0.0));
    SetGlobal("player_explosion_stun", V(false));
    Builtin("ds_map_set", {Global("soft_blocks"), V(2.0), V(1.0)});
  }

 public:
  // The bomber scripts the hazards ran, as "name(self)".
  static std::vector<std::string> Hits() {
    std::vector<std::string> out;
    for (const Call& c : Calls())
      if (c.name.rfind("bmbr_", 0) == 0 || c.name == "npc_suffer")
        out.push_back(c.name + "(" + std::to_string(c.self) + ")");
    return out;
  }
  static std::string Hit(const char* name, const V& who) {
    return std::string(name) + "(" + std::to_string(InstanceOf(who)->i_id) + ")";
  }
  static V Gimmick() { return Put(obj_item, 0, 0); }
};

TEST_F(HazardsTest, TheDamageNumberAndTheMatchSettingsChooseTheHit) {
  struct Case {
    V dmg;
    bool healthbars, stun;
    const char* expected;
  } cases[] = {
      {V(32.0), true, false, "bmbr_take_damage"}, {V(32.0), false, true, "bmbr_ko_stun"},
      {V(32.0), false, false, "bmbr_ko"},         {V(1024.0), true, true, "bmbr_ko"},
      {V(), true, true, "bmbr_ko"},               {V(2047.0), true, false, "bmbr_ko"},
  };
  for (const Case& c : cases) {
    for (bool tile : {true, false}) {
      ResetArena();
      SetGlobal("healthbar_mode", V(c.healthbars ? 1.0 : 0.0));
      SetGlobal("player_explosion_stun", V(c.stun));
      V bomber = PutBomber(obj_bomber, 4, 4);
      if (tile)
        Run("ko_player_or_npc_on_the_tile", {V(4), V(4), c.dmg}, Gimmick());
      else
        Run("ruckus_at_point", {Array({70, 70}), c.dmg}, Gimmick());
      EXPECT_EQ(Hits(), std::vector<std::string>{Hit(c.expected, bomber)})
          << c.dmg.Num() << (tile ? " tile" : " point");
      if (std::string(c.expected) == "bmbr_take_damage")
        EXPECT_EQ(CallsOf("bmbr_take_damage")[0].args, (std::vector<double>{-1, 32, 1}));
      else
        EXPECT_EQ(Calls().back().args, std::vector<double>{-1});
    }
  }
  // The tile form knocks out with 1024 unless given; a point given as x, y
  // always hits with 1024, whatever follows.
  ResetArena();
  SetGlobal("healthbar_mode", V(1.0));
  V bomber = PutBomber(obj_bomber, 4, 4);
  Run("ko_player_or_npc_on_the_tile", {V(4), V(4)}, Gimmick());
  Run("ruckus_at_point", {V(70), V(70), V(32)}, Gimmick());
  EXPECT_EQ(Hits(), (std::vector<std::string>{Hit("bmbr_ko", bomber), Hit("bmbr_ko", bomber)}));
}

TEST_F(HazardsTest, TheHeaviestTileHitUndressesACosplayFirst) {
  V bomber = PutBomber(obj_bomber, 4, 4);
  SetField(bomber, "hp", V(3.0));
  SetField(bomber, "cosplay", V(true));
  const char* own[] = {"sheet", "palette", "palette_sheet", "walk_type"};
  for (int i = 0; i < 4; ++i) {
    SetField(bomber, own[i], V(100.0 + i));
    SetField(bomber, (std::string("cosplay_original_") + own[i]).c_str(), V(10.0 + i));
  }
  Run("ruckus_at_point", {Array({70, 70}), V(2048)}, Gimmick());
  EXPECT_TRUE(static_cast<bool>(Field(bomber, "cosplay")));
  EXPECT_EQ(Field(bomber, "hp").Num(), 3);
  Answers()["bmbr_ko"] = [] {
    // The knock-out sees the bomber already in its own looks.
    EXPECT_EQ(Field(qtx::self(), "sheet").Num(), 10);
    EXPECT_FALSE(static_cast<bool>(Field(qtx::self(), "cosplay")));
    EXPECT_EQ(Field(qtx::self(), "hp").Num(), 1);
    return V();
  };
  Run("ko_player_or_npc_on_the_tile", {V(4), V(4), V(2048)}, Gimmick());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Field(bomber, own[i]).Num(), 10 + i) << own[i];
  EXPECT_EQ(CallsOf("bmbr_ko").size(), 2u);
}

TEST_F(HazardsTest, OnlyBombersAndNpcsThatStandThereAndCanBeHitAreHit) {
  V standing = PutBomber(obj_bomber, 4, 4);
  V arriving = PutBomber(obj_bomber, 3, 4);  // its box reaches into tile 4, its tile is 3
  SetBuiltin(arriving, "x", V(4 * 16 - 6));
  V invincible = PutBomber(obj_bomber, 4, 4);
  SetField(invincible, "invincible", V(30.0));
  V aside = PutBomber(obj_bomber, 4, 4);
  SetField(aside, "can_interact", V(false));
  V npc = Put(obj_npc, 4, 4);
  V floating = Put(obj_npc, 4, 4);
  SetField(floating, "can_ground", V(false));
  V guarded = Put(obj_npc, 4, 4);
  SetField(guarded, "invincible", V(1.0));
  Run("ko_player_or_npc_on_the_tile", {V(4), V(4), V(1024)}, Gimmick());
  EXPECT_EQ(Hits(), (std::vector<std::string>{Hit("bmbr_ko", standing), Hit("npc_suffer", npc)}));
  EXPECT_TRUE(CallsOf("npc_suffer")[0].args.empty());
  // A point hits whoever's box contains it, whatever tile it names.
  Calls().clear();
  Run("ruckus_at_point", {Array({4 * 16 + 1, 70}), V(1024)}, Gimmick());
  std::vector<std::string> hits = Hits();
  std::sort(hits.begin(), hits.end());
  std::vector<std::string> expected = {Hit("bmbr_ko", standing), Hit("bmbr_ko", arriving), Hit("npc_suffer", npc)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(hits, expected);
}

TEST_F(HazardsTest, EveryFoundBomberIsHitThoughAKnockOutRefillsTheScratchList) {
  V first = PutBomber(obj_bomber, 4, 4);
  V second = PutBomber(obj_bomber, 4, 4);
  // The respawn search inside a knock-out clears and refills col_list.
  Answers()["bmbr_ko"] = [] {
    V list = Global("col_list");
    Builtin("ds_list_clear", {list});
    Builtin("ds_list_add", {list, V(-4.0)});
    return V();
  };
  Run("ko_player_or_npc_on_the_tile", {V(4), V(4), V(1024)}, Gimmick());
  std::vector<std::string> hits = Hits();
  std::sort(hits.begin(), hits.end());
  std::vector<std::string> expected = {Hit("bmbr_ko", first), Hit("bmbr_ko", second)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(hits, expected);
  Calls().clear();
  Run("ruckus_at_point", {Array({70, 70})}, Gimmick());
  EXPECT_EQ(Hits().size(), 2u);
}

TEST_F(HazardsTest, ARuckusBreaksTheSoftBlockAndCutsTheFuseUnderThePoint) {
  SetGlobal("tile_map_param1", Layer(V(-1.0)));  // no hidden items
  SetTile("tile_map_kind1", 4, 4, V(2.0));
  Run("ruckus_at_point", {Array({70, 70}), V(32)}, Gimmick());
  // The block burns for 24 steps, nobody's.
  ASSERT_EQ(Builtin("instance_number", {V(obj_dying_soft)}).Num(), 1);
  CInstance* burning = Nth(obj_dying_soft, 0);
  ASSERT_NE(burning, nullptr);
  EXPECT_EQ(burning->x, 64);
  EXPECT_EQ(burning->y, 64);
  V b;
  RValue_InitObject(qtx::Raw(b), burning);
  EXPECT_EQ(Field(b, "timer").Num(), 24);
  EXPECT_EQ(Field(b, "player").Num(), -1);
  // Off the arena: the nearest edge tile.
  SetTile("tile_map_kind1", kW - 1, 0, V(2.0));
  Run("ruckus_at_point", {Array({1000, -50}), V(32)}, Gimmick());
  ASSERT_EQ(Builtin("instance_number", {V(obj_dying_soft)}).Num(), 2);
  EXPECT_TRUE(Yes(Run("is_soft_on_spot", {V(kW - 1), V(0)})));
  int edge = 0;
  for (int i = 0; i < 2; ++i) {
    CInstance* d = Nth(obj_dying_soft, i);
    edge += d != nullptr && d->x == (kW - 1) * 16 && d->y == 0;
  }
  EXPECT_EQ(edge, 1);

  V bomb = PutBomb(obj_bomb, 5, 4);
  SetField(bomb, "countdown", V(10.0));
  SetField(bomb, "kicked", V(1.0));
  Run("ruckus_at_point", {V(5 * 16 + 3), V(70)}, Gimmick());
  EXPECT_EQ(Field(bomb, "countdown").Num(), 2);
  EXPECT_EQ(Field(bomb, "kicked").Num(), -1);
  SetField(bomb, "countdown", V(1.0));
  SetField(bomb, "kicked", V(3.0));
  Run("ruckus_at_point", {V(5 * 16 + 3), V(70)}, Gimmick());
  EXPECT_EQ(Field(bomb, "countdown").Num(), 1);
  EXPECT_EQ(Field(bomb, "kicked").Num(), -1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_dying_soft)}).Num(), 2);  // no soft block under the bomb
}

}  // namespace
