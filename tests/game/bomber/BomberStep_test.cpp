// The bomber's simulation step: its buttons (user event 4), moving and
// acting (user event 5): walking, the bomb button, the hit test, the stun
// state, and the buttons of phase B.
#include "tests/game/bomber/BomberObjectFixture.h"

namespace {

// The engine's current_time, in milliseconds.
double Now() {
  RValue r = testvalues::Real(0);
  Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find("current_time"), ARRAY_NO_INDEX, &r);
  return RValue_ToReal(&r);
}

// The bomber's key stamps: every button released but those held now.
void Stamp(const qtx::V& b, std::initializer_list<int> held) {
  qtx::V keyb = GameCodeTest::Array({-100, -100, -100, -100, -100, -100, -100, -100, -100, -100, -100});
  const double now = Now();
  for (int k : held) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(keyb), k), now);
  GameFoldersTest::SetField(b, "keyb", keyb);
}

}  // namespace

// --- input ----------------------------------------------------------------------------

TEST_F(BomberTest, AKeyboardBomberWalksAndPlacesABombAtOnceOffline) {
  const V b = ReadyBomber(3, 3);
  Stamp(b, {1});
  Step(b);
  EXPECT_EQ(At(Field(b, "key"), 1), 1);
  EXPECT_TRUE(static_cast<bool>(Field(b, "keyb_consumed")));
  EXPECT_EQ(InstanceOf(b)->x, 49);
  EXPECT_EQ(Num(b, "spr"), 2);
  EXPECT_EQ(Num(b, "dir"), 1);  // the held button is not the facing: it turns
  EXPECT_EQ(At(Global("bomberstat_walk_distance"), 0), 1);
  // The bomb button pressed: the bomb goes down in the same step, on the
  // bomber's tile, one of its own, out of its stock.
  const double stock = Num(b, "pr_bombs");
  ASSERT_GT(stock, 0);
  Stamp(b, {5});
  Step(b);
  ASSERT_EQ(Instance_Number(obj_bomb), 1);
  const V bomb = Nth(obj_bomb);
  EXPECT_EQ(Num(bomb, "gx"), 3);
  EXPECT_EQ(Num(bomb, "gy"), 3);
  EXPECT_EQ(Cell("tile_map_kind2", 3, 3), 512);
  EXPECT_EQ(Num(bomb, "count_return"), Id(b));
  EXPECT_FALSE(static_cast<bool>(Field(bomb, "ruse")));
  EXPECT_EQ(Num(b, "pr_bombs"), stock - 1);
  EXPECT_EQ(Num(b, "spr"), 1);
  // Held on, it places no second one.
  Step(b);
  EXPECT_EQ(Instance_Number(obj_bomb), 1);
}

TEST_F(BomberTest, AStampCountsFor100MillisecondsAndOppositeStampsAreTheRootObjectsToCancel) {
  const V b = ReadyBomber(3, 3);
  V keyb = Field(b, "keyb");
  // The clock runs on between here and the event: a fresh stamp keeps
  // 10 ms of slack for a loaded machine, a stale one is just past 100 ms.
  const double now = Now();
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(keyb), 2), now - 90);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(keyb), 3), now - 101);
  SetField(b, "keyb", keyb);
  UserEvent(b, 4);
  EXPECT_EQ(At(Field(b, "key"), 2), 1);
  EXPECT_EQ(At(Field(b, "key"), 3), 0);
  EXPECT_GE(At(Field(b, "keylast"), 2), now - 1);
  // The previous step's buttons move to keyp.
  UserEvent(b, 4);
  EXPECT_EQ(At(Field(b, "keyp"), 2), 1);
}

