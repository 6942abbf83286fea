#include <gtest/gtest.h>

#include "VU_Raveru/Files/Run/Run_Clock.h"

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

}  // namespace
