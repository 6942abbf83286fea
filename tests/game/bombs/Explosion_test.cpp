// An explosion on the grid: the decision on one tile, the wings that carry
// it, which overlapping flame is shown, the stage's own explosion, and
// the threat that a coming explosion casts.
#include <cmath>

#include "tests/game/bombs/BombsFixture.h"

namespace {


class ExplosionTest : public BombsTest {
 protected:
  void SetUp() override {
    BombsTest::SetUp();
    bomb = Make(obj_bomb, 5 * 16, 5 * 16);
    SetField(bomb, "player", V(2));
    bombs_test::Calls().clear();  // the new bomb's own Soft-layer drawing
  }
  // explosion_create with a creator as self.
  V Explode(const V& creator, int gx, int gy, int dir = -1, V coverup = V(), double base = 0) {
    std::initializer_list<V> args = {V(gx), V(gy), V(base), V(dir), Field(creator, "player"), V(false), V(false),
                                     V(20), V(10), coverup};
    return Script("explosion_create", args, Obj(creator));
  }
  // Runs every wing until none is left; phase 1 of each simulated step.
  int RunWings(int limit = 60) {
    int steps = 0;
    for (; steps < limit && !All(obj_explosion_wing).empty(); ++steps)
      for (const V& w : All(obj_explosion_wing)) User(w, 1, 1);
    return steps;
  }
  V FlameOn(int gx, int gy) {
    const V at = Builtin("collision_point", {V(gx * 16 + 8), V(gy * 16 + 8), V(obj_explosion), V(false), V(false)});
    return Exists(at) ? Inst(at) : V(-4);
  }
  V Wings(int gx, int gy, double range, double spread = 1) {
    V last;
    for (int d = 0; d < 4; ++d)
      last = Script("explosion_wing_create", {V(gx), V(gy), V(d), V(2), V(false), V(false), V(20), V(10), V(2),
                                              V(range), V(spread)}, Obj(bomb));
    return last;
  }
  static bool Shown(const V& v) { return (InstanceOf(v)->m_instFlags & INSTFLAG_VISIBLE) != 0; }
  V bomb;
};

// --- one tile ----------------------------------------------------------------

TEST_F(ExplosionTest, AnOpenTileGetsAFlameMarkedInTheObjectLayer) {
  const V flame = Inst(Explode(bomb, 7, 3, 1, V(), 12));
  ASSERT_TRUE(Exists(flame));
  EXPECT_EQ(InstanceOf(flame)->x, 7 * 16);
  EXPECT_EQ(Field(flame, "player").Num(), 2);
  EXPECT_EQ(Field(flame, "dir").Num(), 1);
  EXPECT_EQ(Field(flame, "base_frame").Num(), 12);
  EXPECT_EQ(Field(flame, "still_countdown").Num(), 20);
  EXPECT_EQ(Field(flame, "disappear_countdown").Num(), 10);
  EXPECT_EQ(Field(flame, "disappear_time").Num(), 10);
  EXPECT_FALSE(static_cast<bool>(Field(flame, "coverup")));
  EXPECT_TRUE(static_cast<bool>(Field(flame, "coverup_visible")));
  EXPECT_EQ(Builtin("variable_instance_get", {flame, V("sprite_index")}).Num(), 1040);
  EXPECT_EQ(Tile("tile_map_kind2", 7, 3).Num(), 513);
  EXPECT_EQ(Tile("tile_map_param2", 7, 3).Num(), 2);
  EXPECT_EQ(Tile("tile_map_dir2", 7, 3).Num(), 1);
  EXPECT_TRUE(Inst(Tile("tile_map_object2", 7, 3)) == flame);
  EXPECT_EQ(bombs_test::SoftRenders(), 1);
  EXPECT_EQ(bombs_test::Count("tilesy_panel_paint"), 1);
  // Coordinates off the arena are clamped onto its border.
  EXPECT_TRUE(Exists(Explode(bomb, 40, -3)));
  EXPECT_EQ(Tile("tile_map_kind2", bombs_test::kW - 1, 0).Num(), 513);
}

TEST_F(ExplosionTest, FlameSpritesByKindAndLook) {
  struct Case {
    bool classic, pene, cherry;
    int sprite;
  } cases[] = {{false, false, false, 1040}, {false, true, false, 1041}, {false, true, true, 1042},
               {true, true, false, 1043},   {true, false, true, 1044}};
  for (const Case& c : cases) {
    SetGlobal("nes_mode", V(c.classic));
    const V flame = Make(obj_explosion, 0, 0);
    SetField(flame, "pr_pene", V(c.pene));
    SetField(flame, "pr_cherry", V(c.cherry));
    EXPECT_TRUE(Script("explosion_get_sprite", {flame}) == Sprite(c.sprite)) << c.sprite;
  }
  EXPECT_TRUE(Script("explosion_get_sprite", {V(-4)}) == Sprite(1040));
}

TEST_F(ExplosionTest, APassageTileTakesNoFlameButASurprisePanelStillTurns) {
  SetTile("tile_map_kind0", 6, 6, V(263));
  SetTile("tile_map_kind1", 6, 6, V(768));
  EXPECT_EQ(Explode(bomb, 6, 6).Num(), -4);
  EXPECT_EQ(bombs_test::Count("tilesy_switch_surprise_floor"), 1);
  EXPECT_EQ(Tile("tile_map_kind2", 6, 6).Num(), 0);
  EXPECT_TRUE(All(obj_explosion).empty());
}

TEST_F(ExplosionTest, AFlameSetsOffABombOnItsTile) {
  const V other = Script("bomb_create", {V(8), V(5)});
  SetField(other, "countdown", V(100));
  SetField(other, "kicked", V(1));
  SetField(bomb, "score_chain", V(7));
  SetGlobal("bomb_chain_fuse", V(8));
  EXPECT_EQ(Explode(bomb, 8, 5, 1).Num(), -4);  // no flame on the bomb's tile
  EXPECT_EQ(Field(other, "countdown").Num(), 8);
  EXPECT_EQ(Field(other, "kicked").Num(), -1);
  EXPECT_EQ(Field(other, "skip_wing").Num(), 3);
  EXPECT_EQ(Field(other, "score_chain").Num(), 7);
  // A shorter fuse stays; a centre flame skips no wing.
  SetField(other, "countdown", V(3));
  Explode(bomb, 8, 5, -1);
  EXPECT_EQ(Field(other, "countdown").Num(), 3);
  EXPECT_EQ(Field(other, "skip_wing").Num(), -1);
  // A dangerous bomb's square keeps its flame on the bomb's tile, and the
  // flame takes the tile's mark.
  SetField(bomb, "pr_danger", V(true));
  EXPECT_TRUE(Exists(Explode(bomb, 8, 5, -1)));
  EXPECT_EQ(Tile("tile_map_kind2", 8, 5).Num(), 513);
  SetTile("tile_map_kind2", 8, 5, V(512));
  SetTile("tile_map_object2", 8, 5, other);
  // A gimmick keeps the bomb's chain number.
  const V gimmick = Make(obj_kicked_soft, 0, 0);
  SetField(gimmick, "player", V(-1));
  SetField(other, "score_chain", V(1));
  Script("explosion_create", {V(8), V(5), V(0), V(0), V(-1), V(false), V(false), V(20), V(10)}, Obj(gimmick));
  EXPECT_EQ(Field(other, "score_chain").Num(), 1);
  EXPECT_EQ(Field(other, "skip_wing").Num(), 2);
}

TEST_F(ExplosionTest, ASoftBlockBurnsForTheFlamesLifeWithDebrisAndCredit) {
  SetTile("tile_map_kind1", 3, 3, V(2));
  SetField(bomb, "pr_cherry", V(true));
  const V burning = Inst(Explode(bomb, 3, 3, 3));
  ASSERT_TRUE(Exists(burning));
  EXPECT_EQ(InstanceOf(burning)->i_objectIndex, obj_dying_soft);
  EXPECT_EQ(Field(burning, "timer").Num(), 30);  // still 20 + disappear 10
  EXPECT_EQ(Field(burning, "player").Num(), 2);
  EXPECT_EQ(Tile("tile_map_param2", 3, 3).Num(), 2);
  EXPECT_EQ(Tile("tile_map_kind2", 3, 3).Num(), 513);
  const auto debris = All(obj_softblock_break_gfx);
  ASSERT_EQ(debris.size(), 1u);
  EXPECT_EQ(Builtin("variable_instance_get", {debris[0], V("sprite_index")}).Num(), 1047);
  // A second flame finds the block burning: no credit written here.
  SetField(bomb, "player", V(3));
  EXPECT_TRUE(Inst(Explode(bomb, 3, 3, 3)) == burning);
  EXPECT_EQ(Tile("tile_map_param2", 3, 3).Num(), 2);
  // No debris without effects or on a dark stage.
  SetGlobal("fxquality", V(0));
  SetTile("tile_map_kind1", 9, 9, V(2));
  Explode(bomb, 9, 9);
  SetGlobal("fxquality", V(1));
  Make(obj_darkness, 0, 0);
  SetTile("tile_map_kind1", 10, 9, V(2));
  Explode(bomb, 10, 9);
  EXPECT_EQ(All(obj_softblock_break_gfx).size(), 2u);  // each real flame on a block
  EXPECT_EQ(All(obj_dying_soft).size(), 3u);
}

TEST_F(ExplosionTest, ACoverUpFlameLeavesTheStageAlone) {
  SetTile("tile_map_kind1", 3, 3, V(2));
  const V dummy = Inst(Explode(bomb, 3, 3, 0, V(true)));
  ASSERT_TRUE(Exists(dummy));
  EXPECT_EQ(InstanceOf(dummy)->i_objectIndex, obj_explosion_dummy);
  EXPECT_EQ(Tile("tile_map_kind1", 3, 3).Num(), 2);
  EXPECT_TRUE(All(obj_dying_soft).empty());
  Perform(dummy, EVENT_TYPE_STEP, 1);
  EXPECT_FALSE(Exists(dummy));
  // On an open tile it marks the online block, not the object layer; it
  // switches and paints nothing, and sets off only cover-up bombs.
  SetTile("tile_map_kind0", 6, 6, V(263));
  const V flame = Inst(Explode(bomb, 6, 6, 0, V(true)));
  EXPECT_EQ(Tile("tile_online_block", 6, 6).Num(), 513);
  EXPECT_TRUE(Inst(Tile("tile_online_block_object", 6, 6)) == flame);
  EXPECT_EQ(Tile("tile_map_kind2", 6, 6).Num(), 0);
  EXPECT_EQ(bombs_test::Count("tilesy_switch_surprise_floor") + bombs_test::Count("tilesy_panel_paint"), 0);
  const V real = Script("bomb_create", {V(8), V(8)}), cover = Make(obj_coverup_bomb, 9 * 16, 8 * 16);
  SetTile("tile_online_block", 9, 8, V(512));
  SetTile("tile_online_block_object", 9, 8, cover);
  SetField(real, "countdown", V(100));
  SetField(cover, "countdown", V(100));
  Explode(bomb, 8, 8, 1, V(true));
  Explode(bomb, 9, 8, 1, V(true));
  EXPECT_EQ(Field(real, "countdown").Num(), 100);
  EXPECT_EQ(Field(cover, "countdown").Num(), 8);
  // A solid tile is hit only by a real flame (the creator keeps the tile
  // it last set off).
  SetTile("tile_map_kind1", 4, 4, V(1));
  EXPECT_EQ(Explode(bomb, 4, 4, 2, V(true)).Num(), -4);
  EXPECT_EQ(Field(bomb, "detonate_gx").Num(), 0);
  EXPECT_EQ(Explode(bomb, 4, 4, 2).Num(), -4);
  EXPECT_EQ(Field(bomb, "detonate_gx").Num(), 4);
  EXPECT_EQ(Field(bomb, "detonate_gy").Num(), 4);
}

TEST_F(ExplosionTest, ARevengeFlameCarriesTheFractionAndStillPaints) {
  SetField(bomb, "pr_revenge", V(true));
  const V flame = Explode(bomb, 2, 2);
  EXPECT_NEAR(Field(flame, "player").Num(), 2.1, 1e-9);
  EXPECT_EQ(bombs_test::Count("tilesy_panel_paint"), 1);
}

// --- wings -------------------------------------------------------------------

TEST_F(ExplosionTest, ARangeTwoBombFlamesItsCrossWithMiddleAndEndPieces) {
  ASSERT_TRUE(Exists(Explode(bomb, 5, 5)));
  Wings(5, 5, 2);
  RunWings();
  struct Piece {
    int gx, gy, base;
  } pieces[] = {{5, 5, 0},  {6, 5, 4},  {7, 5, 12}, {4, 5, 4},  {3, 5, 16},
                {5, 6, 8}, {5, 7, 24}, {5, 4, 8},  {5, 3, 20}};
  for (const Piece& p : pieces) {
    const V flame = FlameOn(p.gx, p.gy);
    ASSERT_TRUE(Exists(flame)) << p.gx << "," << p.gy;
    EXPECT_EQ(Field(flame, "base_frame").Num(), p.base) << p.gx << "," << p.gy;
    EXPECT_EQ(Tile("tile_map_kind2", p.gx, p.gy).Num(), 513);
  }
  EXPECT_EQ(All(obj_explosion).size(), 9u);
  EXPECT_TRUE(All(obj_explosion_wing).empty());
  // The first flame's still time is one spread shorter; each later one still_delta less.
  EXPECT_EQ(Field(FlameOn(6, 5), "still_countdown").Num(), 19);
  EXPECT_EQ(Field(FlameOn(7, 5), "still_countdown").Num(), 18);
  EXPECT_EQ(Field(FlameOn(7, 5), "create_dir").Num(), 1);
}

TEST_F(ExplosionTest, AWingStopsAtWallsSoftBlocksItemsAndFacingShields) {
  SetTile("tile_map_kind1", 7, 5, V(1));  // a hard block two tiles right
  SetTile("tile_map_kind1", 5, 7, V(2));  // a soft block two tiles down
  SetTile("tile_map_kind2", 3, 5, V(514));  // an item two tiles left
  const V shield = Make(obj_shield, 5 * 16, 3 * 16);
  SetField(shield, "dir", V(0));  // facing the flame coming up
  Wings(5, 5, 4);
  RunWings();
  EXPECT_TRUE(Exists(FlameOn(6, 5)));
  EXPECT_FALSE(Exists(FlameOn(7, 5)));
  EXPECT_EQ(All(obj_explosion_break_gfx).size(), 3u);  // at the wall, the soft block and the item
  EXPECT_TRUE(Exists(FlameOn(5, 6)));
  EXPECT_EQ(All(obj_dying_soft).size(), 1u);
  EXPECT_FALSE(Exists(FlameOn(5, 8)));
  EXPECT_TRUE(Exists(FlameOn(3, 5)));
  EXPECT_FALSE(Exists(FlameOn(2, 5)));
  EXPECT_TRUE(Exists(FlameOn(5, 4)));
  EXPECT_FALSE(Exists(FlameOn(5, 3)));
  // The shared list is empty again after the shield stopped the wing.
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Int(), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ExplosionTest, AShieldFacingAnotherWayLetsTheFlamePass) {
  const V shield = Make(obj_shield, 5 * 16, 3 * 16);
  SetField(shield, "dir", V(1));
  Wings(5, 5, 3);
  RunWings();
  EXPECT_TRUE(Exists(FlameOn(5, 3)));
  EXPECT_TRUE(Exists(FlameOn(5, 2)));
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Int(), 0);
}

