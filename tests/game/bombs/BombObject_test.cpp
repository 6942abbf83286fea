// The bomb object: its state record at creation, the simulation step with
// the fuse and the detonation, and the removal.
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "tests/game/bombs/BombObjectFixture.h"

namespace {

class BombLifeTest : public BombObjectTest {
 protected:
  // A bomber with bombs to give back.
  static V NewBomber(double bombs) {
    V b = NewAt(obj_bomber, 0, 0);
    SetField(b, "pr_bombs", V(bombs));
    return b;
  }
  // Every live instance of an object, in instance order.
  static std::vector<V> AllOf(int32_t object) {
    std::vector<V> out;
    const int n = Builtin("instance_number", {V(object)}).Int();
    for (int i = 0; i < n; ++i) out.push_back(Instance(Builtin("instance_find", {V(object), V(i)})));
    return out;
  }
  // The directions of the wings that explosions made.
  static std::vector<double> Wings() {
    std::vector<double> dirs;
    for (const V& w : AllOf(obj_explosion_wing)) dirs.push_back(Field(w, "dir").Num());
    return dirs;
  }
  // No flame and no wing left from an earlier explosion.
  static void ClearFlames() {
    for (int32_t object : {obj_explosion_wing, obj_explosion}) Builtin("instance_destroy", {V(object)});
  }
};

TEST_F(BombLifeTest, ANewBombHoldsItsStateRecordAndRunsInCreationOrderInPhasesOneAndTwo) {
  SetGlobal("score_chain_i", V(7.0));
  const V a = NewBomb(3, 4), b = NewBomb(5, 4);
  EXPECT_EQ(At(Field(a, "ev_priority"), 0), -1);
  EXPECT_DOUBLE_EQ(At(Field(a, "ev_priority"), 1), 64.004);
  EXPECT_DOUBLE_EQ(At(Field(a, "ev_priority"), 2), 64.004);
  EXPECT_DOUBLE_EQ(At(Field(b, "ev_priority"), 1), 64.008);
  EXPECT_EQ(Field(a, "score_chain").Num(), 7);
  EXPECT_EQ(Field(b, "score_chain").Num(), 8);
  EXPECT_EQ(Global("score_chain_i").Num(), 9);
  EXPECT_EQ(Field(a, "gx").Num(), 3);
  EXPECT_EQ(Field(a, "first_gy").Num(), 4);
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"countdown", 150}, {"original_countdown", 150}, {"state", -1}, {"kicked", -1}, {"fire_range", 6},
           {"prediction_range", 6}, {"spread_timer", 4}, {"still_time", 30}, {"still_delta", 4},
           {"disappear_time", 16}, {"threat_update_max", 4}, {"threat_update", 1}, {"threat_delay", 0},
           {"activation_delay", 4}, {"count_return", -4}, {"action_list", -1}, {"notification", 0},
           {"fresh", 6}, {"stop_speed", 1}, {"chain_kick_timer_default", 20}, {"update_script", -1}})
    EXPECT_EQ(Field(a, name).Num(), value) << name;
  EXPECT_FALSE(static_cast<bool>(Field(a, "initial_tuning")));
  EXPECT_FALSE(static_cast<bool>(Field(a, "pr_power")));
  EXPECT_EQ(InstanceOf(a)->GetAlarm(0), 3);
  EXPECT_EQ(Field(a, "midair_scr_accessible").Num(), Script_FindByName("accessible_bomb"));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombLifeTest, CrowdsDelayTheThreatOfflineByTheCpuLevelAndFlashTheBomb) {
  NewAt(obj_bomber, 48, 64, true);
  NewAt(obj_bomber, 48, 64, true);
  SetGlobal("bomb_flash", V(1.0));
  SetGlobal("battle_cpu_level", V(0.0));  // counts as level 1
  const V crowded = NewBomb(3, 4);
  EXPECT_GE(Field(crowded, "threat_delay").Num(), 14);
  EXPECT_LE(Field(crowded, "threat_delay").Num(), 40);
  EXPECT_EQ(Field(crowded, "notification").Num(), 10);
  SetGlobal("battle_cpu_level", V(9.0));  // counts as level 4
  EXPECT_EQ(Field(NewBomb(3, 4), "threat_delay").Num(), 0);
  const V alone = NewBomb(10, 10);
  EXPECT_EQ(Field(alone, "threat_delay").Num(), 0);
  EXPECT_EQ(Field(alone, "notification").Num(), 0);
  SetGlobal("bomb_flash", V(2.0));
  EXPECT_EQ(Field(NewBomb(10, 10), "notification").Num(), 10);
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
}

