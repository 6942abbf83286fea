// The bomber's buttons beyond walking: the bomb button online, steering a
// remote bomb, the item, action, remote and stop buttons; walking on wet
// floors and conveyors.
#include "tests/game/bomber/BomberObjectFixture.h"

namespace {
using Calls_t = std::vector<std::vector<double>>;

// The buttons of this step: the ones held now, none held before.
void Press(const qtx::V& b, std::initializer_list<int> held) {
  qtx::V key = GameCodeTest::Zeros(11);
  for (int k : held) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(key), k), 1);
  GameFoldersTest::SetField(b, "keyp", GameCodeTest::Zeros(11));
  GameFoldersTest::SetField(b, "key", key);
}
}  // namespace

TEST_F(BomberTest, OnlineTheBombButtonPredictsTheBombAndQueuesItsProcedure) {
  SetGlobal("is_online_mode", V(true));
  qtx::SetStubStandIn("net_axcord", [] { return qtx::arg(0); });
  qtx::SetStubStandIn("net_aycord", [] { return qtx::arg(1); });
  // The cover-up bomb of the prediction: a cover-up bomb object on the tile.
  qtx::SetStubStandIn("bomb_coverup_create", [] {
    return Builtin("instance_create_depth", {qtx::arg(0) * 16, qtx::arg(1) * 16, V(0.0), V(obj_coverup_bomb)});
  });
  const V b = ReadyBomber(3, 4);
  SetField(b, "pr_fireproof", V(1.0));
  SetField(b, "pr_bombs", V(5.0));
  Press(b, {5});
  UserEvent(b, 5);
  // The prediction: a cover-up bomb of the bomber's own, in its list.
  ASSERT_EQ(Instance_Number(obj_coverup_bomb), 1);
  const V cover = Nth(obj_coverup_bomb);
  EXPECT_TRUE(static_cast<bool>(Field(cover, "coverup")));
  EXPECT_EQ(Num(cover, "count_return"), Id(b));
  EXPECT_EQ(Builtin("ds_list_size", {Field(b, "coverup_bombs")}).Num(), 1);
  EXPECT_EQ(Instance_Number(obj_bomb), 0);
  EXPECT_EQ(CallsOf("netpro_add"), (Calls_t{{20, 3, 4, 0}}));
  // Kept within the bomber's most (1), then the prediction takes one.
  EXPECT_EQ(Num(b, "pr_bombs"), 0);
  EXPECT_EQ(Num(b, "pr_fireproof"), 0);
  // With no bombs left the procedure still goes; the peers decide.
  Calls().clear();
  Press(b, {5});
  UserEvent(b, 5);
  EXPECT_EQ(Instance_Number(obj_coverup_bomb), 1);
  EXPECT_EQ(CallsOf("netpro_add"), (Calls_t{{20, 3, 4, 0}}));
  // A marble lock on the tile refuses the bomb.
  Calls().clear();
  NewAt(obj_online_marble_lock, 48, 64);
  Press(b, {5});
  UserEvent(b, 5);
  EXPECT_TRUE(CallsOf("netpro_add").empty());
  for (const char* name : {"net_axcord", "net_aycord", "bomb_coverup_create"})
    qtx::SetStubStandIn(name, nullptr);
}

TEST_F(BomberTest, SteeringARemoteBombDrivesItInsteadOfTheBomberUntilTheButtonIsLetGo) {
  const V bomb = NewAt(obj_bomb, 160, 160);
  SetField(bomb, "gx", V(10.0));
  SetField(bomb, "gy", V(10.0));
  SetField(bomb, "z", V(0.0));
  const V b = ReadyBomber(3, 3);
  SetField(b, "controlled_rc_bomb", bomb);
  // Facing down with left and up held: right is tried first, then left.
  SetField(b, "key", Array({0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "dir"), 3);
  EXPECT_EQ(Num(bomb, "kicked"), 3);
  EXPECT_EQ(Num(bomb, "kicked_lock"), 4);
  EXPECT_EQ(Num(b, "spr"), 41);
  EXPECT_EQ(InstanceOf(b)->x, 48);
  // Against a wall the bomb stops.
  SetCell("tile_map_kind1", 9, 10, V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(bomb, "kicked"), -1);
  // Letting the bomb button go ends the steering.
  SetField(b, "key", Array({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "controlled_rc_bomb"), -4);
  EXPECT_EQ(Num(b, "spr"), 1);
}

TEST_F(BomberTest, TheItemButtonStartsEachItemStateInTurnAndTheRemoteAndStopButtonsAct) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "pr_shield", V(1.0));
  SetField(b, "pr_rocket", V(1.0));
  Press(b, {8});
  UserEvent(b, 5);
  // The later row replaces the earlier one.
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_rocket"));
  // Each state was entered in turn: its script ran on entry.
  EXPECT_EQ(CallsOf("bmbr_state_shield").size(), 1u);
  EXPECT_EQ(CallsOf("bmbr_state_rocket").size(), 1u);
  // The remote button, not while the action button is held.
  SetField(b, "state", V(-1.0));
  Press(b, {6, 7});
  UserEvent(b, 5);
  Press(b, {6});
  UserEvent(b, 5);
  Press(b, {10});
  UserEvent(b, 5);
  EXPECT_EQ(CallsOf("bmbr_remocon").size(), 1u);
  EXPECT_EQ(CallsOf("bmbr_stop_kicked_bombs"), (Calls_t{{0}}));
}

