#include <gtest/gtest.h>

#include "VU_Raveru/Files/Run/Run_Clock.h"

#include "VU_Raveru/Files/Run/Run_Thread.h"

namespace {

TEST(GameClockTest, StartsWithFixedSteppingAndNoTarget) {
  EXPECT_TRUE(g_GameClock.m_fixedStep.load());
  EXPECT_EQ(g_GameClock.m_targetFPS.load(), 0.0);
  EXPECT_EQ(g_GameClock.m_accumulated.load(), 0);
  EXPECT_EQ(g_GameClock.GetFPS(), 30.0);
}

TEST(GameClockTest, TheRateComesFromTheTargetOrTheLastFrame) {
  struct {
    double target;
    bool fixed;
    int64_t lastFrame;
    double fps;
  } const cases[] = {
      {60.0, true, 5000, 60.0},   {60.0, false, 20000, 50.0}, {0.0, true, 25000, 40.0},
      {0.0, false, 0, 30.0},      {0.0, false, -3, 30.0},     {0.0, false, 1, 1000000.0},
  };
  for (const auto& c : cases) {
    GameClock clock;
    clock.m_targetFPS = c.target;
    clock.m_fixedStep = c.fixed;
    clock.m_lastFrameDuration = c.lastFrame;
    EXPECT_DOUBLE_EQ(clock.GetFPS(), c.fps) << c.target << " " << c.fixed << " " << c.lastFrame;
  }
}

TEST(GameClockTest, FixedStepsAdvanceByOneFrameOfTheTarget) {
  GameClock clock;
  clock.SetFPS(50.0);
  int64_t first = clock.m_lastTimestamp.load();
  clock.Tick();
  clock.Tick();
  EXPECT_EQ(clock.m_lastTimestamp.load(), first + 40000);
  EXPECT_EQ(clock.m_lastFrameDuration.load(), 20000);
  EXPECT_EQ(clock.m_accumulated.load(), 40000);
  clock.m_paused = true;
  clock.Tick();
  EXPECT_EQ(clock.m_accumulated.load(), 40000);
  EXPECT_EQ(clock.Reset(), first + 60000);
  EXPECT_EQ(clock.m_accumulated.load(), 0);
  EXPECT_FALSE(clock.m_paused.load());
  EXPECT_EQ(clock.m_lastFrameDuration.load(), 0);
}

// A run whose clocks are stand-ins reads only them; sleeps still pass in
// real time (a stand-in that stands still does not hold them up).
TEST(ClockSourcesTest, StandInsTakeTheTimerAndTheCalendarUntilCleared) {
  static int64_t micro = 0, seconds = 0;
  g_ClockSources = {[] { return micro; }, [] { return seconds; }};
  micro = 123456789;
  seconds = 951782400;  // 2000-02-29 00:00:00 UTC
  Date_SetUtc(true);
  EXPECT_EQ(Timer_GetMicroseconds(), 123456789);
  EXPECT_EQ(Date_NowSeconds(), 951782400);
  const struct tm now = Date_CurrentTm();
  EXPECT_EQ(now.tm_year + 1900, 2000);
  EXPECT_EQ(now.tm_mon + 1, 2);
  EXPECT_EQ(now.tm_mday, 29);
  EXPECT_EQ(now.tm_hour, 0);
  Timer_Sleep(2000, true);
  EXPECT_EQ(Timer_GetMicroseconds(), 123456789);
  micro += 16667;
  EXPECT_EQ(Timer_GetMicroseconds(), 123473456);

  g_ClockSources = {};
  Date_SetUtc(false);
  Timer_Init();
  EXPECT_LT(Timer_GetMicroseconds(), 1000000);
  EXPECT_GT(Date_NowSeconds(), 951782400);
}

}  // namespace