TEST_F(ExplosionTest, AReflectorTurnsTheFlameAndARedirectLeavesACorner) {
  // Reflector facing 2 on the tile above: a flame moving up turns right.
  SetTile("tile_map_kind1", 5, 4, V(29));
  SetTile("tile_map_dir1", 5, 4, V(2));
  // Redirect on the tile below: flames from any direction leave to the left.
  SetTile("tile_map_explosion_redirect_des", 5, 6, V(3));
  const V up = Script("explosion_wing_create",
                      {V(5), V(5), V(2), V(2), V(false), V(false), V(20), V(10), V(2), V(3), V(1)}, Obj(bomb));
  const V down = Script("explosion_wing_create",
                        {V(5), V(5), V(0), V(2), V(false), V(false), V(20), V(10), V(2), V(3), V(1)}, Obj(bomb));
  (void)up;
  (void)down;
  RunWings();
  EXPECT_TRUE(Exists(FlameOn(5, 4)));
  EXPECT_EQ(Field(FlameOn(5, 4), "dir").Num(), 1);
  EXPECT_TRUE(Exists(FlameOn(6, 4)));
  EXPECT_EQ(Field(FlameOn(6, 4), "base_frame").Num(), 4);
  EXPECT_EQ(Field(FlameOn(7, 4), "base_frame").Num(), 12);
  // The redirect tile's flame became the corner of down then left.
  EXPECT_EQ(Field(FlameOn(5, 6), "base_frame").Num(), 48);
  EXPECT_EQ(Field(FlameOn(4, 6), "base_frame").Num(), 4);
  EXPECT_EQ(Field(FlameOn(3, 6), "base_frame").Num(), 16);
  // A flame moving down into a reflector facing 2 ends before it.
  Fill("tile_map_kind2", 0);
  for (const V& f : All(obj_explosion)) Builtin("instance_destroy", {f});
  SetTile("tile_map_kind1", 5, 9, V(29));
  SetTile("tile_map_dir1", 5, 9, V(2));
  Script("explosion_wing_create", {V(5), V(7), V(0), V(2), V(false), V(false), V(20), V(10), V(2), V(5), V(1)},
         Obj(bomb));
  RunWings();
  EXPECT_TRUE(Exists(FlameOn(5, 8)));
  EXPECT_FALSE(Exists(FlameOn(5, 9)));
}