TEST_F(BomberTest, ACpuBomberReleasesItsButtonsAndDecidesOnlyWhenFreeAndLive) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "input", V(-1.0));
  SetField(b, "key", Array({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  UserEvent(b, 4);
  EXPECT_EQ(At(Field(b, "key"), 5), 0);
  EXPECT_EQ(At(Field(b, "keyp"), 5), 1);
  EXPECT_EQ(CallsOf("ai_work").size(), 1u);
  // A frozen CPU keeps its buttons; a locked one or a dead match decides nothing.
  SetField(b, "key", Array({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  SetField(b, "freeze", V(3.0));
  UserEvent(b, 4);
  EXPECT_EQ(At(Field(b, "key"), 5), 1);
  SetField(b, "freeze", V(0.0));
  SetField(b, "control_lock", V(-1.0));
  UserEvent(b, 4);
  SetField(b, "control_lock", V(0.0));
  SetGlobal("game_active", V(false));
  UserEvent(b, 4);
  EXPECT_EQ(CallsOf("ai_work").size(), 1u);
  // Out of play: the AI starts over.
  SetGlobal("game_active", V(true));
  SetField(b, "can_ground", V(false));
  SetField(b, "can_interact", V(false));
  SetField(b, "ai_state", V(4.0));
  UserEvent(b, 4);
  EXPECT_EQ(Num(b, "ai_state"), 0);
  EXPECT_EQ(Num(b, "ai_time"), 2);
  EXPECT_EQ(RValue_Kind(qtx::Raw(Field(b, "nai_processing_step"))), VALUE_INT64);
  // The walking disease holds the facing direction when nothing is held.
  V disease = Field(b, "disease");
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(disease), 10), 1);
  SetField(b, "disease", disease);
  SetField(b, "dir", V(3.0));
  UserEvent(b, 4);
  EXPECT_EQ(At(Field(b, "key"), 3), 1);
}

TEST_F(BomberTest, EasyCorneringHoldsTheTravellingDirectionTowardAnOpenCorner) {
  struct Case {
    double x;
    bool option;
    bool corner_free;
    bool extra;
  };
  for (const Case& c : {Case{46, true, true, true}, Case{42, true, true, false}, Case{46, false, true, false},
                        Case{46, true, false, false}}) {
    MakeArena();
    // Walking right on row 3, a wall above (3, 2); the tile ahead (4, 3)
    // is free and so is the one above it (4, 2) unless the case blocks it.
    SetCell("tile_map_kind1", 3, 2, V(1.0));
    if (!c.corner_free) SetCell("tile_map_kind1", 4, 2, V(1.0));
    SetGlobal("easy_cornering", V(c.option));
    const V b = ReadyBomber(3, 3);
    InstanceOf(b)->SetPosition(static_cast<float>(c.x), 48);
    SetField(b, "dir", V(1.0));
    const double now = Now();
    SetField(b, "keylast", Array({0, now - 50, 0, 0}));
    Stamp(b, {2});
    UserEvent(b, 4);
    EXPECT_EQ(At(Field(b, "key"), 2), 1);
    EXPECT_EQ(At(Field(b, "key"), 1), c.extra ? 1 : 0) << c.x << c.option << c.corner_free;
    Builtin("instance_destroy", {b});
  }
}

// --- move and act ---------------------------------------------------------------------

TEST_F(BomberTest, AnInputLockClearsTheButtonsForItsStepsAndFreezeStopsTheActsButNotTheState) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "control_lock", V(3.0));
  for (int step = 0; step < 4; ++step) {
    SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    UserEvent(b, 5);
    EXPECT_EQ(At(Field(b, "key"), 1), step < 3 ? 0 : 1) << step;
  }
  EXPECT_EQ(Num(b, "control_lock"), 0);
  // Frozen for one step: it thaws in this step's decrement and walks.
  const double x = InstanceOf(b)->x;
  SetField(b, "freeze", V(1.0));
  UserEvent(b, 5);
  EXPECT_GT(InstanceOf(b)->x, x);
  // Outside a live match the state runs, nothing else.
  SetGlobal("game_active", V(false));
  SetField(b, "state", V(static_cast<double>(ScriptIndex("bmbr_state_stun"))));
  SetField(b, "time", V(50.0));
  SetField(b, "timer", V(5.0));
  const double x2 = InstanceOf(b)->x;
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "timer"), 6);
  EXPECT_EQ(Num(b, "ptimer"), 5);
  EXPECT_EQ(InstanceOf(b)->x, x2);
}

TEST_F(BomberTest, TheStunStateHoldsTheBomberForItsTimeAndStandsItUp) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "can_ground", V(false));
  SetField(b, "time", V(3.0));
  RunOn(b, "bmbr_activate_state", {V(static_cast<double>(ScriptIndex("bmbr_state_stun")))});
  EXPECT_FALSE(static_cast<bool>(Field(b, "can_walk")));
  EXPECT_FALSE(static_cast<bool>(Field(b, "can_bomb")));
  EXPECT_TRUE(static_cast<bool>(Field(b, "can_ground")));
  EXPECT_EQ(Num(b, "spr"), 8);
  // Dazed for two steps: the buttons do nothing.
  for (int step = 1; step <= 2; ++step) {
    SetField(b, "keyp", Zeros(11));
    SetField(b, "key", Array({0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    UserEvent(b, 5);
    EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_stun")) << step;
  }
  EXPECT_EQ(InstanceOf(b)->x, 48);
  EXPECT_EQ(Instance_Number(obj_bomb), 0);
  // The third step ends it, standing.
  SetField(b, "key", Zeros(11));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "spr"), 1);
  EXPECT_TRUE(static_cast<bool>(Field(b, "can_walk")));
  // A stun of no time ends in its entry run.
  SetField(b, "time", V(0.0));
  RunOn(b, "bmbr_activate_state", {V(static_cast<double>(ScriptIndex("bmbr_state_stun")))});
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_TRUE(static_cast<bool>(Field(b, "can_interact")));
}

