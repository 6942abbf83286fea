// Knock-out, knock-out stun, damage and the reset for a respawn.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class HitsTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetUpKnockOutRules();
  }

 public:
  static void Ko(const V& b, double killer) { On(b, "bmbr_ko", {V(killer)}); }
  static bool KnockedOut(const V& b) { return Num(b, "state") == ScriptIndex("bmbr_state_ko"); }
  static double Cell(const char* global, int i, int j) { return At(Global(global)[i], j); }
};

// --- absorbed hits ---------------------------------------------------------------

TEST_F(HitsTest, AMountACostumeOrASpareHitPointTakesTheHitFirst) {
  V b = NewBomber(1);
  SetField(b, "hp", V(3.0));
  SetField(b, "cosplay", V(1.0));
  SetField(b, "cosplay_original_sheet", V(7.0));
  SetField(b, "invincible", V(5.0));
  SetCount(b, 126, 6);
  Ko(b, 2);
  EXPECT_EQ(Num(b, "cosplay"), 0);
  EXPECT_EQ(Num(b, "sheet"), 7);
  EXPECT_EQ(Num(b, "hp"), 3);
  EXPECT_EQ(Num(b, "invincible"), 80);
  EXPECT_EQ(Count(b, 126), 2);  // four orbs given up
  Ko(b, 2);
  EXPECT_EQ(Num(b, "hp"), 2);
  EXPECT_EQ(Sounds().size(), 1u);  // the stun voice
  EXPECT_FALSE(KnockedOut(b));
  EXPECT_EQ(Count(b, 126), 0);
  // A negative invincibility stays; online the hit point goes to the peers.
  SetField(b, "invincible", V(-1.0));
  Online(true);
  Ko(b, 2);
  EXPECT_EQ(Num(b, "invincible"), -1);
  EXPECT_EQ(ArgsOf("netpro_add").back(), (std::vector<double>{14, 0, 0, 0}));
  EXPECT_EQ(Num(b, "hp"), 1);
}

TEST_F(HitsTest, AMountWithAKnockOutScriptRunsOnlyThatOneAndOneWithoutIsCleared) {
  V b = NewBomber();
  SetField(b, "steed", V(int64_t{6}));
  Online(true);
  Ko(b, -1);
  EXPECT_EQ(CallsOf("steed_ko_zizir").size(), 1u);
  EXPECT_EQ(Num(b, "steed"), 6);
  EXPECT_EQ(ArgsOf("netpro_add"), (std::vector<std::vector<double>>{{14, 2, 0, 0}}));
  Online(false);
  SetField(b, "steed", V(int64_t{99}));
  SetCount(b, 124, 1);
  Ko(b, -1);
  EXPECT_EQ(Num(b, "steed"), 0);
  EXPECT_EQ(Count(b, 124), 0);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_lose_steed"));
  EXPECT_EQ(ArgsOf("bmbr_spriteset_normal").size(), 1u);
}

// --- knock-outs --------------------------------------------------------------------

TEST_F(HitsTest, TheScorerAndTheRevengerOfTheKillerArgument) {
  struct Row {
    double killer, enforce_timer, enforced;
    int victim;
    const char* table;  // where the score goes
    int i;
    double rule_arg;
  };
  const Row rows[] = {
      {3.1, 0, 0, 1, "bomber_revenge_ko", 3, 3},   {15.1, 0, 0, 1, "bomber_revenge_ko", 15, 15},
      {3.05, 0, 0, 1, "bomber_ko1", 3, 3},          {-1, 0, 0, 1, "bomber_sd", 1, -1},
      {5, 10, 2, 1, "bomber_ko1", 2, 2},            {5.1, 10, 2, 1, "bomber_revenge_ko", 5, 2},
      {4, 0, 0, 4, "bomber_ko1", 4, 4},
  };
  for (const Row& r : rows) {
    SetUpFreshScores();
    V b = NewBomber(r.victim);
    SetField(b, "ko_enforce_timer", V(r.enforce_timer));
    SetField(b, "ko_enforce_player", V(r.enforced));
    Ko(b, r.killer);
    EXPECT_TRUE(KnockedOut(b)) << r.killer;
    const double scored = std::string(r.table) == "bomber_sd" ? At(Global("bomber_sd"), r.i)
                                                                : Cell(r.table, r.i, r.victim);
    EXPECT_EQ(scored, 1) << r.killer << " " << r.table;
    EXPECT_EQ(ArgsOf("rule_battle_royale_ko").back(), (std::vector<double>{r.rule_arg})) << r.killer;
  }
}

