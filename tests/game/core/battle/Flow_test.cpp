// Battle start and the next match: the live variables, the tallies, the
// per-match state, the choice of the room; the match resets; the battle's
// end and its player count; room flow and fades.
#include <algorithm>

#include "game/core/Rooms.h"
#include "tests/game/core/battle/BattleFixture.h"

namespace {

struct Calls {
  std::vector<std::string> mapConfig;
  std::vector<std::string> stagesAsked;
};
Calls& Seen() {
  static Calls calls;
  return calls;
}

class FlowTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Seen() = Calls();
    standins::SpiedCalls().clear();
    // The stage table's map from rule to stage filter (none yet).
    SetGlobal("rule_to_stage_filter", Builtin("ds_map_create", {}));
    qtx::SetStubStandIn("map_config", [] {
      Seen().mapConfig.push_back(Text(qtx::arg(0)));
      return V();
    });
  }
  // The rooms room_goto was asked for.
  static std::vector<double> Gotos() {
    std::vector<double> rooms;
    for (const auto& [name, args] : standins::SpiedCalls())
      if (name == "room_goto") rooms.push_back(args.at(0));
    return rooms;
  }
  static V StageList(std::initializer_list<const char*> stages) {
    V list = Builtin("ds_list_create", {});
    for (const char* s : stages) Builtin("ds_list_add", {list, V(s)});
    return list;
  }
};

TEST_F(FlowTest, BattleStartCopiesTheSettingsResetsTheTalliesAndEntersAFixedRoom) {
  SetGlobal("battle_max_fire_range", V(7.0));
  SetGlobal("battle_max_bombs", V(4.0));
  SetGlobal("battle_wide", V(0.0));
  SetGlobal("battle_hyper_target", V(9.0));
  SetGlobal("battle_room", V(static_cast<double>(rm_battle_classic1s)));
  SetGlobal("game_rule", ScriptIndexOf("null_script"));  // no battle rule
  SetGlobal("is_online_mode", V(false));
  Builtin("array_set", {Global("team_victory"), V(2), V(5.0)});
  Builtin("array_set", {V(Global("bomber_total_ko"))[4], V(9), V(2.0)});
  SetGlobal("bomber_online_control", Zeros(32));
  Builtin("array_set", {Global("bomber_online_control"), V(6), V(-2.0)});
  Builtin("array_set", {Global("bomber_active"), V(6), V(true)});
  SetGlobal("healthbar_default", V(3.0));
  Script("battle_start");
  EXPECT_EQ(Global("max_fire_range").Num(), 7);
  EXPECT_EQ(Global("power_fire_range").Num(), 7);
  EXPECT_EQ(Global("max_bombs").Num(), 4);
  EXPECT_EQ(Global("hyper_target").Num(), 9);
  EXPECT_EQ(Global("timer_delta").Num(), 1);
  EXPECT_EQ(Global("battle_mode").Num(), 1);
  EXPECT_EQ(Global("game_rule").Num(), ScriptIndexOf("rule_battle_survival").Num());
  EXPECT_EQ(At(Global("team_victory"), 2), 0);
  EXPECT_EQ(At(Global("bomber_total_ko")[4], 9), 0);
  // The first match: its state, the dropped slot, the fixed room.
  EXPECT_EQ(Global("battle_match").Num(), 1);
  EXPECT_EQ(Global("battle_winner").Num(), -1);
  EXPECT_FALSE(static_cast<bool>(Global("game_active")));
  EXPECT_DOUBLE_EQ(Global("obj_priority_iter_delta").Num(), 0.004);
  EXPECT_EQ(Global("seed").Num(), 0);
  EXPECT_EQ(At(Global("bomber_online_remote"), 31), -4);
  EXPECT_FALSE(static_cast<bool>(Global("bomber_active")[6]));
  EXPECT_EQ(At(Global("bomber_health"), 6), 3);
  EXPECT_EQ(Gotos(), std::vector<double>{rm_battle_classic1s});
  EXPECT_EQ(Global("battle_target_room").Num(), rm_battle_classic1s);
  EXPECT_TRUE(Seen().mapConfig.empty());
}

