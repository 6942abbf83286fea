#include "VU_Raveru/Files/Timeline/TimeSource.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Console.h"
#include "support/Runtime.h"

namespace {

std::vector<std::string>& Console() {
  static std::vector<std::string> lines;
  return lines;
}
bool Printed(const std::string& text) {
  for (const std::string& line : Console())
    if (line == text) return true;
  return false;
}

int g_fired = 0;
int32_t g_selfDestroy = -1;
std::vector<double> g_args;
void Counter(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  ++g_fired;
  for (int i = 0; i < argc; ++i) g_args.push_back(RValue_ToReal(&args[i]));
  if (g_selfDestroy >= 0) TimeSource_Destroy(g_selfDestroy);
}

class TimeSourceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    TimeSource_Init();
    RValue_InitMethod(&m_callback.v, Counter, nullptr);
    g_fired = 0;
    Console().clear();
    g_pConsoleTextCallback = [](const char* text) { Console().emplace_back(text); };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    TimeSource_Shutdown();
    RuntimeTest::TearDown();
  }
  int32_t Frames(double period, int64_t reps = 1, int32_t parent = 1) {
    return TimeSource_Create(parent, period, TS_UNITS_FRAMES, &m_callback.v, nullptr, reps, 1);
  }
  // One pass of the Update's step with delta_time in microseconds.
  static void Step(int n = 1, int64_t delta = 16667) {
    for (int i = 0; i < n; ++i) TimeSource_Step(delta);
  }
  Value m_callback;
};

TEST_F(TimeSourceTest, FrameSourceFiresEveryPeriodAndIndicesStartAtThree) {
  int32_t a = Frames(3, -1);
  EXPECT_EQ(a, 3);
  TimeSource_Start(a);
  std::vector<int> firedAt;
  for (int frame = 1; frame <= 9; ++frame) {
    int before = g_fired;
    Step();
    if (g_fired > before) firedAt.push_back(frame);
  }
  EXPECT_EQ(firedAt, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(TimeSource_GetRepsRemaining(a), -1);
  EXPECT_EQ(TimeSource_GetRepsCompleted(a), 3);
  // Indices are not reused.
  TimeSource_Destroy(a);
  EXPECT_EQ(Frames(1), 4);
}

TEST_F(TimeSourceTest, SecondsSourceFiresOnceAfterOneSecondThenStops) {
  int32_t a = TimeSource_Create(1, 1.0, TS_UNITS_SECONDS, &m_callback.v, nullptr, 1, 1);
  TimeSource_Start(a);
  Step(1, 600000);
  EXPECT_EQ(g_fired, 0);
  EXPECT_DOUBLE_EQ(TimeSource_GetTimeRemaining(a), 0.4);
  Step(1, 400000);
  EXPECT_EQ(g_fired, 1);
  EXPECT_EQ(TimeSource_GetState(a), TS_STATE_STOPPED);
  EXPECT_EQ(TimeSource_GetRepsRemaining(a), 0);
  EXPECT_EQ(TimeSource_GetTimeRemaining(a), 0);
  Step(5, 1000000);
  EXPECT_EQ(g_fired, 1);
  // Start again re-arms a finished source.
  TimeSource_Start(a);
  Step(1, 1000000);
  EXPECT_EQ(g_fired, 2);
}

TEST_F(TimeSourceTest, GlobalRootCountsTheFrameLoopMicroseconds) {
  int32_t a = TimeSource_Create(0, 0.5, TS_UNITS_SECONDS, &m_callback.v, nullptr, 1, 1);
  TimeSource_Start(a);
  TimeSource_AdvanceRoots(300000);
  Step(1, 0);
  EXPECT_EQ(g_fired, 0);
  TimeSource_AdvanceRoots(200000);
  Step(1, 0);
  EXPECT_EQ(g_fired, 1);
}

TEST_F(TimeSourceTest, PeriodsAreClippedWithWarnings) {
  struct Case {
    double period;
    int32_t units;
    double expected;
    const char* warning;
  } cases[] = {
      {2.7, TS_UNITS_FRAMES, 2, "Warning: Non-integral period for a frame-based time source will be converted to an integer.\n"},
      {0, TS_UNITS_FRAMES, 1, "Warning: Frame-based time source period was too low and will be clipped (min: 1).\n"},
      {0, TS_UNITS_SECONDS, 1e-6, "Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n"},
      {NAN, TS_UNITS_FRAMES, 1, nullptr},
  };
  for (const Case& c : cases) {
    Console().clear();
    int32_t a = TimeSource_Create(1, c.period, c.units, &m_callback.v, nullptr, 1, 1);
    ASSERT_GE(a, 0);
    EXPECT_DOUBLE_EQ(TimeSource_GetPeriod(a), c.expected) << c.period;
    if (c.warning) EXPECT_TRUE(Printed(c.warning)) << c.warning;
  }
}

TEST_F(TimeSourceTest, BadConfigurationIsReportedAndNothingIsMade) {
  Value notCallable;
  RValue_InitReal(&notCallable.v, -5);
  struct Case {
    int32_t units;
    const RValue* callback;
    int64_t reps;
    int32_t expiry;
    const char* report;
  } cases[] = {
      {5, &m_callback.v, 1, 1, "Illegal time source unit type: 5"},
      {TS_UNITS_FRAMES, &notCallable.v, 1, 1, "Time source callback must be a method or function"},
      {TS_UNITS_FRAMES, &m_callback.v, 0, 1, "Illegal time source repetition value: 0"},
      {TS_UNITS_FRAMES, &m_callback.v, -2, 1, "Illegal time source repetition value: -2"},
      {TS_UNITS_FRAMES, &m_callback.v, 1, 2, "Illegal time source expiry type: 2"},
  };
  for (const Case& c : cases) {
    Reports().clear();
    Console().clear();
    EXPECT_EQ(TimeSource_Create(1, 1, c.units, c.callback, nullptr, c.reps, c.expiry), -1);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports()[0], c.report);
    EXPECT_TRUE(Printed("Error: Failed to create the time source\n"));
  }
  Value notArray;
  RValue_InitReal(&notArray.v, 3);
  Reports().clear();
  EXPECT_EQ(TimeSource_Create(1, 1, TS_UNITS_FRAMES, &m_callback.v, &notArray.v, 1, 1), -1);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Time source callback arguments must be an array"});
  EXPECT_TRUE(TimeSource_GetChildren(1)->empty());
}

