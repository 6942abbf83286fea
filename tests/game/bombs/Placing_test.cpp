// A bomber places its bombs: the stock, the fuse table and time flux, the
// range, the kinds and their limit, the decoy and the cover-up modes, the
// remote list, and the refusals that leave everything as it was.
#include "tests/game/bombs/BombsFixture.h"

namespace {

const char* const kTypes[] = {
    "pr_bombtype_remocon", "pr_bombtype_pene",   "pr_bombtype_rubber",  "pr_bombtype_power",   "pr_bombtype_landmine",
    "pr_bombtype_trace",   "pr_bombtype_danger", "pr_bombtype_cherry",  "pr_bombtype_bubble",  "pr_bombtype_pile",
    "pr_bombtype_heavy",   "pr_bombtype_magnet", "pr_bombtype_lighting", "pr_bombtype_rc",     "pr_bombtype_blow",
    "pr_bombtype_crumble", "pr_bombtype_bowling", "pr_bombtype_missile", "pr_bombtype_ice",    "pr_bombtype_light",
    "pr_bombtype_salt",    "pr_bombtype_gravity", "pr_bombtype_wind",   "pr_bombtype_star",    "pr_bombtype_vacuum",
    "pr_bombtype_propel",
};

class PlacingTest : public BombsTest {
 protected:
  void SetUp() override {
    BombsTest::SetUp();
    SetGlobal("bombs_allowed", V(1));
    SetGlobal("bomb_fuse", V(false));
    SetGlobal("special_bomb_limit", V(true));
    SetGlobal("max_fire_range", V(10));
    SetGlobal("time_flux", V(1));
    SetGlobal("time_flux_pending_change_target", V(1));
    SetGlobal("time_flux_pending_change_frames_left", V(0));
    SetGlobal("online_frame_ping", V(0));
    SetGlobal("current_frame", V(100));
    SetGlobal("bomber_online_control", Array({0, -1, -1, -1}));
    SetGlobal("bomberstat_bombset", Zeros(4));
    SetGlobal("snd_bomb", V(11));
    SetGlobal("snd_nes_bomb", V(12));
    SetGlobal("snd_rcbomb2", V(13));
    SetGlobal("bomb_place_additional_scr", Builtin("array_create", {V(0)}));
    bomber = NewInstance(obj_bomber);
    InstanceOf(bomber)->SetPosition(64, 80);
    const std::pair<const char*, double> fields[] = {
        {"gx", 4},       {"gy", 5},           {"dir", 1},          {"player", 0},   {"pr_bombs", 2},
        {"pr_max_bombs", 2}, {"pr_fire", 3},  {"pr_full_fire", 0}, {"prediction_range", 2}, {"com_level", 1},
        {"oshikura", 0}, {"oshikura_last_frame", 0},
    };
    for (const auto& [name, value] : fields) SetField(bomber, name, V(value));
    for (const char* type : kTypes) SetField(bomber, type, V(false));
    SetField(bomber, "disease", Zeros(8));
    for (const char* list : {"merger_bomber", "remocon_bombs", "coverup_bombs"})
      SetField(bomber, list, Builtin("ds_list_create", {}));
  }
  V Place(double mode, V conjured = V()) {
    return conjured.IsUndefined() ? Script("bmbr_place_bomb", {V(mode)}, Obj(bomber))
                                  : Script("bmbr_place_bomb", {V(mode), conjured}, Obj(bomber));
  }
  double Bomber(const char* name) { return Field(bomber, name).Num(); }
  void Disease(int kind) {
    V d = Zeros(8);
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(d), kind), 1);
    SetField(bomber, "disease", d);
  }
  // The bomber stands on another tile.
  void MoveTo(int gx, int gy) {
    SetField(bomber, "gx", V(gx));
    SetField(bomber, "gy", V(gy));
    InstanceOf(bomber)->SetPosition(gx * 16.0f, gy * 16.0f);
  }
  V bomber;
};

