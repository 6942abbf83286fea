// The flight variables, the launch arcs, passages through the stage edge
// and between zones, the flight step and the touchdown of airborne objects.
#include <cmath>

#include "MovementFixture.h"
#include "game/core/Movement.h"
#include "VU_Raveru/Files/Object/Instance.h"

namespace {

using FlightTest = MovementTest;

// The records of a bomb's action history, as numbers.
std::vector<std::vector<double>> Actions(const V& bomb) {
  std::vector<std::vector<double>> out;
  const V list = MovementTest::Field(bomb, "action_list");
  const int n = MovementTest::Builtin("ds_list_size", {list}).Int();
  for (int i = 0; i < n; ++i) {
    const V record = MovementTest::Builtin("ds_list_find_value", {list, V(i)});
    std::vector<double> row;
    for (int j = 0; j < MovementTest::Builtin("array_length", {record}).Int(); ++j) row.push_back(record[j].Num());
    out.push_back(row);
  }
  return out;
}

struct Default {
  const char* name;
  double value;
};

TEST_F(FlightTest, FlightVariablesStartAtRestWithTheirDefaults) {
  SetGlobal("timer_delta", V(0.75));
  V bomb = NewAt(obj_bomb, 32, 32);
  Run("midair_init", bomb);
  const Default defaults[] = {
      {"dt", 0.75},          {"xs", 0},          {"ys", 0},          {"zs", 0},
      {"z", 0},              {"z_scalar", 1},    {"midair_throw_type", 0},
      {"midair_peak_z", 1},  {"midair_reflected", 0},                {"midair_land_lag", 0},
      {"midair_bounces", 0}, {"midair_bounces_max", 3},              {"midair_pr_bouncy", 0},
      {"midair_pr_light", 0}, {"midair_pr_light_normal_hop", 0},     {"midair_scr_landontop", -1},
      {"midair_scr_launch", -1}, {"midair_scr_land", -1},            {"midair_last_dir", -1},
  };
  for (const Default& d : defaults) EXPECT_EQ(Num(bomb, d.name), d.value) << d.name;
  for (const char* flag : {"midair_mode", "midair_1tile_hop", "midair_ignore_low_gravity", "midair_wrapped",
                           "midair_force_bounce", "midair_force_end", "midair_juggle"}) {
    EXPECT_EQ(Field(bomb, flag).Kind(), static_cast<uint32_t>(VALUE_BOOL)) << flag;
    EXPECT_FALSE(Truth(bomb, flag)) << flag;
  }
  EXPECT_EQ(Field(bomb, "midair_throw_type").Kind(), static_cast<uint32_t>(VALUE_INT32));
  EXPECT_EQ(Num(bomb, "midair_scr_accessible"), Ref("accessible_bomb").Num());
}

// --- launch arcs ----------------------------------------------------------------

enum Kind { kBomb, kItem, kLight, kLightHop };
struct Arc {
  const char* script;
  Kind kind;
  bool lowGravity;
  double dir;
  double xs, ys, zs, z;
};

V Launched(MovementTest& t, const Arc& a) {
  V o = MovementTest::Flyer(a.kind == kItem ? obj_item : obj_bomb, 112, 96);
  (void)t;
  if (a.kind == kLight || a.kind == kLightHop) MovementTest::SetField(o, "midair_pr_light", V(1.0));
  if (a.kind == kLightHop) MovementTest::SetField(o, "midair_pr_light_normal_hop", V(1.0));
  MovementTest::SetGlobal("low_gravity_mode", V(a.lowGravity));
  MovementTest::Run(a.script, o, {V(a.dir)});
  return o;
}

TEST_F(FlightTest, EachArcTakesTheSpeedsOfItsCaseAndDirection) {
  const Arc arcs[] = {
      {"midair_launch_1tilehop_arc", kBomb, false, 1, 2.2, 0, 1.5, 0},
      {"midair_launch_1tilehop_arc", kItem, false, 1, 2.75, 0, 0.25, 1},
      {"midair_launch_1tilehop_arc", kItem, true, 1, 0.8, 0, 2, 0},
      {"midair_launch_1tilehop_arc", kLight, false, 3, -1.6, 0, 2, 0},
      {"midair_launch_1tilehop_arc", kLightHop, false, 2, 0, -0.8, 2, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, 0, 0, 2.28, 4.95, 0},
      {"midair_launch_3tilehop_arc", kItem, false, 0, 0, 4, 2.5, 2},
      {"midair_launch_3tilehop_arc", kLight, false, 1, 2.22, 0, 3.79, 0},
      {"midair_launch_3tilehop_arc", kLightHop, false, 1, 1.6, 0, 3.14, 0},
      {"midair_launch_4tilehop_arc", kBomb, false, 1, 3.04, 0, 4.95, 0},
      {"midair_launch_4tilehop_arc", kItem, false, 1, 6, 0, 3, 1},
      {"midair_launch_4tilehop_arc", kLight, false, 1, 2.96, 0, 3.79, 0},
      {"midair_launch_4tilehop_arc", kLightHop, false, 1, 1.6 * 4 / 3, 0, 3.14, 0},
      {"midair_launch_juggle_arc", kLight, false, 1, 1.8, 0, 3.8, 0},
      {"midair_launch_seesaw_arc", kBomb, false, 1, 3.7, 0, 6.2, 0},
      {"midair_launch_seesaw_arc", kLightHop, false, 1, 2.24, 0, 4.55, 0},
      {"midair_launch_spring_arc", kBomb, false, 1, 2, 0, 7.5, 1},
      {"midair_launch_spring_arc", kLight, false, 1, 2.05, 0, 5, 1},
      // Directions: negative ones go down, the rest round and wrap.
      {"midair_launch_3tilehop_arc", kBomb, false, -1, 0, 2.28, 4.95, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, -3, 0, 2.28, 4.95, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, 4, 0, 2.28, 4.95, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, 5, 2.28, 0, 4.95, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, 7, -2.28, 0, 4.95, 0},
      {"midair_launch_3tilehop_arc", kBomb, false, 2.4, 0, -2.28, 4.95, 0},
  };
  for (const Arc& a : arcs) {
    V o = Launched(*this, a);
    const std::string what = std::string(a.script) + " kind " + std::to_string(a.kind) + " dir " + std::to_string(a.dir);
    EXPECT_NEAR(Num(o, "xs"), a.xs, 1e-9) << what;
    EXPECT_NEAR(Num(o, "ys"), a.ys, 1e-9) << what;
    EXPECT_NEAR(Num(o, "zs"), a.zs, 1e-9) << what;
    EXPECT_EQ(Num(o, "z"), a.z) << what;
    EXPECT_TRUE(Truth(o, "midair_mode")) << what;
    EXPECT_EQ(Num(o, "midair_force_end"), -1) << what;
    EXPECT_EQ(Truth(o, "midair_1tile_hop"), std::string(a.script) == "midair_launch_1tilehop_arc") << what;
    const bool flat = std::string(a.script) == "midair_launch_seesaw_arc" || std::string(a.script) == "midair_launch_spring_arc";
    EXPECT_EQ(Num(o, "z_scalar"), flat ? 0.75 : 1) << what;
  }
}

TEST_F(FlightTest, ItemsTrailOnlyOnTheirOwnHopsAndTheCrumbleBombJugglesHigher) {
  V item = Launched(*this, {"midair_launch_3tilehop_arc", kItem, false, 1, 0, 0, 0, 0});
  EXPECT_EQ(Num(item, "leave_trail"), 2);
  Run("midair_launch_seesaw_arc", item, {V(1)});
  EXPECT_EQ(Num(item, "leave_trail"), 0);
  V crumble = Flyer(obj_bomb, 112, 96);
  SetField(crumble, "pr_crumble", V(true));
  Run("midair_launch_juggle_arc", crumble, {V(1)});
  EXPECT_EQ(Num(crumble, "xs"), 2.04);
  EXPECT_EQ(Num(crumble, "zs"), 5);
  EXPECT_TRUE(Truth(crumble, "midair_juggle"));
  // Once flying it juggles like anything else.
  Run("midair_launch_juggle_arc", crumble, {V(1)});
  EXPECT_EQ(Num(crumble, "xs"), 1.8);
}

TEST_F(FlightTest, OnlyANewFlightRunsTheLaunchHookAndAFlyingBombRecordsItsHop) {
  qtx::SetStubStandIn("sfx_play_ex", [] { return Record("hook"); });
  V bomb = Flyer(obj_bomb, 112, 96);
  SetField(bomb, "action_list", Builtin("ds_list_create", {}));  // online: its action history
  SetField(bomb, "midair_scr_launch", Ref("sfx_play_ex"));
  Run("midair_launch_3tilehop_arc", bomb, {V(1)});
  EXPECT_EQ(CallsOf("hook").size(), 1u);
  SetField(bomb, "midair_throw_type", V(5));
  SetField(bomb, "midair_peak_z", V(30.0));
  Run("midair_launch_1tilehop_arc", bomb, {V(3)});
  EXPECT_EQ(CallsOf("hook").size(), 1u);
  EXPECT_EQ(Num(bomb, "midair_throw_type"), 5);
  EXPECT_EQ(Num(bomb, "midair_peak_z"), 30);
  EXPECT_EQ(Actions(bomb), (std::vector<std::vector<double>>{{3, -2.2, 0, 1.5}}));
  // A flying item registers nothing.
  V item = Flyer(obj_item, 112, 96);
  SetField(item, "action_list", Builtin("ds_list_create", {}));
  Run("midair_launch_3tilehop_arc", item, {V(1)});
  Run("midair_launch_1tilehop_arc", item, {V(1)});
  EXPECT_TRUE(Actions(item).empty());
  EXPECT_EQ(Actions(bomb).size(), 1u);
  qtx::SetStubStandIn("sfx_play_ex", nullptr);
}

TEST_F(FlightTest, ACustomLaunchFliesWithTheSpeedsOfTheLightnessAfterItsHook) {
  // The hook makes the object light: the light speeds win.
  qtx::SetStubStandIn("sfx_play_ex", [] {
    dot(qtx::self(), qtx::SelfVar("midair_pr_light")) = V(1.0);
    return V();
  });
  V bomb = Flyer(obj_bomb, 112, 96);
  SetField(bomb, "midair_scr_launch", Ref("sfx_play_ex"));
  SetField(bomb, "midair_peak_z", V(30.0));
  Run("midair_launch_custom_arc", bomb, {V(5.0), V(1.0), V(2.0), V(3.0), V(4.0), V(5.0), V(6.0)});
  EXPECT_EQ(Num(bomb, "z"), 5);
  EXPECT_EQ(Num(bomb, "xs"), 4);
  EXPECT_EQ(Num(bomb, "ys"), 5);
  EXPECT_EQ(Num(bomb, "zs"), 6);
  EXPECT_EQ(Num(bomb, "midair_peak_z"), 1);
  qtx::SetStubStandIn("sfx_play_ex", nullptr);
}

struct Flight {
  const char* script;
  Kind kind;
  int steps;
  double distance;
  double tiles;
};

TEST_F(FlightTest, ArcsComeDownOnTheTilesTheyAreMadeFor) {
  const Flight flights[] = {
      {"midair_launch_3tilehop_arc", kBomb, 21, 48 - 2.28, 3},
      {"midair_launch_4tilehop_arc", kBomb, 21, 64 - 3.04, 4},
      {"midair_launch_3tilehop_arc", kLightHop, 30, 48 - 1.6, 3},
      {"midair_launch_seesaw_arc", kBomb, 26, 96 - 3.7, 6},
      {"midair_launch_spring_arc", kBomb, 32, 64 - 2, 4},
      {"midair_launch_1tilehop_arc", kLightHop, 20, 16, 1},
      {"midair_launch_1tilehop_arc", kLight, 20, 32, 2},
      {"midair_launch_1tilehop_arc", kItem, 4, 11, 1},
  };
  for (const Flight& f : flights) {
    V o = Launched(*this, {f.script, f.kind, false, 1, 0, 0, 0, 0});
    const double x0 = X(o);
    EXPECT_EQ(FlyUntilDown(o), f.steps) << f.script << " " << f.kind;
    // Steered flights end one step short of the grid point (the look-ahead
    // runs in the touchdown step too); all end on their tile.
    EXPECT_NEAR(X(o) - x0, f.distance, 1e-4) << f.script << " " << f.kind;
    EXPECT_EQ(std::round(X(o) / 16) - std::round(x0 / 16), f.tiles) << f.script << " " << f.kind;
    EXPECT_EQ(Y(o), 96) << f.script;
    EXPECT_FALSE(Truth(o, "midair_mode"));
    EXPECT_EQ(Num(o, "z_scalar"), 1);
    EXPECT_EQ(Num(o, "xs"), 0);
    Builtin("instance_destroy", {o});
  }
}

// --- passages ---------------------------------------------------------------------

TEST_F(FlightTest, PassagesCarryObjectsThroughTheEdgeAndBetweenZones) {
  // Layer 0 at (3, 6) leads through the edge to (10, 6); the block layer
  // there is a zone passage one tile down and 16 up; the object layer of
  // (10, 7) a zone passage once more, tested at the place reached.
  SetTile("tile_map_kind0", 3, 6, V(768));
  SetTile("tile_map_param0", 3, 6, V(0));
  SetPassage(0, 112, 0, 0, true);
  SetTile("tile_map_kind1", 10, 6, V(768));
  SetTile("tile_map_param1", 10, 6, V(5));
  SetPassage(5, 0, 16, 16, false);
  SetTile("tile_map_kind2", 10, 7, V(768));
  SetTile("tile_map_param2", 10, 7, V(6));
  SetPassage(6, -16, 0, 0, false);
  V bomb = Flyer(obj_bomb, 48, 96);
  SetField(bomb, "z_scalar", V(2.0));
  EXPECT_TRUE(static_cast<bool>(Run("move_object_wrap_n_zones", bomb)));
  EXPECT_EQ(X(bomb), 144);
  EXPECT_EQ(Y(bomb), 112);
  EXPECT_EQ(Num(bomb, "z"), 8);  // 16 / z_scalar
  // A zone passage alone answers false; without z_scalar the height moves whole.
  V other = Flyer(obj_bomber, 160, 96);
  SetField(other, "z_scalar", V(0.0));
  EXPECT_FALSE(static_cast<bool>(Run("move_object_wrap_n_zones", other)));
  EXPECT_EQ(Num(other, "z"), 16);
  EXPECT_EQ(X(other), 144);
  // A juggled bomb comes out a tile further in its flying direction.
  V juggled = Flyer(obj_bomb, 48, 96);
  SetField(juggled, "midair_juggle", V(true));
  SetField(juggled, "midair_last_dir", V(1.0));
  SetTile("tile_map_kind1", 10, 6, V(0));
  Run("move_object_wrap_n_zones", juggled);
  EXPECT_EQ(X(juggled), 176);
  // A cell without a passage leaves the object and answers false.
  V still = Flyer(obj_bomb, 32, 32);
  EXPECT_FALSE(static_cast<bool>(Run("move_object_wrap_n_zones", still)));
  EXPECT_EQ(X(still), 32);
}

TEST_F(FlightTest, AnObjectLeftAboveTheFloorWithoutAStateFalls) {
  V bomb = Flyer(obj_bomb, 32, 32);
  SetField(bomb, "state", V(-1.0));
  SetField(bomb, "z", V(10.0));
  SetField(bomb, "midair_last_dir", V(3.0));
  Run("move_object_wrap_n_zones", bomb);
  EXPECT_TRUE(Truth(bomb, "midair_mode"));
  EXPECT_EQ(Num(bomb, "z"), 11);
  EXPECT_NEAR(Num(bomb, "xs"), -0.01, 1e-12);
  EXPECT_EQ(Num(bomb, "zs"), 0);
  // A resting item falls only in its state 1; a flying bomb not at all.
  V item = Flyer(obj_item, 32, 32);
  SetField(item, "z", V(10.0));
  SetField(item, "state", V(2.0));
  Run("move_object_wrap_n_zones", item);
  EXPECT_FALSE(Truth(item, "midair_mode"));
  SetField(item, "state", V(1.0));
  Run("move_object_wrap_n_zones", item);
  EXPECT_TRUE(Truth(item, "midair_mode"));
  EXPECT_GE(Num(item, "midair_last_dir"), 0);
  V flying = Flyer(obj_bomb, 32, 32);
  SetField(flying, "z", V(10.0));
  Run("move_object_wrap_n_zones", flying);
  EXPECT_FALSE(Truth(flying, "midair_mode"));
}

TEST_F(FlightTest, MovingARevengeBorderSideMakesOneMoverFromItsCurrentPlace) {
  SetGlobal("revenge_border_d", V(400.0));
  SetGlobal("revenge_border_r", V(300.0));
  SetGlobal("revenge_border_u", V(40.0));
  SetGlobal("revenge_border_l", V(30.0));
  Script("move_revenge_boundary", {V(1), V(200), V(60)});
  Script("move_revenge_boundary", {V(2), V(80), V(10)});
  ASSERT_EQ(Instance_Number(obj_revenge_mover), 2);
  V first = Nth(obj_revenge_mover, 0);
  V second = Nth(obj_revenge_mover, 1);
  if (Num(first, "boundary") != 1) std::swap(first, second);
  EXPECT_EQ(Num(first, "v1"), 300);
  EXPECT_EQ(Num(first, "v2"), 200);
  EXPECT_EQ(Num(first, "time"), 60);
  EXPECT_EQ(Num(second, "v1"), 40);
}

// --- the flight step ----------------------------------------------------------------

TEST_F(FlightTest, ParkedAndLaggingObjectsWait) {
  V bomb = Flyer(obj_bomb, 32, 32);
  SetField(bomb, "z", V(9999.0));
  SetField(bomb, "midair_land_lag", V(0.5));
  SetField(bomb, "midair_1tile_hop", V(true));
  SetField(bomb, "xs", V(2.0));
  EXPECT_FALSE(static_cast<bool>(Run("midair_behave", bomb)));
  EXPECT_EQ(Num(bomb, "midair_land_lag"), 0.5);
  SetField(bomb, "z", V(20.0));
  Run("midair_behave", bomb);
  EXPECT_EQ(Num(bomb, "midair_land_lag"), 0);
  EXPECT_EQ(X(bomb), 32);
  Run("midair_behave", bomb);
  EXPECT_EQ(X(bomb), 34);
}

TEST_F(FlightTest, AnEdgeCrossingFlashesOnceAndASecondOneRemovesTheBomb) {
  SetTile("tile_map_kind0", 2, 6, V(768));
  SetTile("tile_map_param0", 2, 6, V(3));
  SetPassage(3, 160, 0, 0, true);
  V bomb = Flyer(obj_bomb, 32, 96);
  Run("midair_launch_3tilehop_arc", bomb, {V(1)});
  Run("midair_behave", bomb);
  EXPECT_NEAR(X(bomb), 192 + 2.28, 1e-4);
  EXPECT_TRUE(Truth(bomb, "midair_wrapped"));
  ASSERT_EQ(Instance_Number(obj_midair_fx), 2);
  V flash = Nth(obj_midair_fx, 0);
  EXPECT_EQ(InstanceOf(flash)->sprite_index, 960);
  EXPECT_EQ(Num(flash, "an_speed"), 1);
  // Back over the passage in the same flight: gone with a poof.
  Place(bomb, 32, 96);
  Run("midair_behave", bomb);
  EXPECT_FALSE(Alive(bomb));
  EXPECT_EQ(Instance_Number(obj_midair_fx), 3);
  // A hyper target item crosses again and again.
  V item = Flyer(obj_item, 32, 96);
  SetField(item, "item", V(126));
  Run("midair_launch_3tilehop_arc", item, {V(1)});
  for (int i = 0; i < 3; ++i) {
    Place(item, 32, 96);
    Run("midair_behave", item);
    EXPECT_TRUE(Alive(item));
  }
}

TEST_F(FlightTest, BombsMayNotCrossWhileTheControllerLocksTheEdge) {
  SetTile("tile_map_kind0", 2, 6, V(768));
  SetPassage(0, 160, 0, 0, true);
  V control = NewAt(obj_control, 0, 0);
  SetField(control, "bomb_wrap_lock", V(30.0));
  V bomb = Flyer(obj_bomb, 32, 96);
  Run("midair_launch_3tilehop_arc", bomb, {V(1)});
  InstanceOf(bomb)->m_instFlags &= ~INSTFLAG_VISIBLE;
  Run("midair_behave", bomb);
  EXPECT_FALSE(Alive(bomb));
  EXPECT_EQ(Instance_Number(obj_midair_fx), 0);
}

TEST_F(FlightTest, TheNoVerticalWrapHookSparesBombersAndFlatFlights) {
  V steep = Flyer(obj_bomb, 32, 32), flat = Flyer(obj_bomb, 32, 32), bomber = Flyer(obj_bomber, 32, 32);
  for (const V& o : {steep, bomber}) {
    SetField(o, "xs", V(1.0));
    SetField(o, "ys", V(3.0));
  }
  SetField(flat, "xs", V(3.0));
  SetField(flat, "ys", V(1.0));
  for (const V& o : {steep, flat, bomber}) Script("midair_wrap_additional_no_vert_wrap", {o});
  EXPECT_TRUE(Truth(steep, "midair_wrapped"));
  EXPECT_FALSE(Truth(flat, "midair_wrapped"));
  EXPECT_FALSE(Truth(bomber, "midair_wrapped"));
}

TEST_F(FlightTest, DeflectorTilesTurnFlyersAndTheFourthDeflectionRemovesABomb) {
  SetTile("tile_map_kind0", 5, 6, V(277));
  SetTile("tile_map_dir0", 5, 6, V(-1));
  V bomb = Flyer(obj_bomb, 80, 96);
  SetField(bomb, "z", V(50.0));
  SetField(bomb, "xs", V(0.1));
  for (int i = 1; i <= 3; ++i) {
    Run("midair_behave", bomb);
    EXPECT_NEAR(Num(bomb, "xs"), i % 2 ? -0.1 : 0.1, 1e-12);
    EXPECT_EQ(Num(bomb, "midair_reflected"), i);
  }
  Run("midair_behave", bomb);
  EXPECT_FALSE(Alive(bomb));
  // A bomber survives and counts the crossings instead.
  V bomber = Flyer(obj_bomber, 80, 96);
  SetField(bomber, "z", V(50.0));
  SetField(bomber, "midair_reflected", V(3.0));
  Run("midair_behave", bomber);
  EXPECT_TRUE(Alive(bomber));
  EXPECT_EQ(Num(bomber, "midair_wraps"), 4);
  // A rightwards deflector leaves a rightwards flyer alone.
  SetTile("tile_map_dir0", 5, 6, V(1));
  V right = Flyer(obj_bomb, 78, 96);
  SetField(right, "z", V(50.0));
  SetField(right, "xs", V(2.0));
  Run("midair_behave", right);
  EXPECT_EQ(Num(right, "midair_reflected"), 0);
  EXPECT_EQ(Num(right, "midair_last_dir"), 1);
}

TEST_F(FlightTest, TheTouchdownIsSteeredOntoTheGridFromTwelveStepsAway) {
  // From height 36 at rest the fall takes 12 predicted steps; from 40, 13.
  V near = Flyer(obj_bomb, 36, 96), far = Flyer(obj_bomb, 36, 96), hop = Flyer(obj_bomb, 36, 96);
  for (const V& o : {near, far, hop}) {
    SetField(o, "xs", V(1.0));
    SetField(o, "z", V(36.0));
  }
  SetField(far, "z", V(40.0));
  SetField(hop, "midair_1tile_hop", V(true));
  for (const V& o : {near, far, hop}) Run("midair_behave", o);
  EXPECT_NEAR(X(near), 37 - 1.0 / 12, 1e-5);
  EXPECT_EQ(X(far), 37);
  EXPECT_EQ(X(hop), 37);
  EXPECT_EQ(Num(near, "midair_last_dir"), 1);
}

TEST_F(FlightTest, ATouchdownWaitsUntilTheFlyerStopsRising) {
  qtx::SetStubStandIn("midair_get_gravity", [] { return V(-0.3); });
  V bomb = Flyer(obj_bomb, 32, 32);
  EXPECT_FALSE(static_cast<bool>(Run("midair_behave", bomb)));  // z 0, zs 0.3
  EXPECT_TRUE(Truth(bomb, "midair_mode") || Num(bomb, "zs") > 0);
  qtx::SetStubStandIn("midair_get_gravity", [] { return V(0.0); });
  SetField(bomb, "zs", V(0.0));
  SetField(bomb, "z", V(0.0));
  EXPECT_TRUE(static_cast<bool>(Run("midair_behave", bomb)));
}

// --- the touchdown ------------------------------------------------------------------

TEST_F(FlightTest, ABouncyFlyerBouncesThreeTimesOnFreeTilesEachFlight) {
  V bomb = Flyer(obj_bomb, 112, 96);
  SetField(bomb, "midair_pr_bouncy", V(1.0));
  SetField(bomb, "midair_bounces", V(3.0));
  for (int flight = 0; flight < 2; ++flight) {
    SetField(bomb, "action_list", Builtin("ds_list_create", {}));  // online: a fresh history
    Place(bomb, 112, 96);
    Run("midair_launch_3tilehop_arc", bomb, {V(1)});
    const size_t launch = Actions(bomb).size();
    EXPECT_GT(FlyUntilDown(bomb), 0);
    // Each bounce is a hop of a flying bomb, and the bounce records it too.
    EXPECT_EQ(Actions(bomb).size() - launch, 6u);
    EXPECT_EQ(Num(bomb, "midair_bounces"), 3);
    EXPECT_FALSE(Truth(bomb, "midair_mode"));
  }
}

TEST_F(FlightTest, ABlockedTouchdownThrowsTheFlyerOnAndLandsItFurther) {
  V bomb = Flyer(obj_bomb, 112, 96);
  Run("midair_launch_3tilehop_arc", bomb, {V(1)});
  Block(10, 6);
  Block(11, 6);
  int steps = 0;
  while (Num(bomb, "z_scalar") != 3 && ++steps < 40) Run("midair_behave", bomb);
  EXPECT_EQ(steps, 21);
  EXPECT_EQ(X(bomb), 160);
  EXPECT_EQ(Num(bomb, "xs"), 2.2);
  EXPECT_EQ(Num(bomb, "midair_land_lag"), 2);
  EXPECT_EQ(Num(bomb, "draw_shadow"), 0);
  EXPECT_TRUE(Truth(bomb, "midair_mode"));
  // It keeps hopping on over closed tiles, without limit, to the first open one.
  EXPECT_GT(FlyUntilDown(bomb), 0);
  EXPECT_EQ(std::round(X(bomb) / 16), 12);
}

TEST_F(FlightTest, AFlyerFallingStraightOntoAClosedTileHopsRight) {
  V item = Flyer(obj_item, 112, 96);
  SetField(item, "midair_mode", V(true));
  SetField(item, "z", V(0.2));
  SetField(item, "zs", V(-1.0));
  Block(7, 6);
  Run("midair_behave", item);
  EXPECT_EQ(Num(item, "xs"), 2.75);
  EXPECT_EQ(Num(item, "midair_land_lag"), 0);
  EXPECT_EQ(Num(item, "z_scalar"), 0);
}

TEST_F(FlightTest, ALandingPassageDropsTheFlyerAtItsOtherEndStillFlying) {
  SetTile("tile_map_kind1", 7, 6, V(47));
  SetTile("tile_map_param1", 7, 6, V(9));
  SetPassage(9, 32, 16, 24, false);
  V bomb = Flyer(obj_bomb, 112, 96);
  SetField(bomb, "midair_mode", V(true));
  SetField(bomb, "xs", V(0.0));
  SetField(bomb, "z", V(0.5));
  SetField(bomb, "zs", V(-1.0));
  SetField(bomb, "z_scalar", V(0.0));
  EXPECT_FALSE(static_cast<bool>(Run("midair_behave", bomb)));
  EXPECT_EQ(X(bomb), 144);
  EXPECT_EQ(Y(bomb), 112);
  EXPECT_EQ(Num(bomb, "z"), -0.5 + 24);
  EXPECT_TRUE(Truth(bomb, "midair_mode"));
}

TEST_F(FlightTest, LandOnTopHooksEndOrTakeOverTheFlight) {
  qtx::SetStubStandIn("sfx_play_ex", [] {
    dot(qtx::self(), qtx::SelfVar("midair_force_end")) = V(1);
    return Record("landontop");
  });
  V bomb = Flyer(obj_bomb, 112, 96);
  SetField(bomb, "midair_scr_landontop", Ref("sfx_play_ex"));
  SetField(bomb, "midair_mode", V(true));
  SetField(bomb, "xs", V(0.5));
  SetField(bomb, "zs", V(-1.0));
  EXPECT_TRUE(static_cast<bool>(Run("midair_behave", bomb)));
  EXPECT_EQ(CallsOf("landontop"), (std::vector<std::vector<double>>{{7, 6}}));
  EXPECT_EQ(Num(bomb, "xs"), 0.5);
  EXPECT_FALSE(Truth(bomb, "midair_mode"));
  // A hook that launches the object leaves it flying.
  qtx::SetStubStandIn("sfx_play_ex", [] { return midair_launch_1tilehop_arc(V(0)); });
  SetField(bomb, "midair_mode", V(true));
  SetField(bomb, "zs", V(-1.0));
  EXPECT_FALSE(static_cast<bool>(Run("midair_behave", bomb)));
  EXPECT_TRUE(Truth(bomb, "midair_mode"));
  EXPECT_EQ(Num(bomb, "midair_force_end"), 0);
  // Under a ceiling the hook is not run and the tile counts as closed.
  SetTile("tile_map_ceiling", 7, 6, V(1));
  Calls().clear();
  SetField(bomb, "zs", V(-1.0));
  SetField(bomb, "z", V(0.0));
  EXPECT_FALSE(static_cast<bool>(Run("midair_behave", bomb)));
  EXPECT_TRUE(CallsOf("landontop").empty());
  EXPECT_EQ(Num(bomb, "z_scalar"), 3);
  qtx::SetStubStandIn("sfx_play_ex", nullptr);
}

// Cameras of the view: the view starts at 0 and is 320 wide.
void F_Zero(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 0); }
void F_Width(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 320); }

