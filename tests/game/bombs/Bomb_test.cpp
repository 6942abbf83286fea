// A bomb on its own: creation on a tile, its kind as a whole, its sprite
// and animations, its action record, its timers and its fuse scripts.
#include <algorithm>
#include <cmath>

#include "tests/game/bombs/BombsFixture.h"

namespace {

using bombs_test::kH;
using bombs_test::kW;

class BombTest : public BombsTest {
 protected:
  V NewBomb(int gx, int gy) { return Script("bomb_create", {V(gx), V(gy)}); }
};

// --- creation and kind -------------------------------------------------------

TEST_F(BombTest, ABombIsCreatedOnTheClampedTileAndEnteredIntoTheObjectLayer) {
  struct Case {
    double gx, gy;
    int tx, ty;
  } cases[] = {{3.4, 5.6, 3, 6}, {-2, 99, 0, kH - 1}, {2.5, 3.5, 2, 4}};
  for (const Case& c : cases) {
    const V bomb = Script("bomb_create", {V(c.gx), V(c.gy)});
    ASSERT_TRUE(Exists(bomb)) << c.gx << "," << c.gy;
    EXPECT_EQ(InstanceOf(bomb)->x, c.tx * 16);
    EXPECT_EQ(InstanceOf(bomb)->y, c.ty * 16);
    EXPECT_EQ(Tile("tile_map_kind2", c.tx, c.ty).Num(), 512);
    EXPECT_EQ(Tile("tile_map_param2", c.tx, c.ty).Num(), -1);
    EXPECT_EQ(Tile("tile_map_dir2", c.tx, c.ty).Num(), -1);
    EXPECT_TRUE(Tile("tile_map_object2", c.tx, c.ty) == bomb);
    EXPECT_TRUE(Field(bomb, "sprite") == Sprite(2811));  // the plain bomb of the first style
  }
}

TEST_F(BombTest, ASecondBombOnATakenTileIsRefusedAndTheFirstCellStays) {
  const V first = NewBomb(4, 4);
  ASSERT_TRUE(Exists(first));
  const int before = bombs_test::Count("tilesy_set_layer2_ex");
  const V second = NewBomb(4, 4);
  EXPECT_EQ(second.Num(), -4);
  EXPECT_EQ(Builtin("instance_number", {V(obj_bomb)}).Int(), 1);
  EXPECT_EQ(bombs_test::Count("tilesy_set_layer2_ex"), before);
  EXPECT_TRUE(Tile("tile_map_object2", 4, 4) == first);
}

TEST_F(BombTest, InheritingTakesKindFuseAndMotionButKeepsTileAndRange) {
  const V source = NewBomb(2, 2), bomb = NewBomb(6, 6);
  for (const char* flag : {"pr_remocon", "pr_pene", "pr_pile", "pr_propel"}) SetField(source, flag, V(true));
  SetField(source, "player", V(3));
  SetField(source, "countdown", V(77));
  SetField(source, "original_countdown", V(120));
  SetField(source, "kicked", V(2));
  SetField(source, "fire_range", V(9));
  SetField(bomb, "fire_range", V(4));
  Script("bomb_inherited_properties", {source}, Obj(bomb));
  EXPECT_TRUE(static_cast<bool>(Field(bomb, "pr_remocon")));
  EXPECT_TRUE(static_cast<bool>(Field(bomb, "pr_propel")));
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "pr_power")));
  EXPECT_EQ(Field(bomb, "player").Num(), 3);
  EXPECT_EQ(Field(bomb, "countdown").Num(), 77);
  EXPECT_EQ(Field(bomb, "original_countdown").Num(), 120);
  EXPECT_EQ(Field(bomb, "kicked").Num(), 2);
  EXPECT_EQ(Field(bomb, "fire_range").Num(), 4);
  EXPECT_EQ(InstanceOf(bomb)->x, 96);
  EXPECT_TRUE(Field(bomb, "sprite") == Sprite(2825));  // remote comes first
}

TEST_F(BombTest, ResettingTheKindClearsEveryFlagAndRestoresThePlainScripts) {
  const V bomb = NewBomb(1, 1);
  SetField(bomb, "pr_remocon", V(true));
  SetField(bomb, "pr_remocon_detonated", V(true));
  SetField(bomb, "fuse_script", V(5));
  SetField(bomb, "update_script", V(7));
  Script("bomb_reset_type", {}, Obj(bomb));
  EXPECT_EQ(Field(bomb, "pr_remocon").Kind(), static_cast<uint32_t>(VALUE_BOOL));
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "pr_remocon")));
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "pr_remocon_detonated")));
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "pr_propel")));
  EXPECT_EQ(Field(bomb, "fuse_script").Num(), Script_FindByName("bomb_fuse_script"));
  EXPECT_EQ(Field(bomb, "update_script").Num(), -1);
}

