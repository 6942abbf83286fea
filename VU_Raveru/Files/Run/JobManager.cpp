#include "VU_Raveru/Files/Run/JobManager.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
const char* const kJobTag = "Files/Run/JobManager.cpp";

std::atomic<int64_t> s_nextJobId{0};

// Locks a worker's thread lock and its own lock (in that order) for a scope.
class WorkerLocks {
 public:
  explicit WorkerLocks(JobWorker* worker) : m_pWorker(worker), m_pThread(worker->m_pThread) {
    if (m_pThread) m_pThread->Lock();
    m_pWorker->m_pLock->Lock();
  }
  ~WorkerLocks() { Release(); }
  // Gives the thread lock up early (before the thread object goes away).
  void ReleaseThread() {
    if (m_pThread) m_pThread->Unlock();
    m_pThread = nullptr;
  }
  void Release() {
    if (m_pWorker) m_pWorker->m_pLock->Unlock();
    m_pWorker = nullptr;
    ReleaseThread();
  }
  WorkerLocks(const WorkerLocks&) = delete;
  WorkerLocks& operator=(const WorkerLocks&) = delete;

 private:
  JobWorker* m_pWorker;
  CThread* m_pThread;
};

// Asks a worker thread to leave its loop.
void RequestEnd(CThread* thread) {
  thread->Wake();
  if (thread->m_pTermMutex) {
    ScopedMutex lock(thread->m_pTermMutex);
    thread->m_terminate = true;
  } else {
    thread->m_terminate = true;
  }
}

void DestroyThread(JobWorker* worker) {
  if (worker->m_pThread) {
    worker->m_pThread->Join();
    worker->m_pThread->Close();
    delete worker->m_pThread;
    worker->m_pThread = nullptr;
  }
  delete worker->m_pTermMutex;
  worker->m_pTermMutex = nullptr;
}

void FreeJob(Job* job) {
  MemoryManager::Free(job->m_pDependencies);
  MemoryManager::Free(job);
}
}  // namespace

// Token -> reference count.
struct JobTokenMap {
  CHashMap<int32_t, uint32_t, CHashMapIntHash> m_map{8};
};

JobManager* g_pJobManager = nullptr;

JobManager* JobManager_Create() {
  if (!g_pJobManager) {
    g_pJobManager = new JobManager();
    g_pJobManager->Init();
  }
  return g_pJobManager;
}

// JobWorker ---------------------------------------------------------------

JobWorker::JobWorker(int32_t index, bool usesThread)
    : m_usesThread(usesThread), m_index(index), m_pLock(new Mutex("JobWorker")) {
  m_pRing = static_cast<Job**>(
      MemoryManager::Alloc(static_cast<size_t>(m_capacity) * sizeof(Job*), kJobTag, 96, true));
}

