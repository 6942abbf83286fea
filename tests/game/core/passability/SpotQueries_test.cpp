// What stands on a tile: grounded bombers, interacting NPCs, items, soft
// blocks, shadows, bombs by the online rules, buried mines, marble bombs
// and flames; and the item kinds a match bans or holds.
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class SpotQueriesTest : public PassabilityTest {
 public:
  // The instances a query left in a scratch list, by id.
  static std::vector<double> ListIds(const char* list) {
    std::vector<double> out;
    const V l = Global(list);
    for (int32_t i = 0, n = Builtin("ds_list_size", {l}).Int(); i < n; ++i)
      out.push_back(Builtin("real", {Builtin("ds_list_find_value", {l, V(i)})}).Num());
    return out;
  }
};

// --- occupants ---------------------------------------------------------------

TEST_F(SpotQueriesTest, AGroundedBomberOnItsOwnTileCountsButNotForItself) {
  V a = PutBomber(obj_bomber, 3, 3);
  V b = PutBomber(obj_bomber, 3, 3);
  V c = PutBomber(obj_bomber, 5, 3);
  V gimmick = Put(obj_item, 0, 0);
  auto on = [&](const V& who, double gx, double gy) { return Yes(Run("is_bomber_on_spot", {V(gx), V(gy)}, who)); };
  EXPECT_FALSE(on(a, 3, 3));  // its own tile, though b stands there
  EXPECT_TRUE(on(a, 5, 3));
  EXPECT_TRUE(on(gimmick, 3, 3));
  EXPECT_FALSE(on(gimmick, 4, 3));
  // In the air, or still naming the tile it comes from.
  SetField(c, "can_ground", V(false));
  EXPECT_FALSE(on(gimmick, 5, 3));
  SetField(c, "can_ground", V(true));
  SetField(c, "gx", V(4.0));
  EXPECT_FALSE(on(gimmick, 5, 3));
  // Off the arena: the edge tile.
  V edge = PutBomber(obj_bomber, 0, kH - 1);
  EXPECT_TRUE(on(gimmick, -3, 1000));
  (void)b;
  (void)edge;
}

TEST_F(SpotQueriesTest, InOnlinePlayOnlyPredictingCallersSeeTheLocalBombers) {
  V local = PutBomber(obj_bomber, 2, 2);
  V mine = PutBomber(obj_remote_bomber, 4, 4);  // mirror of player 1, driven here
  V theirs = PutBomber(obj_remote_bomber, 6, 4);  // player 2, driven elsewhere
  SetField(mine, "player", V(1.0));
  SetField(theirs, "player", V(2.0));
  SetGlobal("bomber_online_control", Array({-1, 0, -1, -1}));
  struct Case {
    int32_t caller;
    double gx, gy;
    bool expected;
  } cases[] = {
      {obj_item, 2, 2, false},  {obj_item, 4, 4, true},   {obj_item, 6, 4, true},
      {obj_bomber, 2, 2, true}, {obj_bomber, 4, 4, false}, {obj_bomber, 6, 4, true},
      {obj_coverup_bomb, 2, 2, true}, {obj_coverup_bomb, 4, 4, false},
      {obj_zizir_violet_bottle, 2, 2, true}, {obj_zizir_violet_bottle, 4, 4, true},
      {obj_bomb, 2, 2, false},
  };
  for (const Case& c : cases) {
    V caller = PutBomber(c.caller, 0, 7);
    EXPECT_EQ(Yes(Run("is_bomber_on_spot", {V(c.gx), V(c.gy)}, caller)), c.expected)
        << "caller " << c.caller << " tile " << c.gx << "," << c.gy;
    Builtin("instance_destroy", {caller});
  }
  (void)local;
}

TEST_F(SpotQueriesTest, TheOccupantQueriesLeaveOnlyTheirCandidatesInTheScratchList) {
  V a = PutBomber(obj_bomber, 3, 3);
  V npc = Put(obj_npc, 5, 5);
  Builtin("ds_list_add", {Global("bomber_list"), V(77.0)});
  V gimmick = Put(obj_item, 0, 0);
  Run("is_bomber_on_spot", {V(3), V(3)}, gimmick);
  EXPECT_EQ(ListIds("bomber_list"), std::vector<double>{Id(a)});
  Run("is_npc_on_spot", {V(5), V(5)}, gimmick);
  EXPECT_EQ(ListIds("bomber_list"), std::vector<double>{Id(npc)});
}

