#include <atomic>
#include <thread>

#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "support/Game.h"

namespace {

class FrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AddRoom(0, "rm_first", 2);
    AddRoom(1, "rm_second", 1, 100010);
  }
};

TEST_F(FrameTest, AFrameRunsItsPiecesInOrder) {
  StartGame();
  Log().clear();
  ASSERT_EQ(RunFrames(1), 1);
  const std::vector<std::string> expected = {
      "Nursery_Reset", "Audio_Tick", "BeginFrame", "Run_FrameBody", "IO_StartStep", "Plimsa_Update",
      "Run_Update", "AdvanceImage", "RoomStep", "BeginStep", "NetworkingAsync", "Timelines", "TimeSources",
      "Alarms", "Keyboard", "Joystick", "Mouse", "LayerEffects", "Step", "SequenceFollowUp", "Motion",
      "Boundary", "Async", "Collision", "EndStep", "Particles", "Run_Draw", "GC_Collect", "VirtualKeys_Draw",
      "Present", "Debug_Poll", "delta_time"};
  EXPECT_EQ(Log(), expected);
}

TEST_F(FrameTest, DeferredWorkFollowsEveryUpdatePass) {
  StartGame();
  g_RunHooks.RejoinObjectLists = [] { GameTest::Log().emplace_back("Deferred"); };
  Log().clear();
  RunFrames(1);
  for (const char* pass : {"BeginStep", "NetworkingAsync", "Alarms", "Step", "Motion", "Collision", "EndStep"}) {
    int at = Find(pass);
    ASSERT_GE(at, 0) << pass;
    EXPECT_EQ(Log()[at + 1], "Deferred") << pass;
  }
}

TEST_F(FrameTest, ARoomChangeCutsTheFrameAndHappensAfterPresent) {
  StartGame();
  static bool presentFlag;
  presentFlag = true;
  g_RunHooks.BeginStepPass = [] { New_Room = 1; };
  g_RunHooks.Present = [](bool flag) { presentFlag = flag; };
  Log().clear();
  RunFrames(1);
  int beginStep = Find("BeginStep");
  int present = Find("Present");
  ASSERT_GE(beginStep, 0);
  ASSERT_GT(present, beginStep);
  // Nothing of the update after the pass, no drawing and no collection.
  for (const char* skipped : {"NetworkingAsync", "Step", "Motion", "EndStep", "Run_Draw", "GC_Collect"})
    EXPECT_EQ(Find(skipped), -1) << skipped;
  EXPECT_FALSE(presentFlag);
  int change = Find("Run_ProcessRoomChange");
  EXPECT_GT(change, present);
  EXPECT_GT(Find("SwitchRoom", change), change);
  EXPECT_GT(Find("RoomStart", change), change);
  EXPECT_GT(Find("delta_time", change), change);
  EXPECT_EQ(g_CurrentRoom, 1);
  EXPECT_EQ(New_Room, ROOM_CHANGE_NONE);
  EXPECT_NE(InstanceIdMap_Find(100010), nullptr);
  EXPECT_EQ(InstanceIdMap_Find(100000), nullptr);
}

TEST_F(FrameTest, QuitCodesEndTheLoop) {
  for (int32_t code : {ROOM_CHANGE_QUIT, ROOM_CHANGE_ABORT}) {
    StartGame();
    static int32_t s_code;
    s_code = code;
    g_RunHooks.StepPass = [] { New_Room = s_code; };
    Log().clear();
    EXPECT_EQ(RunFrames(10), 1) << code;
    EXPECT_FALSE(g_fGameRunning);
    int change = Find("Run_ProcessRoomChange");
    ASSERT_GE(change, 0);
    // The frame stops at the room change: no debugger poll, no delta.
    EXPECT_EQ(Find("Debug_Poll", change), -1);
    EXPECT_EQ(Find("delta_time", change), -1);
    g_RunHooks.StepPass = nullptr;
    New_Room = ROOM_CHANGE_NONE;
  }
}

TEST_F(FrameTest, RestartEndsAndStartsTheGameAgain) {
  StartGame();
  RunFrames(1);
  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  g_RunHooks.StepPass = [] { New_Room = ROOM_CHANGE_RESTART; };
  Log().clear();
  RunFrames(1);
  g_RunHooks.StepPass = nullptr;
  EXPECT_TRUE(g_fGameRunning);
  int end = Find("Run_EndGame");
  ASSERT_GE(end, 0);
  EXPECT_GT(Find("GameEnd", end), end);
  EXPECT_GT(Find("GameStart", end), end);
  EXPECT_EQ(g_CurrentRoom, 0);
  EXPECT_NE(InstanceIdMap_Find(100000), nullptr);
}

