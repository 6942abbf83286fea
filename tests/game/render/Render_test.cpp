// Instance creation into the update queue, effects at pushed positions,
// depth from the zone under an instance or its height on screen, screen
// shakes, static bombers and the bombers' start sprites.
#include "tests/game/core/battle/BattleFixture.h"

namespace {

struct Seen {
  std::vector<double> sprites;
  int spritesets = 0;
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

class RenderTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Saw() = Seen();
    MakeArena(24, 14);
    SetGlobal("zone_base_depth", Array({0, 100, 200}));
    SetGlobal("is_online_mode", V(false));
    qtx::SetStubStandIn("bmbr_set_sprite", [] {
      Saw().sprites.push_back(qtx::arg(0).Num());
      SetField(qtx::self(), "spr", qtx::arg(0));
      return V();
    });
    qtx::SetStubStandIn("bmbr_get_spriteset", [] { return V(5.0); });
    qtx::SetStubStandIn("bmbr_set_spriteset", [] {
      Saw().spritesets += qtx::arg(0) == 5;
      return V();
    });
    SetGlobal("zone_base_dynamic_depth", Array({0, 0, 0}));
  }
  static V At(const V& caller, const char* var) { return Builtin("variable_instance_get", {caller, V(var)}); }
  static void Put(const V& target, const char* var, const V& value) {
    Builtin("variable_instance_set", {target, V(var), value});
  }
  static V Bomber(double player, std::initializer_list<std::pair<const char*, V>> fields) {
    const V b = NewInstance(obj_bomber);
    SetField(b, "player", V(player));
    for (const auto& [name, value] : fields) SetField(b, name, value);
    return b;
  }
};

TEST_F(RenderTest, InstancesAreMadeAtDepthZeroOrTheCallersDepthAndEffectsWhereTheCallerDrawsThePoint) {
  const V caller = NewInstance(obj_shield);
  Put(caller, "depth", V(-40.0));
  SetField(caller, "push_x", V(2.0));
  SetField(caller, "push_y", V(-3.0));
  SetField(caller, "push_z", V(1.0));
  const XevObjectBase* self = qtx::Raw(caller)->pObj;
  const V member = Inst(Script("instance_create_guo", {V(16), V(32), V(par_global_update_object)}, const_cast<XevObjectBase*>(self)));
  EXPECT_EQ(At(member, "depth").Num(), 0);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Builtin("ds_priority_size", {V(Global("update_queue")[p])}).Num(), 0);
  const V plain = Inst(Script("instance_create", {V(0), V(0), V(obj_shield)}, const_cast<XevObjectBase*>(self)));
  EXPECT_EQ(At(plain, "depth").Num(), -40);
  const V effect = Inst(Script("gfx_create", {V(100), V(200), V(16), V(-5), V(obj_shield)}, const_cast<XevObjectBase*>(self)));
  EXPECT_EQ(At(effect, "x").Num(), 102);
  EXPECT_EQ(At(effect, "y").Num(), 180);
  EXPECT_EQ(At(effect, "depth").Num(), -5);
}

TEST_F(RenderTest, AnObjectWithoutPrioritiesIsAnErrorOfInstanceCreateGuo) {
  bool failed = false;
  try {
    Script("instance_create_guo", {V(0), V(0), V(obj_shield)}, Caller());
  } catch (...) {
    failed = true;
  }
  EXPECT_TRUE(failed);
}

struct DepthCase {
  double x, y, offset;
  double depth;
};

