// The battle HUD: the element layout for players and teams, the HUD and
// its battle bar, the heads as drawn, the end-of-match faces and the
// player markers.
#include "game/core/Objects.h"
#include "tests/game/rules/RulesFixture.h"

namespace {

using BattleHud = RulesTest;
using qtx::V;

struct Elem {
  double kind, x, w, param;
  bool operator==(const Elem& o) const { return kind == o.kind && x == o.x && w == o.w && param == o.param; }
};
std::ostream& operator<<(std::ostream& os, const Elem& e) {
  return os << "{" << e.kind << ", " << e.x << ", " << e.w << ", " << e.param << "}";
}
std::vector<Elem> Elems(const V& hud) {
  std::vector<Elem> out;
  for (int i = 0; i < BattleHud::Field(hud, "hud_max").Int(); ++i)
    out.push_back({BattleHud::FieldAt(hud, "hud_elem", i).Num(), BattleHud::FieldAt(hud, "hud_x", i).Num(),
                   BattleHud::FieldAt(hud, "hud_w", i).Num(), BattleHud::FieldAt(hud, "hud_param", i).Num()});
  return out;
}

TEST_F(BattleHud, PlayersAndTeamsShareTheBarInEqualWidths) {
  struct Case {
    const char* what;
    std::vector<int> active, teams;
    bool score;
    std::vector<Elem> expect;
  };
  const std::vector<Case> cases = {
      {"nobody", {}, {}, false, {}},
      {"three players, 2 pixels left over", {0, 1, 2}, {}, false, {{2, 48, 86, 0}, {2, 134, 86, 1}, {2, 220, 86, 2}}},
      {"slot 5 takes the second place", {0, 5}, {}, true, {{4, 48, 130, 0}, {4, 178, 130, 5}}},
      {"teams 0 and 2 and a teamless player",
       {0, 1, 2, 3, 4},
       {2, 0, 0, 2, -1},
       false,
       {{3, 48, 104, 0}, {3, 152, 104, 2}, {2, 256, 52, 4}}},
      {"a team battle without teams", {1, 3}, {-1, -1}, true, {{4, 48, 130, 1}, {4, 178, 130, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> act(32, 0), team(32, -1);
    for (size_t k = 0; k < c.active.size(); ++k) {
      act[c.active[k]] = 1;
      if (k < c.teams.size()) team[c.active[k]] = c.teams[k];
    }
    SetGlobal("bomber_active", Numbers(act));
    SetGlobal("bomber_team", Numbers(team));
    SetGlobal("team_battle", V(!c.teams.empty()));
    const V hud = Hud();
    Script(c.score ? "hud_add_battle_score_players" : "hud_add_battle_survival_players", {V(48.0), V(308.0)});
    EXPECT_EQ(Elems(hud), c.expect);
    Builtin("instance_destroy", {hud});
  }
}

TEST_F(BattleHud, TheTimerComesFirstAndOneHudShowsTheBattleBar) {
  Players({0});
  Script("hud_set_battle_mode");
  ASSERT_EQ(Instance_Number(obj_hud), 1);
  const V hud = Nth(obj_hud, 0);
  SetField(hud, "hud_max", V(0.0));
  SetField(hud, "sprite", V(-1.0));
  Script("hud_set_battle_mode");
  EXPECT_EQ(Instance_Number(obj_hud), 1);
  EXPECT_EQ(Field(hud, "sprite").Int(), 1080);
  Script("hud_add_timer", {V(12.0), V(32.0)});
  Script("hud_add_battle_survival_players", {V(48.0), V(308.0)});
  EXPECT_EQ(Elems(hud), (std::vector<Elem>{{1, 12, 32, 0}, {2, 48, 260, 0}}));
  EXPECT_EQ(FieldAt(hud, "hud_elem", 0).Kind(), static_cast<uint32_t>(VALUE_INT32));
}

TEST_F(BattleHud, AHeadShakesHopsTakesItsPaletteAndShowsItsHealthBar) {
  const V hud = Hud();
  SetGlobal("healthbar_mode", V(false));
  SetGlobal("bomber_health", Numbers(std::vector<double>(32, 0)));
  SetAt(hud, "hud_head_base", 1, V(30.0));
  SetAt(hud, "hud_player_mood", 1, V(2.0));
  SetAt(hud, "hud_player_shake", 1, V(9.5));  // table[9] = 3
  SetAt(hud, "hud_player_timer", 1, V(46.0));  // 46 mod 30 = 16: up one pixel
  SetAt(hud, "hud_head_palette_spr", 1, V(12.0));
  SetAt(hud, "hud_head_palette", 1, V(3.0));
  Script("hud_draw_head", {V(100.4), V(4.0), V(1.0)}, qtx::Raw(hud)->pObj);
  EXPECT_EQ(CallsOf("shader_set_palette"), (std::vector<std::vector<double>>{{12, 5, 0}}));
  EXPECT_EQ(CallsOf("draw_sprite"), (std::vector<std::vector<double>>{{7, 32, 103, 3}}));
  EXPECT_EQ(CallsOf("shader_reset").size(), 1u);
  // No head frames: the face's region of the sheet; no palette source.
  rulestest::Calls().clear();
  SetAt(hud, "hud_head_base", 2, V(-1.0));
  SetAt(hud, "hud_player_mood", 2, V(1.0));
  Script("hud_draw_head", {V(50.0), V(4.0), V(2.0)}, qtx::Raw(hud)->pObj);
  EXPECT_TRUE(CallsOf("shader_set_palette").empty());
  EXPECT_EQ(CallsOf("draw_sprite_part_ext"),
            (std::vector<std::vector<double>>{{7, 0, 297, 83, 16, 16, 50, 4, 1, 1, 16777215, 1}}));
  EXPECT_EQ(CallsOf("shader_reset").size(), 1u);
  // The bar's frame is the health rounded up, kept within 0..112.
  SetGlobal("healthbar_mode", V(true));
  for (auto [health, frame] : {std::pair{0.0, 0.0}, {3.2, 4.0}, {500.0, 112.0}, {-3.0, 0.0}}) {
    rulestest::Calls().clear();
    SetGlobal("bomber_health", Numbers(std::vector<double>(32, health)));
    Script("hud_draw_head", {V(50.0), V(4.0), V(0.0)}, qtx::Raw(hud)->pObj);
    ASSERT_EQ(CallsOf("draw_sprite").size(), 2u);
    EXPECT_EQ(CallsOf("draw_sprite")[1], (std::vector<double>{1081, frame, 50, 19})) << health;
  }
}

TEST_F(BattleHud, ATeamsHeadsStandSixteenPixelsApart) {
  const V hud = Hud();
  SetGlobal("healthbar_mode", V(false));
  SetField(hud, "team_squad", Builtin("array_create", {V(6), V(0.0)}));
  SetAt(hud, "team_squad", 2, Numbers({1, 4, 6}));
  SetField(hud, "team_squad_n", Numbers({0, 0, 3, 0, 0, 0}));
  SetAt(hud, "hud_head_base", 4, V(10.0));
  Script("hud_draw_team_heads", {V(80.0), V(4.0), V(2.0)}, qtx::Raw(hud)->pObj);
  EXPECT_EQ(CallsOf("draw_sprite"), (std::vector<std::vector<double>>{{7, 0, 80, 4}, {7, 10, 96, 4}, {7, 0, 112, 4}}));
}

TEST_F(BattleHud, AtTheEndOfAMatchTheFacesChange) {
  const V hud = Hud();
  // Victory: a running happy face stays until it ends, then stays happy;
  // a neutral face turns happy; a knocked-out or down player keeps its face.
  SetAt(hud, "hud_player_mood", 0, V(2.0));
  SetAt(hud, "hud_player_timer", 0, V(40.0));
  SetAt(hud, "hud_player_ko", 2, V(true));
  SetAt(hud, "hud_player_mood", 3, V(1.0));
  SetAt(hud, "hud_player_timer", 3, V(20.0));
  Script("hud_battle_victory_mode");
  EXPECT_EQ(FieldAt(hud, "hud_player_timer", 0).Num(), 40);
  EXPECT_TRUE(static_cast<bool>(FieldAt(hud, "hud_player_won", 0)));
  EXPECT_EQ(FieldAt(hud, "hud_player_mood", 1).Num(), 2);
  EXPECT_EQ(FieldAt(hud, "hud_player_timer", 1).Num(), -1);
  EXPECT_EQ(FieldAt(hud, "hud_player_mood", 2).Num(), 0);
  EXPECT_FALSE(static_cast<bool>(FieldAt(hud, "hud_player_won", 2)));
  EXPECT_EQ(FieldAt(hud, "hud_player_mood", 3).Num(), 1);
  // Draw: every slot, active or not, goes down.
  Script("hud_battle_draw_mode");
  for (int i : {0, 1, 17, 31}) {
    EXPECT_EQ(FieldAt(hud, "hud_player_mood", i).Num(), 1) << i;
    EXPECT_TRUE(static_cast<bool>(FieldAt(hud, "hud_player_ko", i))) << i;
  }
}

TEST_F(BattleHud, TheLosersGoDownButNotTheWinnerOrItsTeam) {
  struct Case {
    std::vector<int> teams;
    double winner;
    std::vector<double> moods;  // slots 0..3
  };
  for (const Case& c : {Case{{}, 1, {1, 0, 1, 1}}, Case{{}, -1, {1, 1, 1, 1}}, Case{{0, 1, 0, 1}, -1, {0, 0, 0, 0}},
                        Case{{0, 1, 0, 1}, 2, {0, 1, 0, 1}}}) {
    std::vector<double> act = {1, 1, 1, 1}, team(32, -1);
    act.resize(32, 0);
    for (size_t k = 0; k < c.teams.size(); ++k) team[k] = c.teams[k];
    SetGlobal("bomber_active", Numbers(act));
    SetGlobal("bomber_team", Numbers(team));
    SetGlobal("team_battle", V(!c.teams.empty()));
    SetGlobal("battle_winner", V(c.winner));
    const V hud = Hud();
    Script("hud_battle_disable_losers_mode");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FieldAt(hud, "hud_player_mood", i).Num(), c.moods[i]) << c.winner << " " << i;
    EXPECT_EQ(FieldAt(hud, "hud_player_mood", 5).Num(), 0);
    Builtin("instance_destroy", {hud});
  }
}

// --- player markers ---------------------------------------------------------------

std::vector<std::vector<double>> Markers() {  // player, x, y, timer
  std::vector<std::vector<double>> out;
  for (int i = 0; i < Instance_Number(obj_player_marker); ++i) {
    const V m = BattleHud::Nth(obj_player_marker, i);
    out.push_back({BattleHud::Field(m, "player").Num(), BattleHud::InstanceOf(m)->x, BattleHud::InstanceOf(m)->y,
                   BattleHud::Field(m, "timer").Num()});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BattleHud, HumanPlayersGetMarkersOverTheirHeadsThatLeaveInTurn) {
  Players({0, 1, 2, 3}, {}, {1});
  const V hud = Hud();
  Script("hud_add_battle_survival_players", {V(48.0), V(308.0)});  // 65 wide each
  Script("player_marker_create");
  EXPECT_EQ(Markers(), (std::vector<std::vector<double>>{{0, 76.5, 9, 0}, {2, 206.5, 9, 0}, {3, 271.5, 9, 0}}));
  // The bomber of slot 2 exists; slot 3 has none and keeps no target.
  const V bomber = NewInstance(obj_bomber);
  SetField(bomber, "player", V(2.0));
  Script("player_marker_send");
  const auto sent = Markers();
  EXPECT_EQ(sent[0][3], 0);
  EXPECT_EQ(sent[1][3], -20);  // the CPU in slot 1 counts
  EXPECT_EQ(sent[2][3], -30);
  for (int i = 0; i < 3; ++i) {
    const V m = Nth(obj_player_marker, i);
    EXPECT_EQ(Field(m, "state").Num(), 1);
    EXPECT_EQ(Field(m, "cling_x").Num(), InstanceOf(m)->x);
    if (Field(m, "player").Num() == 2)
      EXPECT_EQ(Field(m, "target"), bomber);
    else
      EXPECT_EQ(Field(m, "target").Num(), -4);
  }
}

TEST_F(BattleHud, MarkersFindTheirPlaceInATeamsRowOrStayAtTheDefault) {
  Players({1, 4, 6, 8}, {2, 2, 2, -1});
  const V hud = Hud();
  SetField(hud, "hud_elem", Numbers({3}));
  SetField(hud, "hud_x", Numbers({40}));
  SetField(hud, "hud_w", Numbers({120}));  // centred at 100
  SetField(hud, "hud_param", Numbers({2}));
  Script("player_marker_create");
  EXPECT_EQ(Markers(), (std::vector<std::vector<double>>{{1, 80, 9, 0}, {4, 96, 9, 0}, {6, 112, 9, 0}, {8, 32, 9, 0}}));
}

TEST_F(BattleHud, OnlineOnlyThePlayersThisClientDrivesGetMarkers) {
  Players({0, 1, 2, 3});
  SetGlobal("bomber_online_control", Numbers({-1, -1, -1, 0}));
  SetGlobal("is_online_mode", V(true));
  SetGlobal("wide_arena", V(true));
  Hud();
  Script("hud_add_battle_survival_players", {V(48.0), V(308.0)});
  Script("player_marker_create");
  Script("player_marker_send");
  EXPECT_EQ(Markers(), (std::vector<std::vector<double>>{{3, 271.5 * 2, 18, 0}}));
}

}  // namespace