TEST_F(BombLifeTest, TheFuseBurnsByDtEachStepAndTheBombExplodesAtZeroAndGivesItsBombBack) {
  const V bomber = NewBomber(0);
  const V bomb = NewBomb(6, 6);
  SetField(bomb, "countdown", V(3.0));
  SetField(bomb, "count_return", bomber);
  SetField(bomb, "player", V(2.0));
  SetField(bomb, "damage_multiplier", V(1.5));
  SetField(bomb, "action_list", Builtin("ds_list_create", {}));  // the record an online bomb keeps
  SetGlobal("timer_delta", V(0.5));
  Phase(bomb, 1);
  EXPECT_DOUBLE_EQ(Field(bomb, "countdown").Num(), 2.5);
  EXPECT_TRUE(static_cast<bool>(Field(bomb, "initial_tuning")));
  ASSERT_EQ(Builtin("ds_list_size", {Field(bomb, "action_list")}).Num(), 1);  // its tile registered
  const V record = Builtin("ds_list_find_value", {Field(bomb, "action_list"), V(0.0)});
  EXPECT_EQ(At(record, 0), 0);
  EXPECT_EQ(At(record, 1), 6 + 64 * 6);
  SetGlobal("timer_delta", V(1.0));
  Phase(bomb, 1);
  Phase(bomb, 1);
  EXPECT_DOUBLE_EQ(Field(bomb, "countdown").Num(), 0.5);
  EXPECT_TRUE(AllOf(obj_explosion).empty());
  Phase(bomb, 1);  // to -0.5: the bomb explodes in this step
  EXPECT_FALSE(Alive(bomb));
  // The centre flame on the bomb's tile, with the retuned timers: a range-6
  // bomb stays 24 steps, spreads 1 and disappears in 8; the centre stays
  // still_time - spread_timer.
  const std::vector<V> centre = AllOf(obj_explosion);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(X(centre[0]), 6 * 16);
  EXPECT_EQ(Y(centre[0]), 6 * 16);
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"base_frame", 0}, {"dir", -1}, {"player", 2}, {"pr_pene", 0}, {"pr_cherry", 0},
           {"still_countdown", 23}, {"disappear_time", 8}, {"damage_multiplier", 1.5}})
    EXPECT_EQ(Field(centre[0], name).Num(), value) << name;
  EXPECT_EQ(Tile("tile_map_kind2", 6, 6), 513);  // the flame's mark where the bomb's was
  EXPECT_EQ(Wings(), (std::vector<double>{0, 1, 2, 3}));
  for (const V& w : AllOf(obj_explosion_wing)) EXPECT_EQ(Field(w, "fire_range").Num(), 6);  // the range
  EXPECT_EQ(Field(bomber, "pr_bombs").Num(), 1);
  EXPECT_EQ(CallsOf("tilesy_panel_paint").size(), 2u);  // by the bomb, then by its centre flame
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombLifeTest, TheRangeIsTheFloorsThenThePowerBombsThenTheRainsAndWingsSkipFlamesInTheirFirstFrame) {
  struct Case {
    bool power, rain;
    double floor, range;
  };
  for (const Case& c : std::vector<Case>{{false, false, 0, 6}, {true, true, 0, 12}, {false, true, 0, 1},
                                         {true, false, 259, 14}, {false, true, 272, 14}}) {
    Calls().clear();
    ClearFlames();
    SetGlobal("rain_state_down", V(c.rain));
    SetTile("tile_map_kind0", 6, 6, c.floor);
    const V bomb = NewBomb(6, 6);
    SetField(bomb, "pr_power", V(c.power));
    SetField(bomb, "initial_tuning", V(true));
    SetField(bomb, "countdown", V(0.5));
    Phase(bomb, 1);
    const std::vector<V> wings = AllOf(obj_explosion_wing);
    ASSERT_EQ(wings.size(), 4u);
    EXPECT_EQ(Field(wings[0], "fire_range").Num(), c.range) << c.power << c.rain << c.floor;
  }
  // A neighbour's flame in its first frame east, and the bomb's own skip
  // west: two wings.
  Calls().clear();
  ClearFlames();
  SetTile("tile_map_kind0", 6, 6, 0);
  const V flame = NewAt(obj_explosion, 7 * 16, 6 * 16, true);
  SetField(flame, "first_frame", V(true));
  const V bomb = NewBomb(6, 6);
  SetField(bomb, "initial_tuning", V(true));
  SetField(bomb, "countdown", V(0.0));
  SetField(bomb, "skip_wing", V(3.0));
  Phase(bomb, 1);
  EXPECT_EQ(Wings(), (std::vector<double>{0, 2}));
}