TEST_F(TimeSourceTest, ArgumentsAreCopiedAndPassed) {
  Value array;
  RValue_MakeArray(&array.v, 2);
  RValue_InitReal(&array.v.pArr->m_pItems[0], 7);
  RValue_InitReal(&array.v.pArr->m_pItems[1], 8);
  int32_t a = TimeSource_Create(1, 1, TS_UNITS_FRAMES, &m_callback.v, &array.v, 1, 1);
  // Later changes to the caller's array do not reach the source.
  RValue_InitReal(&array.v.pArr->m_pItems[0], 99);
  TimeSource_Start(a);
  g_args.clear();
  Step();
  EXPECT_EQ(g_args, (std::vector<double>{7, 8}));
}

TEST_F(TimeSourceTest, PauseResumeStopAndResetApplyToTheSubtree) {
  int32_t active = Frames(2, -1);
  int32_t idle = Frames(2, -1);
  TimeSource_Start(active);
  TimeSource_Pause(1);
  EXPECT_EQ(TimeSource_GetState(1), TS_STATE_PAUSED);
  EXPECT_EQ(TimeSource_GetState(active), TS_STATE_PAUSED);
  EXPECT_EQ(TimeSource_GetState(idle), TS_STATE_INITIAL);
  Step(4);
  EXPECT_EQ(g_fired, 0);
  TimeSource_Resume(1);
  EXPECT_EQ(TimeSource_GetState(active), TS_STATE_ACTIVE);
  EXPECT_EQ(TimeSource_GetState(idle), TS_STATE_INITIAL);
  Step(2);
  EXPECT_EQ(g_fired, 1);
  Step(1);
  TimeSource_Stop(active);
  EXPECT_EQ(TimeSource_GetState(active), TS_STATE_STOPPED);
  EXPECT_EQ(TimeSource_GetTimeRemaining(active), 2);
  TimeSource_Reset(active);
  EXPECT_EQ(TimeSource_GetState(active), TS_STATE_INITIAL);
  EXPECT_EQ(TimeSource_GetRepsCompleted(active), 0);
  // Built-ins refuse the calls that are not theirs.
  Console().clear();
  TimeSource_Start(0);
  TimeSource_Stop(1);
  TimeSource_Reset(1);
  TimeSource_Start(77);
  EXPECT_EQ(Console(), (std::vector<std::string>{
                           "Error: Cannot change the state of a stateless built-in time source\n",
                           "Error: Cannot stop a built-in time source\n", "Error: Cannot reset a built-in time source\n",
                           "Error: Index 77 does not correspond to an existing time source\n"}));
}

TEST_F(TimeSourceTest, NestedSourcesAndTreeDestruction) {
  int32_t parent = Frames(100, 1);
  int32_t child = Frames(2, 1, parent);
  EXPECT_EQ(TimeSource_GetParent(child), parent);
  EXPECT_EQ(TimeSource_GetParent(parent), 1);
  EXPECT_EQ(TimeSource_GetParent(1), -1);
  TimeSource_Start(parent);  // the child starts with it
  Step(2);
  EXPECT_EQ(g_fired, 1);
  Console().clear();
  TimeSource_Destroy(parent);
  EXPECT_TRUE(Printed("Error: Cannot destroy the time source (index 3) until its children have been destroyed\n"));
  EXPECT_TRUE(TimeSource_Exists(parent));
  TimeSource_DestroyTree(parent);
  EXPECT_FALSE(TimeSource_Exists(parent));
  EXPECT_FALSE(TimeSource_Exists(child));
  EXPECT_TRUE(TimeSource_GetChildren(1)->empty());
}