TEST_F(FlowTest, ARandomStageIsDrawnAgainUntilItHasTheAskedVariantsAndItsRoomIsEntered) {
  SetGlobal("battle_room", V(-1.5));  // rounds to -2: saturn variants
  SetGlobal("battle_wide", V(false));
  SetGlobal("battle_stage", V("random"));
  SetGlobal("db_standard_stage_list", StageList({"plain", "plain", "plain", "rings"}));
  qtx::SetStubStandIn("bsstage_get_saturn_variants", [] {
    Seen().stagesAsked.push_back(Text(qtx::arg(0)));
    return Text(qtx::arg(0)) == "rings" ? Array({rm_credits}) : V(-1);
  });
  Builtin("random_set_seed", {V(5)});
  Script("battle_start_next_match");
  ASSERT_FALSE(Seen().stagesAsked.empty());
  EXPECT_EQ(Seen().stagesAsked.back(), "rings");
  EXPECT_EQ(Gotos(), std::vector<double>{rm_credits});
  EXPECT_EQ(Seen().mapConfig, std::vector<std::string>{"rm_credits"});
}

TEST_F(FlowTest, AStageOfAnyVariantDrawsFromItsFamiliesInOrder) {
  SetGlobal("battle_room", V(-1.0));
  SetGlobal("battle_wide", V(false));
  SetGlobal("battle_stage", V("ice"));
  qtx::SetStubStandIn("bsstage_get_classic_variants", [] { return Array({rm_menu_main}); });
  qtx::SetStubStandIn("bsstage_get_quenmar_variants", [] { return Array({rm_itemhelp}); });
  std::vector<double> rooms;
  for (int seed = 0; seed < 40; ++seed) {
    Builtin("random_set_seed", {V(seed)});
    Script("battle_start_next_match");
  }
  const std::vector<double> gotos = Gotos();
  ASSERT_EQ(gotos.size(), 40u);
  for (double r : gotos) EXPECT_TRUE(r == rm_menu_main || r == rm_itemhelp) << r;
  EXPECT_NE(std::count(gotos.begin(), gotos.end(), rm_menu_main), 0);
  EXPECT_NE(std::count(gotos.begin(), gotos.end(), rm_itemhelp), 0);
}

// No stage of the list fits: the draws stop and the match is played in
// the stand-in battle room.
TEST_F(FlowTest, WhenNoStageFitsTheChoiceEndsInTheDefaultBattleRoom) {
  SetGlobal("battle_room", V(-7.0));  // treated as -3: classic variants
  SetGlobal("battle_wide", V(false));
  SetGlobal("battle_stage", V("random"));
  SetGlobal("db_standard_stage_list", StageList({"a", "b"}));
  qtx::SetStubStandIn("bsstage_get_classic_variants", [] {
    Seen().stagesAsked.push_back(Text(qtx::arg(0)));
    return V(-1);
  });
  Script("battle_start_next_match");
  EXPECT_EQ(Seen().stagesAsked.size(), 4096u);
  EXPECT_EQ(Gotos(), std::vector<double>{rm_battle_classic1s});
  EXPECT_EQ(Seen().mapConfig, std::vector<std::string>{"rm_battle_classic1s"});
}

TEST_F(FlowTest, TheBattleIsDecidedByTheMarkerTheTeamsOrTheFirstSixteenPlayers) {
  SetGlobal("team_battle", V(true));
  SetGlobal("team_victory", Array({1, 3, 0, 0, 0, 0}));
  SetGlobal("battle_match_win", V(3.0));
  EXPECT_TRUE(static_cast<bool>(Script("battle_game_is_decided")));
  SetGlobal("battle_match_win", V(4.0));
  EXPECT_FALSE(static_cast<bool>(Script("battle_game_is_decided")));
  SetGlobal("team_battle", V(false));
  SetGlobal("bomber_victory", Zeros(32));
  Builtin("array_set", {Global("bomber_victory"), V(20), V(9.0)});
  EXPECT_FALSE(static_cast<bool>(Script("battle_game_is_decided")));
  Builtin("array_set", {Global("bomber_victory"), V(15), V(4.0)});
  EXPECT_TRUE(static_cast<bool>(Script("battle_game_is_decided")));
  Builtin("array_set", {Global("bomber_victory"), V(15), V(0.0)});
  NewInstance(obj_battle_end_marker);
  EXPECT_TRUE(static_cast<bool>(Script("battle_game_is_decided")));
}

