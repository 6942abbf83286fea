// Pushing the occupants of a tile off it: bombs, items, NPCs, soft blocks,
// bombers (now or, when busy, later) and the markers of returning bombers.
#include <algorithm>

#include "MovementFixture.h"
#include "support/BomberCoreGlobals.h"
#include "game/core/Movement.h"
#include "game/core/TileKinds.h"

// Launch scripts handed to the pushes: they record who flew which way.
QTX_SCRIPT_FILE(push_test_launches)
QTX_BUILTIN_VAR(id);
QTX_SELF(midair_throw_type);
QTX_SCRIPT(push_test_launch) {
  MovementTest::Calls().push_back({"launch", {V(id).Num(), arg(0).Num()}});
  midair_throw_type = 7;
  return V();
}
QTX_SCRIPT(push_test_heavy_launch) {
  MovementTest::Calls().push_back({"heavy", {V(id).Num(), arg(0).Num()}});
  return V();
}

namespace {

class PushTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    qtx::SetStubStandIn("netsec_item_inst_register", [] { return Record("register"); });
    // A knocked-out bomber forced off its tile under automatic respawn
    // goes to tile (9, 2); who asked, in which direction, is recorded.
    qtx::SetStubStandIn("tilesy_get_new_respawn_position", [] {
      Calls().push_back({"respawn", {static_cast<double>(InstanceOf(qtx::self())->i_id), qtx::arg(2).Num()}});
      return Array({9, 2});
    });
    SetBomberCoreGlobals();
    qtx::SetStubStandIn("bmbr_lerp_to_nearest_safe_tile", [] { return Record("lerp"); });
    qtx::SetStubStandIn("bmbr_lerp_to_nearest_safe_tile_impl", [] { return Record("lerp_impl"); });
  }
  void TearDown() override {
    for (const char* name : {"netsec_item_inst_register", "tilesy_get_new_respawn_position", "bmbr_lerp_to_nearest_safe_tile",
                             "bmbr_lerp_to_nearest_safe_tile_impl"})
      qtx::SetStubStandIn(name, nullptr);
    MovementTest::TearDown();
  }

 public:
  static double Id(const V& inst) { return InstanceOf(inst)->i_id; }
  // An object lying on tile (gx, gy) of the object layer as kind.
  static V OnTile(int32_t object, int kind, int gx, int gy) {
    V o = Flyer(object, gx * 16, gy * 16);
    SetTile("tile_map_kind2", gx, gy, V(kind));
    SetTile("tile_map_object2", gx, gy, o);
    return o;
  }
  static V Launch() { return Ref("push_test_launch"); }
  // A soft block burning at (at, at), with the time step its simulated
  // parent gives it.
  static V DyingSoft(double at) {
    V dying = NewAt(obj_dying_soft, at, at);
    InstanceOf(dying)->SetSpriteIndex(960);
    SetField(dying, "dt", V(1.0));
    return dying;
  }
  static std::vector<std::vector<double>> Sorted(std::vector<std::vector<double>> calls) {
    std::sort(calls.begin(), calls.end());
    return calls;
  }
  // A bomber on tile (gx, gy), standing, facing dir.
  static V Bomber(int gx, int gy, double dir) {
    V b = Flyer(obj_bomber, gx * 16, gy * 16);
    SetField(b, "state", V(-1.0));
    SetField(b, "impervious", V(false));
    SetField(b, "can_ground", V(true));
    SetField(b, "can_wall_pass", V(false));
    SetField(b, "dir", V(dir));
    SetField(b, "timer", V(0.0));
    SetField(b, "buffered_push_off_tile", V(-1));
    return b;
  }
};

