#include "VU_Raveru/Files/Run/JobManager.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "support/Runtime.h"

namespace {

class JobManagerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Timer_Init();
  }
  // A manager with as many workers as the machine would give for
  // hardwareThreads.
  static JobManager* Make(int32_t hardwareThreads) {
    g_pJobManager = new JobManager();
    g_pJobManager->Init(hardwareThreads);
    return g_pJobManager;
  }
  // Waits (bounded) until done() holds.
  template <typename F>
  static bool WaitFor(F done) {
    int64_t until = Timer_GetMicroseconds() + 5000000;
    while (!done()) {
      if (Timer_GetMicroseconds() > until) return false;
      Thread_Sleep(1);
    }
    return true;
  }
};

TEST_F(JobManagerTest, WorkerCountLeavesTwoHardwareThreads) {
  struct {
    int32_t hardware, workers;
  } cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {16, 14}};
  for (auto c : cases) EXPECT_EQ(Make(c.hardware)->m_workerCount, c.workers) << c.hardware;
  EXPECT_EQ(g_pJobManager->m_pMainWorker->m_index, -1);
  EXPECT_FALSE(g_pJobManager->m_pMainWorker->m_usesThread);
}

TEST_F(JobManagerTest, JobsRunOnWorkerThreadsAndComplete) {
  JobManager* jm = Make(6);
  static std::atomic<int> done;
  static std::atomic<int> onMain;
  done = 0;
  onMain = 0;
  static std::thread::id mainId;
  mainId = std::this_thread::get_id();
  for (int i = 0; i < 200; ++i)
    ASSERT_GE(jm->Submit(
                  [](void*) {
                    if (std::this_thread::get_id() == mainId) ++onMain;
                    ++done;
                  },
                  i, nullptr, -1, nullptr, 0, false),
              0);
  EXPECT_TRUE(WaitFor([] { return done.load() == 200; }));
  EXPECT_EQ(onMain.load(), 0);
  int started = 0;
  for (int32_t i = 0; i < jm->m_workerCount; ++i) started += jm->m_ppWorkers[i]->m_pThread != nullptr;
  EXPECT_GE(started, 1);
}

TEST_F(JobManagerTest, AJobWaitsForItsDependencyWhileLaterJobsRun) {
  JobManager* jm = Make(3);  // one worker: both jobs share its queue
  static std::atomic<int> order;
  static std::atomic<int> blockedAt, freeAt;
  order = 0;
  blockedAt = freeAt = 0;
  int32_t token = jm->CreateTaskToken();
  jm->Submit([](void*) { blockedAt = ++order; }, 0, nullptr, -1, &token, 1, false);
  jm->Submit([](void*) { freeAt = ++order; }, 0, nullptr, -1, nullptr, 0, false);
  EXPECT_TRUE(WaitFor([] { return freeAt.load() != 0; }));
  Thread_Sleep(20);
  EXPECT_EQ(blockedAt.load(), 0);
  jm->ReleaseTaskToken(token);
  EXPECT_TRUE(WaitFor([] { return blockedAt.load() != 0; }));
  EXPECT_EQ(freeAt.load(), 1);
  EXPECT_EQ(blockedAt.load(), 2);
}

TEST_F(JobManagerTest, AJobHoldsItsTokenUntilItHasRun) {
  JobManager* jm = Make(3);
  int32_t token = jm->CreateTaskToken();
  jm->Submit([](void*) {}, 0, nullptr, token, nullptr, 0, true);
  jm->ReleaseTaskToken(token);  // the producer's reference
  EXPECT_TRUE(jm->TaskTokenHeld(token));
  jm->RunMainThreadJobs(100000);
  EXPECT_FALSE(jm->TaskTokenHeld(token));
}

TEST_F(JobManagerTest, TokenMisuseIsReported) {
  JobManager* jm = Make(3);
  int32_t token = jm->CreateTaskToken();
  EXPECT_EQ(jm->CreateTaskToken(), token + 1);
  jm->ReleaseTaskToken(token);
  jm->ReleaseTaskToken(token);
  jm->AcquireTaskToken(999);
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_NE(Reports()[0].find("JobManager::ReleaseTaskToken() - token 0 doesn't exist"), std::string::npos);
  EXPECT_NE(Reports()[1].find("JobManager::AcquireTaskToken() - token 999 doesn't exist"), std::string::npos);
}

TEST_F(JobManagerTest, MainThreadJobsRunInOrderThroughTheRingsGrowth) {
  JobManager* jm = Make(3);
  static std::vector<int> ran;
  ran.clear();
  static int values[40];
  auto submit = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      values[i] = i;
      jm->Submit([](void* p) { ran.push_back(*static_cast<int*>(p)); }, 0, &values[i], -1, nullptr, 0, true);
    }
  };
  submit(0, 6);
  // Run three so that the ring wraps when it fills again.
  for (int i = 0; i < 3; ++i) jm->m_pMainWorker->RunOne();
  submit(6, 40);
  EXPECT_EQ(ran.size(), 3u);
  jm->RunMainThreadJobs(1000000);
  ASSERT_EQ(ran.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_GE(jm->m_pMainWorker->m_highWater, 37);
}

TEST_F(JobManagerTest, ANullCallbackIsRefused) {
  JobManager* jm = Make(3);
  EXPECT_EQ(jm->Submit(nullptr, 0, nullptr, -1, nullptr, 0, false), -1);
  int64_t a = jm->Submit([](void*) {}, 0, nullptr, -1, nullptr, 0, true);
  int64_t b = jm->Submit([](void*) {}, 0, nullptr, -1, nullptr, 0, true);
  EXPECT_GT(b, a);
}

}  // namespace