TEST_F(SpotQueriesTest, AnInteractingNpcCoveringTheCorePointCountsWhereverItsTileIs) {
  V npc = Put(obj_npc, 5, 5);
  V gimmick = Put(obj_item, 0, 0);
  EXPECT_TRUE(Yes(Run("is_npc_on_spot", {V(5), V(5)}, gimmick)));
  EXPECT_FALSE(Yes(Run("is_npc_on_spot", {V(5), V(5)}, npc)));  // not itself
  SetField(npc, "can_interact", V(false));
  EXPECT_FALSE(Yes(Run("is_npc_on_spot", {V(5), V(5)}, gimmick)));
  // Walking in from the left: its box covers (6 * 16 + 7.5) while it names tile 5.
  SetField(npc, "can_interact", V(true));
  SetBuiltin(npc, "x", V(5 * 16 + 8));
  EXPECT_TRUE(Yes(Run("is_npc_on_spot", {V(6), V(5)}, gimmick)));
  SetBuiltin(npc, "x", V(5 * 16 + 7));
  EXPECT_FALSE(Yes(Run("is_npc_on_spot", {V(6), V(5)}, gimmick)));
}

TEST_F(SpotQueriesTest, TileLayerQueriesClampOrIndexAsTheirFormSays) {
  Builtin("ds_map_set", {Global("soft_blocks"), V(2.0), V(0.0)});  // a key counts
  SetTile("tile_map_kind1", 0, 3, V(2.0));
  SetTile("tile_map_kind2", kW - 1, 3, V(514.0));
  EXPECT_TRUE(Yes(Run("is_soft_on_spot", {V(-3), V(3.4)})));
  EXPECT_TRUE(Yes(Run("is_soft_on_spot_unsafe", {V(0), V(3)})));
  EXPECT_FALSE(Yes(Run("is_soft_on_spot_unsafe", {V(1), V(3)})));
  EXPECT_TRUE(Yes(Run("is_item_on_spot", {V(1000), V(3)})));
  EXPECT_TRUE(Yes(Run("is_item_on_spot_unsafe", {V(kW - 1), V(3)})));
  EXPECT_FALSE(Yes(Run("is_bomb_on_spot", {V(1000), V(3)})));
  for (const char* form : {"is_soft_on_spot_unsafe", "is_item_on_spot_unsafe", "is_tile_allowing_shadows_unsafe",
                           "is_bomb_on_spot_unsafe", "is_tile_marble_bomb_compatible"})
    EXPECT_EQ(ErrorOf([&] { Run(form, {V(kW), V(3)}); }), "index out of bounds request 10 maximum size is 10") << form;
}

TEST_F(SpotQueriesTest, ANoShadowKindOnAnyLayerForbidsShadows) {
  Mark("tprop_noshadow", 280);
  Mark("tprop_noshadow", 3, V(2.0));  // only 1 counts
  EXPECT_TRUE(Yes(Run("is_tile_allowing_shadows", {V(2), V(2)})));
  SetTile("tile_map_kind1", 2, 2, V(3.0));
  EXPECT_TRUE(Yes(Run("is_tile_allowing_shadows", {V(2), V(2)})));
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2"}) {
    SetTile(layer, 2, 2, V(280.0));
    EXPECT_FALSE(Yes(Run("is_tile_allowing_shadows", {V(2.4), V(1.6)}))) << layer;
    EXPECT_FALSE(Yes(Run("is_tile_allowing_shadows_unsafe", {V(2), V(2)}))) << layer;
    SetTile(layer, 2, 2, V(0.0));
  }
}

// --- items -------------------------------------------------------------------

