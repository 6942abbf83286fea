// The survival rule: its room start, the intro, the end judgement offline
// and online, the victory, draw and time-up sequences and the clock.
#include "game/core/Rooms.h"
#include "tests/game/rules/RulesFixture.h"

namespace {

using qtx::V;

class Survival : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    // Online, each tick simulates one frame.
    qtx::SetStubStandIn("net_frame_execution", [] {
      const V c = qtx::self();
      SetField(c, "ptimer", Field(c, "timer"));
      SetField(c, "timer", V(Field(c, "timer").Num() + 1));
      return V();
    });
    SetGlobal("snd_bells", V(11.0));
    SetGlobal("snd_hurry", V(12.0));
    SetGlobal("vc_comeon", V(13.0));
    SetGlobal("vc_good", Numbers({14}));
    SetGlobal("game_rule_step", Ref("rule_battle_survival_step"));
    SetGlobal("game_rule_post_frame", Ref("rule_battle_survival_post_frame"));
    // The bomber sprites' start tables (their registry is not built yet).
    SetGlobal("db_sheet2dirstart", Builtin("ds_map_create", {}));
    SetGlobal("db_sheet2noidlestart", Builtin("ds_map_create", {}));
    SetGlobal("battle_shuffle", V(0.0));
    Players({0, 1});
    m_control = NewInstance(obj_control);
  }
  void TearDown() override {
    qtx::SetStubStandIn("net_frame_execution", nullptr);
    RulesTest::TearDown();
  }

 public:
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) Perform(m_control, EVENT_TYPE_OTHER, 10);
  }
  void EnterState(int64_t state) {
    SetField(m_control, "state", V(state));
    SetField(m_control, "state_init", V(false));
  }
  double State() { return Field(m_control, "state").Num(); }
  V Bomber(double player, double x = 32, double y = 32) {
    V b = NewAt(obj_bomber, x, y);
    SetField(b, "player", V(player));
    // At rest, standing (what its object's creation would give it).
    SetField(b, "state", Ref("bmbr_state_filler"));
    SetField(b, "spr", V(1.0));
    return b;
  }
  V Mirror(double player, double x, double y, double spr = 0) {
    V m = NewAt(obj_remote_bomber, x, y);
    SetField(m, "player", V(player));
    SetField(m, "spr", V(spr));
    return m;
  }
  V m_control;
};

TEST_F(Survival, TheRoomStartPreparesTheArenaTheHudAndTheMarkersInOrder) {
  SetGlobal("team_battle", V(true));
  SetGlobal("map_config_called", V(false));
  SetGlobal("player_outline", V(0.0));
  Hud();  // as the HUD's create event leaves it
  // Player 1 draws one random item: the roulette runs.
  Builtin("array_set", {V(Global("bomber_handicap")[1]), V(123), V(1.0)});
  // The view set-up ends in the internal resolution; the layout lays soft
  // blocks (no spawn marker: a bomber needs its object's creation); the
  // fill thins the blocks.
  const std::vector<std::pair<int, int>> soft = {{3, 5}, {5, 5}, {7, 5}};
  Layout(soft, {});
  SetGlobal("map_soft_number", V(1.0));
  Script("rule_battle_survival_room_start", {}, qtx::Raw(m_control)->pObj);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"map_config", "switch_internal_resolution", "tilesy_absorb_objects"}));
  EXPECT_EQ(CallsOf("map_config")[0], (std::vector<double>{-1, 1, 0}));
  EXPECT_EQ(SoftBlocksOn(soft), 1);
  ASSERT_EQ(Instance_Number(obj_random_item_display), 1);
  EXPECT_FALSE(static_cast<bool>(Global("map_config_called")));
  EXPECT_EQ(Global("battle_mode").Num(), 1);
  EXPECT_EQ(Global("player_outline").Num(), 1);
  EXPECT_EQ(Global("ko_item_loss").Num(), 2);
  EXPECT_EQ(Field(m_control, "state").Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(State(), 1);
  ASSERT_EQ(Instance_Number(obj_hud), 1);
  EXPECT_EQ(Field(Nth(obj_hud, 0), "hud_max").Num(), 3);  // the timer and two teamless players
  EXPECT_EQ(Instance_Number(obj_player_marker), 2);
  EXPECT_EQ(Field(Nth(obj_random_item_display, 0), "state").Num(), 1);
  EXPECT_EQ(Instance_Number(obj_fade_in), 1);
}

