// One simulation step: the passes over the simulated kinds, the frame
// counter, the match clock and the cocoa digit, the three update phases by
// priority (the tie order of the priority queue, members added during a
// drain), the online seed schedule, the rule hooks.
#include "game/qtx/Script.h"
#include "game/render/Render.h"
#include "tests/game/core/battle/BattleFixture.h"

QTX_SELF(tag);
QTX_SELF(ev_priority);
QTX_SELF(spawn_phase);
QTX_SELF(victim);
QTX_SELF(dt);
QTX_GLOBAL(test_next_priority);
QTX_GLOBAL(test_next_tag);
QTX_GLOBAL(seed);

namespace {

void LogEvent(const std::string& what) {
  BattleTest::Log().push_back(what + ":" + BattleTest::Text(tag));
}

// A member whose spawn_phase is the running phase makes another member
// with instance_create_guo (priorities and tag from test_next_*).
void Phase(int p) {
  LogEvent("p" + std::to_string(p) + " dt" + std::to_string(static_cast<int>(dt.Get().Num())) + " seed" +
           std::to_string(static_cast<int>(seed.Get().Num())));
  V target = victim;
  if (!target.IsUndefined()) instance_destroy(target);
  V spawn = spawn_phase;
  if (!spawn.IsUndefined() && spawn == p) instance_create_guo(0, 0, obj_test_member);
}

}  // namespace

QTX_EVENT(obj_test_member, Create_0) {
  event_inherited();
  victim = V();
  spawn_phase = V();
  tag = "";
  if (test_next_priority.Exists()) {
    for (int i = 0; i < 3; ++i) ev_priority[i] = V(test_next_priority)[i];
    tag = test_next_tag;
  }
  return V();
}
QTX_EVENT(obj_test_member, Other_10) {
  Phase(0);
  return V();
}
QTX_EVENT(obj_test_member, Other_11) {
  Phase(1);
  return V();
}
QTX_EVENT(obj_test_member, Other_12) {
  Phase(2);
  return V();
}
QTX_EVENT(obj_test_kind, Other_14) {
  LogEvent("ue4");
  return V();
}
QTX_EVENT(obj_test_kind, Other_15) {
  LogEvent("ue5");
  return V();
}
QTX_EVENT(obj_test_kind, Other_16) {
  LogEvent("ue6");
  return V();
}

namespace {

class StepTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    m_control = NewInstance(obj_control);
    SetGlobal("seed", V(0.0));
    // The rule's hooks: stub scripts of another rule's hooks, logging.
    qtx::SetStubStandIn("rule_battle_king_post_frame", [] {
      Log().push_back("post");
      return V();
    });
    qtx::SetStubStandIn("rule_battle_dodge_clock_update", [] {
      Log().push_back("clock");
      return V();
    });
    SetGlobal("game_rule_post_frame", ScriptIndexOf("rule_battle_king_post_frame"));
    SetGlobal("game_rule_clock_update", ScriptIndexOf("rule_battle_dodge_clock_update"));
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Script("game_update_frame", {}, InstanceOf(m_control));
  }
  V m_control;
};

// Each pass visits the kind in the engine's with order (the newest first).
TEST_F(StepTest, AStepRunsTheKindsThenThePhasesByPriorityThenThePostFrameHookThenTheAfterMovePass) {
  Kind("k1");
  Kind("k2");
  Member("late", {9, -1, 1});
  Member("early", {2.5, -1, -1});
  Member("mid", {3, 5, -1});
  Member("never", {-1, -1, -1});
  Member("zero", {-0.000001, -1, -1});
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "ue4:k2", "ue4:k1", "ue5:k2", "ue5:k1",
                       "p0 dt1 seed0:zero", "p0 dt1 seed0:early", "p0 dt1 seed0:mid", "p0 dt1 seed0:late",
                       "p1 dt1 seed0:mid", "p2 dt1 seed0:late", "post", "ue6:k2", "ue6:k1"}));
  EXPECT_EQ(Global("current_frame").Num(), 1);
  EXPECT_EQ(Field(m_control, "dt").Num(), 1);
}