TEST_F(BomberTest, ThePunchWinsOverTheDrillAndAShortFuseRefusesBoth) {
  SetCell("tile_map_kind2", 3, 4, V(512.0));
  const V bomb = NewAt(obj_bomb, 48, 64);
  SetCell("tile_map_object2", 3, 4, bomb);
  SetField(bomb, "countdown", V(100.0));
  SetField(bomb, "kicked", V(-1.0));
  SetField(bomb, "pr_heavy", V(false));
  const V b = ReadyBomber(3, 3);
  SetField(b, "pr_bomb_punch", V(1.0));
  SetField(b, "pr_drill", V(1.0));
  Press(b, {7});
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_punch"));
  EXPECT_EQ(At(Global("bomberstat_bombpunch"), 0), 1);
  SetField(b, "state", V(-1.0));
  SetField(bomb, "countdown", V(8.0));
  Press(b, {7});
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), -1);
}

TEST_F(BomberTest, OnAWetFloorMomentumBuildsAndDecaysAndTheHoldButtonBrakesOnlySlowSlides) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "wet_floor_mode", V(true));
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_DOUBLE_EQ(Num(b, "wet_floor_xs"), 0.08);
  EXPECT_FLOAT_EQ(InstanceOf(b)->x, 48.08f);
  EXPECT_EQ(At(Field(b, "key"), 1), 1);  // the real buttons come back
  SetField(b, "key", Zeros(11));
  UserEvent(b, 5);
  EXPECT_NEAR(Num(b, "wet_floor_xs"), 0, 1e-12);
  // The hold button brakes a slide of 0.4 even against a held direction;
  // one of 0.6 it does not.
  SetField(b, "wet_floor_xs", V(0.4));
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  UserEvent(b, 5);
  EXPECT_NEAR(Num(b, "wet_floor_xs"), 0.32, 1e-12);
  SetField(b, "wet_floor_xs", V(0.6));
  UserEvent(b, 5);
  EXPECT_NEAR(Num(b, "wet_floor_xs"), 0.68, 1e-12);
}

TEST_F(BomberTest, AgainstAConveyorTheBomberBeatsTheBeltByAQuarterPixel) {
  SetCell("tile_map_kind0", 3, 3, V(256.0));
  SetCell("tile_map_dir0", 3, 3, V(1.0));
  SetCell("tile_map_param0", 3, 3, V(1.0));
  const V b = ReadyBomber(3, 3);
  // Against the belt of 1: 1.25 left, then carried 1 right.
  SetField(b, "key", Array({0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_FLOAT_EQ(InstanceOf(b)->x, 47.75f);
  // With the belt it walks at its own speed, and the belt carries it on.
  InstanceOf(b)->SetPosition(48, 48);
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_FLOAT_EQ(InstanceOf(b)->x, 50.0f);
}

TEST_F(BomberTest, OnlineAZoneMoveOfTheStepIsSentAsThreeProcedures) {
  SetGlobal("is_online_mode", V(true));
  // The zone movement of this step (here the pick-up's place in it).
  qtx::SetStubStandIn("bmbr_pick_item_1", [] {
    SetField(qtx::self(), "zone_lerp_use", V(true));
    SetField(qtx::self(), "zone_lerp_pushx1", V(1.26));
    SetField(qtx::self(), "zone_lerp_pushy1", V(-2.0));
    SetField(qtx::self(), "zone_lerp_pushz1", V(0.5));
    SetField(qtx::self(), "zone_lerp", V(0.25));
    SetField(qtx::self(), "zone_lerp_depth", V(-31.6));
    return V();
  });
  qtx::SetStubStandIn("net_apixelcord", [] { return Array({3.5, -1.25}); });
  const V b = ReadyBomber(3, 3);
  UserEvent(b, 5);
  EXPECT_EQ(CallsOf("netpro_add"), (Calls_t{{3000, 13, -20, 5}, {3001, 35, -12, 250}, {3002, -32, 0, 0}}));
  // Offline the same move queues nothing.
  Calls().clear();
  SetGlobal("is_online_mode", V(false));
  UserEvent(b, 5);
  EXPECT_TRUE(CallsOf("netpro_add").empty());
  qtx::SetStubStandIn("bmbr_pick_item_1", nullptr);
  qtx::SetStubStandIn("net_apixelcord", nullptr);
}

TEST_F(BomberTest, RepellersOfOtherPlayersPushTheBomberAwayFromTheirCentre) {
  const V b = ReadyBomber(5, 5);
  // Two on opposite sides at the same distance: the centre is the bomber.
  const V left = NewAt(obj_repel, 88 - 20, 88), right = NewAt(obj_repel, 88 + 20, 88);
  SetField(left, "player", V(1.0));
  SetField(right, "player", V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(InstanceOf(b)->x, 80);
  EXPECT_EQ(InstanceOf(b)->y, 80);
  // One more of the bomber's own player counts for nothing; one to the left
  // pushes it right, faster when closer.
  const V own = NewAt(obj_repel, 200, 88);
  SetField(own, "player", V(0.0));
  Builtin("instance_destroy", {right});
  UserEvent(b, 5);
  EXPECT_NEAR(InstanceOf(b)->x, 80 + 0.7 + (0.45 - 0.7) * 20.0 / 50, 1e-5);
  EXPECT_EQ(InstanceOf(b)->y, 80);
}
