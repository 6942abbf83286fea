#include "VU_Raveru/Files/Run/Run_Thread.h"

#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Platform/MemoryManager.h"

#include <errno.h>
#include <stdlib.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace {
int64_t g_timerStart = 0;

int64_t MonotonicMicroseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// Relative sleep on the monotonic clock, resumed after signals.
void SleepFor(int64_t microseconds) {
  if (microseconds <= 0) return;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(microseconds / 1000000);
  ts.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
  }
}

timespec DeadlineAfter(int64_t milliseconds) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  ts.tv_sec += static_cast<time_t>(milliseconds / 1000);
  ts.tv_nsec += static_cast<long>((milliseconds % 1000) * 1000000);
  if (ts.tv_nsec >= 1000000000) {
    ts.tv_nsec -= 1000000000;
    ++ts.tv_sec;
  }
  return ts;
}
}  // namespace

int32_t g_SleepMargin = 10;

void Timer_Init() { g_timerStart = MonotonicMicroseconds(); }

int64_t Timer_GetMicroseconds() {
  if (g_ClockSources.microseconds) return g_ClockSources.microseconds();
  return MonotonicMicroseconds() - g_timerStart;
}

void Timer_Sleep(int64_t t, bool precise) {
  if (t <= 0) return;
  if (t > 3000000) t = 3000000;
  if (!precise) {
    SleepFor(t);
    return;
  }
  // The system's clock: a stand-in clock need not move while we wait.
  int64_t start = MonotonicMicroseconds();
  int64_t m = (t - static_cast<int64_t>(g_SleepMargin) * 1000) / 1000;
  if (m > 0) SleepFor(m * 1000);
  for (;;) {
    int64_t now = MonotonicMicroseconds();
    if (now >= start + t || now < start) break;
  }
}

void Thread_Sleep(int32_t milliseconds) { SleepFor(static_cast<int64_t>(milliseconds) * 1000); }

int32_t Thread_HardwareConcurrency() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int32_t>(n) : 1;
}

char* Env_Get(const char* name) {
  if (!name) return nullptr;
  // Names and values are UTF-8 already on this platform.
  const char* value = getenv(name);
  if (!value) return nullptr;
  return MemStrDup(value);
}

// ---------------------------------------------------------------------------

CThread::CThread() = default;

CThread::~CThread() {
  if (m_waitObjectMade) {
    pthread_cond_destroy(&m_waitCondition);
    pthread_mutex_destroy(&m_waitLock);
    m_waitObjectMade = false;
  }
}

void CThread::MakeWaitObject() {
  if (m_waitObjectMade) return;
  pthread_mutex_init(&m_waitLock, nullptr);
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(&m_waitCondition, &attr);
  pthread_condattr_destroy(&attr);
  m_lockDepth = 0;
  m_waitObjectMade = true;
}

void* CThread::StartRoutine(void* arg) {
  CThread* thread = static_cast<CThread*>(arg);
  thread->m_pEntry(thread->m_passSelf ? static_cast<void*>(thread) : thread->m_pUserData);
  thread->m_running.store(false, std::memory_order_release);
  return nullptr;
}

bool CThread::Start(TThreadEntry entry, void* data, const char* name, int32_t priority) {
  (void)name;
  // Scheduling priorities of ordinary threads cannot be raised here; every
  // kind runs at the normal priority.
  (void)priority;
  m_pEntry = entry;
  m_pUserData = data;
  // The wait object exists before the thread runs, so that the entry may
  // lock and wait at once.
  MakeWaitObject();
  m_running.store(true, std::memory_order_release);
  int rc = pthread_create(&m_hThread, nullptr, &CThread::StartRoutine, this);
  if (rc != 0) {
    m_lastError = static_cast<uint32_t>(rc);
    m_running.store(false, std::memory_order_release);
    m_hasHandle = false;
    return false;
  }
  m_hasHandle = true;
  return true;
}

void CThread::Lock() {
  pthread_t self = pthread_self();
  if (m_lockDepth.load(std::memory_order_acquire) > 0 && pthread_equal(m_lockOwner.load(), self)) {
    ++m_lockDepth;
    return;
  }
  pthread_mutex_lock(&m_waitLock);
  m_lockOwner.store(self);
  m_lockDepth.store(1, std::memory_order_release);
}

void CThread::Unlock() {
  if (m_lockDepth.load(std::memory_order_acquire) <= 0) return;
  if (--m_lockDepth == 0) {
    m_lockOwner.store(pthread_t{});
    pthread_mutex_unlock(&m_waitLock);
  }
}

int32_t CThread::Wait(int64_t timeoutMicroseconds) {
  Lock();
  // Nested depth is given up for the wait and taken back afterwards.
  int32_t depth = m_lockDepth.load();
  m_lockDepth.store(0);
  m_lockOwner.store(pthread_t{});
  m_waiting.store(true);
  int rc;
  if (timeoutMicroseconds < 0) {
    rc = pthread_cond_wait(&m_waitCondition, &m_waitLock);
  } else {
    timespec deadline = DeadlineAfter(timeoutMicroseconds / 1000);
    rc = pthread_cond_timedwait(&m_waitCondition, &m_waitLock, &deadline);
  }
  m_waiting.store(false);
  m_lockOwner.store(pthread_self());
  m_lockDepth.store(depth);
  Unlock();
  if (rc == 0) return 0;
  if (rc == ETIMEDOUT) return 1;
  return -1;
}

void CThread::Wake() {
  Lock();
  if (m_waiting.load()) {
    pthread_cond_signal(&m_waitCondition);
    m_waiting.store(false);
  }
  Unlock();
}

void CThread::Join() {
  if (!m_hasHandle) return;
  pthread_join(m_hThread, nullptr);
  m_hasHandle = false;
}

void CThread::Close() {
  if (m_hasHandle) {
    pthread_detach(m_hThread);
    m_hasHandle = false;
  }
  if (m_waitObjectMade) {
    pthread_cond_destroy(&m_waitCondition);
    pthread_mutex_destroy(&m_waitLock);
    m_waitObjectMade = false;
  }
}