// Added in the with order E, D, C, B, A: the first added, then the last
// added and back to the second.
TEST_F(StepTest, EqualPrioritiesRunFirstAddedThenFromTheLastBack) {
  for (const char* tag : {"A", "B", "C", "D", "E"}) Member(tag, {7, -1, -1});
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"p0 dt1 seed0:E", "p0 dt1 seed0:A", "p0 dt1 seed0:B",
                                             "p0 dt1 seed0:C", "p0 dt1 seed0:D", "post"}));
}

TEST_F(StepTest, AMemberMadeWithInstanceCreateGuoRunsInThePhaseUnderWay) {
  const V maker = Member("maker", {-1, 5, -1});
  SetField(maker, "spawn_phase", V(1));
  Member("after", {-1, 8, -1});
  SetGlobal("test_next_priority", Array({-1, 6, 4}));
  SetGlobal("test_next_tag", V("made"));
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"p1 dt1 seed0:maker", "p1 dt1 seed0:made", "p1 dt1 seed0:after",
                                             "p2 dt1 seed0:made", "post"}));
  // Made at depth 0 and into no queue it has no priority in.
  EXPECT_EQ(Builtin("ds_priority_size", {V(Global("update_queue")[0])}).Num(), 0);
}

TEST_F(StepTest, AMemberGoneBeforeItsTurnIsSkipped) {
  const V first = Member("first", {1, -1, -1});
  SetField(first, "victim", Member("second", {2, 2, -1}));
  Member("third", {3, -1, -1});
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"p0 dt1 seed0:first", "p0 dt1 seed0:third", "post"}));
}

TEST_F(StepTest, TheClockTicksOncePerSixtyRunningStepsAndRunsItsHookEachSecond) {
  SetField(m_control, "time_countdown", V(true));
  SetField(m_control, "time_countdown_freeze", V(false));
  SetField(m_control, "time_countdown_seconds", V(52.0));
  SetField(m_control, "time_countdown_frames", V(60.0));
  SetField(m_control, "revenge_lock", V(1.0));
  const V confetti = NewInstance(obj_confetti_launcher);
  SetField(confetti, "part_to_spawn", V(10.0));
  SetGlobal("game_active", V(true));
  Step(59);
  EXPECT_EQ(Field(m_control, "time_countdown_seconds").Num(), 52);
  EXPECT_TRUE(Log().empty() || Log().back() == "post");
  Step();
  EXPECT_EQ(Field(m_control, "time_countdown_seconds").Num(), 51);
  EXPECT_EQ(Field(m_control, "time_countdown_frames").Num(), 60);
  EXPECT_EQ(Field(m_control, "revenge_lock").Num(), 0);
  EXPECT_EQ(Field(confetti, "part_to_spawn").Num(), 10);
  Step(60);  // 51 -> 50: topped up
  EXPECT_EQ(Field(confetti, "part_to_spawn").Num(), 200);
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 0);
  SetField(confetti, "part_to_spawn", V(5.0));
  Step(60);  // 50 -> 49: not
  EXPECT_EQ(Field(confetti, "part_to_spawn").Num(), 5);
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 9);
  int clocks = 0;
  for (const std::string& entry : Log()) clocks += entry == "clock";
  EXPECT_EQ(clocks, 3);
  // A count a rule pushed below zero carries over.
  SetField(m_control, "time_countdown_frames", V(-5.0));
  Step();
  EXPECT_EQ(Field(m_control, "time_countdown_frames").Num(), 54);
  EXPECT_EQ(Field(m_control, "time_countdown_seconds").Num(), 48);
  // Held clock: nothing moves, the digit follows the seconds.
  SetField(m_control, "time_countdown_freeze", V(true));
  Step(200);
  EXPECT_EQ(Field(m_control, "time_countdown_seconds").Num(), 48);
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 8);
  EXPECT_EQ(Global("current_frame").Num(), 381);
}

TEST_F(StepTest, WithoutAClockTheCocoaDigitCountsDownOncePerSixtySteps) {
  SetField(m_control, "time_countdown", V(false));
  SetGlobal("game_active", V(true));
  SetGlobal("cocoa_zizir_aid", V(0.0));
  Step(59);
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 0);
  Step();
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 9);
  Step(120);
  EXPECT_EQ(Global("cocoa_zizir_aid").Num(), 7);
}