TEST_F(PushTest, BombsFlyWithTheirLaunchOrStayWhenHeavyAndSpared) {
  V plain = OnTile(obj_bomb, 512, 3, 3), heavy = OnTile(obj_bomb, 512, 5, 3);
  SetField(heavy, "pr_heavy", V(true));
  SetField(plain, "midair_last_dir", V(2.0));
  // Negative: the bomb's last direction; marked thrown after the launch.
  Script("push_bomb_off_the_tile", {V(3), V(3), V(-1), Launch(), V(false), V(-1), V(true)});
  EXPECT_EQ(CallsOf("launch"), (std::vector<std::vector<double>>{{Id(plain), 2}}));
  EXPECT_EQ(Num(plain, "midair_throw_type"), 1);
  // A heavy bomb: spared, then with its own launch, then with the plain one.
  Script("push_bomb_off_the_tile", {V(5), V(3), V(1), Launch(), V(true), Ref("push_test_heavy_launch")});
  EXPECT_TRUE(CallsOf("heavy").empty());
  Script("push_bomb_off_the_tile", {V(5), V(3), V(1), Launch(), V(false), Ref("push_test_heavy_launch")});
  EXPECT_EQ(CallsOf("heavy"), (std::vector<std::vector<double>>{{Id(heavy), 1}}));
  Script("push_bomb_off_the_tile", {V(5), V(3), V(0), Launch()});
  EXPECT_EQ(CallsOf("launch").back(), (std::vector<double>{Id(heavy), 0}));
  EXPECT_EQ(Num(heavy, "midair_throw_type"), 7);
  // Without a last direction one is drawn; an item's kind is no bomb.
  SetField(plain, "midair_last_dir", V(-1.0));
  Script("push_bomb_off_the_tile", {V(3), V(3), V(-2), Launch()});
  const double drawn = CallsOf("launch").back()[1];
  EXPECT_TRUE(drawn >= 0 && drawn <= 3 && drawn == static_cast<int>(drawn));
  const size_t before = Calls().size();
  SetTile("tile_map_kind2", 3, 3, V(514));
  Script("push_bomb_off_the_tile", {V(3), V(3), V(1), Launch()});
  SetTile("tile_map_kind2", 3, 3, V(512));
  Builtin("instance_destroy", {plain});
  Script("push_bomb_off_the_tile", {V(3), V(3), V(1), Launch()});
  EXPECT_EQ(Calls().size(), before);
}

TEST_F(PushTest, AnItemJustRevealedIsSetGoingBeforeItFlies) {
  V fresh = OnTile(obj_item, 514, 4, 4), lying = OnTile(obj_item, 514, 6, 4);
  SetField(fresh, "state", V(0.0));
  SetField(lying, "state", V(1.0));
  SetField(lying, "timer", V(9.0));
  Script("push_item_off_the_tile", {V(4), V(4), V(-1), Launch()});
  Script("push_item_off_the_tile", {V(6), V(4), V(3), Launch()});
  EXPECT_EQ(Num(fresh, "state"), 1);
  EXPECT_EQ(Num(fresh, "depth_update"), 1);
  EXPECT_EQ(Num(fresh, "timer"), 0);
  EXPECT_EQ(Num(lying, "timer"), 9);
  EXPECT_EQ(CallsOf("register").size(), 1u);
  EXPECT_EQ(CallsOf("launch"), (std::vector<std::vector<double>>{{Id(fresh), -1}, {Id(lying), 3}}));
}

TEST_F(PushTest, EveryGroundedInteractingNpcOnTheTileIsPushed) {
  std::vector<V> npcs;
  for (int i = 0; i < 3; ++i) {
    V n = Flyer(obj_npc, 64, 64);
    SetField(n, "can_ground", V(true));
    SetField(n, "can_interact", V(true));
    SetField(n, "midair_last_dir", V(static_cast<double>(i)));
    npcs.push_back(n);
  }
  SetField(npcs[2], "can_interact", V(false));
  Script("push_npc_off_the_tile", {V(4), V(4), V(-1), Launch()});
  // In the engine's instance order, each with its own direction.
  EXPECT_EQ(Sorted(CallsOf("launch")), (std::vector<std::vector<double>>{{Id(npcs[0]), 0}, {Id(npcs[1]), 1}}));
  Calls().clear();
  Script("push_npc_off_the_tile", {V(4), V(5), V(2), Launch()});
  EXPECT_TRUE(CallsOf("launch").empty());
}

TEST_F(PushTest, ASoftBlockFliesOffAsAGrabbedSoftBlock) {
  Script("push_soft_off_the_tile", {V(4), V(4), V(1), Launch()});
  EXPECT_EQ(Instance_Number(obj_grabbed_soft), 0);
  SetTile("tile_map_kind1", 4, 4, V(static_cast<double>(TILE_SOFT)));
  Script("push_soft_off_the_tile", {V(4), V(4), V(1), Launch()});
  Script("push_soft_off_the_tile", {V(4), V(4), V(-1), Launch()});
  ASSERT_EQ(Instance_Number(obj_grabbed_soft), 2);
  V flying = Nth(obj_grabbed_soft, 0);
  EXPECT_EQ(X(flying), 64);
  EXPECT_EQ(Y(flying), 64);
  const auto launches = CallsOf("launch");
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0][1], 1);
  EXPECT_TRUE(launches[1][1] >= 0 && launches[1][1] <= 3);
}

