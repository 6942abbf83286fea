// The match controller: its per-match state, one simulation tick a frame
// with the rule step between the frames' timers, the pause request and the
// end-of-match animations; the screen fades.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"
#include "support/GameFolders.h"

namespace {

struct Seen {
  std::vector<std::pair<double, double>> ruleTimers;  // timer, ptimer
  std::vector<double> sprites;
  std::vector<std::pair<double, double>> gotos;  // room, bombs left then
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

// room_goto, with the number of room instances (decoy effects, which have
// no events of their own) that still exist at the call.
void F_RoomGoto(RValue*, CInstance*, CInstance*, int, RValue* args) {
  Saw().gotos.emplace_back(RValue_ToReal(&args[0]), Instance_Number(obj_ruse_disappear));
}
void Install() {
  standins::Install();
  standins::Enter("room_goto", F_RoomGoto, 1, true);
}

class MatchTest : public GameFoldersTest {
 protected:
  void BeforeStart() override {
    BeforeLinkUp() = Install;
    Saw() = Seen();
  }
  void SetUp() override {
    GameFoldersTest::SetUp();
    // The rule's step hook: a stub script standing in for a rule's.
    qtx::SetStubStandIn("rule_battle_paint_step", [] {
      Saw().ruleTimers.emplace_back(Field(qtx::self(), "timer").Num(), Field(qtx::self(), "ptimer").Num());
      return V();
    });
    qtx::SetStubStandIn("bmbr_set_sprite", [] {
      Saw().sprites.push_back(qtx::arg(0).Num());
      return V();
    });
    g_DeltaTime = 16667;
  }