TEST_F(FlightTest, LandingEffectsPlayTheBounceAndRaiseDustBelowTheViewsTopStrip) {
  standins::Enter("view_get_camera", F_Zero, 1, true);
  standins::Enter("camera_get_view_y", F_Zero, 1, true);
  standins::Enter("camera_get_view_width", F_Width, 1, true);
  qtx::SetStubStandIn("sfx_play_ex", [] { return Record("sound"); });
  SetGlobal("snd_bounce", V(77));
  V bomb = Flyer(obj_bomb, 112, 96);
  Run("midair_land_fx", bomb, {V(112), V(10)});
  EXPECT_EQ(CallsOf("sound"), (std::vector<std::vector<double>>{{77}}));
  EXPECT_EQ(Instance_Number(obj_land_dust), 0);
  SetGlobal("fxquality", V(true));
  Run("midair_land_fx", bomb, {V(112), V(10)});
  EXPECT_EQ(Instance_Number(obj_land_dust), 0);
  Run("midair_land_fx", bomb, {V(112), V(17)});
  ASSERT_EQ(Instance_Number(obj_land_dust), 2);
  V first = Nth(obj_land_dust, 0), second = Nth(obj_land_dust, 1);
  if (Num(first, "depth_yoffset") != 7) std::swap(first, second);
  EXPECT_EQ(InstanceOf(first)->sprite_index, 963);
  EXPECT_EQ(Num(first, "depth_type"), -8);
  EXPECT_EQ(InstanceOf(second)->sprite_index, 962);
  EXPECT_EQ(Num(second, "depth_type"), -6);
  // The punched pair for a punched bomb.
  SetField(bomb, "punched", V(true));
  Run("midair_land_fx", bomb, {V(112), V(40)});
  EXPECT_EQ(Instance_Number(obj_land_dust), 4);
  qtx::SetStubStandIn("sfx_play_ex", nullptr);
}

}  // namespace

