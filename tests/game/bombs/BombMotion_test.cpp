// The bomb's movement step: slides after a kick, stops, bounces, redirect
// floors and warps; at rest: settling, conveyors, the activation delay,
// magnets and chain kicks.
#include "tests/game/bombs/BombObjectFixture.h"

namespace {

class BombMotionTest : public BombObjectTest {
 protected:
  // A bomb past its first step, kicked in direction dir at speed.
  static V Kicked(int gx, int gy, double dir, double speed) {
    V bomb = NewBomb(gx, gy);
    KeepActions(bomb);
    Phase(bomb, 1);
    Calls().clear();
    Builtin("ds_list_clear", {Field(bomb, "action_list")});
    SetField(bomb, "kicked", V(dir));
    SetField(bomb, "kicked_speed", V(speed));
    SetField(bomb, "kicked_player", V(1.0));
    return bomb;
  }
};

TEST_F(BombMotionTest, AKickedBombSlidesAtItsSpeedTileByTileAndStopsAtABlock) {
  SetTile("tile_map_kind1", 6, 5, 1);
  const V bomb = Kicked(2, 5, 1, 2);
  std::vector<double> xs;
  for (int step = 0; step < 30 && Field(bomb, "kicked").Num() >= 0; ++step) {
    Phase(bomb, 1);
    xs.push_back(X(bomb));
  }
  ASSERT_GE(xs.size(), 3u);
  EXPECT_EQ(xs[0], 34);
  EXPECT_EQ(xs[1], 36);
  EXPECT_EQ(X(bomb), 80);  // at the edge of tile 5, before the block
  EXPECT_EQ(Field(bomb, "gx").Num(), 5);
  EXPECT_EQ(Field(bomb, "kicked").Num(), -1);
  EXPECT_EQ(Field(bomb, "kick_stop").Num(), 1);
  EXPECT_EQ(Field(bomb, "stop_speed").Num(), 2);
  EXPECT_EQ(Field(bomb, "kicked_player").Num(), -1);
  // The bomb moved its mark along the object layer and registered each tile.
  EXPECT_EQ(Tile("tile_map_kind2", 2, 5), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 5, 5), 512);
  EXPECT_EQ(IdOf(Global("tile_map_object2")[5][5]), IdOf(Id(bomb)));
  const auto actions = Actions(bomb);
  ASSERT_FALSE(actions.empty());
  int entered = 0;
  for (const auto& a : actions) entered += a[0] == 0;
  EXPECT_EQ(entered, 3);  // tiles 3, 4 and 5
  EXPECT_EQ(actions.back(), (std::vector<double>{2, 5 + 64 * 5}));
  EXPECT_EQ(CallsOf("sfx_play_ex").size(), 1u);  // the stop sound
  EXPECT_EQ(Instance_Number(obj_bomb_impact_gfx), 1);
  // The kick-stop animation, towards the stop.
  EXPECT_EQ(Field(bomb, "anime_state").Num(), Script_FindByName("bomb_anime_kickstop"));
  EXPECT_EQ(Field(bomb, "anime_param").Num(), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombMotionTest, KindsSlideAtTheirFactorsAndStopTheirOwnWays) {
  struct Case {
    const char* flag;
    bool lowGravity;
    double dx;
  };
  for (const Case& c : std::vector<Case>{{"pr_pile", false, 4}, {"pr_bubble", false, 6}, {"pr_crumble", false, 2},
                                         {"pr_bowling", true, 4}, {"pr_bubble", true, 6}, {"pr_gold", true, 6}}) {
    SetGlobal("low_gravity_mode", V(c.lowGravity));
    const V bomb = Kicked(2, 3, 1, 3);
    SetField(bomb, c.flag, V(true));
    Phase(bomb, 1);
    EXPECT_DOUBLE_EQ(X(bomb), 32 + c.dx) << c.flag << c.lowGravity;
    Perform(bomb, EVENT_TYPE_DESTROY, 0);
  }
  SetGlobal("low_gravity_mode", V(false));
  // A rubber bomb bounces at the wall and keeps its speed.
  SetTile("tile_map_kind1", 3, 8, 1);
  const V rubber = Kicked(2, 8, 1, 4);
  SetField(rubber, "pr_rubber", V(true));
  for (int step = 0; step < 5; ++step) Phase(rubber, 1);
  EXPECT_EQ(Field(rubber, "kicked").Num(), 3);
  EXPECT_EQ(Field(rubber, "kicked_speed").Num(), 4);
  // A launched bomb that hits a wall goes off in its next step.
  SetTile("tile_map_kind1", 3, 10, 1);
  const V launched = Kicked(2, 10, 1, 4);
  SetField(launched, "launched", V(1.0));
  Phase(launched, 1);
  EXPECT_EQ(Field(launched, "countdown").Num(), 1);
  EXPECT_EQ(Field(launched, "kicked").Num(), -1);
  Phase(launched, 1);
  EXPECT_FALSE(Alive(launched));
  // A missile speeds up by 0.1 a step up to 4.
  const V missile = Kicked(2, 1, 1, 3.95);
  SetField(missile, "pr_missile", V(true));
  Phase(missile, 1);
  EXPECT_DOUBLE_EQ(Field(missile, "kicked_speed").Num(), 4);
}

TEST_F(BombMotionTest, ARedirectFloorTurnsTheBombNearTheTileUnlessTheTurnIsLocked) {
  SetTile("tile_map_kind0", 4, 4, 257);
  SetTile("tile_map_dir0", 4, 4, 0);  // south
  const V bomb = Kicked(4, 4, 1, 4);
  Phase(bomb, 1);
  EXPECT_EQ(Field(bomb, "kicked").Num(), 0);
  EXPECT_EQ(Field(bomb, "chain_kick").Num(), 0);
  const V locked = Kicked(4, 4, 1, 4);
  SetField(locked, "kicked_turn_lock", V(1.0));
  Phase(locked, 1);
  EXPECT_EQ(Field(locked, "kicked").Num(), 1);
}

TEST_F(BombMotionTest, AWallOnAWarpWithAFreeTargetLetsTheBombPassOnUnlessItJustWarpedInLine) {
  const V warp = NewAt(obj_chocolate_warp, 4 * 16, 4 * 16);
  SetField(warp, "target_x", V(10 * 16.0));
  SetField(warp, "target_y", V(8 * 16.0));
  for (bool inLine : {false, true}) {
    SetTile("tile_map_kind1", 4, 4, 32);
    SetTile("tile_map_object1", 4, 4, Id(warp));
    SetTile("tile_map_kind1", 5, 4, 1);
    const V bomb = Kicked(4, 4, 1, 4);
    if (inLine) SetField(bomb, "last_warp_gx", V(4.0));
    Phase(bomb, 1);
    EXPECT_EQ(Field(bomb, "kicked").Num(), inLine ? -1 : 1) << inLine;
    EXPECT_EQ(CallsOf("bomb_get_kicked_into").size(), inLine ? 1u : 0u) << inLine;
    Perform(bomb, EVENT_TYPE_DESTROY, 0);
  }
}

TEST_F(BombMotionTest, FastSlidesLeaveAfterImagesAtTileCentres) {
  for (double speed : {3.0, 4.0, 6.0}) {
    const V bomb = Kicked(1, 6, 1, speed);
    const int before = Instance_Number(obj_after_image);
    Phase(bomb, 1);
    EXPECT_EQ(Instance_Number(obj_after_image) - before, speed >= 3.5 ? 1 : 0) << speed;
  }
}

TEST_F(BombMotionTest, AResetBombSettlesOntoItsTileAndAConveyorCarriesItInstead) {
  const V bomb = NewBomb(5, 5);
  Phase(bomb, 1);
  MoveTo(bomb, 83, 80);
  SetField(bomb, "stop_speed", V(2.0));
  Phase(bomb, 1);
  EXPECT_EQ(X(bomb), 81);
  EXPECT_EQ(Field(bomb, "stop_speed").Num(), 2);
  Phase(bomb, 1);
  EXPECT_EQ(X(bomb), 80);
  EXPECT_EQ(Field(bomb, "stop_speed").Num(), 1);
  // On a belt the belt moves it; it keeps its offset.
  SetTile("tile_map_kind0", 5, 5, 256);
  SetTile("tile_map_dir0", 5, 5, 3);
  MoveTo(bomb, 83, 80);
  Phase(bomb, 1);
  EXPECT_EQ(X(bomb), 83);
  EXPECT_EQ(Field(bomb, "midair_last_dir").Num(), 3);
}

TEST_F(BombMotionTest, AMagnetBombStartsTowardsAnEnemyInAFreeLineAfterItsDelay) {
  const V enemy = NewAt(obj_bomber, 9 * 16, 5 * 16, true);
  SetField(enemy, "can_ground", V(true));
  SetField(enemy, "player", V(2.0));
  const V bomb = NewBomb(4, 5);
  SetField(bomb, "pr_magnet", V(true));
  SetField(bomb, "player", V(1.0));
  KeepActions(bomb);
  for (int step = 1; step <= 4; ++step) {
    Phase(bomb, 1);
    EXPECT_EQ(Field(bomb, "kicked").Num(), step < 4 ? -1 : 1) << step;
  }
  EXPECT_EQ(Field(bomb, "kicked_speed").Num(), 3);
  ASSERT_FALSE(Actions(bomb).empty());
  EXPECT_EQ(Actions(bomb).back(), (std::vector<double>{1, 4 + 64 * 5, 1, 3}));
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  // Its own player's bombers, bombers in the air and walls stop it.
  for (int variant = 0; variant < 3; ++variant) {
    SetField(enemy, "player", V(variant == 0 ? 1.0 : 2.0));
    SetField(enemy, "can_ground", V(variant != 1));
    SetTile("tile_map_kind1", 7, 7, variant == 2 ? 1 : 0);
    MoveTo(enemy, 9 * 16, 7 * 16);
    const V idle = NewBomb(4, 7);
    SetField(idle, "pr_magnet", V(true));
    SetField(idle, "player", V(1.0));
    for (int step = 0; step < 6; ++step) Phase(idle, 1);
    EXPECT_EQ(Field(idle, "kicked").Num(), -1) << variant;
  }
}

// Mended: the magnet's start direction decides the match, so it comes from
// the game's generator (the online seed), not the engine's.
TEST_F(BombMotionTest, TheMagnetsStartDirectionAdvancesTheOnlineSeed) {
  SetGlobal("is_online_mode", V(1.0));
  const V bomb = NewBomb(4, 5);
  SetField(bomb, "pr_magnet", V(true));
  SetField(bomb, "activation_delay", V(0.0));
  SetField(bomb, "action_list", V(-1.0));
  const double seed = Global("seed").Num();
  Phase(bomb, 1);
  EXPECT_NE(Global("seed").Num(), seed);
}

TEST_F(BombMotionTest, AChainKickRestartsWhenItsWayIsFreeWaitsBehindABombAndEndsAtAnythingElse) {
  const V bomb = NewBomb(4, 9);
  Phase(bomb, 1);
  SetField(bomb, "chain_kick", V(1.0));
  SetField(bomb, "chain_kick_timer", V(5.0));
  SetField(bomb, "kicked_speed", V(2.0));
  const V front = NewBomb(5, 9);
  SetField(front, "chain_kick_timer", V(12.0));
  Phase(bomb, 1);
  EXPECT_EQ(Field(bomb, "chain_kick_timer").Num(), 12);
  EXPECT_EQ(Field(bomb, "kicked").Num(), -1);
  SetTile("tile_map_kind2", 5, 9, 0);
  Phase(bomb, 1);
  EXPECT_EQ(Field(bomb, "kicked").Num(), 1);
  EXPECT_EQ(Field(bomb, "chain_kick_timer").Num(), 20);
  const V blocked = NewBomb(8, 2);
  Phase(blocked, 1);
  SetTile("tile_map_kind1", 9, 2, 1);
  SetField(blocked, "chain_kick", V(1.0));
  SetField(blocked, "chain_kick_timer", V(5.0));
  Phase(blocked, 1);
  EXPECT_EQ(Field(blocked, "chain_kick_timer").Num(), 0);
}

}  // namespace