int64_t JobWorker::AddJob(TJobCallback callback, int64_t value, void* userData, int32_t taskToken,
                          const int32_t* dependencies, int32_t dependencyCount) {
  Job* job = static_cast<Job*>(MemoryManager::Alloc(sizeof(Job), kJobTag, 103, true));
  job->m_id = ++s_nextJobId;
  job->m_pCallback = callback;
  job->m_value = value;
  job->m_pUserData = userData;
  job->m_taskToken = taskToken;
  if (taskToken != -1 && g_pJobManager) g_pJobManager->AcquireTaskToken(taskToken);
  if (dependencies && dependencyCount > 0) {
    job->m_pDependencies = static_cast<int32_t*>(
        MemoryManager::Alloc(static_cast<size_t>(dependencyCount) * sizeof(int32_t), kJobTag, 111, false));
    memcpy(job->m_pDependencies, dependencies, static_cast<size_t>(dependencyCount) * sizeof(int32_t));
    job->m_dependencyCount = dependencyCount;
  }

  if (m_pThread)
    while (m_state.load() == JOBWORKER_STOPPING) {
    }
  WorkerLocks locks(this);

  if (m_pending.load() >= m_capacity - 1) {
    int32_t old = m_capacity;
    m_capacity = old == 0 ? 2 : old * 2;
    m_pRing = static_cast<Job**>(
        MemoryManager::ReAlloc(m_pRing, static_cast<size_t>(m_capacity) * sizeof(Job*), kJobTag, 124, true));
    if (m_tail < m_head) {
      // The wrapped part moves behind the old end.
      for (int32_t i = 0; i < m_tail; ++i) m_pRing[old + i] = m_pRing[i];
      m_tail += old;
    }
  }
  m_pRing[m_tail] = job;
  m_tail = (m_tail + 1) % m_capacity;
  int32_t pending = ++m_pending;
  if (pending > m_highWater) m_highWater = pending;

  if (m_state.load() == JOBWORKER_ENDED) {
    locks.ReleaseThread();
    DestroyThread(this);
    m_state.store(JOBWORKER_NO_THREAD);
  }
  if (m_state.load() != JOBWORKER_NO_THREAD) {
    if (m_state.load() == JOBWORKER_IDLE && m_pThread) m_pThread->Wake();
  } else if (m_usesThread) {
    if (m_pThread) {
      g_pDebugConsole->Output("Job worker thread %d being restarted incorrectly\n", m_index);
      locks.ReleaseThread();
      RequestEnd(m_pThread);
      DestroyThread(this);
    }
    int64_t start = Timer_GetMicroseconds();
    m_pTermMutex = new Mutex("TermMutex");
    m_pThread = new CThread();
    m_pThread->m_pTermMutex = m_pTermMutex;
    // The state is running before the thread looks at it.
    m_state.store(JOBWORKER_RUNNING);
    if (!m_pThread->Start(&JobWorker_ThreadMain, this, "Job Worker Thread", THREAD_PRIORITY_KIND_NORMAL)) {
      delete m_pThread;
      m_pThread = nullptr;
      delete m_pTermMutex;
      m_pTermMutex = nullptr;
      m_state.store(JOBWORKER_NO_THREAD);
    }
    m_threadStartTime = Timer_GetMicroseconds() - start;
  }
  return job->m_id;
}

void JobWorker::Process() {
  if (m_pending.load() > 0) {
    m_state.store(JOBWORKER_RUNNING);
    if (!RunOne() && m_pThread) Timer_Sleep(JOBWORKER_BLOCKED_SLEEP, false);
    return;
  }
  CThread* thread = m_pThread;
  if (thread) thread->Lock();
  m_pLock->Lock();
  if (m_pending.load() == 0) {
    if (m_state.load() != JOBWORKER_IDLE) {
      m_idleSince = Timer_GetMicroseconds();
      m_state.store(JOBWORKER_IDLE);
    } else if (thread && Timer_GetMicroseconds() - m_idleSince > JOBWORKER_IDLE_LIMIT) {
      m_state.store(JOBWORKER_STOPPING);
      RequestEnd(thread);
      m_pLock->Unlock();
      thread->Unlock();
      return;
    }
  }
  m_pLock->Unlock();
  if (!thread) return;
  if (m_state.load() == JOBWORKER_IDLE && m_pending.load() == 0) thread->Wait(JOBWORKER_IDLE_WAIT);
  thread->Unlock();
}

bool JobWorker::RunOne() {
  if (m_pending.load() == 0) return true;
  Job* job = nullptr;
  {
    ScopedMutex lock(m_pLock);
    int32_t count = m_pending.load();
    for (int32_t n = 0, i = m_head; n < count; ++n, i = (i + 1) % m_capacity) {
      Job* candidate = m_pRing[i];
      bool blocked = false;
      for (int32_t d = 0; d < candidate->m_dependencyCount && !blocked; ++d)
        blocked = g_pJobManager && g_pJobManager->TaskTokenHeld(candidate->m_pDependencies[d]);
      if (blocked) continue;
      job = candidate;
      if (i != m_head) m_pRing[i] = m_pRing[m_head];
      m_pRing[m_head] = nullptr;
      m_head = (m_head + 1) % m_capacity;
      --m_pending;
      break;
    }
    if (!job) return false;
  }
  m_currentJob.store(job->m_id);
  job->m_pCallback(job->m_pUserData);
  if (job->m_taskToken != -1 && g_pJobManager) g_pJobManager->ReleaseTaskToken(job->m_taskToken);
  m_currentJob.store(-1);
  FreeJob(job);
  return true;
}

uint32_t JobWorker_ThreadMain(void* data) {
  JobWorker* worker = static_cast<JobWorker*>(data);
  CThread* thread = worker->m_pThread;
  for (;;) {
    bool terminate;
    {
      ScopedMutex lock(thread->m_pTermMutex);
      terminate = thread->m_terminate;
    }
    if (terminate) break;
    worker->Process();
  }
  worker->m_state.store(JOBWORKER_ENDED);
  return 0;
}