TEST_F(StepTest, OnlineEachPhaseStartsFromItsOwnSeed) {
  SetGlobal("is_online_mode", V(true));
  SetGlobal("seed", V(1000.0));
  Member("m", {1, 1, 1});
  Step();
  EXPECT_EQ(Log(), (std::vector<std::string>{"p0 dt1 seed1032:m", "p1 dt1 seed1064:m", "p2 dt1 seed1096:m", "post"}));
  EXPECT_EQ(Global("seed").Num(), 1128);
  // With nobody queued the schedule holds all the same.
  Builtin("instance_destroy", {V(obj_test_member)});
  Step();
  EXPECT_EQ(Global("seed").Num(), 1256);
}

// --- online checks and the remote bombers' occupancy --------------------------------

TEST_F(StepTest, OnlineTheStateSyncAndCheckAreQueuedAtTwentyAndFortyPastTheMinute) {
  const V online = NewInstance(obj_online);
  SetField(online, "connected", V(true));
  SetField(online, "online_game_start", V(true));
  qtx::SetStubStandIn("netpro_emit_state_sync", [] {
    Log().push_back("sync");
    return V();
  });
  qtx::SetStubStandIn("netpro_emit_state_check", [] {
    Log().push_back("check");
    return V();
  });
  for (double frame : {1220.0, 1230.0, 1240.0}) {
    SetGlobal("current_frame", V(frame));
    Step();
  }
  EXPECT_EQ(Log(), (std::vector<std::string>{"sync", "post", "post", "check", "post"}));
  SetField(online, "online_game_start", V(false));
  Log().clear();
  SetGlobal("current_frame", V(1220.0));
  Step();
  EXPECT_EQ(Log(), std::vector<std::string>{"post"});
}

// The occupancy grid as bomber_grid_place and bomber_grid_reset leave it:
// slot 3 of a tile holds the frame it was last marked in, -9 when cleared.
TEST_F(StepTest, ARemoteBomberMarksItsTileAndWalkingTheTilesAheadOfIt) {
  SetGlobal("active_map_w_minus_1", V(14.0));
  SetGlobal("active_map_h_minus_1", V(12.0));
  auto mark = [](int gx, int gy) { return At(V(Global("bomber_grid")[gx])[gy], 3); };
  SetGlobal("current_frame", V(5.0));
  for (auto [gx, gy] : std::vector<std::pair<int, int>>{{2, 3}, {3, 2}, {2, 1}, {1, 2}})
    Script("bomber_grid_place", {V(gx), V(gy), V(3)});
  const V remote = NewInstance(obj_remote_bomber);
  Builtin("variable_instance_set", {remote, V("x"), V(34.0)});
  Builtin("variable_instance_set", {remote, V("y"), V(32.0)});
  for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
           {"gx", 2}, {"gy", 2}, {"dir", 1}, {"player", 3}, {"spr", 2}, {"extended_collision_disable", 2}})
    SetField(remote, name, V(value));
  SetField(remote, "can_ground", V(true));
  SetGlobal("current_frame", V(10.0));
  Step();
  // Held back: its marks on the four neighbours go, only its own tile.
  for (auto [gx, gy] : std::vector<std::pair<int, int>>{{2, 3}, {3, 2}, {2, 1}, {1, 2}})
    EXPECT_EQ(mark(gx, gy), -9) << gx << "," << gy;
  EXPECT_EQ(mark(2, 2), 10);
  EXPECT_EQ(Field(remote, "extended_collision_disable").Num(), 1);
  SetField(remote, "extended_collision_disable", V(0.0));
  Step();
  // Walking: 0, 4 and 8 pixels ahead (34, 38, 42: columns 2, 2, 3).
  EXPECT_EQ(mark(2, 2), 11);
  EXPECT_EQ(mark(3, 2), 11);
  EXPECT_EQ(mark(2, 3), -9);
}

}  // namespace