TEST_F(ExplosionTest, AWingSpreadsOneTileEachSpreadTime) {
  const V wing = Script("explosion_wing_create", {V(2.4), V(5), V(1), V(2), V(false), V(false), V(20), V(10), V(2),
                                                  V(4), V(2)}, Obj(bomb));
  EXPECT_EQ(InstanceOf(wing)->x, 32);  // the centre tile is rounded into the arena
  std::vector<size_t> flames;
  for (int frame = 0; frame < 6; ++frame) {
    User(wing, 1, 1);
    flames.push_back(All(obj_explosion).size());
  }
  // The first two flames on the first two frames, then one every two frames.
  EXPECT_EQ(flames, (std::vector<size_t>{1, 2, 2, 3, 3, 4}));
  EXPECT_FALSE(Exists(wing));
  EXPECT_EQ(Field(FlameOn(3, 5), "still_countdown").Num(), 18);
  EXPECT_EQ(Field(FlameOn(4, 5), "still_countdown").Num(), 18);
  EXPECT_EQ(Field(FlameOn(6, 5), "still_countdown").Num(), 14);
}

TEST_F(ExplosionTest, ThroughAPipeTheFlameHurtsEveryoneAndTheClassicLookEndsInAMiddlePiece) {
  SetTile("tile_map_kind1", 6, 5, V(24));
  SetTile("tile_map_param1", 6, 5, V(6 + 256 * 9));
  SetTile("tile_map_dir1", 6, 5, V(0));
  const V wing = Script("explosion_wing_create", {V(5), V(5), V(1), V(2), V(false), V(false), V(20), V(10), V(2),
                                                  V(2), V(1)}, Obj(bomb));
  SetField(wing, "nonlethal_to_player", V(2));
  RunWings();
  EXPECT_FALSE(Exists(FlameOn(6, 5)));
  EXPECT_EQ(Field(FlameOn(6, 9), "nonlethal_to_player").Num(), -1);
  EXPECT_EQ(Field(FlameOn(6, 9), "dir").Num(), 0);
  EXPECT_EQ(Field(FlameOn(6, 10), "base_frame").Num(), 24);
  // Classic look: no early wall check, so the last flame turns into a
  // middle piece before the wall refuses the next one. The wall is a
  // magnet, which turns once each time it is set off.
  SetGlobal("nes_mode", V(true));
  const V magnet = Make(obj_kicked_soft, 2 * 16, 2 * 16);
  SetField(magnet, "dir", V(0));
  SetTile("tile_map_kind1", 2, 2, V(16));
  SetTile("tile_map_object1", 2, 2, magnet);
  Script("explosion_wing_create", {V(5), V(2), V(3), V(2), V(false), V(false), V(20), V(10), V(2), V(5), V(1)},
         Obj(bomb));
  RunWings();
  EXPECT_EQ(Field(FlameOn(3, 2), "base_frame").Num(), 4);
  EXPECT_EQ(Field(magnet, "dir").Num(), 1);
}