TEST_F(HitsTest, AKnockedOutBomberIsLeftAlone) {
  V b = NewBomber();
  SetGlobal("bomber_next_respawn", Padded({4}, 16));
  Ko(b, -1);
  SetField(b, "respawn_seconds", V(0.0));
  Calls().clear();
  Ko(b, -1);
  EXPECT_EQ(Num(b, "respawn_seconds"), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(At(Global("bomber_sd"), 0), 1);
  // A player outside the slots is an error before anything happens.
  V odd = NewBomber(16);
  EXPECT_ANY_THROW(Ko(odd, 1));
  EXPECT_FALSE(KnockedOut(odd));
}

TEST_F(HitsTest, ItemsGoIntoTheGiveawayBoxByTheLossSetting) {
  struct Row {
    double loss;
    double fire_ups, kicks;
    double box_fire, box_kick;
  };
  const Row rows[] = {{1, 5, 1, 2, 1}, {1, 1, 0, 1, 0}, {0, 5, 1, 0, 0}, {2, 5, 1, 5, 1}};
  for (const Row& r : rows) {
    SetGlobal("ko_item_loss", V(r.loss));
    V b = NewBomber();
    SetCount(b, 2, r.fire_ups);
    SetCount(b, 64, r.kicks);
    SetField(b, "pr_fire", V(2 + r.fire_ups));
    SetField(b, "pr_bomb_kick", V(r.kicks > 0 ? 1.0 : 0.0));
    SetCount(b, 124, 1);  // the crown is dropped whatever the setting
    Ko(b, -1);
    const V box = Builtin("instance_find", {V(obj_item_giveaway), V(Builtin("instance_number", {V(obj_item_giveaway)}).Num() - 1)});
    EXPECT_EQ(At(Field(box, "item_count"), 2), r.box_fire) << r.loss;
    EXPECT_EQ(At(Field(box, "item_count"), 64), r.box_kick) << r.loss;
    EXPECT_EQ(Count(b, 2), r.fire_ups - r.box_fire) << r.loss;
    EXPECT_EQ(Num(b, "pr_fire"), 2 + r.fire_ups - r.box_fire) << r.loss;
    EXPECT_EQ(Count(b, 124), 0);
  }
  // No scattering: counts are still taken, the box goes at once.
  SetGlobal("item_scatter", V(false));
  const double boxes = Builtin("instance_number", {V(obj_item_giveaway)}).Num();
  V b = NewBomber();
  SetCount(b, 64, 1);
  Ko(b, -1);
  EXPECT_EQ(Count(b, 64), 0);
  EXPECT_EQ(Builtin("instance_number", {V(obj_item_giveaway)}).Num(), boxes);
  // Outside a battle only the crown and orbs are given up.
  SetGlobal("battle_mode", V(false));
  V c = NewBomber();
  SetCount(c, 64, 1);
  SetCount(c, 126, 2);
  Ko(c, -1);
  EXPECT_EQ(Count(c, 64), 1);
  EXPECT_EQ(Count(c, 126), 0);
}

TEST_F(HitsTest, OrbsFlyAroundTheDamageDirection) {
  // A lighting orb on the bomber's tile names the damage direction.
  V orb = Builtin("instance_create_depth", {V(48.0), V(48.0), V(0.0), V(obj_lighting_orb)});
  SetField(orb, "dir", V(1.0));
  Online(true);
  V b = NewBomber();
  SetCount(b, 126, 6);
  Ko(b, 4);
  std::vector<double> dirs;
  for (const auto& a : ArgsOf("netpro_add"))
    if (a[0] == 51) dirs.push_back(a[2]);
  EXPECT_EQ(dirs, (std::vector<double>{1, 2, 0, 3, 1, 2}));
  EXPECT_EQ(ArgsOf("netpro_add").back(), (std::vector<double>{13, 80, 0, 0}));
  // Online the rule hook and scores come from the procedure.
  EXPECT_TRUE(ArgsOf("rule_battle_royale_ko").empty());
  EXPECT_EQ(Cell("bomber_ko1", 4, 0), 0);
  V c = NewBomber(1);
  Ko(c, 4.1);
  EXPECT_EQ(ArgsOf("netpro_add").back(), (std::vector<double>{13, 85, 0, 0}));
  V d = NewBomber(2);
  Ko(d, -1);
  EXPECT_EQ(ArgsOf("netpro_add").back(), (std::vector<double>{13, 500, 0, 0}));
}

TEST_F(HitsTest, TheHudHeadsReactToTheKnockOut) {
  const V hud = NewAt(obj_hud, 0, 0);
  for (const char* a : {"hud_player_ko", "hud_player_mood", "hud_player_timer", "hud_player_shake"})
    SetField(hud, a, Padded({}, 16));
  SetField(hud, "hud_player_timer", Padded({0, 0, 47}, 16));
  SetField(hud, "hud_player_mood", Padded({0, 0, 0, 1}, 16));
  V b = NewBomber(1);
  Ko(b, 2);
  EXPECT_EQ(At(Field(hud, "hud_player_ko"), 1), 1);
  EXPECT_EQ(At(Field(hud, "hud_player_mood"), 1), 1);
  EXPECT_EQ(At(Field(hud, "hud_player_shake"), 1), 10);
  EXPECT_EQ(At(Field(hud, "hud_player_mood"), 2), 2);
  EXPECT_EQ(At(Field(hud, "hud_player_timer"), 2), 47 % 30 + 90);
  // A sad head is not cheered up; a team-mate's knock-out saddens.
  V c = NewBomber(0);
  Ko(c, 3);
  EXPECT_EQ(At(Field(hud, "hud_player_mood"), 3), 1);
  SetGlobal("team_battle", V(true));
  SetGlobal("bomber_team", Padded({0, 1, 2, 3, 4, 4}, 16));
  V d = NewBomber(5);
  Ko(d, 4);
  EXPECT_EQ(At(Field(hud, "hud_player_mood"), 4), 1);
}

// --- knock-out stun ------------------------------------------------------------------

TEST_F(HitsTest, AStunDropsTheCrownOrOneItemOfUpToTwoKinds) {
  V b = NewBomber(2);
  SetCount(b, 1, 3);
  SetCount(b, 64, 1);
  SetCount(b, 2, 2);
  On(b, "bmbr_ko_stun", {V(-1.0)});
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko_stun"));
  EXPECT_EQ(At(Global("bomberstat_stunned"), 2), 1);
  EXPECT_EQ(Count(b, 1) + Count(b, 64) + Count(b, 2), 4);
  std::multiset<double> dirs;
  for (const auto& a : Flights()) dirs.insert(a[1] > 0 ? 1 : 3);
  EXPECT_EQ(dirs, (std::multiset<double>{1, 3}));
  EXPECT_EQ(Sounds().back(), SoundId("snd_item_stun"));
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  // Stunned already: nothing.
  Calls().clear();
  On(b, "bmbr_ko_stun", {V(-1.0)});
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(At(Global("bomberstat_stunned"), 2), 1);
  // A crown holder loses only the crown; one without items hears the stun.
  V king = NewBomber(3);
  SetCount(king, 124, 1);
  SetCount(king, 1, 2);
  On(king, "bmbr_ko_stun", {V(-1.0)});
  EXPECT_EQ(Count(king, 124), 0);
  EXPECT_EQ(Count(king, 1), 2);
  V poor = NewBomber(4);
  Calls().clear();
  On(poor, "bmbr_ko_stun", {V(-1.0)});
  EXPECT_EQ(Sounds().back(), SoundId("snd_stun"));
  // Something to lose: the hit goes to the knock-out.
  V sturdy = NewBomber(5);
  SetField(sturdy, "hp", V(2.0));
  On(sturdy, "bmbr_ko_stun", {V(-1.0)});
  EXPECT_EQ(Num(sturdy, "hp"), 1);
  EXPECT_EQ(At(Global("bomberstat_stunned"), 5), 0);
}

TEST_F(HitsTest, TheStunsDrawsAreTheEngineGeneratorsInOrder) {
  // The same seed gives the same drops; the draws are a shuffle and a choice.
  std::vector<std::vector<double>> runs;
  for (int run = 0; run < 2; ++run) {
    Calls().clear();
    Builtin("instance_destroy", {V(obj_item)});
    V b = NewBomber(1);
    for (int kind : {1, 2, 3, 64, 65}) SetCount(b, kind, 1);
    Builtin("random_set_seed", {V(1234.0)});
    On(b, "bmbr_ko_stun", {V(-1.0)});
    std::vector<double> dropped;
    for (int kind : {1, 2, 3, 64, 65}) dropped.push_back(Count(b, kind));
    for (const auto& a : Flights()) dropped.push_back(a[1]);
    dropped.push_back(Builtin("random", {V(1.0)}).Num());
    runs.push_back(dropped);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// --- damage --------------------------------------------------------------------------

TEST_F(HitsTest, DamageWithThePushAndCrownMultipliers) {
  struct Row {
    double health, damage, push_x;
    int held;  // kind held, 0 none
    double health_after;
    bool knocked_out;
  };
  const Row rows[] = {
      {32, 10, -0.2, 0, 7, false}, {32, 11, 0, 124, 0, true}, {32, 10, 0.1, 0, 22, false},
      {32, 2, 0.5, 126, 17, false}, {5, 5, 0, 0, 0, true},
  };
  for (const Row& r : rows) {
    V b = NewBomber(1);
    SetField(b, "healthbar", V(r.health));
    SetField(b, "push_force_x", V(r.push_x));
    if (r.held) SetCount(b, r.held, 1);
    On(b, "bmbr_take_damage", {V(-1.0), V(r.damage), V(true)});
    EXPECT_NEAR(Num(b, "healthbar"), r.health_after, 1e-9) << r.damage;
    EXPECT_EQ(KnockedOut(b), r.knocked_out) << r.damage;
    EXPECT_NEAR(At(Global("bomber_health"), 1), r.health_after, 1e-9);
  }
}

TEST_F(HitsTest, AHitThatOnlyHurtsFlashesShowsTheBarAndSoundsOnceASecond) {
  V b = NewBomber(2);
  SetField(b, "last_damage_time", V(-1e9));  // long ago
  On(b, "bmbr_take_damage", {V(-1.0), V(1.0), V(false)});
  EXPECT_EQ(Num(b, "damage_flash"), 1);
  EXPECT_EQ(Builtin("instance_number", {V(obj_bomber_healthbar)}).Num(), 1);
  const V bar = Field(b, "healthbar_display");
  EXPECT_EQ(Num(bar, "target"), IdOf(b));
  EXPECT_EQ(Num(bar, "player"), 2);
  // The display's own start time, as its creation gives it.
  SetField(bar, "start_time", V(60.0));
  SetField(bar, "timer", V(3.0));
  SetField(b, "damage_flash", V(0.0));
  On(b, "bmbr_take_damage", {V(-1.0), V(1.0), V(false)});
  EXPECT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Num(b, "damage_flash"), 1);
  EXPECT_EQ(Num(bar, "timer"), 60);
  EXPECT_EQ(Builtin("instance_number", {V(obj_bomber_healthbar)}).Num(), 1);
  // Online the health travels in hundredths, rounded up; a mirror sends none.
  Online(true);
  SetField(b, "healthbar", V(13.341));
  On(b, "bmbr_take_damage", {V(-1.0), V(1.0), V(false)});
  EXPECT_EQ(ArgsOf("netpro_add").back()[1], 1235);
  V mirror = NewBomber(4, 3, 3, obj_remote_bomber);
  const size_t sent = ArgsOf("netpro_add").size();
  On(mirror, "bmbr_take_damage", {V(-1.0), V(1.0), V(false)});
  EXPECT_EQ(ArgsOf("netpro_add").size(), sent);
}

TEST_F(HitsTest, FatalDamageStunsOnlyStunnableHitsUnderTheStunRule) {
  SetGlobal("player_explosion_stun", V(true));
  V a = NewBomber(1), b = NewBomber(2);
  On(a, "bmbr_take_damage", {V(-1.0), V(40.0), V(true)});
  On(b, "bmbr_take_damage", {V(-1.0), V(40.0), V(false)});
  EXPECT_EQ(Num(a, "state"), ScriptIndex("bmbr_state_ko_stun"));
  EXPECT_TRUE(KnockedOut(b));
  // Stunned: further hits are ignored; a mount goes straight to the knock-out.
  On(a, "bmbr_take_damage", {V(-1.0), V(40.0), V(true)});
  EXPECT_EQ(Num(a, "state"), ScriptIndex("bmbr_state_ko_stun"));
  V rider = NewBomber(3);
  SetField(rider, "steed", V(int64_t{6}));
  SetGlobal("bomber_health", Padded({0, 0, 0, 25}, 16));
  On(rider, "bmbr_take_damage", {V(-1.0), V(0.3), V(true)});
  EXPECT_EQ(Num(rider, "healthbar"), 32);
  EXPECT_EQ(At(Global("bomber_health"), 3), 25);
  EXPECT_EQ(CallsOf("steed_ko_zizir").size(), 1u);
}

// --- reset for a respawn ---------------------------------------------------------------

TEST_F(HitsTest, TheResetPutsTheBomberBackWithTheRevengeHealth) {
  const V hud = NewAt(obj_hud, 0, 0);
  SetField(hud, "hud_player_ko", Padded({0, 1}, 16));
  SetField(hud, "hud_player_mood", Padded({0, 1}, 16));
  SetField(hud, "hud_player_timer", Padded({0, 9}, 16));
  V b = NewBomber(1);
  SetField(b, "disease_countdown", V(400.0));
  SetField(b, "dir", V(3.0));
  SetField(b, "visible", V(false));
  On(b, "bmbr_ko", {V(-1.0)});
  Place(b, 37, 41);
  Calls().clear();
  On(b, "bmbr_reset_me");
  EXPECT_EQ(X(b), 32);
  EXPECT_EQ(Y(b), 48);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_revenge_respawn"));
  EXPECT_EQ(Num(b, "timer"), 0);
  EXPECT_TRUE(CallsOf("bmbr_state_revenge_respawn").empty());  // no entry run
  EXPECT_EQ(Num(b, "invincible"), 180);
  EXPECT_EQ(Num(b, "can_walk"), 0);
  EXPECT_EQ(Num(b, "healthbar"), 16);
  EXPECT_EQ(Num(b, "hp"), 1);
  EXPECT_EQ(At(Global("bomber_health"), 1), 16);
  EXPECT_EQ(Num(b, "disease_countdown"), 1);
  EXPECT_EQ(Sprites(), (std::vector<double>{51}));
  // Without revenge returns or automatic respawn the knock-out mark stays.
  EXPECT_EQ(At(Field(hud, "hud_player_mood"), 1), 0);
  EXPECT_EQ(At(Field(hud, "hud_player_ko"), 1), 1);
  EXPECT_EQ(At(Field(hud, "hud_player_timer"), 1), -1);
  EXPECT_TRUE(ArgsOf("netpro_add").empty());
  // Half a tile rounds to the even neighbour.
  Place(b, 24, 40);
  On(b, "bmbr_reset_me");
  EXPECT_EQ(X(b), 32);
  EXPECT_EQ(Y(b), 32);
}

TEST_F(HitsTest, OnlineTheResetTellsThePeersAndAMirrorNeitherMovesNorSends) {
  SetGlobal("player_auto_respawn", V(true));
  Online(true);
  V b = NewBomber(1);
  SetField(b, "healthbar", V(3.0));
  On(b, "bmbr_reset_me");
  const auto sent = ArgsOf("netpro_add");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][0], 2001);
  EXPECT_EQ(sent[0][1], 1600);
  EXPECT_EQ(sent[1], (std::vector<double>{7, 0, 0, 0}));
  V mirror = NewBomber(4, 3, 3, obj_remote_bomber);
  Place(mirror, 37, 41);
  Calls().clear();
  On(mirror, "bmbr_reset_me");
  EXPECT_TRUE(ArgsOf("netpro_add").empty());
  EXPECT_EQ(X(mirror), 37);
  // Before the match is live no health is sent.
  SetGlobal("game_active", V(false));
  On(b, "bmbr_revenge_reset_health");
  EXPECT_TRUE(ArgsOf("netpro_add").empty());
}

}  // namespace
}  // namespace bomber_test