 public:
  static void Perform(const V& instance, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(instance), InstanceOf(instance), type, number);
  }
  // Simulated frames: each adds one to the frame counter that the
  // controller's Create reset.
  static double Frames() { return Global("current_frame").Num(); }
  static V RuleStep() { return V(static_cast<double>(Script_FindByName("rule_battle_paint_step"))); }
  static V NewAt(int32_t object, float x, float y) {
    CInstance* inst = Instance_CreateDepth(object, x, y, 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
};

// --- the controller's state -----------------------------------------------------

TEST_F(MatchTest, TheControllerResetsTheMatchFromTheSettingsAndTheRoomsMarkers) {
  SetGlobal("battle_time", V(30.0));
  SetGlobal("battle_sudden_death", V(0.0));
  SetGlobal("battle_time_hurry_midway", V(12.0));
  NewAt(obj_revenge_border_u, 0, 64);
  NewAt(obj_revenge_border_d, 0, 400);
  NewAt(obj_revenge_border_r, 288, 0);
  const V control = NewInstance(obj_control);
  EXPECT_FALSE(static_cast<bool>(Field(control, "time_countdown")));
  EXPECT_EQ(Field(control, "time_countdown_seconds").Num(), 30);
  EXPECT_EQ(Field(control, "time_countdown_hurry_end").Num(), 12);
  EXPECT_EQ(Field(control, "state").Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(InstanceOf(control)->GetAlarm(0), 60);
  const double ai = Field(control, "ai_smartass_cycle").Num();
  EXPECT_TRUE(ai >= 5 && ai <= 10);
  // Borders 48 inside the room unless a marker moves them; the play area
  // keeps the defaults; the markers are gone.
  EXPECT_EQ(Global("revenge_border_u").Num(), 64);
  EXPECT_EQ(Global("revenge_border_d").Num(), 416);
  EXPECT_EQ(Global("revenge_border_r").Num(), 304);
  EXPECT_EQ(Global("revenge_border_l").Num(), 48);
  EXPECT_EQ(Global("play_area_u").Num(), 48);
  EXPECT_EQ(Global("play_area_r").Num(), 384 - 48);
  EXPECT_EQ(Instance_Number(obj_revenge_border_u) + Instance_Number(obj_revenge_border_d), 0);
  EXPECT_EQ(Global("stage_width").Num(), 23);
  EXPECT_EQ(Global("stage_height").Num(), 13);
  // A grid cell of its own for every tile of the room.
  const V grid = Global("bomber_grid");
  ASSERT_EQ(Builtin("array_length", {grid}).Num(), 24);
  ASSERT_EQ(Builtin("array_length", {grid[0]}).Num(), 14);
  EXPECT_EQ(Builtin("array_length", {grid[23][13]}).Num(), 40);
  EXPECT_EQ(At(grid[5][5], 39), -9);
  EXPECT_NE(qtx::Raw(grid[0][0])->pArr, qtx::Raw(grid[0][1])->pArr);
  EXPECT_EQ(At(Global("bomber_grid_any")[2], 3), -9);
  EXPECT_EQ(Instance_Number(obj_sidepanel), 1);
  // The room's end undoes the match switches and removes the controller.
  SetGlobal("flip_step_end_step", V(1.0));
  Perform(control, EVENT_TYPE_OTHER, 5);
  EXPECT_EQ(Global("flip_step_end_step").Num(), 0);
  EXPECT_EQ(Instance_Number(obj_control), 0);
}

// --- the tick ----------------------------------------------------------------------

TEST_F(MatchTest, ExactlyOneSimulatedFrameRunsAFrameFromTheEndStepOrTheStep) {
  const V control = NewInstance(obj_control);
  RunFrames(5);
  EXPECT_EQ(Frames(), 5);
  SetGlobal("flip_step_end_step", V(1.0));
  RunFrames(5);
  EXPECT_EQ(Frames(), 10);
  EXPECT_EQ(Field(control, "timer").Num(), 10);
  EXPECT_EQ(Global("ai_decision_limit").Num(), 2);
  EXPECT_EQ(Global("A_star_limit").Num(), 2);
}

// The window (ptimer, timer] that the rule step sees holds exactly the
// tick's frames, so a frame count is reached in one tick only.
TEST_F(MatchTest, TheRuleStepSeesTheNewTimerAndTheTimerFromBeforeTheTick) {
  const V control = NewInstance(obj_control);
  SetField(control, "timer", V(10.0));
  SetField(control, "ptimer", V(9.0));
  SetGlobal("game_rule_step", RuleStep());
  Saw().ruleTimers.clear();
  for (int tick = 0; tick < 3; ++tick) Perform(control, EVENT_TYPE_OTHER, 10);
  ASSERT_EQ(Saw().ruleTimers.size(), 3u);
  EXPECT_EQ(Saw().ruleTimers[0], (std::pair<double, double>{11, 10}));
  EXPECT_EQ(Saw().ruleTimers[1], (std::pair<double, double>{12, 11}));
  EXPECT_EQ(Saw().ruleTimers[2], (std::pair<double, double>{13, 12}));
  EXPECT_EQ(Field(control, "ptimer").Num(), 12);
  EXPECT_EQ(Frames(), 3);
}

// Online a tick may simulate no frame: the rule step then sees an empty
// window, timer as it was when the tick began.
TEST_F(MatchTest, OnlineATickWithoutFramesShowsTheRuleStepAnEmptyWindow) {
  SetGlobal("is_online_mode", V(true));
  SetField(NewInstance(obj_online), "game_frame", V(5.0));
  const V control = NewInstance(obj_control);
  SetField(control, "timer", V(10.0));
  SetField(control, "ptimer", V(9.0));
  SetGlobal("game_rule_step", RuleStep());
  Saw().ruleTimers.clear();
  Perform(control, EVENT_TYPE_OTHER, 10);
  ASSERT_EQ(Saw().ruleTimers.size(), 1u);
  EXPECT_EQ(Saw().ruleTimers[0], (std::pair<double, double>{10, 10}));
  EXPECT_EQ(Frames(), 0);
}

TEST_F(MatchTest, StartAsksForAPauseOnlyWhileTheMatchIsLiveAndNoFadeRuns) {
  const V control = NewInstance(obj_control);
  qtx::SetStubStandIn("ginput_pressed", [] { return V(qtx::arg(0).Num() == 4); });
  SetGlobal("game_active", V(true));
  NewInstance(obj_fade_out);
  Perform(control, EVENT_TYPE_OTHER, 10);
  EXPECT_EQ(Instance_Number(obj_pause), 0);
  EXPECT_FALSE(InstanceOf(control)->m_instFlags & INSTFLAG_VISIBLE);
  Builtin("instance_destroy", {V(obj_fade_out)});
  Perform(control, EVENT_TYPE_OTHER, 10);
  EXPECT_EQ(Instance_Number(obj_pause), 1);
  EXPECT_EQ(Field(control, "pause").Num(), 1);
  EXPECT_TRUE(InstanceOf(control)->m_instFlags & INSTFLAG_VISIBLE);
}

TEST_F(MatchTest, WithNoWinnerEveryMovableBomberPlaysTheLoseAnimation) {
  const V control = NewInstance(obj_control);
  for (int i = 0; i < 3; ++i) {
    V b = NewInstance(obj_bomber);
    SetField(b, "merger_countdown", V(9.0));
    SetField(b, "can_walk", V(i != 2));
    SetField(b, "can_bomb", V(true));
    SetField(b, "state", V(-1.0));
    SetField(b, "player", V(static_cast<double>(i)));
  }
  SetGlobal("battle_winner", V(-1.0));
  SetField(control, "context_animation_all", V(true));
  Perform(control, EVENT_TYPE_STEP, 1);
  EXPECT_EQ(Saw().sprites, (std::vector<double>{6, 6}));
  EXPECT_EQ(Global("revenge_allowed").Num(), 0);
}

// --- fades -------------------------------------------------------------------------

TEST_F(MatchTest, AFadeOutDestroysTheRoomsInstancesBeforeItChangesRoom) {
  NewInstance(obj_ruse_disappear);
  NewInstance(obj_ruse_disappear);
  const V fade = NewInstance(obj_fade_out);
  SetField(fade, "target_room", V(static_cast<double>(rm_battle_classic1s)));
  SetField(fade, "time", V(0.0));  // 28 steps to black
  for (int step = 1; step <= 39; ++step) {
    Perform(fade, EVENT_TYPE_STEP, 0);
    if (step == 14) EXPECT_DOUBLE_EQ(Field(fade, "alpha").Num(), 0.5);
  }
  EXPECT_TRUE(Saw().gotos.empty());
  EXPECT_EQ(Instance_Number(obj_ruse_disappear), 2);
  Perform(fade, EVENT_TYPE_STEP, 0);  // timer 40 = 28 + 12
  ASSERT_EQ(Saw().gotos.size(), 1u);
  EXPECT_EQ(Saw().gotos[0], (std::pair<double, double>{rm_battle_classic1s, 0}));
  EXPECT_EQ(Instance_Number(obj_global), 1);  // persistent: kept
}

TEST_F(MatchTest, TheFadeToTheMainMenuGoesToTheCreditsWhenTheyAreDue) {
  SetGlobal("credits_time", V(1.0));
  const V fade = NewInstance(obj_fade_out);
  SetField(fade, "target_room", V(static_cast<double>(rm_menu_main)));
  // Frames 5 % long: 1.05 a step, 24 = 12 + 12 passed in the 23rd.
  g_DeltaTime = 17500;
  for (int step = 0; step < 22; ++step) Perform(fade, EVENT_TYPE_STEP, 0);
  EXPECT_TRUE(Saw().gotos.empty());
  Perform(fade, EVENT_TYPE_STEP, 0);
  ASSERT_EQ(Saw().gotos.size(), 1u);
  EXPECT_EQ(Saw().gotos[0].first, rm_credits);
  EXPECT_EQ(Global("credits_time").Num(), 0);
}

TEST_F(MatchTest, AFadeInLiftsItsCoverOverTwelveSteps) {
  const V fade = NewInstance(obj_fade_in);
  for (int step = 1; step <= 11; ++step) Perform(fade, EVENT_TYPE_STEP, 0);
  EXPECT_NEAR(Field(fade, "alpha").Num(), 1.0 / 12.0, 1e-9);
  Perform(fade, EVENT_TYPE_STEP, 0);
  EXPECT_EQ(Instance_Number(obj_fade_in), 0);
}

}  // namespace