TEST_F(ExplosionTest, AWingMarksTheThreatOfTheFlamesStillToCome) {
  Script("explosion_wing_create", {V(5), V(5), V(1), V(2), V(false), V(false), V(20), V(10), V(2), V(3), V(2)},
         Obj(bomb));
  SetTile("tile_map_kind1", 8, 5, V(1));
  const V wing = All(obj_explosion_wing)[0];
  SetField(wing, "spread_timer", V(5));  // no spreading in this run
  User(wing, 1, 1);
  EXPECT_EQ(Tile("tile_map_danger", 5, 5).Num(), 7);
  EXPECT_EQ(Tile("tile_map_danger", 6, 5).Num(), 9);
  EXPECT_EQ(Tile("tile_map_danger", 7, 5).Num(), 11);
  EXPECT_EQ(Tile("tile_map_danger", 8, 5).Num(), 0);  // blocked: not marked
  EXPECT_EQ(Tile("tile_map_danger_dir", 6, 5).Num(), 1);
  // A range of 0 marks nothing but still places its first flame.
  const V empty = Script("explosion_wing_create",
                         {V(2), V(2), V(0), V(2), V(false), V(false), V(20), V(10), V(2), V(0), V(2)}, Obj(bomb));
  User(empty, 1, 1);
  EXPECT_EQ(Tile("tile_map_danger", 2, 2).Num(), 0);
  EXPECT_TRUE(Exists(FlameOn(2, 3)));
  EXPECT_FALSE(Exists(empty));
}

