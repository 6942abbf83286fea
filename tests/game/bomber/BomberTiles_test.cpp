// What tiles do to a bomber: entering a tile, the instant knock-out and
// the forced removal, the stay-in-tile escapes, push forces and the tile
// entry of the step.
#include "tests/game/bomber/BomberObjectFixture.h"

namespace {
using Calls_t = std::vector<std::vector<double>>;
}  // namespace

TEST_F(BomberTest, APitKnocksOutAtOnceWhateverProtectsTheBomberAndTakesItsMount) {
  for (double pit : {26.0, 45.0, 34.0}) {
    Calls().clear();
    SetGlobal("bomber_sd", Zeros(16));
    SetCell("tile_map_kind1", 4, 4, V(pit));
    const V b = ReadyBomber(4, 4);
    SetField(b, "hp", V(3.0));
    SetField(b, "healthbar", V(20.0));
    SetField(b, "invincible", V(60.0));
    SetField(b, "steed", V(5.0));
    RunOn(b, "bmbr_entered_tile", {V(4.0), V(4.0), V(3.0), V(4.0)});
    EXPECT_EQ(Num(b, "hp"), 0) << pit;
    EXPECT_EQ(Num(b, "healthbar"), 0);
    EXPECT_EQ(Num(b, "invincible"), 0);
    EXPECT_EQ(Num(b, "steed"), 0);
    EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));
    EXPECT_EQ(At(Global("bomber_sd"), 0), 1);  // by nobody: a self-destruction
    // Knocked out already: nothing happens, not even to midair_mode.
    SetField(b, "midair_mode", V(true));
    RunOn(b, "bmbr_entered_tile", {V(4.0), V(4.0), V(3.0), V(4.0)});
    EXPECT_EQ(At(Global("bomber_sd"), 0), 1);
    EXPECT_TRUE(static_cast<bool>(Field(b, "midair_mode")));
    Builtin("instance_destroy", {b});
  }
}

TEST_F(BomberTest, AnInstantKnockOutAwayFromAPitTakesTheMountFirstAndStripsADisguise) {
  // The mount's own knock-out script takes it away.
  qtx::SetStubStandIn("steed_ko_zizir", [] {
    SetField(qtx::self(), "steed", V(0.0));
    return V();
  });
  Builtin("ds_map_set", {Global("steed_bomber_ko_script"), V(5.0), V(static_cast<double>(ScriptIndex("steed_ko_zizir")))});
  const V b = ReadyBomber(4, 4);
  SetField(b, "steed", V(5.0));
  SetField(b, "z", V(6.0));
  V orbs = Field(b, "item_count");
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(orbs), 126), 6);
  SetField(b, "item_count", orbs);
  SetField(b, "cosplay", V(1.0));
  SetField(b, "cosplay_original_sheet", V(7.0));
  SetField(b, "cosplay_original_walk_type", V(2.0));
  SetField(b, "dir", V(1.0));
  RunOn(b, "bmbr_instant_ko", {V(3.0)});
  qtx::SetStubStandIn("steed_ko_zizir", nullptr);
  // The mount took the first hit, the second knocked out: player 3 scores.
  EXPECT_EQ(Num(b, "steed"), 0);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));
  EXPECT_EQ(At(Global("bomber_ko1")[3], 0), 1);
  EXPECT_EQ(Num(b, "z"), 0);
  EXPECT_EQ(Num(b, "sheet"), 7);
  EXPECT_EQ(Num(b, "walk_type"), 2);
  EXPECT_EQ(Num(b, "cosplay"), 0);
  // Losing the disguise gave up four orbs (thrown far, with a trail); the
  // knock-out dropped the other two.
  int far = 0, near = 0;
  for (int i = 0; i < Builtin("instance_number", {V(obj_item)}).Int(); ++i) {
    const V item = Builtin("instance_find", {V(obj_item), V(i)});
    EXPECT_EQ(Builtin("variable_instance_get", {item, V("item")}).Num(), 126);
    const bool trail = static_cast<bool>(Builtin("variable_instance_exists", {item, V("leave_trail")})) &&
                       Builtin("variable_instance_get", {item, V("leave_trail")}).Num() == 2;
    (trail ? far : near)++;
  }
  EXPECT_EQ(far, 4);
  EXPECT_EQ(near, 2);
  // Offline no procedure is queued.
  EXPECT_TRUE(CallsOf("netpro_add").empty());
}