TEST_F(BomberTest, AFlameOnTheTileKnocksOutStunsOrDamagesByTheHealthMode) {
  enum Outcome { kKo, kStun, kDamage };
  struct Case {
    bool healthbar;
    bool stun;
    Outcome expected;
  };
  for (const Case& c : {Case{false, false, kKo}, Case{false, true, kStun}, Case{true, false, kDamage},
                        Case{true, true, kDamage}}) {
    SetGlobal("healthbar_mode", V(c.healthbar));
    SetGlobal("player_explosion_stun", V(c.stun));
    SetGlobal("bomberstat_stunned", Zeros(16));
    SetGlobal("bomber_revenge_ko", Grid(0));
    SetCell("tile_map_kind2", 5, 5, V(513.0));
    // The first flame hides its cover-up; the second decides the killer.
    const V hidden = NewAt(obj_explosion, 80, 80);
    SetField(hidden, "coverup_visible", V(false));
    const V flame = NewAt(obj_explosion, 80, 80);
    SetField(flame, "coverup_visible", V(true));
    SetField(flame, "player", V(2.0));
    SetField(flame, "pr_revenge", V(1.0));
    SetField(flame, "damage_multiplier", V(4.0));
    SetField(hidden, "damage_multiplier", V(8.0));
    const V b = ReadyBomber(5, 5);
    SetField(b, "healthbar", V(10.0));
    UserEvent(b, 5);
    switch (c.expected) {
      case kKo:  // a revenge knock-out by player 2 (killer 2.1)
        EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));
        EXPECT_EQ(At(Global("bomber_revenge_ko")[2], 0), 1);
        break;
      case kStun:
        EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko_stun"));
        EXPECT_EQ(At(Global("bomberstat_stunned"), 0), 1);
        break;
      case kDamage:  // three quarters of the shown flame's multiplier
        EXPECT_EQ(Num(b, "state"), -1);
        EXPECT_EQ(Num(b, "healthbar"), 7);
        break;
    }
    // Fireproof or invincible: untouched.
    const V proof = ReadyBomber(5, 5), shielded = ReadyBomber(5, 5);
    SetField(proof, "pr_fireproof", V(1.0));
    SetField(shielded, "invincible", V(5.0));
    for (const V& u : {proof, shielded}) {
      SetField(u, "healthbar", V(10.0));
      UserEvent(u, 5);
      EXPECT_EQ(Num(u, "state"), -1);
      EXPECT_EQ(Num(u, "healthbar"), 10);
    }
    for (const V& i : {hidden, flame, b, proof, shielded}) Builtin("instance_destroy", {i});
  }
}

TEST_F(BomberTest, AHeldShieldStopsTheFlameThatTravelsItsWay) {
  SetCell("tile_map_kind2", 5, 5, V(513.0));
  const V flame = NewAt(obj_explosion, 80, 80);
  SetField(flame, "coverup_visible", V(true));
  SetField(flame, "player", V(1.0));
  SetField(flame, "pr_revenge", V(0.0));
  SetField(flame, "dir", V(2.0));
  SetField(flame, "nonlethal_to_player", V(-1.0));
  SetField(flame, "damage_multiplier", V(1.0));
  const V b = ReadyBomber(5, 5);
  SetField(b, "shield_dir", V(2.0));
  SetField(b, "state", V(static_cast<double>(ScriptIndex("bmbr_state_shield"))));
  SetField(b, "timer", V(10.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_shield"));
  EXPECT_GE(Num(b, "timer"), 2000);
  SetField(flame, "dir", V(1.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));
}

TEST_F(BomberTest, PressureBlocksAndHurtingTilesWithoutAFlame) {
  SetCell("tile_map_kind1", 5, 5, V(4.0));
  // With the pressure power on, even an invincible bomber goes out at once.
  SetGlobal("pressure_power", V(true));
  const V b = ReadyBomber(5, 5);
  SetField(b, "invincible", V(100.0));
  SetField(b, "hp", V(3.0));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "hp"), 0);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));
  // In a health-bar match without it: 32 damage and 80 steps of invincibility.
  SetGlobal("pressure_power", V(false));
  SetGlobal("healthbar_mode", V(true));
  const V c = ReadyBomber(5, 5);
  SetField(c, "healthbar", V(40.0));
  UserEvent(c, 5);
  // 32 damage: the bar, and the player's health, go from 40 to 8.
  EXPECT_EQ(Num(c, "healthbar"), 8);
  EXPECT_EQ(At(Global("bomber_health"), 0), 8);
  EXPECT_EQ(Num(c, "state"), -1);
  EXPECT_EQ(Num(c, "invincible"), 80);
}