// The threat writer of the tile layers tells a bomb in the wing's path when
// the flame will reach it; a later, slower flame changes nothing.
TEST_F(ExplosionTest, AWingsThreatTellsABombInItsPathWhenTheFlameArrives) {
  const V other = Script("bomb_create", {V(7), V(5)});
  ASSERT_EQ(Tile("tile_map_kind2", 7, 5).Num(), 512);
  Script("explosion_wing_create", {V(5), V(5), V(1), V(2), V(false), V(false), V(20), V(10), V(2), V(3), V(2)},
         Obj(bomb));
  const V wing = All(obj_explosion_wing)[0];
  SetField(wing, "spread_timer", V(5));  // no spreading in this run
  User(wing, 1, 1);
  EXPECT_EQ(Tile("tile_map_danger", 7, 5).Num(), 11);
  EXPECT_EQ(Field(other, "reduce_countdown").Num(), 11 + 8);  // + bomb_chain_fuse
  EXPECT_EQ(Field(other, "reduce_countdown_timer").Num(), 4);
  SetField(other, "reduce_countdown_timer", V(2));
  Script("tilesy_set_threat", {V(7), V(5), V(30), V(1)}, Obj(bomb));
  EXPECT_EQ(Field(other, "reduce_countdown").Num(), 19);
  EXPECT_EQ(Field(other, "reduce_countdown_timer").Num(), 2);
}

