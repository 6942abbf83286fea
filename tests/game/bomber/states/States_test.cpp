// The knock-out state, the short action states and the lock and glove
// states.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class StatesTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetGlobal("nes_mode", V(false));
    SetGlobal("player_auto_respawn", V(false));
    SetGlobal("respawn_time_max", V(5.0));
    SetGlobal("respawn_time_increase", V(2.0));
    SetGlobal("bomber_next_respawn", Padded({}, 16));
    SetGlobal("healthbar_mode", V(0.0));
    SetGlobal("healthbar_revenge", V(16.0));
    SetGlobal("bomber_health", Padded({}, 16));
    SetGlobal("battle_revenge_bomber", V(0.0));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("time_flux", V(1.0));
  }

 public:
  static void Steps(const V& b, int n) {
    for (int i = 0; i < n; ++i) Step(b);
  }
};

// --- knock-out state ----------------------------------------------------------------

TEST_F(StatesTest, TheFallOrKnockOutChosenByTheTileUnderTheBomber) {
  struct Row {
    double kind;
    double sprite, time;
    bool pulled;
  };
  const Row rows[] = {{26, 55, 60, false}, {45, 55, 60, false}, {34, 56, 60, true}, {0, 4, 36, true}};
  for (const Row& r : rows) {
    Calls().clear();
    SetCell("tile_map_kind1", 3, 3, r.kind);
    V b = NewBomber(0, 3, 3);
    Place(b, 58, 48);
    Enter(b, "bmbr_state_ko");
    Step(b);
    EXPECT_EQ(Num(b, "spr"), r.sprite) << r.kind;
    EXPECT_EQ(Num(b, "time"), r.time) << r.kind;
    EXPECT_NEAR(X(b), r.pulled ? 48 + 10 * 0.49 : 58, 1e-4) << r.kind;
    const std::vector<double> sounds = Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    if (r.sprite == 4)
      EXPECT_TRUE(sounds[0] == 221 || sounds[0] == 222);
    else
      EXPECT_EQ(sounds[0], SoundId("vc_fall"));
    EXPECT_EQ(sounds[1], SoundId("snd_death"));
    EXPECT_EQ(Num(b, "can_interact"), 0);
  }
}

TEST_F(StatesTest, WithoutAutomaticRespawnTheBomberIsRemovedWhenTheAnimationEnds) {
  V b = NewBomber();
  Enter(b, "bmbr_state_ko");
  Steps(b, 35);
  EXPECT_TRUE(static_cast<bool>(Builtin("instance_exists", {b})));
  Step(b);
  EXPECT_TRUE(!static_cast<bool>(Builtin("instance_exists", {b})) ||
              (InstanceOf(b)->m_instFlags & INSTFLAG_MARKED_DESTROYED));
}

TEST_F(StatesTest, AutomaticRespawnPlacesCountsDownAndResets) {
  SetGlobal("player_auto_respawn", V(true));
  SetGlobal("bomber_next_respawn", Padded({0, 2}, 16));
  Answers()["tilesy_get_new_respawn_position"] = [] { return Builtin("@@NewQTXArray@@", {V(6.0), V(9.0)}); };
  V b = NewBomber(1);
  SetField(b, "disease_countdown", V(90.0));
  SetField(b, "disease", Padded({0, 1}, 11));
  Enter(b, "bmbr_state_ko");
  Steps(b, 36);  // timer 36 = time: placed
  EXPECT_EQ(Num(b, "respawn_seconds"), 2);
  EXPECT_EQ(At(Global("bomber_next_respawn"), 1), 4);
  EXPECT_EQ(X(b), 96);
  EXPECT_EQ(Y(b), 144);
  EXPECT_EQ(Num(b, "gx"), 6);
  EXPECT_EQ(Num(b, "disease_countdown"), 0);
  EXPECT_EQ(At(Field(b, "disease"), 1), 0);
  Steps(b, 2);
  EXPECT_EQ(Num(b, "spr"), 66);
  EXPECT_EQ(Num(b, "frame"), 2);
  // Reset 36 + 2 + 60 x 2 steps after entry.
  Steps(b, 119);
  EXPECT_TRUE(In(b, "bmbr_state_ko"));
  Step(b);
  EXPECT_TRUE(In(b, "bmbr_state_revenge_respawn"));
  EXPECT_EQ(Num(b, "spr"), 51);
  // The next knock-out waits longer, up to the cap.
  Enter(b, "bmbr_state_ko");
  Steps(b, 36);
  EXPECT_EQ(Num(b, "respawn_seconds"), 4);
  EXPECT_EQ(At(Global("bomber_next_respawn"), 1), 5);
}