TEST_F(BomberTest, TheBombButtonHonoursInvincibilityTheMergerAndTheLineBomb) {
  // Just respawned: with inv_frame_bomb 0 no bomb.
  const V b = ReadyBomber(3, 3);
  SetField(b, "invincible", V(100.0));
  SetField(b, "key", Zeros(11));
  SetField(b, "keyb", Array({-100, -100, -100, -100, -100, -100, -100, -100, -100, -100, -100}));
  SetField(b, "keyp", Zeros(11));
  V key = Array({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  SetField(b, "key", key);
  UserEvent(b, 5);
  EXPECT_EQ(Instance_Number(obj_bomb), 0);
  // No bombs left but a swallowed bomber: a bomb beyond the stock (mode 2),
  // not one of the bomber's own.
  SetField(b, "invincible", V(0.0));
  SetField(b, "pr_bombs", V(0.0));
  Builtin("ds_list_add", {Field(b, "merger_bomber"), V(1.0)});
  SetField(b, "keyp", Zeros(11));
  SetField(b, "key", key);
  UserEvent(b, 5);
  ASSERT_EQ(Instance_Number(obj_bomb), 1);
  EXPECT_EQ(Cell("tile_map_kind2", 3, 3), 512);
  EXPECT_EQ(Num(Nth(obj_bomb), "count_return"), -4);
  EXPECT_EQ(Num(b, "pr_bombs"), 0);
  // Standing on a bomb with the line bomb and the glove: the line bomb wins,
  // and with no bombs left nothing starts.
  Calls().clear();
  SetCell("tile_map_kind2", 3, 3, V(512.0));
  SetField(b, "pr_line_bomb", V(1.0));
  SetField(b, "pr_power_glove", V(1.0));
  SetField(b, "keyp", Zeros(11));
  SetField(b, "key", key);
  const double before = Num(b, "state");
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), before);
  EXPECT_NE(before, ScriptIndex("bmbr_state_linebomb"));
  SetField(b, "pr_bombs", V(1.0));
  SetField(b, "keyp", Zeros(11));
  SetField(b, "key", key);
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_linebomb"));
}

TEST_F(BomberTest, WalkingIntoARestingBombKicksItAfterTheKickLag) {
  SetCell("tile_map_kind1", 4, 3, V(1.0));  // what stops the move
  SetCell("tile_map_kind2", 4, 3, V(512.0));
  const V bomb = NewAt(obj_bomb, 64, 48);
  SetField(bomb, "kicked", V(-1.0));
  SetField(bomb, "countdown", V(100.0));
  SetField(bomb, "pr_heavy", V(false));
  SetCell("tile_map_object2", 4, 3, bomb);
  qtx::SetStubStandIn("bmbr_kick_is_possible", [] { return V(true); });
  const V b = ReadyBomber(3, 3);
  SetField(b, "pr_bomb_kick", V(1.0));
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  UserEvent(b, 5);
  ASSERT_EQ(Calls().size() >= 2, true);
  EXPECT_EQ(CallsOf("bmbr_handle_kick_lag"), (std::vector<std::vector<double>>{{4, 3, 1}}));
  EXPECT_EQ(CallsOf("bmbr_kick_bomb"), (std::vector<std::vector<double>>{{4, 3, 1, 0}}));
  // Holding the action button with the punch: no kick.
  Calls().clear();
  SetField(b, "pr_bomb_punch", V(1.0));
  SetField(b, "key", Array({0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  UserEvent(b, 5);
  EXPECT_TRUE(CallsOf("bmbr_kick_bomb").empty());
  qtx::SetStubStandIn("bmbr_kick_is_possible", nullptr);
}

TEST_F(BomberTest, TauntsFollowTheHoldButtonAndSpeedUpWhenRepeated) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "key", Array({1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "spr"), 64);
  EXPECT_EQ(Num(b, "taunt_speed"), 1);
  EXPECT_EQ(InstanceOf(b)->y, 48);  // the hold button keeps it still
  SetField(b, "keyp", Zeros(11));
  SetField(b, "key", Array({1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  UserEvent(b, 5);
  EXPECT_EQ(Num(b, "taunt_speed"), 1.5);
}
