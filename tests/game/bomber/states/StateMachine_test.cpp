// The bomber state machine: entering and leaving states with their end
// scripts, the run of a state once per step; the voices and the running
// sound.
#include "game/bomber/Bomber.h"
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

// Runs of the probe state: timer, ptimer, state, can_walk at the run.
std::vector<std::vector<double>>& Runs() {
  static std::vector<std::vector<double>> runs;
  return runs;
}
V ProbeRun() {
  V self = qtx::self();
  Runs().push_back({GameFoldersTest::Field(self, "timer").Num(), GameFoldersTest::Field(self, "ptimer").Num(),
                    GameFoldersTest::Field(self, "state").Num(), GameFoldersTest::Field(self, "can_walk").Num()});
  return V();
}

class StateMachineTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    Runs().clear();
    qtx::SetStubStandIn("bmbr_state_filler", ProbeRun);
    Answers()["bmbr_state_dash"] = ProbeRun;
  }
  void TearDown() override {
    qtx::SetStubStandIn("bmbr_state_filler", nullptr);
    BomberTest::TearDown();
  }
};

TEST_F(StateMachineTest, TheEndStateTableHoldsItsSevenRows) {
  const V map = Global("bmbr_end_state_map");
  const std::pair<const char*, const char*> rows[] = {
      {"bmbr_state_marblebomb", "bmbr_stop_interrupt_sound"},
      {"bmbr_state_powerglove", "bmbr_end_state_powerglove"},
      {"bmbr_state_dash", "bmbr_stop_interrupt_sound"},
      {"bmbr_state_zizir_brown_shoot", "bmbr_end_state_zizir_brown_shoot"},
      {"bmbr_state_zizir_evil_bash", "bmbr_stop_interrupt_sound"},
      {"bmbr_state_zizir_violet_throw", "bmbr_end_state_zizir_violet_throw"},
      {"bmbr_state_zizir_olive_infect", "bmbr_end_state_zizir_olive_infect"}};
  EXPECT_EQ(Builtin("ds_map_size", {map}).Num(), 7);
  for (const auto& [state, end] : rows)
    EXPECT_EQ(Builtin("ds_map_find_value", {map, V(ScriptIndex(state))}).Num(), ScriptIndex(end)) << state;
}

TEST_F(StateMachineTest, TheEntryRunHasTimerZeroAndEachStepAdvancesByDt) {
  V b = NewBomber();
  SetField(b, "ptimer", V(77.0));
  On(b, "bmbr_activate_state", {V(ScriptIndex("bmbr_state_dash"))});
  Step(b);
  SetField(b, "dt", V(0.5));
  Step(b);
  const std::vector<std::vector<double>> expected = {
      {0, 77, ScriptIndex("bmbr_state_dash"), 1}, {1, 0, ScriptIndex("bmbr_state_dash"), 1},
      {1.5, 1, ScriptIndex("bmbr_state_dash"), 1}};
  EXPECT_EQ(Runs(), expected);
  // The current state again: no restart, no end script.
  On(b, "bmbr_activate_state", {V(ScriptIndex("bmbr_state_dash"))});
  EXPECT_EQ(Runs().size(), 3u);
  EXPECT_EQ(Num(b, "timer"), 1.5);
  // No state: nothing runs and the timer stays.
  SetField(b, "state", V(-1.0));
  Step(b);
  EXPECT_EQ(Runs().size(), 3u);
  EXPECT_EQ(Num(b, "timer"), 1.5);
}

TEST_F(StateMachineTest, LeavingAStateRunsItsEndScriptAfterTheFlagsComeBack) {
  V b = NewBomber();
  On(b, "bmbr_activate_state", {V(ScriptIndex("bmbr_state_dash"))});
  SetField(b, "can_walk", V(0.0));
  SetField(b, "can_bomb", V(0.0));
  SetField(b, "stand_sprite", V(int64_t{7}));
  SetField(b, "wet_floor_stopped", V(true));
  SetField(b, "interrupt_sound", V(55.0));
  SetField(b, "timer", V(12.0));
  Calls().clear();
  // The dash's end script stops its sound; the filler's entry sees no state
  // left over and the flags back.
  On(b, "bmbr_activate_state", {V(ScriptIndex("bmbr_state_filler"))});
  EXPECT_EQ(ArgsOf("sfx_stop"), (std::vector<std::vector<double>>{{55}}));
  EXPECT_EQ(Num(b, "interrupt_sound"), -1);
  ASSERT_EQ(Runs().size(), 2u);
  EXPECT_EQ(Runs()[1][0], 0);
  EXPECT_EQ(Runs()[1][3], 1);
  EXPECT_EQ(Field(b, "stand_sprite").Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(Num(b, "stand_sprite"), 1);
  EXPECT_FALSE(static_cast<bool>(Field(b, "wet_floor_stopped")));
  // A revert from no state only restores the flags; the timer stays.
  On(b, "bmbr_revert_state");
  On(b, "bmbr_revert_state");
  EXPECT_EQ(Num(b, "state"), -1);
  EXPECT_EQ(Num(b, "timer"), 0);
  EXPECT_EQ(Num(b, "can_bomb"), 1);
}

// --- voices and the running sound ------------------------------------------------

TEST_F(StateMachineTest, VoicesComeFromTheirTablesWithoutDrawingFromTheEngineGenerator) {
  V b = NewBomber();
  SetGlobal("vc_stun", Array({201, 202, 203}));
  Builtin("random_set_seed", {V(77.0)});
  const double expected = Builtin("random", {V(1000.0)}).Num();
  Builtin("random_set_seed", {V(77.0)});
  std::set<double> heard;
  for (int i = 0; i < 60; ++i) On(b, "bmbr_sfx_play_stun");
  for (int i = 0; i < 30; ++i) On(b, "bmbr_sfx_play_throw");
  // The match's draws after the voices are those it would make without them.
  EXPECT_EQ(Builtin("random", {V(1000.0)}).Num(), expected);
  const std::vector<double> sounds = Sounds();
  ASSERT_EQ(sounds.size(), 90u);
  std::set<double> stun(sounds.begin(), sounds.begin() + 60), thrown(sounds.begin() + 60, sounds.end());
  EXPECT_EQ(stun, (std::set<double>{201, 202, 203}));
  EXPECT_EQ(thrown, (std::set<double>{211, 212, 213}));
}

TEST_F(StateMachineTest, TheRunningSoundStopsOnceAndOnlineEveryPeerIsTold) {
  V b = NewBomber();
  SetField(b, "interrupt_sound", V(9.0));
  On(b, "bmbr_stop_interrupt_sound");
  On(b, "bmbr_stop_interrupt_sound");
  EXPECT_EQ(ArgsOf("sfx_stop").size(), 1u);
  EXPECT_TRUE(ArgsOf("netpro_add").empty());
  Online(true);
  On(b, "bmbr_stop_interrupt_sound");
  EXPECT_TRUE(ArgsOf("netpro_add").empty());
  SetField(b, "interrupt_sound", V(4.0));
  On(b, "bmbr_stop_interrupt_sound");
  EXPECT_EQ(ArgsOf("netpro_add"), (std::vector<std::vector<double>>{{804, 0, 0, 0}}));
}

}  // namespace
}  // namespace bomber_test