TEST_F(PushTest, TheDyingSoftBlockIsLookedForAtTheTileCentre) {
  // One block reaches from the centre (+8) of tile (4, 4) down and right,
  // the other from above and left up to it: the centre is the only point
  // that both hold, and each is found there: its burn ends at once, the
  // tile is left empty and nothing flies.
  for (double corner : {64.0 + 8, 64.0 - 7}) {
    SetTile("tile_map_kind1", 4, 4, V(static_cast<double>(TILE_SOFT)));
    V dying = DyingSoft(corner);
    Script("push_soft_off_the_tile", {V(4), V(4), V(1), Launch()});
    EXPECT_FALSE(Alive(dying)) << corner;
    EXPECT_EQ(V(Global("tile_map_kind1")[4][4]).Num(), 0) << corner;
    EXPECT_EQ(Instance_Number(obj_grabbed_soft), 0) << corner;
    if (Alive(dying)) Builtin("instance_destroy", {dying});
  }
  // Off the centre it is not found, and the soft block flies.
  SetTile("tile_map_kind1", 4, 4, V(static_cast<double>(TILE_SOFT)));
  V aside = DyingSoft(64.0 + 9);
  Script("push_soft_off_the_tile", {V(4), V(4), V(1), Launch()});
  EXPECT_TRUE(Alive(aside));
  EXPECT_EQ(Instance_Number(obj_grabbed_soft), 1);
}

TEST_F(PushTest, OnlyBombersThatMayBePushedArePushedInTheirChosenDirection) {
  V standing = Bomber(4, 4, 3), ko = Bomber(4, 4, 0), proof = Bomber(4, 4, 0), filler = Bomber(4, 4, 0),
    elsewhere = Bomber(5, 4, 0), jumping = Bomber(4, 4, 0);
  SetField(ko, "state", Ref("bmbr_state_ko"));
  SetField(proof, "impervious", V(true));
  SetField(filler, "state", Ref("bmbr_state_filler"));
  SetField(jumping, "can_ground", V(false));
  SetField(jumping, "invincible", V(0.0));
  // Violence -1: no harm, and bombers in the air stay.
  Script("push_player_off_the_tile", {V(4), V(4), V(-1), Launch(), V(-1)});
  EXPECT_EQ(CallsOf("launch"), (std::vector<std::vector<double>>{{Id(standing), 3}}));
  EXPECT_EQ(Num(standing, "state"), Ref("bmbr_state_air").Num());
  EXPECT_EQ(Num(jumping, "state"), -1);
  // Under automatic respawn the knocked-out bomber goes too, to a respawn
  // tile; the hurt one is knocked out and goes there as well; -2 spares a
  // bomber that walks through soft blocks.
  Calls().clear();
  SetGlobal("player_auto_respawn", V(true));
  SetField(standing, "can_wall_pass", V(true));
  SetField(standing, "state", V(-1.0));
  Script("push_player_off_the_tile", {V(4), V(4), V(-2), Launch(), V(1)});
  EXPECT_TRUE(CallsOf("launch").empty());
  EXPECT_EQ(Sorted(CallsOf("respawn")), (std::vector<std::vector<double>>{{Id(ko), 0}, {Id(jumping), 0}}));
  EXPECT_EQ(Num(jumping, "state"), Ref("bmbr_state_ko").Num());
  EXPECT_EQ(X(jumping), 144);
  EXPECT_EQ(Num(standing, "state"), -1);
  // A direction of its own; the two on their respawn tile are no longer
  // on this one.
  Calls().clear();
  Script("push_player_off_the_tile", {V(4), V(4), V(2), Launch(), V(0)});
  EXPECT_EQ(CallsOf("launch"), (std::vector<std::vector<double>>{{Id(standing), 2}}));
  EXPECT_TRUE(CallsOf("respawn").empty());
  (void)elsewhere;
}