// --- sprites and animations ------------------------------------------------------

TEST_F(BombTest, TheSpriteFollowsTheFirstKindInEachSet) {
  struct Case {
    std::vector<std::pair<const char*, double>> fields;
    bool classic;
    int style;
    int sprite;
  } cases[] = {
      {{{"pr_remocon", 1}, {"pr_pene", 1}}, false, 0, 2825},
      {{{"pr_remocon", 1}, {"pr_remocon_detonated", 1}}, false, 0, 2824},
      {{{"pr_remocon", 1}, {"pr_remocon_detonated", 1}}, true, 1, 2357},
      {{{"pr_pile", 1}}, false, 0, 2816},
      {{{"pr_pile", 1}, {"pile_power", 2}}, false, 1, 1359},
      {{{"pr_missile", 1}, {"missile_dir", 3}}, false, 0, 2807},
      {{{"pr_missile", 1}, {"missile_dir", 7}}, false, 0, 2807},
      {{{"pr_missile", 1}, {"missile_dir", 1}}, true, 0, 2346},
      {{{"pr_bowling", 1}}, false, 1, 2793},
      {{{"pr_light", 1}}, false, 1, 2803},
      {{{"pr_cherry", 1}, {"pr_power", 1}}, false, 1, 1361},
      {{{"pr_propel", 1}}, false, 0, 2820},
      {{}, false, 1, 1357},
      {{}, true, 0, 2348},
  };
  for (const Case& c : cases) {
    const V bomb = NewBomb(5, 5);
    for (const auto& [name, value] : c.fields) SetField(bomb, name, V(value));
    SetGlobal("nes_mode", V(c.classic));
    SetGlobal("gfx_aesthetic", V(c.style));
    EXPECT_TRUE(Script("bomb_get_sprite", {bomb}) == Sprite(c.sprite)) << c.sprite;
    Builtin("instance_destroy", {bomb});
    Fill("tile_map_kind2", 0);
  }
  EXPECT_TRUE(Script("bomb_get_sprite", {V(-4)}) == Sprite(2811));
}

TEST_F(BombTest, ThePlantAnimationRisesThenSinksOverFourteenSteps) {
  const V bomb = NewBomb(5, 5);
  Script("bomb_activate_anime", {V(Script_FindByName("bomb_anime_plant")), V(0)}, Obj(bomb));
  std::vector<double> shy, scx;
  for (int step = 1; step <= 14; ++step) {
    SetField(bomb, "anime_timer", V(step));
    Script("bomb_anime_plant", {}, Obj(bomb));
    shy.push_back(Field(bomb, "shy").Num());
    scx.push_back(Field(bomb, "scx").Num());
    EXPECT_EQ(Field(bomb, "anime_time").Num(), 14);
  }
  EXPECT_NEAR(shy[0], -std::sin(2 * M_PI / 14), 1e-5);
  EXPECT_NEAR(scx[0], 1 - std::sin(2 * M_PI / 14) * 0.25, 1e-5);
  EXPECT_LT(*std::min_element(shy.begin(), shy.end()), -0.97);  // a pixel up near the quarter
  EXPECT_GT(*std::max_element(shy.begin(), shy.end()), 0.97);   // a pixel down near three quarters
  EXPECT_EQ(shy.back(), 0);
  EXPECT_EQ(Field(bomb, "anime_state").Num(), -1);
}

TEST_F(BombTest, StyleAndKindSwitchTheShortAnimationsOff) {
  const V bomb = NewBomb(5, 5);
  auto run = [&](const char* script) {
    Script("bomb_activate_anime", {V(Script_FindByName(script)), V(0)}, Obj(bomb));
    SetField(bomb, "anime_timer", V(1));
    Script(script, {}, Obj(bomb));
    return Field(bomb, "anime_state").Num();
  };
  SetGlobal("fxquality", V(0));
  EXPECT_EQ(run("bomb_anime_land"), -1);
  EXPECT_GT(run("bomb_anime_plant"), 0);  // effects quality does not stop the plant
  SetField(bomb, "pr_trace", V(true));
  EXPECT_EQ(run("bomb_anime_plant"), -1);
  SetField(bomb, "pr_trace", V(false));
  SetGlobal("gfx_aesthetic", V(1));
  EXPECT_EQ(run("bomb_anime_plant"), -1);
  EXPECT_GT(run("bomb_anime_blowdemerge"), 0);  // whatever the style
  EXPECT_NEAR(Field(bomb, "scx").Num(), 1 - std::pow(1 - 1.0 / 8, 5), 1e-9);
  EXPECT_EQ(Field(bomb, "shcy").Num(), Field(bomb, "scy").Num());
}