TEST_F(SpotQueriesTest, TheCpuWantsAnItemUnlessItsKindOrItsStateSaysOtherwise) {
  V cpu = PutBomber(obj_bomber, 0, 0);
  SetField(cpu, "pr_speed", V(0.0));
  SetField(cpu, "com_level", V(3.0));
  SetField(cpu, "ai_c_friendly", V(2.0));
  SetField(cpu, "steed", V(0.0));
  struct Case {
    double kind, speed, level, steed;
    bool expected;
  } cases[] = {
      {1, 0, 3, 0, true},    {13, 0, 3, 0, false}, {7, 0, 3, 0, false},  {8, 0, 3, 0, false},
      {9, 0, 3, 0, false},   {9, -3, 3, 0, true},  {9, -3, 2, 0, false}, {9, -4, 2, 0, true},
      {113, 0, 3, 0, true},  {113, 0, 3, 1, false},
  };
  for (const Case& c : cases) {
    V item = PutItem(4, 4, c.kind);
    SetField(cpu, "pr_speed", V(c.speed));
    SetField(cpu, "com_level", V(c.level));
    SetField(cpu, "steed", V(c.steed));
    EXPECT_EQ(Yes(Run("is_good_item_on_spot", {V(4), V(4)}, cpu)), c.expected)
        << "kind " << c.kind << " speed " << c.speed << " level " << c.level << " steed " << c.steed;
    Builtin("instance_destroy", {item});
  }
  // On a speed stage the geta is always welcome; a friendly rider takes the egg.
  PutItem(4, 4, 9);
  SetField(cpu, "pr_speed", V(0.0));
  SetField(cpu, "com_level", V(3.0));
  NewInstance(obj_speed_stage);
  EXPECT_TRUE(Yes(Run("is_good_item_on_spot", {V(4), V(4)}, cpu)));
  PutItem(5, 4, 113);
  SetField(cpu, "steed", V(1.0));
  SetField(cpu, "ai_c_friendly", V(5.0));
  EXPECT_TRUE(Yes(Run("is_good_item_on_spot", {V(5), V(4)}, cpu)));
  // A mark whose item has gone is no good item, but still an item.
  V gone = PutItem(6, 4, 1);
  const double goneId = Id(gone);
  Builtin("instance_destroy", {gone});  // its Destroy clears the cell: the mark is left behind by hand
  SetTile("tile_map_kind2", 6, 4, V(514.0));
  SetTile("tile_map_object2", 6, 4, V(goneId));
  EXPECT_FALSE(Yes(Run("is_good_item_on_spot", {V(6), V(4)}, cpu)));
  EXPECT_TRUE(Yes(Run("is_item_on_spot", {V(6), V(4)}, cpu)));
}

TEST_F(SpotQueriesTest, AnItemKindIsOnStageWhileAnItemOfItLies) {
  EXPECT_FALSE(Yes(Run("is_item_on_stage", {V(124)})));
  PutItem(1, 1, 3);
  V crown = PutItem(2, 1, 124);
  EXPECT_TRUE(Yes(Run("is_item_on_stage", {V(124)})));
  Builtin("instance_destroy", {crown});
  EXPECT_FALSE(Yes(Run("is_item_on_stage", {V(124)})));
}

TEST_F(SpotQueriesTest, ItemBansComeFromTheRuleSpeedScalingAndSubstitution) {
  const V rule(double(Script_FindByName("rule_battle_survival")));
  const V other(double(Script_FindByName("rule_battle_king")));
  V bans = Builtin("ds_map_create", {});
  Builtin("ds_map_set", {bans, V(20.0), V(1.0)});
  V rules = Builtin("ds_map_create", {});
  Builtin("ds_map_set", {rules, rule, bans});
  SetGlobal("db_rules_to_item_ban_map", rules);
  V local = Builtin("ds_map_create", {}), online = Builtin("ds_map_create", {});
  for (double k : {1.0, 3.0, 6.0, 9.0, 20.0, 40.0}) {
    Builtin("ds_map_set", {local, V(k), V(k)});
    Builtin("ds_map_set", {online, V(k), V(k == 40 ? 1.0 : k)});
  }
  SetGlobal("db_item_local_map", local);
  SetGlobal("db_item_online_map", online);
  SetGlobal("battle_speed_scaling", V(1.0));
  SetGlobal("is_online_mode", V(false));
  SetGlobal("game_rule", rule);
  auto banned = [](double kind) {
    V r = Run("is_item_banned_right_now", {V(kind)});
    EXPECT_EQ(r.Kind(), VALUE_INT32);
    return r.Num();
  };
  EXPECT_EQ(banned(20), 1);
  EXPECT_EQ(banned(1), 0);
  EXPECT_EQ(banned(3), 0);
  EXPECT_EQ(banned(77), 1);  // missing from the local map
  SetGlobal("battle_speed_scaling", V(2.0));
  EXPECT_EQ(banned(3), 1);
  EXPECT_EQ(banned(6), 1);
  EXPECT_EQ(banned(9), 1);
  EXPECT_EQ(banned(1), 0);
  SetGlobal("is_online_mode", V(true));
  EXPECT_EQ(banned(40), 1);  // replaced online
  // A rule without a ban map bans nothing by itself: substitution decides.
  SetGlobal("game_rule", other);
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(banned(20), 0); }), "");
  EXPECT_EQ(banned(40), 1);
}

// --- bombs -------------------------------------------------------------------