// --- which flame is shown ------------------------------------------------------

TEST_F(ExplosionTest, OnlyTheLowestScoringFlameAtAPointIsShown) {
  const V centre = Make(obj_explosion, 48, 48), end = Make(obj_explosion, 48, 48), hidden = Make(obj_explosion, 48, 48);
  SetField(end, "base_frame", V(14));
  SetField(hidden, "coverup_visible", V(false));
  Builtin("variable_instance_set", {hidden, V("visible"), V(true)});
  Script("explosion_visibility", {V(56), V(56)}, Obj(end));
  EXPECT_TRUE(Shown(centre));
  EXPECT_FALSE(Shown(end));
  EXPECT_TRUE(Shown(hidden));  // not a candidate: left alone
  EXPECT_FALSE(Deactivated(Inst(centre)) || Deactivated(Inst(end)) || Deactivated(Inst(hidden)));
  // Equal scores: the one found later wins; a hidden caller only hides itself.
  SetField(end, "base_frame", V(0));
  Script("explosion_visibility", {V(56), V(56)}, Obj(centre));
  EXPECT_NE(Shown(centre), Shown(end));
  Script("explosion_visibility", {V(56), V(56)}, Obj(hidden));
  EXPECT_FALSE(Shown(hidden));
}

// --- the stage's own explosion -------------------------------------------------