TEST_F(RenderTest, DepthComesFromTheZoneOfTheTileOrTheDynamicDepth) {
  // The room is 384 x 224: columns 0 to 23, rows 0 to 13.
  SetTile("tile_map_zone", 2, 0, 1);
  SetTile("tile_map_zone", 23, 13, 2);
  SetTile("tile_map_zone", 0, 3, 1);
  const DepthCase cases[] = {
      {24, 0, 3, 103},       // column round(1.5) = 2
      {8, 0, 3, 3},          // column round(0.5) = 0
      {-100, 48, -7, 93},    // column 0, row 3
      {384 + 50, 400, 0, 200},  // clamped to the last tile
      {24, 100, -8, -108},   // dynamic: base 0 - 8 - y
  };
  const V b = NewInstance(obj_shield);
  for (const DepthCase& c : cases) {
    EXPECT_EQ(Script("set_depth", {V(c.x), V(c.y), V(c.offset)}, qtx::Raw(b)->pObj).Num(), c.depth) << c.x;
    if (c.offset > -8) EXPECT_EQ(At(b, "depth").Num(), c.depth) << c.x;
  }
  // Far below the room the last depth stays.
  EXPECT_EQ(Script("set_depth", {V(8), V(2 * 224 + 1.0), V(3)}, qtx::Raw(b)->pObj).Num(), -108);
  EXPECT_EQ(Script("set_depth", {V(8), V(2 * 224.0), V(3)}, qtx::Raw(b)->pObj).Num(), 3);
  EXPECT_EQ(Script("set_depth_lerp", {V(10), V(24), V(0), V(3), V(0.5)}, qtx::Raw(b)->pObj).Num(), 56.5);
  EXPECT_EQ(Field(b, "__depth").Num(), 56.5);
  EXPECT_EQ(Script("set_depth_lerp", {V(10), V(24), V(0), V(3), V(0)}, qtx::Raw(b)->pObj).Num(), 10);
}

// A room larger than the zone grid was laid out for: the tiles beyond it
// count as the static ground.
TEST_F(RenderTest, APositionBeyondTheZoneGridStandsOnTheGround) {
  MakeArena(10, 6);
  const V b = NewInstance(obj_shield);
  EXPECT_EQ(Script("set_depth", {V(300), V(200), V(3)}, qtx::Raw(b)->pObj).Num(), 3);
}

TEST_F(RenderTest, TheMinorShakeNudgesTheCameraAndTheMajorOneMakesItsObject) {
  SetGlobal("camera_cling_x", V(0.0));
  SetGlobal("camera_cling_y", V(0.0));
  Script("minor_screen_shake", {}, Caller());
  const V cam = Builtin("view_get_camera", {V(0)});
  EXPECT_EQ(Builtin("camera_get_view_x", {cam}).Num(), 0);
  EXPECT_EQ(Builtin("camera_get_view_y", {cam}).Num(), 1);
  EXPECT_TRUE(Script("major_screen_shake", {}, Caller()).IsUndefined());
  EXPECT_EQ(Instance_Number(obj_major_screenshake), 1);
}

TEST_F(RenderTest, OfflineLandedBombersBecomeStaticFiguresOfNoSlot) {
  const V partner = NewInstance(obj_shield);
  Bomber(3, {{"can_ground", V(true)}, {"can_interact", V(true)}, {"z", V(0.0)}, {"dir", V(2.0)},
             {"sheet", V(40.0)}, {"palette_sheet", V(41.0)}, {"palette", V(2.0)}, {"steed", V(0.0)},
             {"team", V(1.0)}, {"draw_partner", partner}});
  Bomber(4, {{"can_ground", V(true)}, {"can_interact", V(true)}, {"z", V(3.0)}, {"dir", V(0.0)},
             {"sheet", V(40.0)}, {"palette_sheet", V(41.0)}, {"palette", V(2.0)}, {"steed", V(0.0)},
             {"team", V(1.0)}, {"draw_partner", V(-4)}});
  Script("make_bombers_static", {V(false)}, Caller());
  EXPECT_EQ(Instance_Number(obj_bomber), 1);
  ASSERT_EQ(Instance_Number(obj_remote_bomber), 1);
  const V figure = Inst(Builtin("instance_find", {V(obj_remote_bomber), V(0)}));
  EXPECT_EQ(Field(figure, "player").Num(), 19);
  EXPECT_EQ(Field(figure, "dir").Num(), 2);
  EXPECT_EQ(Field(figure, "palette_sheet").Num(), 41);
  EXPECT_EQ(Field(figure, "spr").Num(), 1);
  EXPECT_EQ(Saw().spritesets, 1);
  EXPECT_EQ(Field(Inst(Field(partner, "target")), "player").Num(), 19);
  // Forced, the one in the air goes too.
  Script("make_bombers_static", {V(true)}, Caller());
  EXPECT_EQ(Instance_Number(obj_bomber), 0);
  EXPECT_EQ(Instance_Number(obj_remote_bomber), 2);
}