// JobManager --------------------------------------------------------------

void JobManager::Init(int32_t hardwareThreads) {
  if (hardwareThreads < 0) hardwareThreads = Thread_HardwareConcurrency();
  m_workerCount = hardwareThreads - 2 > 1 ? hardwareThreads - 2 : 1;
  m_ppWorkers = static_cast<JobWorker**>(
      MemoryManager::Alloc(static_cast<size_t>(m_workerCount) * sizeof(JobWorker*), kJobTag, 243, true));
  for (int32_t i = 0; i < m_workerCount; ++i) m_ppWorkers[i] = new JobWorker(i, true);
  m_pMainWorker = new JobWorker(-1, false);
  m_nextToken.store(0);
  m_pTokens = new JobTokenMap();
  m_pLock = new Mutex("JobManager");
}

int64_t JobManager::Submit(TJobCallback callback, int64_t value, void* userData, int32_t taskToken,
                           const int32_t* dependencies, int32_t dependencyCount, bool forceMain) {
  if (!callback) return -1;
  JobWorker* chosen = nullptr;
  if (m_workerCount <= 0 || forceMain) {
    chosen = m_pMainWorker;
  } else {
    int32_t n = m_workerCount < 8 ? m_workerCount : 8;
    int32_t fewest = 0;
    for (int32_t i = 0; i < n; ++i) {
      JobWorker* candidate = m_ppWorkers[m_workerCount > 8 ? rand() % m_workerCount : i];
      int32_t pending = candidate->m_pending.load();
      if (pending == 0 && candidate->m_state.load() == JOBWORKER_IDLE) {
        chosen = candidate;
        break;
      }
      if (!chosen || pending < fewest) {
        chosen = candidate;
        fewest = pending;
      }
    }
  }
  if (!chosen) return -1;
  return chosen->AddJob(callback, value, userData, taskToken, dependencies, dependencyCount);
}

int32_t JobManager::CreateTaskToken() {
  ScopedMutex lock(m_pLock);
  int32_t token = m_nextToken.fetch_add(1);
  if (token < 0) {
    token = 0;
    m_nextToken.store(1);
  }
  m_pTokens->m_map.Insert(token, 1u);
  return token;
}

void JobManager::AcquireTaskToken(int32_t token) {
  ScopedMutex lock(m_pLock);
  uint32_t* count = m_pTokens->m_map.Find(token);
  if (!count) {
    Error_Report("JobManager::AcquireTaskToken() - token %d doesn't exist\n", token);
    return;
  }
  ++*count;
}

void JobManager::ReleaseTaskToken(int32_t token) {
  ScopedMutex lock(m_pLock);
  uint32_t* count = m_pTokens->m_map.Find(token);
  if (!count) {
    Error_Report("JobManager::ReleaseTaskToken() - token %d doesn't exist\n", token);
    return;
  }
  int32_t signedCount = static_cast<int32_t>(*count);
  if (signedCount == 1) {
    m_pTokens->m_map.Remove(token);
  } else if (signedCount <= 0) {
    Error_Report("JobManager::ReleaseTaskToken() - token %d has invalid refcount %d - have you missed an acquire?\n",
                 token, signedCount - 1);
  } else {
    --*count;
  }
}

bool JobManager::TaskTokenHeld(int32_t token) {
  ScopedMutex lock(m_pLock);
  return m_pTokens->m_map.Find(token) != nullptr;
}

int64_t JobManager::RunMainThreadJobs(int64_t budget) {
  int64_t deadline = Timer_GetMicroseconds() + budget;
  while (m_pMainWorker->m_pending.load() > 0) {
    m_pMainWorker->Process();
    if (Timer_GetMicroseconds() >= deadline) break;
  }
  if (m_workerCount > 0) {
    JobWorker* worker = m_ppWorkers[static_cast<int32_t>(g_FrameCounter % m_workerCount)];
    if (worker->m_state.load() == JOBWORKER_ENDED) {
      WorkerLocks locks(worker);
      if (worker->m_state.load() == JOBWORKER_ENDED) {
        locks.ReleaseThread();
        DestroyThread(worker);
        worker->m_state.store(JOBWORKER_NO_THREAD);
      }
    }
  }
  int64_t left = deadline - Timer_GetMicroseconds();
  return left > 0 ? left : 0;
}