TEST_F(ExplosionTest, TheStagesExplosionBurnsABlockOrSendsItsWings) {
  SetGlobal("score_chain", Zeros(4));
  SetGlobal("score_chain_i", V(3));
  const V box = Make(obj_kicked_soft, 0, 0);
  SetTile("tile_map_kind1", 2, 2, V(2));
  Script("create_stage_neutral_explosion", {V(2), V(2), V(3), V(-1)}, Obj(box));
  EXPECT_EQ(All(obj_dying_soft).size(), 1u);
  EXPECT_EQ(Field(All(obj_dying_soft)[0], "timer").Num(), 30);
  EXPECT_EQ(Field(All(obj_dying_soft)[0], "player").Num(), -1);
  EXPECT_TRUE(All(obj_explosion).empty());
  EXPECT_EQ(Global("score_chain_i").Num(), 3);
  // Set off by a flame moving down: no wing goes back up; the chain wraps.
  Script("create_stage_neutral_explosion", {V(6), V(6), V(3), V(0)}, Obj(box));
  EXPECT_EQ(Field(box, "score_chain").Num(), 3);
  EXPECT_EQ(Global("score_chain_i").Num(), 0);
  std::vector<double> dirs;
  for (const V& w : All(obj_explosion_wing)) {
    dirs.push_back(Field(w, "dir").Num());
    EXPECT_EQ(Field(w, "score_chain").Num(), 3);
    EXPECT_EQ(Field(w, "fire_range").Num(), 3);
    EXPECT_EQ(Field(w, "spread_time").Num(), 1);
  }
  std::sort(dirs.begin(), dirs.end());
  EXPECT_EQ(dirs, (std::vector<double>{0, 1, 3}));
  EXPECT_EQ(Field(FlameOn(6, 6), "score_chain").Num(), 3);
  EXPECT_EQ(Field(FlameOn(6, 6), "still_countdown").Num(), 32);
  // An item on the tile: the centre only.
  SetTile("tile_map_kind2", 10, 10, V(514));
  Script("create_stage_neutral_explosion", {V(10), V(10), V(3), V(-1)}, Obj(box));
  EXPECT_EQ(All(obj_explosion_wing).size(), 3u);
}

TEST_F(ExplosionTest, TheBoomMakesItsSparklesAndPuffs) {
  Script("fx_part_boom", {V(40), V(50)});
  EXPECT_EQ(All(obj_sparkle).size(), 5u);
  EXPECT_EQ(All(obj_smoke).size(), 8u);
  std::vector<double> directions;
  for (const V& s : All(obj_sparkle)) directions.push_back(InstanceOf(s)->direction);
  std::sort(directions.begin(), directions.end());
  EXPECT_EQ(directions, (std::vector<double>{0, 45, 135, 225, 315}));
}

// --- threat wings ----------------------------------------------------------------

class ThreatTest : public BombsTest {
 protected:
  void Straight(int gx, int gy, int dx, int dy, double step, double base, double count, bool pierce = false) {
    Script("bomb_send_threat_wing", {V(gx), V(gy), V(dx), V(dy), V(step), V(base), V(count), V(pierce)});
  }
  double Danger(int gx, int gy) { return Tile("tile_map_danger", gx, gy).Num(); }
};

TEST_F(ThreatTest, AStraightWingMarksBasePlusTenThenOneStepPerTile) {
  Straight(3, 5, 1, 0, 4, 100, 3);
  EXPECT_EQ(Danger(3, 5), 110);
  EXPECT_EQ(Danger(4, 5), 114);
  EXPECT_EQ(Danger(5, 5), 118);
  EXPECT_EQ(Danger(6, 5), 0);
  EXPECT_EQ(Tile("tile_map_danger_dir", 4, 5).Num(), 1);
  // A smaller value wins a tile; a larger one changes nothing there.
  Straight(4, 5, 1, 0, 1, 50, 1);
  EXPECT_EQ(Danger(4, 5), 60);
  Straight(4, 5, 0, 1, 1, 90, 1);
  EXPECT_EQ(Danger(4, 5), 60);
  EXPECT_EQ(Tile("tile_map_danger_dir", 4, 5).Num(), 1);
  // The first tile stops the flame: only it is marked.
  SetTile("tile_map_kind1", 8, 8, V(1));
  Straight(8, 8, -1, 0, 4, 0, 5);
  EXPECT_EQ(Danger(8, 8), 10);
  EXPECT_EQ(Danger(7, 8), 0);
}