TEST_F(PlacingTest, APlacedBombSitsOnTheBombersTileAndTakesOneFromTheStock) {
  const V bomb = Place(0);
  ASSERT_TRUE(Exists(bomb));
  EXPECT_EQ(InstanceOf(bomb)->x, 4 * 16);
  EXPECT_EQ(InstanceOf(bomb)->y, 5 * 16 + 1);  // one pixel below the tile's corner
  EXPECT_EQ(Tile("tile_map_kind2", 4, 5).Num(), 512);
  EXPECT_EQ(Bomber("pr_bombs"), 1);
  EXPECT_EQ(Field(bomb, "count_return").Num(), InstanceOf(bomber)->i_id);
  EXPECT_EQ(Field(bomb, "player").Num(), 0);
  EXPECT_EQ(Field(bomb, "fire_range").Num(), 3);
  EXPECT_EQ(Field(bomb, "midair_last_dir").Num(), 1);
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "ruse")));
  EXPECT_EQ(At(Global("bomberstat_bombset"), 0), 1);
  EXPECT_EQ(bombs_test::Count("sfx_play_ex"), 1);
  // A second placing on the same tile gives noone and changes nothing.
  EXPECT_EQ(Place(0).Num(), -4);
  EXPECT_EQ(Bomber("pr_bombs"), 1);
  EXPECT_EQ(At(Global("bomberstat_bombset"), 0), 1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_bomb)}).Int(), 1);
}

// Online, so that the bomb keeps the record of the flux that tuned it.
TEST_F(PlacingTest, FuseTableAndTimeFlux) {
  struct Case {
    bool shortSetting;
    int disease;  // -1 none
    double flux;
    double countdown, divider, registered;
  } cases[] = {
      {false, -1, 0, 200, 200.0 / 3, 0}, {false, -1, 1, 150, 50, 1},  {true, -1, 2, 90, 30, 2},
      {true, 5, 2, 72, 24, -1},          {true, 6, 0, 180, 60, -1},   {false, 6, 2, 240, 80, -1},
      {false, 5, 0, 90, 30, -1},         {true, -1, 0, 180, 60, 0},
  };
  SetGlobal("is_online_mode", V(true));
  int gx = 1;
  for (const Case& c : cases) {
    SetGlobal("bomb_fuse", V(c.shortSetting));
    SetGlobal("time_flux", V(c.flux));
    SetGlobal("time_flux_pending_change_target", V(c.flux));
    SetField(bomber, "disease", Zeros(8));
    if (c.disease >= 0) Disease(c.disease);
    MoveTo(gx++, 2);
    const V bomb = Place(2);
    EXPECT_EQ(Field(bomb, "countdown").Num(), c.countdown) << c.flux;
    EXPECT_NEAR(Field(bomb, "pulse_divider").Num(), c.divider, 1e-9);
    EXPECT_EQ(Field(bomb, "original_countdown").Num(), c.countdown);
    const V record = Builtin("ds_list_find_value", {Field(bomb, "action_list"), V(0)});
    EXPECT_EQ(At(record, 0), 22);
    EXPECT_EQ(At(record, 1), c.registered) << c.flux << " disease " << c.disease;
  }
}

// Online a local bomber's fuse follows a flux change that lands within
// its ping; the cover-up list is checked first.
TEST_F(PlacingTest, OnlineThePendingFluxTunesTheFuse) {
  SetGlobal("is_online_mode", V(true));
  SetGlobal("time_flux", V(1));
  SetGlobal("time_flux_pending_change_target", V(2));
  SetGlobal("time_flux_pending_change_frames_left", V(3));
  SetGlobal("online_frame_ping", V(4));
  qtx::SetStubStandIn("net_ensure_coverup_sanity", [] { return bombs_test::Note("net_ensure_coverup_sanity"); });
  const V bomb = Place(0);
  ASSERT_TRUE(Exists(bomb));
  EXPECT_EQ(Field(bomb, "countdown").Num(), 90);
  EXPECT_EQ(bombs_test::Count("net_ensure_coverup_sanity"), 1);
  SetGlobal("online_frame_ping", V(2));
  MoveTo(9, 9);
  EXPECT_EQ(Field(Place(2), "countdown").Num(), 150);
}

TEST_F(PlacingTest, RangeFromFireMergersFullFireAndDisease) {
  struct Case {
    double fire, full;
    int merged;
    bool disease4;
    double range, prediction;
  } cases[] = {
      {3, 0, 0, false, 3, 2}, {3, 0, 2, false, 7, 2}, {5, 0, 4, false, 10, 2},
      {3, 1, 2, false, 10, 10}, {3, 1, 0, true, 1, 10},
  };
  int gx = 1;
  for (const Case& c : cases) {
    SetField(bomber, "pr_fire", V(c.fire));
    SetField(bomber, "pr_full_fire", V(c.full));
    SetField(bomber, "prediction_range", V(2));
    V merged = Builtin("ds_list_create", {});
    for (int i = 0; i < c.merged; ++i) Builtin("ds_list_add", {merged, V(i)});
    SetField(bomber, "merger_bomber", merged);
    SetField(bomber, "disease", Zeros(8));
    if (c.disease4) Disease(4);
    MoveTo(gx++, 3);
    const V bomb = Place(2);
    EXPECT_EQ(Field(bomb, "fire_range").Num(), c.range) << c.fire << " " << c.merged;
    EXPECT_EQ(Field(bomb, "prediction_range").Num(), c.prediction);
    // The bomber's own expected range moves towards its fire, except with full fire.
    if (c.full)
      EXPECT_EQ(Bomber("prediction_range"), 2);
    else
      EXPECT_GT(Bomber("prediction_range"), 2);
  }
}