TEST_F(FrameTest, PausedByTheDebuggerOnlyPolls) {
  StartGame();
  g_fDebuggerPause = true;
  Log().clear();
  RunFrames(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Nursery_Reset", "Audio_Tick", "Debug_Poll"}));
}

TEST_F(FrameTest, PauseWhenUnfocusedRunsInputOnly) {
  StartGame();
  g_fPauseWhenUnfocused = true;
  g_RunHooks.WindowIsActive = [] { return false; };
  Log().clear();
  RunFrames(1);
  EXPECT_GE(Find("IO_StartStep"), 0);
  EXPECT_EQ(Find("Run_Update"), -1);
  EXPECT_EQ(Find("Run_Draw"), -1);
  EXPECT_GE(Find("Present"), 0);
}

TEST_F(FrameTest, TheMainLockIsHeldForTheFrame) {
  StartGame();
  static std::atomic<bool> taken;
  static std::thread* other;
  taken = false;
  g_RunHooks.StepPass = [] {
    other = new std::thread([] {
      Run_GetMainLock()->Lock();
      taken = true;
      Run_GetMainLock()->Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken.load());
  };
  RunFrames(1);
  other->join();
  delete other;
  EXPECT_TRUE(taken.load());
}

TEST_F(FrameTest, MotionMovesInstancesBySpeed) {
  StartGame();
  CInstance* inst = InstanceIdMap_Find(100001);
  ASSERT_NE(inst, nullptr);
  inst->hspeed = 2.0f;
  inst->vspeed = -1.0f;
  float x = inst->x, y = inst->y;
  RunFrames(3);
  EXPECT_FLOAT_EQ(inst->x, x + 6.0f);
  EXPECT_FLOAT_EQ(inst->y, y - 3.0f);
  EXPECT_FLOAT_EQ(inst->xprevious, x + 4.0f);
}

TEST_F(FrameTest, OnlyFixedTimingMethodsWait) {
  StartGame(60.0, true);
  Log().clear();
  RunFrames(1);
  EXPECT_GE(Find("Wait"), 0);
  Run_SetTimingMethod(TIMING_METHOD_FREE);
  Log().clear();
  RunFrames(1);
  EXPECT_EQ(Find("Wait"), -1);
}

TEST_F(FrameTest, TheClockPacesFramesAtTheGameSpeed) {
  StartGame(60.0, true);
  RunFrames(1);
  EXPECT_EQ(g_DeltaTime, 1000000 / 60);  // the first frame: one period
  int64_t start = Timer_GetMicroseconds();
  RunFrames(12);
  int64_t took = Timer_GetMicroseconds() - start;
  // 12 periods of 16,666 microseconds; a loaded machine may take longer.
  EXPECT_GE(took, 12 * 16666 - 2000);
  EXPECT_LT(took, 3000000);
  EXPECT_GE(g_DeltaTime, 10000);
  EXPECT_EQ(g_FrameTargetRate, 60);
}

TEST_F(FrameTest, WithoutATargetTheFirstDeltaIsASixtiethOfASecond) {
  StartGame(0.0);
  RunFrames(1);
  EXPECT_EQ(g_DeltaTime, 1000000 / 60);
}

TEST(FrameTimingTest, SwapIntervalReplacesTheSleepBelowFiveRefreshesPerFrame) {
  struct Case {
    int32_t refresh, rate;
    bool vsync, fixed;
    int32_t interval;
    bool waits;
  } cases[] = {
      {60, 30, true, true, 2, false},    // two refreshes per frame
      {144, 30, true, true, 1, true},    // 4.8 rounds to 5: the sleep paces
      {90, 60, true, true, 1, false},    // 1.5 rounds down
      {100, 60, false, true, 2, false},  // 1.67 rounds up
      {60, 60, false, false, 0, true},   // free stepping: no pacing by present
  };
  for (const Case& c : cases) {
    int64_t wait = 5000;
    EXPECT_EQ(Run_SwapInterval(c.refresh, c.rate, c.vsync, c.fixed, &wait), c.interval) << c.refresh << "/" << c.rate;
    EXPECT_EQ(wait, c.waits ? 5000 : 0) << c.refresh << "/" << c.rate;
  }
}

TEST_F(FrameTest, MainThreadJobsRunDuringTheWait) {
  JobManager_Create();
  StartGame(60.0, true);
  static std::thread::id ranOn;
  int64_t id = g_pJobManager->Submit([](void*) { ranOn = std::this_thread::get_id(); }, 0, nullptr, -1, nullptr, 0,
                                     true);
  ASSERT_GE(id, 0);
  EXPECT_EQ(ranOn, std::thread::id());
  RunFrames(1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