TEST_F(BombTest, TheLandingDipAndTheWobble) {
  const V bomb = NewBomb(5, 5);
  std::vector<double> dip;
  for (int t = 1; t <= 4; ++t) {
    SetField(bomb, "anime_state", V(Script_FindByName("bomb_anime_land")));
    SetField(bomb, "anime_timer", V(t));
    Script("bomb_anime_land", {}, Obj(bomb));
    dip.push_back(Field(bomb, "shy").Num());
  }
  EXPECT_EQ(dip, (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(Field(bomb, "anime_state").Num(), -1);
  SetField(bomb, "pr_rubber", V(true));
  SetField(bomb, "anime_timer", V(3));
  Script("bomb_anime_land", {}, Obj(bomb));
  EXPECT_EQ(Field(bomb, "anime_time").Num(), 24);
  // A quarter of the first of two periods, at amplitude ease_inout_sine(-1, 0, 1/8).
  const double e = -1 + 0.5 * (1 - std::cos(M_PI / 8));
  EXPECT_NEAR(Field(bomb, "shy").Num(), -e * 2, 1e-4);
  EXPECT_NEAR(Field(bomb, "scx").Num(), 1 - e * 0.75, 1e-4);
  EXPECT_NEAR(Field(bomb, "scy").Num(), 1 + e * 0.5, 1e-4);
}

// --- action record -----------------------------------------------------------------

class ActionTest : public BombTest {
 protected:
  V List(std::initializer_list<V> records) {
    V list = Builtin("ds_list_create", {});
    for (const V& r : records) Builtin("ds_list_add", {list, r});
    return list;
  }
  V Rec(std::initializer_list<double> items) { return Array(items); }
  void Register(const V& bomb, const V& record) {
    Script("bomb_register_action", {record}, Obj(bomb));
  }
  bool Has(const V& bomb, const V& pattern) {
    return static_cast<bool>(Script("bomb_has_registered_action", {pattern}, Obj(bomb)));
  }
};

TEST_F(ActionTest, OfflineNothingIsRecordedAndNothingMatches) {
  const V bomb = NewBomb(3, 3);
  Register(bomb, Rec({14, 5, 2}));
  EXPECT_EQ(Field(bomb, "action_list").Num(), -1);
  EXPECT_FALSE(Has(bomb, Rec({14})));
}

TEST_F(ActionTest, PatternsMatchWhenTheShorterIsAPrefix) {
  const V bomb = NewBomb(3, 3);
  SetField(bomb, "action_list", List({}));
  EXPECT_FALSE(Has(bomb, Builtin("array_create", {V(0)})));
  Register(bomb, Rec({14, 200, 2}));
  Register(bomb, Rec({14, 200, 2}));
  EXPECT_EQ(Builtin("ds_list_size", {Field(bomb, "action_list")}).Int(), 2);
  EXPECT_TRUE(Has(bomb, Rec({14})));
  EXPECT_TRUE(Has(bomb, Rec({14, 200})));
  EXPECT_TRUE(Has(bomb, Rec({14, 200, 2, 9})));
  EXPECT_FALSE(Has(bomb, Rec({14, 201})));
  EXPECT_FALSE(Has(bomb, Rec({2})));
  EXPECT_TRUE(Has(bomb, V(5)));  // not an array: the first entry matches
}

TEST_F(ActionTest, TheCoverUpStaysWhileTheRecordsAgreeAndGoesAtTheFirstDisagreement) {
  const V bomb = NewBomb(3, 3), cover = Make(obj_coverup_bomb, 48, 48);
  SetField(bomb, "action_list", List({}));
  SetField(cover, "action_list", List({Rec({22, 1}), Rec({1, 195, 2})}));
  SetField(bomb, "coverup_bomb", cover);
  for (const V& v : {bomb, cover}) {
    SetField(v, "prev_zone", V(0));
    SetField(v, "trail_progress", V(v == bomb ? 0.0 : 0.5));
    SetField(v, "trail_angle", V(v == bomb ? 0.0 : 90.0));
  }
  SetField(cover, "state", V(Script_FindByName("bomb_state_post_glove")));
  SetField(cover, "push_x", V(3));
  SetField(cover, "push_y", V(4));
  SetField(cover, "push_z", V(1));
  Register(bomb, Rec({22, 1}));
  EXPECT_TRUE(Exists(cover));
  Register(bomb, Rec({1, 195, 3}));  // a kick the other way
  EXPECT_FALSE(Exists(cover));
  EXPECT_EQ(Field(bomb, "coverup_bomb").Num(), -4);
  EXPECT_EQ(Field(bomb, "trail_progress").Num(), 0.5);
  EXPECT_EQ(Field(bomb, "trail_angle").Num(), 90);
  EXPECT_EQ(Field(bomb, "snap_display").Num(), 6);
  EXPECT_EQ(Field(bomb, "snap_display_x").Num(), 48 + 3);
  EXPECT_EQ(Field(bomb, "snap_display_y").Num(), 48 + 4 - 1);
}

TEST_F(ActionTest, AShorterCoverUpHistoryDisagreesAndOnlyTheTrailMovesOutsideTheGloveState) {
  const V bomb = NewBomb(3, 3), cover = Make(obj_coverup_bomb, 48, 48);
  SetField(bomb, "action_list", List({}));
  SetField(cover, "action_list", List({}));
  SetField(bomb, "coverup_bomb", cover);
  for (const V& v : {bomb, cover}) {
    SetField(v, "prev_zone", V(0));
    SetField(v, "trail_progress", V(v == bomb ? 0.0 : 0.25));
    SetField(v, "trail_angle", V(0));
  }
  SetField(cover, "state", V(-1));
  Register(bomb, Rec({22, -1}));
  EXPECT_FALSE(Exists(cover));
  EXPECT_EQ(Field(bomb, "trail_progress").Num(), 0.25);
  EXPECT_EQ(Field(bomb, "snap_display").Num(), 0);  // the bomb's creation value: no snap
}

// --- timers ------------------------------------------------------------------------

TEST_F(BombTest, CountdownsAreRestoredOrCutByDetonationAndBattle) {
  const V bomb = NewBomb(3, 3);
  SetField(bomb, "original_countdown", V(120));
  SetField(bomb, "countdown", V(13));
  SetField(bomb, "pr_remocon_detonated", V(false));
  SetGlobal("battle_mode", V(0));
  Script("bomb_set_default_countdown", {bomb});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 120);
  SetField(bomb, "pr_remocon_detonated", V(true));
  Script("bomb_set_default_countdown", {bomb});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 1);
  Script("bomb_set_default_countdown", {bomb, V(true)});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 50);
  SetGlobal("battle_mode", V(1));
  SetField(bomb, "countdown", V(30));
  Script("bomb_set_remocon_countdown", {bomb});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 30);
  SetField(bomb, "countdown", V(150));
  Script("bomb_set_remocon_countdown", {bomb});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 50);
  SetGlobal("battle_mode", V(0));
  Script("bomb_set_remocon_countdown", {bomb});
  EXPECT_EQ(Field(bomb, "countdown").Num(), 2);
  Script("bomb_set_remocon_countdown", {V(-4)});  // names nothing
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombTest, ExplosionTimingByStyleKindAndRange) {
  struct Case {
    double style;
    bool classic, wide;
    std::vector<const char*> kinds;
    double range;
    double still, disappear, spread, delta;
  } cases[] = {
      {0, false, false, {}, 3, 21, 8, 1, 1},
      {0, false, true, {}, 3, 24, 8, 2, 2},
      {0, false, false, {"pr_power"}, 1, 18, 8, 1, 1},
      {0, false, false, {"pr_power"}, 5, 28, 8, 1, 1},
      {0, false, false, {"pr_cherry", "pr_power"}, 2, 38, 8, 1, 1},
      {0, false, false, {"pr_danger"}, 5, 28, 24, 0, 0},
      {2, false, false, {}, 40, 100, 24, 2, 2},
      {2, false, false, {"pr_danger"}, 4, 28, 24, 0, 0},
      {1, false, false, {"pr_power"}, 4, 26, 16, 0, 0},
      {0, true, false, {"pr_cherry"}, 4, 48, 16, 0, 0},
      {2, true, false, {"pr_lighting", "pr_cherry"}, 6, 4, 4, 10, 10},
      // Ranges past 40 are timed as 40, the spread products included.
      {2, false, false, {}, 1000, 100, 24, 2, 2},
      {0, false, false, {}, 1000, 58, 8, 1, 1},
      {0, false, true, {"pr_cherry"}, 90, 116, 8, 2, 2},
  };
  for (const Case& c : cases) {
    const V bomb = NewBomb(3, 3);
    SetGlobal("explosion_type", V(c.style));
    SetGlobal("nes_mode", V(c.classic));
    SetGlobal("wide_arena", V(c.wide));
    for (const char* k : c.kinds) SetField(bomb, k, V(true));
    SetField(bomb, "fire_range", V(c.range));
    Script("bomb_tune_timers", {}, Obj(bomb));
    EXPECT_EQ(Field(bomb, "still_time").Num(), c.still) << c.style << " range " << c.range;
    EXPECT_EQ(Field(bomb, "disappear_time").Num(), c.disappear) << c.style << " range " << c.range;
    EXPECT_EQ(Field(bomb, "spread_timer").Num(), c.spread) << c.style << " range " << c.range;
    EXPECT_EQ(Field(bomb, "still_delta").Num(), c.delta) << c.style << " range " << c.range;
    Builtin("instance_destroy", {bomb});
    Fill("tile_map_kind2", 0);
  }
}