TEST_F(BomberTest, ForcedRemovalLaunchesOrRespawnsAndLeavesAnAirborneBomberAlone) {
  const V b = ReadyBomber(4, 4);
  RunOn(b, "bmbr_force_off_tile", {V(1.0), V(static_cast<double>(ScriptIndex("midair_launch_1tilehop_arc"))), V(false)});
  EXPECT_EQ(LaunchDir(b), 1);
  EXPECT_TRUE(Hopped(b));
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_air"));
  EXPECT_EQ(Num(b, "hp"), 1);
  // In the air: nothing.
  Ground(b);
  RunOn(b, "bmbr_force_off_tile", {V(1.0), V(static_cast<double>(ScriptIndex("midair_launch_1tilehop_arc"))), V(true)});
  EXPECT_EQ(LaunchDir(b), -1);
  EXPECT_EQ(Num(b, "hp"), 1);
  // Hurt and knocked out where bombers respawn: on the respawn tile.
  const V c = ReadyBomber(6, 6);
  SetGlobal("player_auto_respawn", V(true));
  qtx::SetStubStandIn("tilesy_get_new_respawn_position", [] { return Array({9, 2}); });
  RunOn(c, "bmbr_force_off_tile", {V(0.0), V(static_cast<double>(ScriptIndex("midair_launch_1tilehop_arc"))), V(true)});
  EXPECT_EQ(Num(c, "state"), ScriptIndex("bmbr_state_ko"));
  EXPECT_EQ(InstanceOf(c)->x, 144);
  EXPECT_EQ(Num(c, "gx"), 9);
  EXPECT_EQ(Num(c, "gy"), 2);
  qtx::SetStubStandIn("tilesy_get_new_respawn_position", nullptr);
}