TEST_F(TimeSourceTest, BuiltInRootsAreNotDestroyedButTheirTreesAre) {
  Frames(1);
  Frames(1);
  Console().clear();
  TimeSource_Destroy(1);
  EXPECT_TRUE(Printed("Error: Cannot destroy a built-in time source\n"));
  TimeSource_DestroyTree(1);
  EXPECT_TRUE(TimeSource_Exists(1));
  EXPECT_TRUE(TimeSource_GetChildren(1)->empty());
  EXPECT_EQ(TimeSource_Count(), 0);
}

TEST_F(TimeSourceTest, CallbackThatDestroysItsOwnSourceFiresNoMore) {
  int32_t a = Frames(1, -1);
  g_selfDestroy = a;
  TimeSource_Start(a);
  Step();
  EXPECT_EQ(g_fired, 1);
  EXPECT_FALSE(TimeSource_Exists(a));
  EXPECT_TRUE(TimeSource_GetChildren(1)->empty());
  Step(3);
  EXPECT_EQ(g_fired, 1);
  g_selfDestroy = -1;
}

TEST_F(TimeSourceTest, CallLaterRunsOnceThenGoesAndCanBeCancelled) {
  int32_t once = TimeSource_CallLater(2, TS_UNITS_FRAMES, &m_callback.v, false);
  int32_t loop = TimeSource_CallLater(1, TS_UNITS_FRAMES, &m_callback.v, true);
  EXPECT_FALSE(TimeSource_Exists(once));
  EXPECT_EQ(TimeSource_Count(), 2);
  Step(2);
  EXPECT_EQ(g_fired, 3);  // loop twice, once once
  EXPECT_EQ(TimeSource_Count(), 1);
  TimeSource_CancelCall(loop);
  EXPECT_EQ(TimeSource_Count(), 0);
  Step(2);
  EXPECT_EQ(g_fired, 3);
  Console().clear();
  TimeSource_CancelCall(loop);
  TimeSource_CancelCall(2);
  EXPECT_EQ(Console(), (std::vector<std::string>{"Error: Index 4 does not correspond to an existing time source\n",
                                                 "Error: Cannot destroy a built-in time source\n"}));
  // A game restart drops pending calls.
  TimeSource_CallLater(5, TS_UNITS_FRAMES, &m_callback.v, false);
  TimeSource_OnGameRestart();
  EXPECT_EQ(TimeSource_Count(), 0);
}

TEST_F(TimeSourceTest, Builtins) {
  InitQTXFunctions();
  Value result;
  RValue ref;
  RValue period, units, cb;
  RValue_InitReal(&period, 1);
  RValue_InitReal(&units, TS_UNITS_FRAMES);
  cb = m_callback.v;
  ref.kind = VALUE_REF;
  ref.flags = 0;
  ref.v64 = (static_cast<int64_t>(REFTYPE_TIME_SOURCE) << 32) | 1;

  CallBuiltin(&result, "time_source_create", {ref, period, units});
  EXPECT_EQ(Reports().back(), "time_source_create: 4-7 arguments are required");
  EXPECT_EQ(RValue_Kind(&result.v), VALUE_REAL);
  EXPECT_EQ(result->val, -1);

  CallBuiltin(&result, "time_source_create", {ref, period, units, cb});
  ASSERT_EQ(RValue_Kind(&result.v), VALUE_REF);
  EXPECT_EQ(result->v64, (static_cast<int64_t>(REFTYPE_TIME_SOURCE) << 32) | 3);
  RValue created = result.v;

  CallBuiltin(&result, "time_source_get_parent", {created});
  EXPECT_EQ(result->val, 1);
  CallBuiltin(&result, "time_source_get_parent", {ref});
  EXPECT_EQ(RValue_Kind(&result.v), VALUE_UNDEFINED);
  CallBuiltin(&result, "time_source_get_children", {ref});
  ASSERT_EQ(RValue_Kind(&result.v), VALUE_ARRAY);
  ASSERT_EQ(result->pArr->m_length, 1);
  EXPECT_EQ(result->pArr->m_pItems[0].val, 3);
  CallBuiltin(&result, "time_source_exists", {created});
  EXPECT_EQ(RValue_ToReal(&result.v), 1);

  struct Bpm {
    const char* name;
    double in, out;
  } bpm[] = {{"time_bpm_to_seconds", 120, 0.5}, {"time_seconds_to_bpm", 0.5, 120}, {"time_bpm_to_seconds", 0, INFINITY}};
  for (const Bpm& b : bpm) {
    RValue x;
    RValue_InitReal(&x, b.in);
    CallBuiltin(&result, b.name, {x});
    EXPECT_EQ(result->val, b.out) << b.name;
  }

  RValue loop;
  RValue_InitBool(&loop, false);
  CallBuiltin(&result, "call_later", {period, units, cb, loop});
  ASSERT_EQ(RValue_Kind(&result.v), VALUE_REF);
  RValue later = result.v;
  CallBuiltin(&result, "time_source_exists", {later});
  EXPECT_EQ(RValue_ToReal(&result.v), 0);
  CallBuiltin(&result, "call_cancel", {later});
  EXPECT_EQ(TimeSource_Count(), 1);
}

}  // namespace