TEST_F(PlacingTest, LimitedKindsNeedEveryBombInHand) {
  SetField(bomber, "pr_bombtype_power", V(true));
  SetField(bomber, "pr_bombtype_remocon", V(true));
  const V first = Place(0);
  EXPECT_TRUE(static_cast<bool>(Field(first, "pr_power")));
  EXPECT_EQ(Field(first, "damage_multiplier").Num(), 1.5);
  EXPECT_TRUE(static_cast<bool>(Field(first, "pr_remocon")));
  EXPECT_EQ(Field(first, "fuse_script").Num(), Script_FindByName("bomb_remote_fuse_script"));
  MoveTo(8, 8);
  const V second = Place(0);
  EXPECT_FALSE(static_cast<bool>(Field(second, "pr_power")));  // one bomb is still out
  EXPECT_EQ(Field(second, "damage_multiplier").Num(), 1);
  EXPECT_TRUE(static_cast<bool>(Field(second, "pr_remocon")));  // remote is not limited
  EXPECT_EQ(Builtin("ds_list_size", {Field(bomber, "remocon_bombs")}).Int(), 2);
  EXPECT_TRUE(Field(first, "sprite") == Sprite(2825));
}

TEST_F(PlacingTest, KindsThatChangeRangeScriptsAndTheMine) {
  for (const char* type : {"pr_bombtype_crumble", "pr_bombtype_missile", "pr_bombtype_landmine"})
    SetField(bomber, type, V(true));
  SetField(bomber, "pr_fire", V(5));
  const V bomb = Place(0);
  EXPECT_EQ(Field(bomb, "fire_range").Num(), 1);
  EXPECT_EQ(Field(bomb, "prediction_range").Num(), 1);
  EXPECT_EQ(Field(bomb, "damage_multiplier").Num(), 5);
  EXPECT_EQ(Field(bomb, "missile_dir").Num(), 1);
  EXPECT_EQ(Field(bomb, "fuse_script").Num(), Script_FindByName("bomb_missile_fuse_script"));
  EXPECT_EQ(Field(bomb, "update_script").Num(), Script_FindByName("bomb_missile_update_script"));
  EXPECT_EQ(Field(bomb, "state").Num(), Script_FindByName("bomb_state_mine"));
  EXPECT_EQ(bombs_test::Count("bomb_state_mine"), 1);
  // A conjured mine, and one on a trapdoor or a chocolate warp, stay above ground.
  struct MineTile {
    int kind0, kind1;
    bool conjured;
  } tiles[] = {{0, 0, true}, {260, 0, false}, {0, 32, false}};
  int gx = 9;
  for (const MineTile& t : tiles) {
    MoveTo(gx, 9);
    SetTile("tile_map_kind0", gx, 9, V(t.kind0));
    SetTile("tile_map_kind1", gx, 9, V(t.kind1));
    SetField(bomber, "pr_bombs", V(2));
    SetField(bomber, "pr_max_bombs", V(2));
    const V mine = Place(0, V(t.conjured));
    ASSERT_TRUE(Exists(mine));
    EXPECT_TRUE(static_cast<bool>(Field(mine, "pr_landmine")));
    EXPECT_EQ(Field(mine, "state").Num(), -1) << gx;
    ++gx;
  }
  EXPECT_EQ(bombs_test::Count("bomb_state_mine"), 1);
}

TEST_F(PlacingTest, TheRemoteListKeepsTheNewest256) {
  SetField(bomber, "pr_bombtype_remocon", V(true));
  const V list = Field(bomber, "remocon_bombs");
  for (int i = 0; i < 256; ++i) Builtin("ds_list_add", {list, V(1000 + i)});
  const V bomb = Place(2);
  EXPECT_EQ(Builtin("ds_list_size", {list}).Int(), 256);
  EXPECT_EQ(Builtin("ds_list_find_value", {list, V(0)}).Num(), 1001);
  EXPECT_TRUE(Builtin("ds_list_find_value", {list, V(255)}) == bomb);
  EXPECT_EQ(Bomber("pr_bombs"), 2);  // mode 2 takes nothing from the stock
  EXPECT_EQ(Field(bomb, "count_return").Num(), -4);
}