namespace {

TEST_F(FlightTest, AHomingItemTurnsTowardsTheNearestBomberOnceItHasBouncedEnough) {
  V bomber = Flyer(obj_bomber, 160, 96);  // same row, to the right
  V item = Flyer(obj_item, 112, 96);
  SetField(item, "item", V(126));
  SetField(item, "bounce_counter", V(1000.0));
  SetField(item, "midair_mode", V(true));
  SetField(item, "xs", V(-1.0));
  SetField(item, "zs", V(-1.0));
  Block(7, 6);
  Run("midair_behave", item);
  EXPECT_EQ(Num(item, "bounce_counter"), 1001);
  EXPECT_EQ(Num(item, "xs"), 2.75);
  // Above and to the left, on an odd count: the vertical step first.
  Place(bomber, 48, 32);
  SetField(bomber, "gx", V(3));
  SetField(bomber, "gy", V(2));
  for (double count : {1000.0, 1001.0}) {
    Place(item, 112, 96);
    SetField(item, "bounce_counter", V(count));
    SetField(item, "xs", V(0.0));
    SetField(item, "zs", V(-1.0));
    SetField(item, "z", V(0.0));
    Run("midair_behave", item);
    EXPECT_EQ(Num(item, "ys"), count == 1000 ? -2.75 : 0) << count;
    EXPECT_EQ(Num(item, "xs"), count == 1000 ? 0 : -2.75) << count;
  }
  // Without enough bounces it keeps its way.
  V plain = Flyer(obj_item, 112, 96);
  SetField(plain, "item", V(124));
  SetField(plain, "midair_mode", V(true));
  SetField(plain, "xs", V(-1.0));
  SetField(plain, "zs", V(-1.0));
  Run("midair_behave", plain);
  EXPECT_EQ(Num(plain, "xs"), -2.75);
}

TEST_F(FlightTest, OnlineABomberTellsItsCrossingsAndBlockedTouchdowns) {
  SetGlobal("is_online_mode", V(true));
  qtx::SetStubStandIn("net_apixelcord", [] { return array(qtx::arg(0) + 1000, qtx::arg(1) + 2000); });
  qtx::SetStubStandIn("netpro_add", [] { return Record("netpro"); });
  qtx::SetStubStandIn("sfx_play_ex", [] { return Record("sound"); });
  SetTile("tile_map_kind0", 2, 6, V(768));
  SetPassage(0, 160, 0, 0, true);
  V bomber = Flyer(obj_bomber, 32, 96);
  SetField(bomber, "z", V(10.0));
  SetField(bomber, "z_scalar", V(0.5));
  SetField(bomber, "midair_1tile_hop", V(true));
  Run("midair_behave", bomber);
  EXPECT_EQ(CallsOf("netpro"), (std::vector<std::vector<double>>{{805, 1032, 2096, 5}, {805, 1192, 2096, 5}}));
  // A blocked touchdown: procedure 800, and the drawn height of a bomber.
  Calls().clear();
  Block(12, 6);
  SetField(bomber, "z", V(0.0));
  SetField(bomber, "zs", V(-1.0));
  Run("midair_behave", bomber);
  EXPECT_EQ(CallsOf("netpro"), (std::vector<std::vector<double>>{{800, 0, 0, 0}}));
  EXPECT_EQ(CallsOf("sound").size(), 1u);
  EXPECT_EQ(Num(bomber, "z_scalar"), 1);
  // In the classic look: no effects and nothing told, but the rebound.
  Calls().clear();
  SetGlobal("nes_mode", V(true));
  Place(bomber, 192, 96);
  SetField(bomber, "midair_land_lag", V(0.0));
  SetField(bomber, "z", V(0.0));
  SetField(bomber, "zs", V(-1.0));
  Run("midair_behave", bomber);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Num(bomber, "midair_land_lag"), 2);
  for (const char* name : {"net_apixelcord", "netpro_add", "sfx_play_ex"}) qtx::SetStubStandIn(name, nullptr);
}