TEST_F(BombLifeTest, AFlameOnTheTileShortensTheFuseAndAStateScriptHoldsTheDetonation) {
  const V bomb = NewBomb(4, 4);
  Burn(4, 4);
  SetTile("tile_map_dir2", 4, 4, 1);
  Phase(bomb, 1);  // first step: at most 2, burnt to 1
  EXPECT_EQ(Field(bomb, "countdown").Num(), 1);
  EXPECT_EQ(Field(bomb, "skip_wing").Num(), 3);  // reverse of the flame's direction
  EXPECT_EQ(Field(bomb, "threat_update").Num(), 0);
  SetField(bomb, "state", V(static_cast<double>(Script_FindByName("bomb_state_post_land"))));
  Phase(bomb, 1);
  Phase(bomb, 1);
  EXPECT_TRUE(Alive(bomb));
  EXPECT_EQ(Field(bomb, "countdown").Num(), 1);
  SetField(bomb, "state", V(-1.0));
  Phase(bomb, 1);
  EXPECT_FALSE(Alive(bomb));
}

TEST_F(BombLifeTest, UnderABlockOfKind36TheFuseRestsAboveTheChainFuse) {
  const V bomb = NewBomb(4, 4);
  SetTile("tile_map_kind1", 4, 4, 36);
  SetField(bomb, "countdown", V(20.0));
  Phase(bomb, 1);
  Phase(bomb, 1);
  EXPECT_EQ(Field(bomb, "countdown").Num(), 20);
  SetField(bomb, "countdown", V(8.0));  // the chain fuse
  Phase(bomb, 1);
  EXPECT_EQ(Field(bomb, "countdown").Num(), 7);
}

TEST_F(BombLifeTest, ADecoyNeverExplodesAndLeavesItsVanishingEffect) {
  const V bomb = NewBomb(4, 4);
  SetField(bomb, "ruse", V(true));
  SetField(bomb, "countdown", V(0.0));
  Phase(bomb, 1);
  EXPECT_FALSE(Alive(bomb));
  EXPECT_TRUE(AllOf(obj_explosion).empty());  // no flame
  EXPECT_TRUE(AllOf(obj_explosion_wing).empty());
  EXPECT_EQ(Instance_Number(obj_ruse_disappear), 1);
  const V squirted = NewBomb(8, 4);
  SetField(squirted, "ruse", V(4.0));
  Perform(squirted, EVENT_TYPE_OTHER, 5);  // room end
  EXPECT_FALSE(Alive(squirted));
  EXPECT_EQ(Instance_Number(obj_bomb_squirted), 1);
}

TEST_F(BombLifeTest, RemovalFreesOnlyTheTilesThatStillNameTheBombAndGivesTheBombBack) {
  const V bomber = NewBomber(2);
  const V bomb = NewBomb(4, 4);
  const V other = NewAt(obj_bomb_fuse_gfx, 0, 0);
  SetField(bomb, "count_return", bomber);
  SetTile("tile_map_object2", 4, 4, Id(other));  // taken over
  Perform(bomb, EVENT_TYPE_DESTROY, 0);
  EXPECT_EQ(Tile("tile_map_kind2", 4, 4), 512);
  EXPECT_EQ(Field(bomber, "pr_bombs").Num(), 3);

  // A launched bomb frees every tile that still names it.
  const V launched = NewBomb(6, 6);
  SetField(launched, "launched", V(1.0));
  SetTile("tile_map_kind2", 9, 2, 512);
  SetTile("tile_map_object2", 9, 2, Id(launched));
  Perform(launched, EVENT_TYPE_DESTROY, 0);
  EXPECT_EQ(Tile("tile_map_kind2", 9, 2), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 6, 6), 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombLifeTest, DestroyingABombTakesItsCoverUpsWithIt) {
  const V bomb = NewBomb(4, 4);
  const V recorded = NewAt(obj_coverup_bomb, 64, 64), unrecorded = NewAt(obj_coverup_bomb, 64, 64),
          stranger = NewAt(obj_coverup_bomb, 64, 64);
  SetField(bomb, "coverup_bomb", Id(recorded));
  SetField(recorded, "coverup_parent", Id(bomb));
  SetField(unrecorded, "coverup_parent", Id(bomb));
  SetField(stranger, "coverup_parent", V(-4.0));
  Perform(bomb, EVENT_TYPE_DESTROY, 0);
  EXPECT_FALSE(Alive(recorded));
  EXPECT_FALSE(Alive(unrecorded));
  EXPECT_TRUE(Alive(stranger));
}