TEST_F(BomberTest, EachTileKindFiresItsEntryEffect) {
  // Block layer: hop tiles, the spring, the fountain spring.
  SetCell("tile_map_kind1", 2, 2, V(12.0));
  const V b = ReadyBomber(1, 2);
  InstanceOf(b)->SetPosition(30, 33);
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(LaunchDir(b), 1);
  EXPECT_TRUE(Hopped(b));
  EXPECT_EQ(InstanceOf(b)->x, 32);
  EXPECT_EQ(InstanceOf(b)->y, 32);
  SetCell("tile_map_kind1", 2, 2, V(7.0));
  const V spring = NewAt(obj_repel, 0, 0);
  SetCell("tile_map_object1", 2, 2, spring);
  Ground(b);
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(3.0)});
  EXPECT_EQ(LaunchDir(b), 2);  // entered from below: up
  EXPECT_FALSE(Hopped(b));
  EXPECT_EQ(Num(b, "z_scalar"), 0.75);  // the spring's arc
  EXPECT_EQ(InstanceOf(spring)->image_index, 1);
  SetCell("tile_map_kind1", 2, 2, V(20.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(2.0)});
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_fountain_spring"));
  // A chocolate warp moves the bomber to its exit once; back on the
  // remembered tile it does not fire again.
  const V warp = NewAt(obj_chocolate_warp, 32, 32);
  SetField(warp, "target_x", V(160.0));
  SetField(warp, "target_y", V(176.0));
  SetCell("tile_map_kind1", 2, 2, V(32.0));
  SetCell("tile_map_object1", 2, 2, warp);
  SetField(b, "state", V(-1.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(InstanceOf(b)->x, 160);
  EXPECT_EQ(InstanceOf(b)->y, 176);
  EXPECT_EQ(Num(b, "last_warp_gx"), 2);
  InstanceOf(b)->SetPosition(32, 32);
  SetField(b, "gx", V(2.0));
  SetField(b, "gy", V(2.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(InstanceOf(b)->x, 32);
  SetCell("tile_map_kind1", 2, 2, V(0.0));
  // A trapdoor is told who arrived.
  const V trapdoor = NewAt(obj_repel, 0, 0);
  SetCell("tile_map_kind0", 2, 2, V(260.0));
  SetCell("tile_map_object0", 2, 2, trapdoor);
  SetField(b, "last_warp_gx", V(0.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(2.0)});
  EXPECT_EQ(Field(trapdoor, "target_object").Num(), InstanceOf(b)->i_id);

  // Floor: boost along its way (type 1) or across it (type 3).
  SetCell("tile_map_kind0", 2, 2, V(264.0));
  SetCell("tile_map_dir0", 2, 2, V(1.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(Num(b, "push_force_x"), 4);
  EXPECT_EQ(Num(b, "push_type"), 1);
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(1.0)});
  EXPECT_EQ(Num(b, "push_type"), 3);
  // Speed panel: the setting is taken and the panel redrawn offline.
  SetCell("tile_map_kind0", 2, 2, V(267.0));
  SetCell("tile_map_param0", 2, 2, V(3.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(Num(b, "pr_speed_cycle"), 3);
  const double panel = Cell("tile_map_param0", 2, 2);
  EXPECT_TRUE(panel >= 0 && panel <= 4 && panel == std::floor(panel));
  // Pause panel, but not when re-entering the same tile.
  SetCell("tile_map_kind0", 2, 2, V(266.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(2.0)});
  EXPECT_EQ(Num(b, "freeze"), 0);
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(Num(b, "freeze"), 120);
  // The surprise floor gives reversed directions for 360 steps.
  SetCell("tile_map_kind0", 2, 2, V(263.0));
  SetCell("tile_map_param0", 2, 2, V(3.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(1.0), V(2.0)});
  EXPECT_EQ(Num(b, "disease_countdown"), 360);
  EXPECT_EQ(Num(b, "disease_lock"), -1);
  EXPECT_EQ(At(Field(b, "disease"), 9), 1);
  EXPECT_TRUE(static_cast<bool>(Field(b, "walk_update_next")));
  // The sb1 spring, entered from a tile that is not one.
  SetCell("tile_map_kind0", 2, 2, V(274.0));
  SetField(b, "state", V(-1.0));
  SetField(b, "last_gx", V(1.0));
  SetField(b, "last_gy", V(2.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(2.0)});
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_sb1_spring"));
  // The nutcracker's floor hops without a sound.
  Calls().clear();
  Ground(b);
  SetCell("tile_map_kind0", 2, 2, V(279.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(2.0), V(2.0), V(2.0)});
  EXPECT_TRUE(Hopped(b));
  EXPECT_NE(LaunchDir(b), -1);
  EXPECT_TRUE(CallsOf("sfx_play_ex").empty());
}

TEST_F(BomberTest, ATrainLaunchJumpsToTheNextLaunchTileItsDistanceSettingTimeAndHeight) {
  SetCell("tile_map_kind0", 2, 5, V(278.0));
  SetCell("tile_map_dir0", 2, 5, V(1.0));
  SetCell("tile_map_kind0", 16, 5, V(278.0));
  const V b = ReadyBomber(2, 5);
  SetField(b, "last_gx", V(1.0));
  SetField(b, "last_gy", V(5.0));
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(5.0), V(1.0), V(5.0)});
  const auto jumps = CallsOf("bmbr_start_lerp_jump");
  ASSERT_EQ(jumps.size(), 1u);
  // 14 tiles away: t = 0.5, 58 steps, 80 pixels high.
  EXPECT_EQ(jumps[0][3], 16 * 16);
  EXPECT_EQ(jumps[0][5], 58);
  EXPECT_EQ(jumps[0][6], 80);
  EXPECT_EQ(Num(b, "dir"), 1);
  // A danger zone over the launch tile cancels it.
  NewAt(obj_danger_zone, 16 * 16, 5 * 16);
  RunOn(b, "bmbr_entered_tile", {V(2.0), V(5.0), V(1.0), V(5.0)});
  EXPECT_EQ(CallsOf("bmbr_start_lerp_jump").size(), 1u);
}

// --- the stay-in-tile escapes ---------------------------------------------------------

TEST_F(BomberTest, ABomberOnADoorHopsTowardTheNearestTileItMayEnter) {
  const V b = ReadyBomber(5, 5);
  SetCell("tile_map_kind1", 5, 5, V(5.0));
  // Facing right with the tile ahead blocked at 1 but free below at 1.
  SetField(b, "dir", V(1.0));
  SetCell("tile_map_kind1", 6, 5, V(1.0));
  SetCell("tile_map_kind1", 5, 4, V(1.0));
  SetCell("tile_map_kind1", 4, 5, V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(LaunchDir(b), 0);
  EXPECT_TRUE(Hopped(b));
  // All four neighbours blocked: the facing line at distance 2 wins, even
  // behind the wall.
  Ground(b);
  SetCell("tile_map_kind1", 5, 6, V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(LaunchDir(b), 1);
  // A box sends it backward first; in the air nothing happens.
  Ground(b);
  SetCell("tile_map_kind1", 5, 5, V(30.0));
  UserEvent(b, 5);
  EXPECT_EQ(LaunchDir(b), 3);
  Ground(b);
  SetField(b, "can_ground", V(false));
  UserEvent(b, 5);
  EXPECT_EQ(LaunchDir(b), -1);
}

// --- push forces and the tile entry of the step -----------------------------------------

TEST_F(BomberTest, PushForcesDecayByTheirKindAndAnElectricWallStunsOnTheOrigin) {
  const V b = ReadyBomber(5, 5);
  SetField(b, "push_force_x", V(2.0));
  SetField(b, "push_type", V(0.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "push_force_x"), 1.75);
  EXPECT_EQ(InstanceOf(b)->x, 82);
  // Type 1 keeps its force until the bomber pushes back.
  SetField(b, "push_force_x", V(2.0));
  SetField(b, "push_type", V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "push_force_x"), 2);
  SetField(b, "key", Array({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "push_type"), 2);
  // Pushed right on a tile's origin before an electric wall: stunned.
  const V c = ReadyBomber(8, 8);
  SetCell("tile_map_kind1", 9, 8, V(40.0));
  SetField(c, "push_force_x", V(2.0));
  UserEvent(c, 5);
  EXPECT_EQ(CallsOf("bmbr_electric_stun").size(), 1u);
  EXPECT_EQ(Num(c, "push_force_x"), 0);
}

TEST_F(BomberTest, TheStepEntersANeighbouringTileAndMarksTheGridOffline) {
  // The occupancy grid: a row of player slots on every tile.
  V grid;
  for (int gx = 0; gx < kW; ++gx) {
    V column;
    for (int gy = 0; gy < kH; ++gy) RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(column), gy), qtx::Raw(Zeros(16)));
    RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(grid), gx), qtx::Raw(column));
  }
  SetGlobal("bomber_grid", grid);
  SetGlobal("bomber_grid_any", Grid(0));
  const V b = ReadyBomber(3, 3);
  InstanceOf(b)->SetPosition(56, 48);
  SetField(b, "zizir_lock_gx", V(7.0));
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "gx"), 4);
  EXPECT_EQ(Num(b, "zizir_lock_gx"), 0);
  EXPECT_EQ(Cell("bomber_grid_any", 4, 3), 100);
  EXPECT_EQ(At(Global("bomber_grid")[4][3], 0), 100);
  // A jump to an unrelated tile enters nothing.
  SetField(b, "zizir_lock_gx", V(7.0));
  SetField(b, "key", Zeros(11));
  InstanceOf(b)->SetPosition(192, 48);
  SetField(b, "push_force_y", V(0.25));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "gx"), 12);
  EXPECT_EQ(Num(b, "zizir_lock_gx"), 7);
}