TEST_F(PushTest, ABusyBomberKeepsThePushAndCarriesItOutLaterFacingItsNewWay) {
  struct Busy {
    const char* state;
    double z, timer;
    bool stored;
  };
  const Busy cases[] = {
      {"bmbr_state_rocket", 5, 0, true},         {"bmbr_state_rocket", 0, 0, false},
      {"bmbr_state_get_zizir", 0, 0, true},      {"bmbr_state_zizir_robo_launch", 0, 0, true},
      {"bmbr_state_detonator", 0, 23, true},     {"bmbr_state_detonator", 0, 24, false},
      {"bmbr_state_online_get_zizir", 0, 0, true},
  };
  for (const Busy& c : cases) {
    Calls().clear();
    V b = Bomber(4, 4, 1);
    SetField(b, "state", Ref(c.state));
    SetField(b, "z", V(c.z));
    SetField(b, "timer", V(c.timer));
    Script("push_player_off_the_tile", {V(4), V(4), V(-1), Launch(), V(1)});
    EXPECT_EQ(static_cast<bool>(Run("push_player_off_the_tile_buffered_peek", b)), c.stored) << c.state;
    EXPECT_EQ(CallsOf("launch").size(), c.stored ? 0u : 1u) << c.state;
    if (c.stored) {
      V push = Field(b, "buffered_push_off_tile");
      EXPECT_EQ(Builtin("variable_struct_get", {push, Str("dir")}).Num(), -1);
      EXPECT_EQ(Builtin("variable_struct_get", {push, Str("violent")}).Num(), 1);
      SetField(b, "dir", V(2.0));
      EXPECT_TRUE(static_cast<bool>(Run("push_player_off_the_tile_buffered", b)));
      EXPECT_EQ(CallsOf("launch"), (std::vector<std::vector<double>>{{Id(b), 2}})) << c.state;
      EXPECT_EQ(Num(b, "buffered_push_off_tile"), -1);
    }
    EXPECT_FALSE(static_cast<bool>(Run("push_player_off_the_tile_buffered", b)));
    Builtin("instance_destroy", {b});
  }
}

TEST_F(PushTest, AKeptPushSparesAWallPasserAndAKeptJumpGoesToTheSafeTile) {
  V b = Bomber(4, 4, 1);
  SetField(b, "state", Ref("bmbr_state_get_zizir"));
  Script("push_player_off_the_tile", {V(4), V(4), V(-2), Launch(), V(0)});
  SetField(b, "can_wall_pass", V(true));
  EXPECT_TRUE(static_cast<bool>(Run("push_player_off_the_tile_buffered", b)));
  EXPECT_TRUE(CallsOf("launch").empty());
  // The safe-tile jump kept with launch -999; a knock-out lands it.
  Script("push_player_off_the_tile", {V(4), V(4), V(-1), V(-999), V(1)});
  SetField(b, "state", Ref("bmbr_state_ko"));
  SetField(b, "z", V(6.0));
  EXPECT_TRUE(static_cast<bool>(Run("push_player_off_the_tile_buffered", b)));
  EXPECT_EQ(CallsOf("lerp_impl"), (std::vector<std::vector<double>>{{1}}));
  EXPECT_EQ(Num(b, "z"), 0);
  // The lerp push asks every bomber on the tile to jump.
  Script("push_player_off_the_tile_lerp", {V(4), V(4), V(1)});
  Script("push_player_off_the_tile_lerp", {V(3), V(4), V(1)});
  EXPECT_EQ(CallsOf("lerp"), (std::vector<std::vector<double>>{{1}}));
}

TEST_F(PushTest, RespawnMarkersJumpThreeTilesForTheThreeTileHopAndOneOtherwise) {
  V marker = NewAt(obj_respawn_anticipation, 66, 63);
  SetField(marker, "dir", V(0.0));
  Script("push_player_off_the_tile", {V(4), V(4), V(-1), Ref("midair_launch_3tilehop_arc"), V(0)});
  EXPECT_EQ(X(marker), 66);
  EXPECT_EQ(Y(marker), 63 + 48);
  Place(marker, 66, 63);
  Script("push_player_off_the_tile", {V(4), V(4), V(1), Ref("midair_launch_4tilehop_arc"), V(0)});
  EXPECT_EQ(X(marker), 66 + 16);
  Script("push_player_off_the_tile", {V(1), V(1), V(1), Launch(), V(0)});
  EXPECT_EQ(X(marker), 66 + 16);
}

}  // namespace