// --- short action states ---------------------------------------------------------------

TEST_F(StatesTest, TheAirStateFliesUntilTheLandingAndKeepsTheKnockOutCredit) {
  V b = NewBomber();
  SetField(b, "ko_enforce_timer", V(3.0));
  // High up and still: each step of the flight takes a bomber's gravity
  // (0.22) off its rise, unless a landing lag holds it.
  SetField(b, "midair_mode", V(true));
  SetField(b, "z", V(50.0));
  SetField(b, "zs", V(0.0));
  Enter(b, "bmbr_state_air");
  EXPECT_EQ(Num(b, "can_interact"), 0);
  EXPECT_EQ(Num(b, "can_walk"), 0);
  EXPECT_EQ(Sprites(), (std::vector<double>{9}));
  SetField(b, "midair_wrapped", V(true));
  Step(b);
  SetField(b, "midair_wrapped", V(true));
  SetField(b, "midair_land_lag", V(2.0));
  Step(b);
  EXPECT_EQ(Num(b, "midair_wraps"), 2);
  EXPECT_EQ(Num(b, "ko_enforce_timer"), 10);
  // The entry run and the first step flew; the second counted down the
  // landing lag.
  EXPECT_NEAR(Num(b, "zs"), -2 * 0.22, 1e-9);
  EXPECT_EQ(Num(b, "midair_land_lag"), 1);
  EXPECT_EQ(Sprites().back(), 12);
  V plain = NewBomber(1);
  SetField(plain, "midair_bomber_sprite", V(int64_t{31}));
  Enter(plain, "bmbr_state_air");
  EXPECT_EQ(Num(plain, "ko_enforce_timer"), 0);
  EXPECT_EQ(Num(plain, "spr"), 31);
}

TEST_F(StatesTest, TheBombChangeNeedsThirtyFramesOfTheItemButton) {
  V b = NewBomber();
  SetField(b, "key", Padded({0, 0, 0, 0, 0, 0, 0, 0, 1}, 11));
  Enter(b, "bmbr_state_bomb_change");
  Steps(b, 29);
  EXPECT_TRUE(In(b, "bmbr_state_bomb_change"));
  SetField(b, "key", Padded({}, 11));  // released in the thirtieth step
  Step(b);
  EXPECT_EQ(ArgsOf("bmbr_bomb_change").size(), 1u);
  EXPECT_EQ(Num(b, "state"), -1);
  // Released early: called off with the stand animation.
  V c = NewBomber(1);
  SetField(c, "key", Padded({0, 0, 0, 0, 0, 0, 0, 0, 1}, 11));
  Enter(c, "bmbr_state_bomb_change");
  SetField(c, "key", Padded({}, 11));
  Calls().clear();
  Step(c);
  EXPECT_EQ(Num(c, "state"), -1);
  EXPECT_EQ(Sprites(), (std::vector<double>{1}));
  EXPECT_TRUE(ArgsOf("bmbr_bomb_change").empty());
}

TEST_F(StatesTest, ConjuringAndTheBeachAvengersHold) {
  V b = NewBomber(0, 4, 5);
  SetField(b, "dir", V(2.0));
  Enter(b, "bmbr_state_bomb_conjure");
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "timer"), 0);
  EXPECT_EQ(ArgsOf("bmbr_bomb_conjure"), (std::vector<std::vector<double>>{{4, 5, 2}}));
  Online(true);
  Enter(b, "bmbr_state_bomb_conjure");
  EXPECT_EQ(ArgsOf("bmbr_bomb_conjure").back(), (std::vector<double>{4, 5, 2, 1}));
  Enter(b, "bmbr_state_beach_avenger");
  Steps(b, 50);
  EXPECT_TRUE(In(b, "bmbr_state_beach_avenger"));
  EXPECT_EQ(Num(b, "can_ground"), 0);
  EXPECT_EQ(Sprites().back(), 7);
}

// --- lock and glove states ---------------------------------------------------------------