// --- fuses -------------------------------------------------------------------------

TEST_F(BombTest, FusesBurnByTheTimeStepAndARemoteFuseWaits) {
  const V bomb = NewBomb(3, 3);
  auto burn = [&](const char* script, double countdown, double dt) {
    SetField(bomb, "countdown", V(countdown));
    SetField(bomb, "dt", V(dt));
    Script(script, {}, Obj(bomb));
    return Field(bomb, "countdown").Num();
  };
  EXPECT_EQ(burn("bomb_fuse_script", 150, 0.5), 149.5);
  EXPECT_EQ(burn("bomb_fuse_script", 150, 2), 148);
  SetField(bomb, "ruse", V(false));
  SetField(bomb, "pr_remocon_detonated", V(false));
  EXPECT_EQ(burn("bomb_remote_fuse_script", 150, 1), 150);
  EXPECT_EQ(burn("bomb_remote_fuse_script", 10, 1), 10);
  EXPECT_EQ(burn("bomb_remote_fuse_script", 9.5, 1), 8.5);
  SetField(bomb, "pr_remocon_detonated", V(true));
  EXPECT_EQ(burn("bomb_remote_fuse_script", 50, 1), 49);
  SetField(bomb, "pr_remocon_detonated", V(false));
  SetField(bomb, "ruse", V(true));
  EXPECT_EQ(burn("bomb_remote_fuse_script", 150, 1), 149);
}