TEST_F(RenderTest, OfflineStartSpritesFaceTheStartDirectionOnFootAndRidersStartInThePose) {
  const V dirs = Builtin("ds_map_create", {});
  Builtin("ds_map_add", {dirs, V(40.0), V(1.0)});
  const V noidle = Builtin("ds_map_create", {});
  Builtin("ds_map_add", {noidle, V(40.0), V(1.0)});
  SetGlobal("db_sheet2dirstart", dirs);
  SetGlobal("db_sheet2noidlestart", noidle);
  const V walker = Bomber(0, {{"sheet", V(40.0)}, {"steed", V(0.0)}, {"dir", V(0.0)}, {"invincible", V(9.0)}});
  const V rider = Bomber(1, {{"sheet", V(40.0)}, {"steed", V(3.0)}, {"dir", V(0.0)}, {"invincible", V(9.0)}});
  const V plain = Bomber(2, {{"sheet", V(50.0)}, {"steed", V(0.0)}, {"dir", V(3.0)}, {"invincible", V(9.0)}});
  Script("set_up_bomber_start_sprites", {V(true)}, Caller());
  EXPECT_EQ(Field(walker, "dir").Num(), 1);
  EXPECT_EQ(Field(walker, "spr").Num(), 1);
  EXPECT_EQ(Field(walker, "frame").Num(), 0);
  EXPECT_EQ(Field(rider, "dir").Num(), 0);
  EXPECT_EQ(Field(rider, "spr").Num(), 3);
  EXPECT_EQ(Field(rider, "frame").Num(), 256);
  EXPECT_EQ(Field(plain, "dir").Num(), 3);
  EXPECT_EQ(Field(plain, "spr").Num(), 3);
  for (const V& b : {walker, rider, plain}) EXPECT_EQ(Field(b, "invincible").Num(), 0);
}

TEST_F(RenderTest, OnlineStartSpritesTurnRidersTooAndTheRouletteChoosesThePose) {
  SetGlobal("is_online_mode", V(true));
  const V online = NewInstance(obj_online);
  SetField(online, "start_seed", Array({1, 2, 3, 4, 5}));
  const V dirs = Builtin("ds_map_create", {});
  Builtin("ds_map_add", {dirs, V(40.0), V(1.0)});
  SetGlobal("db_sheet2dirstart", dirs);
  SetGlobal("db_sheet2noidlestart", Builtin("ds_map_create", {}));
  const V rider = Bomber(1, {{"sheet", V(40.0)}, {"steed", V(3.0)}, {"dir", V(0.0)}});
  const V mirror = NewInstance(obj_remote_bomber);
  SetField(mirror, "sheet", V(40.0));
  SetField(mirror, "dir", V(0.0));
  Script("set_up_bomber_start_sprites", {V(true)}, Caller());
  const double after = Builtin("random", {V(1)}).Num();
  Builtin("random_set_seed", {V(3)});
  EXPECT_EQ(Builtin("random", {V(1)}).Num(), after);
  for (const V& b : {rider, mirror}) {
    EXPECT_EQ(Field(b, "dir").Num(), 1);
    EXPECT_EQ(Field(b, "spr").Num(), 63);
    EXPECT_EQ(Field(b, "frame").Num(), 0);
  }
}

}  // namespace