TEST_F(FlightTest, ABouncingCoverUpBombHandsOverToItsLandingState) {
  V cover = Flyer(obj_coverup_bomb, 112, 96);
  SetField(cover, "coverup", V(true));
  SetField(cover, "midair_pr_bouncy", V(1.0));
  SetField(cover, "midair_bounces", V(3.0));
  SetField(cover, "midair_mode", V(true));
  SetField(cover, "zs", V(-1.0));
  EXPECT_TRUE(Run("midair_behave", cover).IsUndefined());
  EXPECT_EQ(Num(cover, "state"), Ref("bomb_state_post_land").Num());
  EXPECT_EQ(Num(cover, "anime_state"), Ref("bomb_anime_land").Num());
  EXPECT_EQ(Num(cover, "anime_param"), 0);
  EXPECT_EQ(Num(cover, "anime_timer"), 0);
  EXPECT_FALSE(Truth(cover, "midair_mode"));
  EXPECT_EQ(Num(cover, "midair_bounces"), 2);
  EXPECT_EQ(Num(cover, "midair_land_lag"), 4);
  EXPECT_EQ(Num(cover, "z_scalar"), 2);
}

}  // namespace

namespace {

TEST_F(FlightTest, TheFlightsEffectsGoOnceTheirPictureHasPlayed) {
  // One-frame pictures: half a frame a step plays them in at most two steps.
  V fx = NewAt(obj_midair_fx, 32, 32);
  SetField(fx, "an_speed", V(0.5));
  V shard = NewAt(obj_midair_shard, 32, 32), dust = NewAt(obj_land_dust, 32, 32);
  EXPECT_EQ(InstanceOf(shard)->sprite_index, 966);
  EXPECT_EQ(Num(dust, "depth_type"), -8);
  RunFrames(2);
  EXPECT_EQ(Instance_Number(obj_midair_fx) + Instance_Number(obj_midair_shard) + Instance_Number(obj_land_dust), 0);
}

}  // namespace