TEST_F(PlacingTest, ADecoyIgnoresTheBanAndLeavesTheObjectLayerEmpty) {
  SetGlobal("bombs_allowed", V(0));
  EXPECT_EQ(Place(0).Num(), -4);
  EXPECT_EQ(Bomber("pr_bombs"), 2);
  const V decoy = Place(1);
  ASSERT_TRUE(Exists(decoy));
  EXPECT_TRUE(static_cast<bool>(Field(decoy, "ruse")));
  EXPECT_EQ(Tile("tile_map_kind2", 4, 5).Num(), 0);
  EXPECT_EQ(Tile("tile_map_object2", 4, 5).Num(), -4);
  EXPECT_EQ(Bomber("pr_bombs"), 2);
}

TEST_F(PlacingTest, AnOpenTrapdoorRefusesTheBomb) {
  SetTile("tile_map_kind0", 4, 5, V(260));
  const V trapdoor = NewInstance(obj_kicked_soft);  // any floor object with a frame
  SetTile("tile_map_object0", 4, 5, trapdoor);
  Builtin("variable_instance_set", {trapdoor, V("image_index"), V(0)});
  EXPECT_TRUE(Exists(Place(0)));
  Builtin("instance_destroy", {Global("tile_map_object2")[4][5]});
  Fill("tile_map_kind2", 0);
  Builtin("variable_instance_set", {trapdoor, V("image_index"), V(2)});
  EXPECT_EQ(Place(0).Num(), -4);
  EXPECT_EQ(At(Global("bomberstat_bombset"), 0), 1);
}

TEST_F(PlacingTest, ACoverUpKeepsTheObjectCellAndHoldsTheOnlineBlock) {
  qtx::SetStubStandIn("bomb_coverup_create", [] {
    const V gx = bombs_test::Gx(qtx::arg(0)), gy = bombs_test::Gy(qtx::arg(1));
    const V cover = qtx::instance_create_depth(gx * 16, gy * 16, 0, obj_coverup_bomb);
    bombs_test::kind2[gx][gy] = 512;  // as though it had written the cell
    return cover;
  });
  SetTile("tile_map_kind2", 4, 5, V(514));
  SetTile("tile_map_param2", 4, 5, V(33));
  const V cover = Place(3);
  ASSERT_TRUE(Exists(cover));
  EXPECT_EQ(Tile("tile_map_kind2", 4, 5).Num(), 514);
  EXPECT_EQ(Tile("tile_map_param2", 4, 5).Num(), 33);
  EXPECT_EQ(Tile("tile_online_block", 4, 5).Num(), 512);
  EXPECT_TRUE(Tile("tile_online_block_object", 4, 5) == cover);
  EXPECT_EQ(Field(cover, "coverup").Num(), 1);
  EXPECT_EQ(Bomber("pr_bombs"), 1);
  EXPECT_TRUE(Builtin("ds_list_find_value", {Field(bomber, "coverup_bombs"), V(0)}) == cover);
}

// A refused cover-up leaves the cover-up list and the statistics alone.
TEST_F(PlacingTest, ARefusedCoverUpAddsNothingToItsListAndCountsNoBomb) {
  const V bomb = Place(3);  // the cover-up maker finds no room
  EXPECT_EQ(bomb.Num(), -4);
  EXPECT_EQ(Builtin("ds_list_size", {Field(bomber, "coverup_bombs")}).Int(), 0);
  EXPECT_EQ(At(Global("bomberstat_bombset"), 0), 0);
  EXPECT_EQ(Bomber("pr_bombs"), 2);
}

TEST_F(PlacingTest, AdditionalScriptsSeeTheBomberTheBombTheModeAndTheConjuredFlag) {
  qtx::SetStubStandIn("bomb_state_post_glove", [] { return bombs_test::Note("placing_hook"); });
  V hooks = Builtin("array_create", {V(2), V(Script_FindByName("bomb_state_post_glove"))});
  SetGlobal("bomb_place_additional_scr", hooks);
  const V bomb = Place(0, V(true));
  ASSERT_EQ(bombs_test::Count("placing_hook"), 2);
  const auto& call = bombs_test::Calls().back();
  ASSERT_EQ(call.args.size(), 4u);
  EXPECT_EQ(call.args[1], qtx::Raw(bomb)->v64 & 0xffffffff);
  EXPECT_EQ(call.args[2], 0);
  EXPECT_EQ(call.args[3], 1);
}

}  // namespace