TEST_F(StatesTest, TheGunShootsAtEightAndReloadsAtTwentyFour) {
  V b = NewBomber();
  SetField(b, "dir", V(1.0));
  Enter(b, "bmbr_state_gun");
  Steps(b, 8);
  EXPECT_EQ(ArgsOf("bmbr_gun_fire"), (std::vector<std::vector<double>>{{1, 0}}));
  EXPECT_EQ(Num(b, "coverup_mechanism_id"), 1);
  Steps(b, 15);
  EXPECT_TRUE(ArgsOf("reload_activate").empty());
  Step(b);
  EXPECT_EQ(ArgsOf("reload_activate").size(), 1u);
  EXPECT_EQ(Num(b, "state"), -1);
  // While the reload runs the gun refuses at once.
  Answers()["reload_is_active"] = [] { return V(true); };
  Calls().clear();
  Enter(b, "bmbr_state_gun");
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_TRUE(Sprites().empty());
}

TEST_F(StatesTest, TheHyperLockWalksOntoTheTileAndHopsAfterThreeHundredFrames) {
  V b = NewBomber(0, 3, 3);
  Place(b, 52, 48);
  SetField(b, "walk_speed", V(1.5));
  SetField(b, "dir", V(1.0));
  Enter(b, "bmbr_state_hyper_lock");
  EXPECT_EQ(Num(b, "invincible"), -1);
  EXPECT_NEAR(X(b), 50.5, 1e-9);
  Steps(b, 3);
  EXPECT_EQ(X(b), 48);
  EXPECT_EQ(Num(b, "dir"), 0);
  EXPECT_EQ(Num(b, "spr"), 1);
  Steps(b, 296);
  EXPECT_TRUE(In(b, "bmbr_state_hyper_lock"));
  Step(b);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "invincible"), 30);
  // It hops one tile down.
  EXPECT_TRUE(static_cast<bool>(Field(b, "midair_mode")));
  EXPECT_TRUE(static_cast<bool>(Field(b, "midair_1tile_hop")));
  EXPECT_GT(Num(b, "ys"), 0);
  EXPECT_EQ(Num(b, "xs"), 0);
}

TEST_F(StatesTest, TheJuggleGloveIsSlowAfterFrequentThrowsAndRefusedUnderACeiling) {
  V b = NewBomber();
  Enter(b, "bmbr_state_juggleglove");
  Steps(b, 3);
  EXPECT_TRUE(In(b, "bmbr_state_juggleglove"));
  Step(b);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(ArgsOf("bmbr_juggle_glove"), (std::vector<std::vector<double>>{{3, 3, 0, 0}}));
  Answers()["bmbr_get_frequent_throws"] = [] { return V(3.0); };
  Enter(b, "bmbr_state_juggleglove");
  Steps(b, 13);
  EXPECT_TRUE(In(b, "bmbr_state_juggleglove"));
  Step(b);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Sprites().back(), 27);
  // Under a ceiling: refused, with the refusal sound for a human player only.
  SetCell("tile_map_ceiling", static_cast<int>(Num(b, "gx")), static_cast<int>(Num(b, "gy")), 1);
  Calls().clear();
  Enter(b, "bmbr_state_juggleglove");
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Sounds(), (std::vector<double>{SoundId("snd_disabled")}));
  SetField(b, "input", V(-1.0));
  Enter(b, "bmbr_state_juggleglove");
  EXPECT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(ArgsOf("bmbr_juggle_glove").size(), 0u);
}

TEST_F(StatesTest, TheKnockOutStunHoldsFor135FramesThenProtects) {
  SetGlobal("healthbar_mode", V(1.0));
  V b = NewBomber();
  SetField(b, "healthbar", V(0.0));
  Enter(b, "bmbr_state_ko_stun");
  EXPECT_EQ(Num(b, "can_interact"), 1);
  EXPECT_EQ(Num(b, "can_walk"), 0);
  Steps(b, 134);
  EXPECT_TRUE(In(b, "bmbr_state_ko_stun"));
  Step(b);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "invincible"), 50);
  EXPECT_EQ(Num(b, "healthbar"), 16);
  EXPECT_EQ(ArgsOf("bmbr_gain_health"), (std::vector<std::vector<double>>{{0}}));
  // Without health bars the health is left alone.
  SetGlobal("healthbar_mode", V(0.0));
  SetField(b, "healthbar", V(3.0));
  Enter(b, "bmbr_state_ko_stun");
  Steps(b, 135);
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "healthbar"), 3);
  // The grab holds until the grabber lets go.
  Enter(b, "bmbr_state_grabbed_lock");
  Steps(b, 500);
  EXPECT_TRUE(In(b, "bmbr_state_grabbed_lock"));
  EXPECT_EQ(Num(b, "invincible"), -1);
  EXPECT_EQ(Num(b, "can_ground"), 0);
}

}  // namespace
}  // namespace bomber_test
