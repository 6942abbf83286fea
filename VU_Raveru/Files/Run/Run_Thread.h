// Threads and timers of the runner: a microsecond clock, a sleep that can
// be precise without burning a core, and a thread object with a wait object
// (lock plus condition variable).
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

class Mutex;

// Timer -------------------------------------------------------------------

// Takes the clock's start point (start-up).
void Timer_Init();
// Microseconds since Timer_Init.
int64_t Timer_GetMicroseconds();
// Sleeps t microseconds (at most 3 seconds). Precise: sleeps on the timer
// up to the sleep margin before the end, then spins.
void Timer_Sleep(int64_t microseconds, bool precise);
// Sleep margin in milliseconds (default 10).
extern int32_t g_SleepMargin;

// The platform sleep.
void Thread_Sleep(int32_t milliseconds);
int32_t Thread_HardwareConcurrency();

// Environment -------------------------------------------------------------

// The value of an environment variable as a new string of the engine
// allocator (MemFree it), or null when the variable is not set.
char* Env_Get(const char* name);

// Thread object -----------------------------------------------------------

class CThread;
typedef uint32_t (*TThreadEntry)(void* arg);

// Priority kinds of CThread::Start.
constexpr int32_t THREAD_PRIORITY_KIND_BELOW_NORMAL = 0;
constexpr int32_t THREAD_PRIORITY_KIND_NORMAL = 1;
constexpr int32_t THREAD_PRIORITY_KIND_TIME_CRITICAL = 2;

class CThread {
 public:
  CThread();
  ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Starts the thread on entry (given the thread itself when m_passSelf is
  // set, else data). The name is accepted and not used.
  bool Start(TThreadEntry entry, void* data, const char* name, int32_t priority);
  // The wait object's lock (recursive; the depth is counted).
  void Lock();
  void Unlock();
  // Waits on the condition variable for timeout / 1000 milliseconds
  // (negative: no limit). 0 signalled, 1 timed out, -1 other error.
  int32_t Wait(int64_t timeoutMicroseconds);
  // Wakes the thread when it is waiting.
  void Wake();
  void Join();
  void Close();

  pthread_t m_hThread{};
  bool m_hasHandle = false;
  uint32_t m_lastError = 0;
  bool m_terminate = false;  // guarded by *m_pTermMutex
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_waiting{false};
  bool m_passSelf = false;
  void* m_pUserData = nullptr;
  TThreadEntry m_pEntry = nullptr;
  Mutex* m_pTermMutex = nullptr;

  // Wait object.
  pthread_mutex_t m_waitLock;
  pthread_cond_t m_waitCondition;
  std::atomic<int32_t> m_lockDepth{0};
  std::atomic<pthread_t> m_lockOwner{};
  bool m_waitObjectMade = false;

 private:
  static void* StartRoutine(void* arg);
  void MakeWaitObject();
};