TEST_F(BombTest, AMissileLaunchesOnceWhenItsFuseCrossesTwoThirds) {
  const V bomb = NewBomb(3, 3);
  SetField(bomb, "original_countdown", V(150));
  SetField(bomb, "countdown", V(150));
  SetField(bomb, "missile_dir", V(1));
  SetField(bomb, "dt", V(1));
  int launchedAt = 0;
  for (int step = 1; step <= 100 && launchedAt == 0; ++step) {
    Script("bomb_missile_fuse_script", {}, Obj(bomb));
    if (Field(bomb, "launched").Num() == 1) launchedAt = step;
  }
  EXPECT_EQ(launchedAt, 52);  // 99 is not below 99; 98 is
  EXPECT_EQ(Field(bomb, "countdown").Num(), 98);
  EXPECT_EQ(Field(bomb, "kicked").Num(), 1);
  EXPECT_EQ(Field(bomb, "kicked_speed").Num(), 0.2);
  const auto puffs = All(obj_smoke);
  ASSERT_EQ(puffs.size(), 8u);
  for (const V& p : puffs) {
    EXPECT_GE(InstanceOf(p)->x, 48 - 2);
    EXPECT_LE(InstanceOf(p)->x, 48 + 18);
  }
  // Sliding already: direction and speed stay; a hidden cover-up means no puffs.
  const V other = NewBomb(7, 7);
  SetField(other, "original_countdown", V(150));
  SetField(other, "countdown", V(99.5));
  SetField(other, "dt", V(1));
  SetField(other, "kicked", V(3));
  SetField(other, "kicked_speed", V(2));
  SetField(other, "coverup_bomb", V(NewBomb(9, 9)));
  Script("bomb_missile_fuse_script", {}, Obj(other));
  EXPECT_EQ(Field(other, "launched").Num(), 1);
  EXPECT_EQ(Field(other, "kicked").Num(), 3);
  EXPECT_EQ(Field(other, "kicked_speed").Num(), 2);
  EXPECT_EQ(All(obj_smoke).size(), 8u);
}

}  // namespace
