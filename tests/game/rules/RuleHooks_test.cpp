// The rule hooks and the rules' identities: bytes, colours, icons and
// names with the survival fallback; what each installer writes; the end of
// a match offline and online; the item-help room; the window of frames
// that the step hook sees.
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "game/core/Rooms.h"
#include "tests/game/rules/RulesFixture.h"

namespace {

using Rules = RulesTest;

TEST_F(Rules, EveryRuleHasItsByteColourIconAndNameAndAnythingElseIsSurvival) {
  struct Row {
    const char* rule;
    double byte, colour, icon;
  };
  for (const Row& r : {Row{"rule_battle_survival", 60, 3706944, 0}, Row{"rule_battle_paint", 31, 12605520, 1},
                       Row{"rule_battle_dodge", 119, 9466016, 2}, Row{"rule_battle_hyper", 203, 16287808, 3},
                       Row{"rule_battle_king", 12, 28840, 4}, Row{"rule_battle_royale", 251, 11940, 5},
                       Row{"rule_mapcrawler", 60, 3706944, 0}, Row{"null_script", 60, 3706944, 0}}) {
    SCOPED_TRACE(r.rule);
    EXPECT_EQ(Script("rule_get_byte", {Ref(r.rule)}).Num(), r.byte);
    EXPECT_EQ(Script("rule_get_color", {Ref(r.rule)}).Num(), r.colour);
    EXPECT_EQ(Script("rule_get_image_index", {Ref(r.rule)}).Num(), r.icon);
    const char* installer = r.byte == 60 ? "rule_battle_survival" : r.rule;
    EXPECT_EQ(Script("rule_get_from_byte", {V(r.byte)}).Num(), Index(installer));
  }
  EXPECT_EQ(Script("rule_get_byte").Num(), 60);
  EXPECT_EQ(Script("rule_get_byte", {Str("rule_battle_paint")}).Num(), 60);
  for (double byte : {0.0, 255.0, 60.0, 31.5})
    EXPECT_EQ(Script("rule_get_from_byte", {V(byte)}).Num(), Index("rule_battle_survival")) << byte;
  EXPECT_EQ(Script("rule_get_from_byte", {V(31.000001)}).Num(), Index("rule_battle_paint"));
  Script("rule_set_from_byte", {V(251.0)});
  EXPECT_EQ(Global("game_rule").Num(), Index("rule_battle_royale"));
}

TEST_F(Rules, TheNameIsTheRulesLanguageLine) {
  std::vector<double> lines;
  for (int i = 0; i < 80; ++i) lines.push_back(i * 10.0);
  SetGlobal("lang_string", Numbers(lines));
  EXPECT_EQ(Script("rule_get_name", {Ref("rule_mapcrawler")}).Num(), 740);
  EXPECT_EQ(Script("rule_get_name", {Ref("rule_battle_royale")}).Num(), 790);
}

TEST_F(Rules, EachInstallerWritesItsFiveHooksAndTheCrawlerKeepsTheKnockOutHook) {
  const char* hooks[] = {"game_rule_room_start", "game_rule_step", "game_rule_clock_update", "game_rule_post_frame",
                         "game_rule_ko"};
  for (const char* rule : {"survival", "royale", "paint", "dodge", "hyper", "king"}) {
    const std::string r = std::string("rule_battle_") + rule;
    SetGlobal("game_rule_ko", V(-7.0));
    Script(r.c_str());
    const std::string names[] = {r + "_room_start", r + "_step", r + "_clock_update", r + "_post_frame"};
    for (int h = 0; h < 4; ++h) EXPECT_EQ(Global(hooks[h]).Num(), Index(names[h].c_str())) << r << " " << hooks[h];
    const bool ownKo = r == "rule_battle_royale" || r == "rule_battle_paint";
    EXPECT_EQ(Global("game_rule_ko").Num(), ownKo ? Index((r + "_ko").c_str()) : Index("null_script")) << r;
  }
  SetGlobal("game_rule_ko", Ref("rule_battle_royale_ko"));
  Script("rule_mapcrawler");
  for (int h = 0; h < 4; ++h) EXPECT_EQ(Global(hooks[h]).Num(), Index("null_script"));
  EXPECT_EQ(Global("game_rule_ko").Num(), Index("rule_battle_royale_ko"));
}

TEST_F(Rules, OfflineAMatchFadesToTheDrawScreenWithoutAWinnerAndOnlineTheServerIsTold) {
  struct Case {
    std::vector<V> args;
    double winner;
    int room;
  };
  const std::vector<Case> cases = {{{}, -1, rm_battle_draw},          {{V(2.0)}, -1, rm_battle_results},
                                   {{V(-5.0)}, 0, rm_battle_results}, {{V(-5.0)}, -1, rm_battle_draw},
                                   {{Str("x")}, -1, rm_battle_results}, {{V(-2.0)}, 3, rm_battle_draw}};
  for (const Case& c : cases) {
    Builtin("instance_destroy", {V(obj_fade_out)});
    SetGlobal("battle_winner", V(c.winner));
    if (c.args.empty())
      Script("rule_finish_battle_match");
    else
      Script("rule_finish_battle_match", {c.args[0]});
    EXPECT_EQ(Fades(), (std::vector<std::vector<double>>{{double(c.room), 100}}));
  }
  Builtin("instance_destroy", {V(obj_fade_out)});
  rulestest::Calls().clear();
  SetGlobal("is_online_mode", V(true));
  SetGlobal("battle_winner", V(4.0));
  Script("rule_finish_battle_match");
  Script("rule_finish_battle_match", {V(-1.0)});
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(CallsOf("net_finish_match"), (std::vector<std::vector<double>>{{4}, {-1}}));
}

TEST_F(Rules, TheItemHelpRoomInstallsSurvivalAndPreparesTheArenaWithoutAClock) {
  SetGlobal("game_rule", Ref("rule_battle_royale"));
  const V control = NewInstance(obj_control);
  rulestest::Calls().clear();
  // The view set-up ends in the internal resolution; the soft-block fill
  // thins the blocks that the layout laid.
  const std::vector<std::pair<int, int>> soft = {{3, 3}, {5, 3}, {7, 3}};
  Layout(soft, {});
  SetGlobal("map_soft_number", V(1.0));
  Script("rule_itemhelp_room_start", {}, qtx::Raw(control)->pObj);
  EXPECT_EQ(Global("game_rule").Num(), Index("rule_battle_survival"));
  EXPECT_EQ(Global("game_rule_step").Num(), Index("rule_battle_survival_step"));
  EXPECT_EQ(Global("battle_mode").Num(), 0);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"switch_internal_resolution", "tilesy_absorb_objects"}));
  EXPECT_EQ(SoftBlocksOn(soft), 1);
  EXPECT_EQ(Field(control, "time_countdown").Num(), 0);
  EXPECT_EQ(Field(control, "state").Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(Field(control, "state").Num(), 2);
  EXPECT_EQ(Instance_Number(obj_fade_in), 1);
  EXPECT_EQ(Instance_Number(obj_itemhelp_control), 1);
}

// Offline every tick runs one frame; an action the rule takes when the
// frame count reaches N happens in one tick only.
TEST_F(Rules, AStepHookActionAtAFrameCountHappensOnceOffline) {
  SetGlobal("vc_comeon", V(42.0));
  SetGlobal("battle_match", V(1.0));
  SetGlobal("battle_match_win", V(3.0));
  SetGlobal("font_normal", V(1.0));
  SetGlobal("font_big_red", V(2.0));
  SetGlobal("lang_string", Numbers({0}));
  SetGlobal("game_rule_step", Ref("rule_battle_survival_step"));
  const V control = NewInstance(obj_control);
  SetField(control, "state", V(int64_t{2}));
  SetField(control, "state_init", V(false));
  for (int tick = 0; tick < 236; ++tick) Perform(control, EVENT_TYPE_OTHER, 10);
  EXPECT_EQ(CallsOf("sfx_play_ex"), (std::vector<std::vector<double>>{{42}}));
  EXPECT_EQ(CallsOf("bgm_play_battle").size(), 1u);
  EXPECT_EQ(Field(control, "state").Num(), 3);
  EXPECT_EQ(Instance_Number(obj_intro_text), 1);
}

}  // namespace
