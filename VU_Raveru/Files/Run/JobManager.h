// Background jobs: a small pool of worker threads plus the main thread's
// own worker, which runs its jobs during the frame's wait. Jobs may wait
// for task tokens, reference-counted integers that a producer holds while
// it prepares data.
#pragma once
#include <atomic>
#include <cstdint>

class CThread;
class Mutex;
struct JobTokenMap;

typedef void (*TJobCallback)(void* userData);

struct Job {
  int64_t m_id;
  TJobCallback m_pCallback;
  int64_t m_value;  // given at submission; not passed to the callback
  void* m_pUserData;
  int32_t m_taskToken;  // released after the callback ran; -1 none
  int32_t* m_pDependencies;
  int32_t m_dependencyCount;
};

// Worker states.
constexpr int32_t JOBWORKER_NO_THREAD = 0;
constexpr int32_t JOBWORKER_RUNNING = 1;
constexpr int32_t JOBWORKER_IDLE = 2;
constexpr int32_t JOBWORKER_STOPPING = 3;
constexpr int32_t JOBWORKER_ENDED = 4;

// How long a worker thread idles before it ends, and how long it polls
// while every queued job is blocked.
constexpr int64_t JOBWORKER_IDLE_LIMIT = 9999999;
constexpr int64_t JOBWORKER_IDLE_WAIT = 10000000;
constexpr int64_t JOBWORKER_BLOCKED_SLEEP = 250;

class JobWorker {
 public:
  JobWorker(int32_t index, bool usesThread);
  JobWorker(const JobWorker&) = delete;
  JobWorker& operator=(const JobWorker&) = delete;

  // Queues a job (starting the worker's thread when it has none); returns
  // the job's id.
  int64_t AddJob(TJobCallback callback, int64_t value, void* userData, int32_t taskToken,
                 const int32_t* dependencies, int32_t dependencyCount);
  // One step of the worker: run a job, or go idle (and wait on a thread).
  void Process();
  // Runs the first queued job whose dependencies are all released; true
  // when one ran or nothing was queued.
  bool RunOne();

  bool m_usesThread;
  CThread* m_pThread = nullptr;
  Mutex* m_pTermMutex = nullptr;  // "TermMutex" of the current thread
  Job** m_pRing = nullptr;
  int32_t m_head = 0;
  int32_t m_tail = 0;
  int32_t m_capacity = 8;
  std::atomic<int32_t> m_pending{0};
  int32_t m_highWater = 0;
  int32_t m_index;
  std::atomic<int32_t> m_state{JOBWORKER_NO_THREAD};
  std::atomic<int64_t> m_currentJob{-1};
  Mutex* m_pLock;  // "JobWorker"
  int64_t m_idleSince = -1;
  int64_t m_threadStartTime = 0;  // statistics
};

// Entry of a worker thread.
uint32_t JobWorker_ThreadMain(void* worker);

class JobManager {
 public:
  // Makes the workers, max(hardware threads - 2, 1) of them (negative:
  // ask the platform), and the main worker. Threads start with their
  // first job.
  void Init(int32_t hardwareThreads = -1);
  // Queues a job; -1 when the callback is null or no worker can be chosen.
  int64_t Submit(TJobCallback callback, int64_t value, void* userData, int32_t taskToken,
                 const int32_t* dependencies, int32_t dependencyCount, bool forceMain);
  // A new token with reference count 1.
  int32_t CreateTaskToken();
  void AcquireTaskToken(int32_t token);
  void ReleaseTaskToken(int32_t token);
  // Whether a token is still held.
  bool TaskTokenHeld(int32_t token);
  // Runs main-thread jobs until the budget is spent and reaps one ended
  // worker thread; returns the budget left (microseconds).
  int64_t RunMainThreadJobs(int64_t budgetMicroseconds);

  JobWorker** m_ppWorkers = nullptr;
  int32_t m_workerCount = 0;
  JobWorker* m_pMainWorker = nullptr;
  std::atomic<int32_t> m_nextToken{0};
  JobTokenMap* m_pTokens = nullptr;
  Mutex* m_pLock = nullptr;  // "JobManager"
};

// The one manager (created at start-up, never destroyed), or null.
extern JobManager* g_pJobManager;
// Creates and initialises g_pJobManager unless it exists; returns it.
JobManager* JobManager_Create();