TEST_F(FlowTest, ThePlayerNumberCountsTheActiveSlots) {
  SetGlobal("is_online_mode", V(false));
  SetGlobal("bomber_active", Zeros(32));
  for (int slot : {0, 1, 5}) Builtin("array_set", {Global("bomber_active"), V(slot), V(true)});
  EXPECT_EQ(Script("battle_get_player_number").Num(), 3);
}

TEST_F(FlowTest, GamepropResetPutsTheDefaultsBackAndGivesAFreshHookList) {
  SetGlobal("max_fire_range", V(2.0));
  SetGlobal("timer_delta", V(0.5));
  Script("gameprop_reset");
  const V first = Global("bomb_place_additional_scr");
  Script("gameprop_reset");
  EXPECT_EQ(Global("max_fire_range").Num(), 15);
  EXPECT_EQ(Global("power_fire_range").Num(), 15);
  EXPECT_EQ(Global("timer_delta").Num(), 1);
  EXPECT_EQ(Global("yellow_zizir_kicked_block").Num(), obj_kicked_soft);
  EXPECT_EQ(Global("game_rule_ko").Num(), ScriptIndexOf("null_script").Num());
  EXPECT_TRUE(Script("null_script", {V(1), V(2)}).IsUndefined());
  EXPECT_NE(qtx::Raw(first)->pArr, qtx::Raw(Global("bomb_place_additional_scr"))->pArr);
}

TEST_F(FlowTest, BomberstatResetTouchesOneSlot) {
  SetGlobal("healthbar_default", V(2.0));
  Builtin("array_set", {Global("bomberstat_bombset"), V(2), V(8.0)});
  Builtin("array_set", {Global("bomberstat_bombset"), V(3), V(8.0)});
  Builtin("array_set", {Global("bomberstat_result_text"), V(3), V("won")});
  Script("bomberstat_reset", {V(3)});
  EXPECT_EQ(At(Global("bomber_health"), 3), 2);
  EXPECT_EQ(Text(Global("bomberstat_result_text")[3]), "");
  EXPECT_EQ(At(Global("bomberstat_bombset"), 3), 0);
  EXPECT_EQ(At(Global("bomberstat_bombset"), 2), 8);
}

TEST_F(FlowTest, OneFadeAtATimeAndTheCoinGlobalsChangeEvenWithoutANewFade) {
  const V fade = Inst(Script("fade_out_to_room", {V(rm_credits), V(20)}));
  EXPECT_EQ(Field(fade, "target_room").Num(), rm_credits);
  EXPECT_EQ(Field(fade, "time").Num(), 20);
  EXPECT_EQ(Field(fade, "target_script").Num(), -1);
  EXPECT_TRUE(Script("fade_out_to_script", {ScriptIndexOf("null_script"), V(5)}).IsUndefined());
  Script("fade_out_to_room_reward_coins", {V(rm_menu_main), V(9), V(30)});
  EXPECT_EQ(Global("bombercoin_add_value").Num(), 30);
  EXPECT_EQ(Global("bombercoin_room_target").Num(), rm_menu_main);
  EXPECT_EQ(Instance_Number(obj_fade_out), 1);
  EXPECT_EQ(Field(fade, "target_room").Num(), rm_credits);
  Builtin("instance_destroy", {V(obj_fade_out)});
  const V toScript = Inst(Script("fade_out_to_script", {ScriptIndexOf("null_script"), V(5)}));
  EXPECT_EQ(Field(toScript, "target_room").Num(), -1);
  EXPECT_EQ(Field(toScript, "target_script").Num(), ScriptIndexOf("null_script").Num());
}

TEST_F(FlowTest, TheFirstRoomAfterLoadingIsTheFrontEndOrForTheOnlineTestTheLobby) {
  SetGlobal("online_multi_debug", V(false));
  Script("initial_next_room");
  SetGlobal("online_multi_debug", V(true));
  Script("initial_next_room");
  EXPECT_EQ(Gotos(), (std::vector<double>{rm_pretitle, rm_online_lobby}));
}

}  // namespace