TEST_F(ThreatTest, PipesReflectorsAndRedirectsTurnTheThreat) {
  // A pipe taking flames moving right, leading to (9, 2) downwards.
  SetTile("tile_map_kind1", 4, 2, V(24));
  SetTile("tile_map_param1", 4, 2, V(9 + 256 * 2));
  SetTile("tile_map_dir1", 4, 2, V(0));
  Straight(3, 2, 1, 0, 1, 0, 3);
  EXPECT_EQ(Danger(3, 2), 10);
  EXPECT_EQ(Danger(4, 2), 0);  // the pipe tile itself is never marked
  EXPECT_EQ(Danger(9, 2), 11);
  EXPECT_EQ(Tile("tile_map_danger_dir", 9, 2).Num(), 0);
  EXPECT_EQ(Danger(9, 3), 12);
  // Moving up onto the same pipe it is an ordinary tile.
  Straight(4, 3, 0, -1, 1, 20, 2);
  EXPECT_EQ(Danger(4, 3), 30);
  EXPECT_EQ(Danger(4, 2), 31);
  // Reflector of orientation 0: down turns left, right turns up, others end.
  SetTile("tile_map_kind1", 6, 8, V(29));
  SetTile("tile_map_dir1", 6, 8, V(0));
  Straight(6, 7, 0, 1, 1, 40, 3);
  EXPECT_EQ(Tile("tile_map_danger_dir", 6, 8).Num(), 3);
  EXPECT_EQ(Danger(5, 8), 52);
  Straight(6, 9, 0, -1, 1, 60, 3);
  EXPECT_EQ(Danger(6, 9), 70);
  EXPECT_EQ(Danger(6, 8), 51);  // ended before marking it
  // A redirect of any source sends the threat down from its tile.
  SetTile("tile_map_explosion_redirect_des", 10, 10, V(0));
  Straight(9, 10, 1, 0, 1, 0, 3);
  EXPECT_EQ(Tile("tile_map_danger_dir", 10, 10).Num(), 0);
  EXPECT_EQ(Danger(10, 11), 12);
}

// The straight walk keeps inside the arena even where nothing solid rings it.
TEST_F(ThreatTest, AStraightWingEndsAtTheArenasEdge) {
  Straight(12, 5, 1, 0, 1, 0, 10);
  EXPECT_EQ(Danger(12, 5), 10);
  EXPECT_EQ(Danger(13, 5), 11);  // the start is kept off the outer ring, the walk is not
  EXPECT_EQ(Danger(bombs_test::kW - 1, 5), 12);
  // A pipe whose exit lies off the grid ends the walk too.
  SetTile("tile_map_kind1", 3, 3, V(23));
  SetTile("tile_map_param1", 3, 3, V(40 + 256 * 3));
  Straight(3, 2, 0, 1, 1, 0, 5);
  EXPECT_EQ(Danger(3, 2), 10);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ThreatTest, ADiagonalWingEndsAtTheSecondBlockedTileInARow) {
  for (int i = 0; i < 4; ++i) SetTile("tile_map_kind1", 3 + i, 3 + i, V(i == 1 ? 0 : 1));
  Script("bomb_send_diagonal_threat_wing", {V(2), V(2), V(1), V(1), V(5), V(2), V(8), V(0)});
  EXPECT_EQ(Danger(3, 3), 5);   // blocked: one
  EXPECT_EQ(Danger(4, 4), 7);   // open: count reset
  EXPECT_EQ(Danger(5, 5), 9);   // blocked: one
  EXPECT_EQ(Danger(6, 6), 11);  // blocked: two, ends after marking
  EXPECT_EQ(Danger(7, 7), 0);
  EXPECT_EQ(Tile("tile_map_danger_dir", 4, 4).Num(), -1);
  // Next to the left edge nothing is marked.
  Script("bomb_send_diagonal_threat_wing", {V(1), V(8), V(-1), V(1), V(5), V(2), V(8), V(0)});
  EXPECT_EQ(Danger(0, 9), 0);
}

}  // namespace