TEST_F(Survival, WhenTheMatchStartAppliedTheStageNoRoulettePutsTheControllerOn) {
  SetGlobal("map_config_called", V(true));
  Hud();
  Script("rule_battle_survival_room_start", {}, qtx::Raw(m_control)->pObj);
  EXPECT_TRUE(CallsOf("map_config").empty());
  EXPECT_TRUE(static_cast<bool>(Global("map_config_called")));
  EXPECT_TRUE(static_cast<bool>(Field(m_control, "random_item_state_proceed")));
}

TEST_F(Survival, OfflineTheMatchEndsWhenOneBomberOrOneTeamIsLeftAndAllIsAtRest) {
  struct Case {
    const char* what;
    std::vector<double> players, teams;
    bool respawn;
    double state;  // after one tick of play
  };
  const std::vector<Case> cases = {
      {"two bombers", {0, 1}, {}, false, 3},
      {"one bomber", {0}, {}, false, 4},
      {"none", {}, {}, false, 6},
      {"two of one team", {0, 1}, {2, 2}, false, 4},
      {"a teamless bomber beside a team member", {0, 1}, {2, -1}, false, 3},
      {"two teamless bombers", {0, 1}, {-1, -1}, false, 3},
      {"one bomber and a respawn on its way", {0}, {}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builtin("instance_destroy", {V(obj_bomber)});
    Builtin("instance_destroy", {V(obj_respawn_anticipation)});
    std::vector<double> team(32, -1);
    for (size_t k = 0; k < c.teams.size(); ++k) team[static_cast<size_t>(c.players[k])] = c.teams[k];
    SetGlobal("bomber_team", Numbers(team));
    SetGlobal("team_battle", V(!c.teams.empty()));
    for (double p : c.players) Bomber(p);
    if (c.respawn) NewInstance(obj_respawn_anticipation);
    EnterState(3);
    Tick();
    EXPECT_EQ(State(), c.state);
  }
  // While bombers still move the judgement waits, the win animation runs.
  Builtin("instance_destroy", {V(obj_bomber)});
  Builtin("instance_destroy", {V(obj_respawn_anticipation)});
  // A bomber that is not yet at rest (a state other than the filler).
  SetField(Bomber(0), "state", V(-1.0));
  EnterState(3);
  SetField(m_control, "win_animation_all", V(0.0));
  Tick();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(Field(m_control, "win_animation_all").Num(), 1);
}

TEST_F(Survival, AVictoryNamesTheLastBomberAndGoesToTheResultsOnceAtFrame120) {
  const V hud = Hud();
  Bomber(1);
  EnterState(3);
  Tick();
  ASSERT_EQ(State(), 4);
  // The battle stopped: the bombers locked and vulnerable.
  EXPECT_EQ(Field(Nth(obj_bomber, 0), "control_lock").Num(), -1);
  EXPECT_EQ(Field(Nth(obj_bomber, 0), "invincible").Num(), -1);
  EXPECT_EQ(FieldAt(hud, "hud_player_mood", 1).Num(), 2);  // victory faces
  Tick(120);
  EXPECT_FALSE(static_cast<bool>(Global("match_finished")));
  Tick();
  EXPECT_EQ(Global("match_finished").Num(), 1);
  EXPECT_EQ(Global("battle_winner").Num(), 1);
  Tick(30);
  EXPECT_EQ(Fades(), (std::vector<std::vector<double>>{{double(rm_battle_results), 100}}));
  EXPECT_EQ(CallsOf("sfx_play_ex"), (std::vector<std::vector<double>>{{11}, {14}}));
}

TEST_F(Survival, TheClockStartsTheHurryUpAndItsEndIsADrawAfter300Frames) {
  const V hud = Hud();
  SetField(m_control, "time_countdown_hurry_start", V(50.0));
  SetField(m_control, "time_countdown_hurry_end", V(5.0));
  SetField(m_control, "time_countdown_seconds", V(50.0));
  EnterState(3);
  Script("rule_battle_survival_clock_update", {}, qtx::Raw(m_control)->pObj);
  Script("rule_battle_survival_clock_update", {}, qtx::Raw(m_control)->pObj);
  ASSERT_EQ(Instance_Number(obj_hurry_up), 1);
  EXPECT_EQ(Field(Nth(obj_hurry_up, 0), "time").Num(), 45 * 60);
  EXPECT_EQ(CallsOf("sfx_play_ex"), (std::vector<std::vector<double>>{{12}}));
  SetField(m_control, "time_countdown_seconds", V(0.0));
  Script("rule_battle_survival_clock_update", {}, qtx::Raw(m_control)->pObj);
  EXPECT_EQ(State(), 7);
  EXPECT_EQ(Field(m_control, "lose_animation_all").Num(), 1);
  EXPECT_EQ(FieldAt(hud, "hud_player_mood", 5).Num(), 1);  // draw faces
  Tick(300);
  EXPECT_EQ(Instance_Number(obj_time_up), 1);
  EXPECT_TRUE(Fades().empty());
  Tick();
  EXPECT_EQ(Global("battle_winner").Num(), -1);
  EXPECT_EQ(Fades(), (std::vector<std::vector<double>>{{double(rm_battle_draw), 100}}));
}

TEST_F(Survival, OnlineTheEndNeedsThreeFramesThatLookOverNet) {
  SetGlobal("is_online_mode", V(true));
  const V standing = Mirror(1, 40, 40);
  const V falling = Mirror(2, 40, 40);
  EnterState(3);
  SetField(m_control, "over_combo", V(0.0));
  auto frame = [&] { Script("rule_battle_survival_post_frame", {}, qtx::Raw(m_control)->pObj); };
  frame();
  EXPECT_EQ(Field(m_control, "over_combo").Num(), 0);
  SetField(falling, "spr", V(67.0));  // knocked out
  frame();
  frame();
  EXPECT_EQ(Field(m_control, "over_combo").Num(), 2);
  SetField(falling, "spr", V(0.0));
  frame();
  EXPECT_EQ(Field(m_control, "over_combo").Num(), 0);
  InstanceOf(falling)->SetPosition(-100, 40);  // gone from the field
  frame();
  frame();
  EXPECT_EQ(State(), 3);
  frame();
  EXPECT_EQ(State(), 4);
  EXPECT_EQ(Field(m_control, "over_combo").Num(), 1);
  EXPECT_NE(Text(Global("online_debug_str")).find("player 2 dead (x: -100"), std::string::npos);
  (void)standing;
}

TEST_F(Survival, OnlineAVictoryWhoseSurvivorsAreGoneByFrame55IsADraw) {
  SetGlobal("is_online_mode", V(true));
  SetField(NewInstance(obj_online), "game_frame", V(5.0));
  const V mirror = Mirror(1, 0, 40);  // x 0: in the arena, not strictly inside
  EnterState(4);
  Tick(56);
  EXPECT_EQ(State(), 6);
  Tick(44);
  EXPECT_TRUE(CallsOf("net_finish_match").empty());
  Tick();
  EXPECT_EQ(CallsOf("net_finish_match"), (std::vector<std::vector<double>>{{-1}}));
  EXPECT_EQ(Global("battle_winner").Num(), -1);
  (void)mirror;
}

TEST_F(Survival, OnlineTheCountdownRunsFromTheStartSignal) {
  SetGlobal("is_online_mode", V(true));
  const V online = NewInstance(obj_online);
  SetField(online, "online_game_start", V(false));
  SetField(online, "game_frame", V(5.0));
  EnterState(2);
  Script("rule_battle_survival_step", {}, qtx::Raw(m_control)->pObj);
  Script("rule_battle_survival_step", {}, qtx::Raw(m_control)->pObj);
  EXPECT_TRUE(CallsOf("net_announce_match_start").empty());
  SetField(online, "online_game_start", V(true));
  Script("rule_battle_survival_step", {}, qtx::Raw(m_control)->pObj);
  Script("rule_battle_survival_step", {}, qtx::Raw(m_control)->pObj);
  EXPECT_EQ(CallsOf("net_announce_match_start").size(), 1u);
  EXPECT_EQ(Field(m_control, "timer").Num(), 90000);
  SetField(m_control, "timer", V(90090.0));
  Script("rule_battle_survival_step", {}, qtx::Raw(m_control)->pObj);
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(Global("game_active").Num(), 1);
}

}  // namespace