TEST_F(BombLifeTest, ACoverUpGoingBeforeItsBombHandsItsBomberToAReturner) {
  const V bomber = NewBomber(0);
  const V parent = NewBomb(4, 4);
  SetField(parent, "countdown", V(90.0));
  const V copy = NewBomb(6, 4);
  SetField(copy, "coverup", V(1.0));
  SetField(copy, "coverup_parent", Id(parent));
  SetField(copy, "count_return", Id(bomber));
  SetField(copy, "countdown", V(70.0));
  SetField(copy, "state", V(static_cast<double>(Script_FindByName("bomb_state_post_land"))));
  SetTile("tile_online_block_object", 7, 2, Id(copy));
  Perform(copy, EVENT_TYPE_DESTROY, 0);
  const V returner = Instance(Builtin("instance_find", {V(obj_coverup_bomb_returner), V(0)}));
  EXPECT_EQ(IdOf(Field(returner, "keep_watch")), IdOf(Id(parent)));
  EXPECT_EQ(Field(returner, "keep_watch_countdown").Num(), 90);
  EXPECT_EQ(IdOf(Field(returner, "count_return")), IdOf(Id(bomber)));
  EXPECT_EQ(Field(returner, "countdown").Num(), 70);
  EXPECT_EQ(Field(bomber, "pr_bombs").Num(), 0);  // the returner gives it back later
  EXPECT_EQ(Field(parent, "snap_display").Num(), 6);
  EXPECT_EQ(Field(parent, "snap_display_x").Num(), 96);
  const auto freed = CallsOf("tilesy_set_online_block");
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].args, (std::vector<double>{7, 2, -1, -4}));
  // Without its bomb a copy gives the bomb back at once.
  const V orphan = NewBomb(8, 8);
  SetField(orphan, "coverup", V(1.0));
  SetField(orphan, "coverup_parent", V(-4.0));
  SetField(orphan, "count_return", Id(bomber));
  Perform(orphan, EVENT_TYPE_DESTROY, 0);
  EXPECT_EQ(Field(bomber, "pr_bombs").Num(), 1);
  EXPECT_EQ(Instance_Number(obj_coverup_bomb_returner), 1);
}

// --- mended: wraps of the chain ring and of the priority fraction ----------------

TEST_F(BombLifeTest, ANewBombRunsAfterTheOlderOnesAcrossTheWrapOfThePriorityFraction) {
  SetGlobal("obj_priority_iter", V(0.992));
  const V older = NewBomb(1, 1), old = NewBomb(2, 1);  // 64.996, then the wrap
  const V young = NewBomb(3, 1);
  const double po = At(Field(older, "ev_priority"), 1), p = At(Field(old, "ev_priority"), 1),
               py = At(Field(young, "ev_priority"), 1);
  EXPECT_DOUBLE_EQ(po, 64.004);
  EXPECT_DOUBLE_EQ(p, 64.008);
  EXPECT_DOUBLE_EQ(py, 64.012);
  EXPECT_EQ(At(Field(old, "ev_priority"), 2), p);
  EXPECT_LT(Global("obj_priority_iter").Num(), 1);
}

TEST_F(BombLifeTest, ANewBombPassesOverTheChainSlotsThatLivingBombsHold) {
  SetGlobal("score_chain_i", V(255.0));
  const V a = NewBomb(1, 1), b = NewBomb(2, 1);
  EXPECT_EQ(Field(a, "score_chain").Num(), 255);
  EXPECT_EQ(Field(b, "score_chain").Num(), 0);
  SetGlobal("score_chain_i", V(255.0));  // the ring comes round
  const V c = NewBomb(3, 1);
  EXPECT_EQ(Field(c, "score_chain").Num(), 1);
  EXPECT_EQ(Global("score_chain_i").Num(), 2);
}

}  // namespace