TEST_F(SpotQueriesTest, ACoverUpBombDoesNotSeeTheBombItCovers) {
  V bomb = PutBomb(obj_bomb, 3, 3);
  V other = PutBomb(obj_bomb, 5, 3);
  V cover = PutBomb(obj_coverup_bomb, 7, 3);
  SetField(cover, "coverup_parent", V(Id(bomb)));
  auto sees = [&](const V& who, int gx) { return Yes(Run("is_bomb_on_spot_account_for_coverup", {V(gx), V(3)}, who)); };
  EXPECT_FALSE(sees(cover, 3));
  EXPECT_TRUE(sees(cover, 5));
  EXPECT_TRUE(sees(other, 3));
  EXPECT_FALSE(Yes(Run("is_bomb_on_spot", {V(-2), V(3)})));
  SetTile("tile_map_kind2", 0, 3, V(512.0));
  EXPECT_TRUE(Yes(Run("is_bomb_on_spot", {V(-2), V(3)})));
  // An item mark is no bomb to any of the three.
  SetTile("tile_map_kind2", 3, 3, V(514.0));
  EXPECT_FALSE(Yes(Run("is_bomb_on_spot", {V(3), V(3)})));
  EXPECT_FALSE(Yes(Run("is_bomb_on_spot_unsafe", {V(3), V(3)})));
  EXPECT_FALSE(sees(other, 3));
}

TEST_F(SpotQueriesTest, AnOnlineBombIsOneItsCoverUpHasNotLeftOrAReservedBomb) {
  V bomb = PutBomb(obj_bomb, 3, 3);
  auto live = [](int gx) { return Yes(Run("is_online_bomb_on_spot", {V(gx), V(3)})); };
  EXPECT_TRUE(live(3));  // no cover-up bomb
  V cover = Put(obj_coverup_bomb, 3, 3);
  SetField(cover, "state", V(-1.0));
  SetField(bomb, "coverup_bomb", V(Id(cover)));
  EXPECT_TRUE(live(3));
  SetField(cover, "gx", V(4.0));
  EXPECT_FALSE(live(3));
  SetField(cover, "gx", V(3.0));
  SetField(cover, "state", V(0.0));
  EXPECT_FALSE(live(3));
  SetField(cover, "state", V());  // cannot be ordered: no state
  EXPECT_TRUE(live(3));
  // A cover-up bomb on the object layer is not a bomb of its own.
  SetTile("tile_map_object2", 3, 3, V(Id(cover)));
  EXPECT_FALSE(live(3));
  // A reservation of a bomb with a live holder.
  V holder = Put(obj_coverup_bomb, 6, 3);
  SetTile("tile_online_block", 6, 3, V(512.0));
  SetTile("tile_online_block_object", 6, 3, V(Id(holder)));
  EXPECT_TRUE(live(6));
  Builtin("instance_destroy", {holder});
  EXPECT_FALSE(live(6));
  // With a bomb mark and a reservation, the reservation alone decides.
  SetTile("tile_map_object2", 3, 3, V(Id(bomb)));
  SetField(cover, "state", V(-1.0));
  SetTile("tile_online_block", 3, 3, V(0.0));
  EXPECT_FALSE(live(3));
}

TEST_F(SpotQueriesTest, APunchableBombHasFuseLeftAndIsNotSliding) {
  SetGlobal("bomb_chain_fuse", V(10.0));
  SetGlobal("online_frame_ping", V(4.0));
  V bomb = PutBomb(obj_bomb, 3, 3);
  auto punchable = [] { return Yes(Run("is_online_punchable_bomb_on_spot", {V(3), V(3)})); };
  SetField(bomb, "countdown", V(10.0));
  EXPECT_FALSE(punchable());
  SetField(bomb, "countdown", V(11.0));
  EXPECT_TRUE(punchable());
  SetGlobal("online_frame_ping", V(12.0));  // the larger limit, read at each use
  EXPECT_FALSE(punchable());
  SetGlobal("online_frame_ping", V(4.0));
  SetField(bomb, "kicked", V(2.0));
  EXPECT_FALSE(punchable());
  SetField(bomb, "kicked", V(4.0));
  EXPECT_TRUE(punchable());
  SetField(bomb, "kicked", V(-1.0));
  // Its cover-up bomb sliding, set going, or the bomb off its tile.
  V cover = Put(obj_coverup_bomb, 3, 3);
  SetField(cover, "state", V(-1.0));
  SetField(cover, "kicked", V(1.0));
  SetField(bomb, "coverup_bomb", V(Id(cover)));
  EXPECT_FALSE(punchable());
  SetField(cover, "kicked", V(-1.0));
  EXPECT_TRUE(punchable());
  SetField(bomb, "gy", V(4.0));
  EXPECT_FALSE(punchable());
  SetField(bomb, "gy", V(3.0));
  // The one-way floor, whatever the reservation layer holds.
  SetTile("tile_map_kind0", 3, 3, V(279.0));
  SetTile("tile_online_block_object", 3, 3, V(Id(bomb)));
  EXPECT_FALSE(punchable());
  // A reserved bomb by its holder's own fuse and kick.
  SetTile("tile_map_kind0", 3, 3, V(0.0));
  SetTile("tile_map_kind2", 3, 3, V(0.0));
  SetTile("tile_online_block", 3, 3, V(512.0));
  EXPECT_TRUE(punchable());
  SetField(bomb, "countdown", V(5.0));
  EXPECT_FALSE(punchable());
}

