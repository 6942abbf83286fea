#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

#include <stdlib.h>
#include <string.h>

namespace {

using Clock = std::chrono::steady_clock;

int64_t MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

TEST(TimerTest, TheClockCountsFromItsStart) {
  Timer_Init();
  int64_t a = Timer_GetMicroseconds();
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 100000);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  int64_t b = Timer_GetMicroseconds();
  EXPECT_GE(b - a, 5000);
}

TEST(TimerTest, SleepsLastAtLeastTheirTime) {
  struct {
    int64_t microseconds;
    bool precise;
    int32_t margin;
  } const cases[] = {
      {0, false, 10}, {-50, true, 10}, {4000, false, 10}, {16700, true, 10}, {16700, true, 20}, {2500, true, 0},
  };
  for (const auto& c : cases) {
    g_SleepMargin = c.margin;
    auto start = Clock::now();
    Timer_Sleep(c.microseconds, c.precise);
    int64_t took = MicrosecondsSince(start);
    int64_t wanted = c.microseconds > 0 ? c.microseconds : 0;
    // The timer counts whole microseconds: allow the one it truncates.
    EXPECT_GE(took, wanted - 1) << c.microseconds << (c.precise ? " precise" : "");
    EXPECT_LT(took, wanted + 250000) << c.microseconds << (c.precise ? " precise" : "");
  }
  g_SleepMargin = 10;
}

TEST(TimerTest, ASleepIsCutAtThreeSeconds) {
  auto start = Clock::now();
  Timer_Sleep(5000000, false);
  int64_t took = MicrosecondsSince(start);
  EXPECT_GE(took, 3000000 - 1);
  EXPECT_LT(took, 4000000);
}

uint32_t CountUp(void* arg) {
  ++*static_cast<std::atomic<int>*>(arg);
  return 0;
}

TEST(CThreadTest, RunsItsEntryWithTheDataOrItself) {
  std::atomic<int> counter{0};
  CThread thread;
  ASSERT_TRUE(thread.Start(CountUp, &counter, "Counter", THREAD_PRIORITY_KIND_NORMAL));
  thread.Join();
  EXPECT_EQ(counter.load(), 1);
  EXPECT_FALSE(thread.m_running.load());
  thread.Close();

  CThread self;
  self.m_passSelf = true;
  static CThread* seen = nullptr;
  ASSERT_TRUE(self.Start([](void* arg) -> uint32_t {
    seen = static_cast<CThread*>(arg);
    return 0;
  }, &counter, "", THREAD_PRIORITY_KIND_BELOW_NORMAL));
  self.Join();
  EXPECT_EQ(seen, &self);
  self.Close();
}

// A worker that waits on its own wait object until asked to end.
struct Waiter {
  CThread thread;
  Mutex termMutex{"TermMutex"};
  std::atomic<int> wakeups{0};
  std::atomic<int> timeouts{0};
  int64_t timeout = -1;

  static uint32_t Main(void* arg) {
    CThread* t = static_cast<CThread*>(arg);
    Waiter* w = static_cast<Waiter*>(t->m_pUserData);
    for (;;) {
      w->termMutex.Lock();
      bool stop = t->m_terminate;
      w->termMutex.Unlock();
      if (stop) break;
      // The owner may hold the lock around the wait, even nested.
      t->Lock();
      t->Lock();
      int32_t rc = t->Wait(w->timeout);
      t->Unlock();
      t->Unlock();
      if (rc == 0) ++w->wakeups;
      if (rc == 1) ++w->timeouts;
    }
    return 0;
  }
  bool Start() {
    thread.m_passSelf = true;
    thread.m_pTermMutex = &termMutex;
    return thread.Start(Main, this, "Waiter", THREAD_PRIORITY_KIND_NORMAL);
  }
  void WaitUntilWaiting() {
    auto until = Clock::now() + std::chrono::seconds(3);
    while (!thread.m_waiting.load() && Clock::now() < until) std::this_thread::yield();
  }
  void Stop() {
    termMutex.Lock();
    thread.m_terminate = true;
    termMutex.Unlock();
    while (thread.m_running.load()) {
      thread.Wake();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.Join();
    thread.Close();
  }
};

TEST(CThreadTest, WakeEndsAWaitAndAWaitTimesOut) {
  Waiter w;
  ASSERT_TRUE(w.Start());
  w.WaitUntilWaiting();
  ASSERT_TRUE(w.thread.m_waiting.load());
  w.thread.Wake();
  auto until = Clock::now() + std::chrono::seconds(3);
  while (w.wakeups.load() == 0 && Clock::now() < until) std::this_thread::yield();
  EXPECT_GE(w.wakeups.load(), 1);
  EXPECT_EQ(w.timeouts.load(), 0);
  w.Stop();

  Waiter t;
  t.timeout = 20000;
  auto start = Clock::now();
  ASSERT_TRUE(t.Start());
  until = Clock::now() + std::chrono::seconds(3);
  while (t.timeouts.load() == 0 && Clock::now() < until) std::this_thread::yield();
  EXPECT_GE(t.timeouts.load(), 1);
  EXPECT_GE(MicrosecondsSince(start), 20000);
  t.Stop();
}

TEST(CThreadTest, WakingAThreadThatDoesNotWaitDoesNothing) {
  CThread thread;
  std::atomic<int> counter{0};
  ASSERT_TRUE(thread.Start(CountUp, &counter, "", THREAD_PRIORITY_KIND_TIME_CRITICAL));
  thread.Join();
  thread.Wake();
  EXPECT_FALSE(thread.m_waiting.load());
  thread.Close();
}

TEST(TimerTest, AMarginLargerThanTheWaitSpinsTheWholeWait) {
  Timer_Init();
  int32_t saved = g_SleepMargin;
  g_SleepMargin = 20;
  Clock::time_point start = Clock::now();
  Timer_Sleep(16700, true);
  int64_t took = MicrosecondsSince(start);
  g_SleepMargin = saved;
  EXPECT_GE(took, 16700 - 1);
  EXPECT_LT(took, 1000000);
}

TEST(EnvTest, ReadsSetUnsetAndEmptyVariables) {
  MemoryManager::Init();
  setenv("DRU_ENV_TEST_SET", "caf\xc3\xa9", 1);
  setenv("DRU_ENV_TEST_EMPTY", "", 1);
  unsetenv("DRU_ENV_TEST_UNSET");
  char* set = Env_Get("DRU_ENV_TEST_SET");
  ASSERT_NE(set, nullptr);
  EXPECT_STREQ(set, "caf\xc3\xa9");
  char* empty = Env_Get("DRU_ENV_TEST_EMPTY");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(Env_Get("DRU_ENV_TEST_UNSET"), nullptr);
  EXPECT_EQ(Env_Get(nullptr), nullptr);
  MemFree(set);
  MemFree(empty);
}

}  // namespace