TEST_F(SpotQueriesTest, ABuriedMineUnderTheCentreIsFoundAndTheListLeftEmpty) {
  const V mine(double(Script_FindByName("bomb_state_mine")));
  V plain = PutBomb(obj_bomb, 3, 3);
  V second = PutBomb(obj_bomb, 3, 3);
  V cover = PutBomb(obj_coverup_bomb, 5, 3);
  Builtin("ds_list_add", {Global("col_list"), V(1.0)});
  auto buried = [](int gx, const V& covers) {
    return Yes(Run("is_mine_bomb_burrowed_on_spot", {V(gx), V(3), covers}));
  };
  EXPECT_FALSE(buried(3, V(false)));
  SetField(second, "state", mine);
  EXPECT_TRUE(buried(3, V()));
  EXPECT_TRUE(ListIds("col_list").empty());
  SetField(cover, "state", mine);
  EXPECT_FALSE(buried(5, V()));
  EXPECT_TRUE(buried(5, V(true)));
  EXPECT_TRUE(ListIds("col_list").empty());
  (void)plain;
}

TEST_F(SpotQueriesTest, AMarbleBombIsAnyBombButAHeavyOneOffTheConveyor) {
  V bomb = PutBomb(obj_bomb, 3, 3);
  SetField(bomb, "pr_heavy", V(false));
  auto fits = [] { return Yes(Run("is_tile_marble_bomb_compatible", {V(3), V(3)})); };
  EXPECT_TRUE(fits());
  SetTile("tile_map_kind0", 3, 3, V(256.0));
  EXPECT_FALSE(fits());
  SetTile("tile_map_kind0", 3, 3, V(0.0));
  SetField(bomb, "pr_heavy", V(true));
  EXPECT_FALSE(fits());
  // A light reserved bomb is taken first; a heavy one leaves the object layer to decide.
  V reserved = Put(obj_coverup_bomb, 3, 3);
  SetField(reserved, "pr_heavy", V(false));
  SetTile("tile_online_block", 3, 3, V(512.0));
  SetTile("tile_online_block_object", 3, 3, V(Id(reserved)));
  EXPECT_TRUE(fits());
  SetField(reserved, "pr_heavy", V(true));
  SetField(bomb, "pr_heavy", V(false));
  EXPECT_TRUE(fits());
  SetTile("tile_map_kind2", 3, 3, V(0.0));
  EXPECT_FALSE(fits());
}

TEST_F(SpotQueriesTest, AFlameIsATileThatSetsBombsOffOrADamagingObjectAtTheCentre) {
  Mark("tprop_explode2bomb", 513);
  EXPECT_FALSE(Yes(Run("is_explosion_on_spot", {V(3), V(3)})));
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2"}) {
    SetTile(layer, 3, 3, V(513.0));
    EXPECT_TRUE(Yes(Run("is_explosion_on_spot", {V(3.4), V(3)}))) << layer;
    EXPECT_TRUE(Yes(Run("is_explosion_on_spot_unsafe", {V(3), V(3)}))) << layer;
    SetTile(layer, 3, 3, V(0.0));
  }
  EXPECT_EQ(ErrorOf([] { Run("is_explosion_on_spot_unsafe", {V(kW), V(3)}); }),
            "index out of bounds request 10 maximum size is 10");
  V orb = Put(obj_lighting_orb, 3, 3);
  EXPECT_TRUE(Yes(Run("is_explosion_on_spot", {V(3), V(3)})));
  EXPECT_FALSE(Yes(Run("is_explosion_on_spot", {V(3), V(3)}, orb)));  // not itself
  EXPECT_TRUE(Yes(Run("is_explosion_on_spot_unsafe", {V(3), V(3)})));
  Builtin("instance_destroy", {orb});
  V light = Put(obj_god_light, 5, 3);
  EXPECT_TRUE(Yes(Run("is_explosion_on_spot", {V(5), V(3)})));
  // The centre point comes from the arguments unrounded: 4.4 * 16 + 8 is left of the light.
  EXPECT_FALSE(Yes(Run("is_explosion_on_spot", {V(4.4), V(3)})));
  (void)light;
}

}  // namespace
