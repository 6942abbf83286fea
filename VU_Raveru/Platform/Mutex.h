// Locking primitives of the engine: a named mutex and slim reader/writer
// locks, always taken exclusively.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

class Mutex {
 public:
  explicit Mutex(const char* name);
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  bool Lock();
  void Unlock();

 private:
  void* m_pSection;  // recursive critical section
};

// A slim reader/writer lock, always taken exclusively: one word, 0 free,
// 1 held, 2 held with sleepers; usable zero-initialised (static storage).
// Taking and giving back a free lock is one atomic operation each.
struct SRWLock {
  std::atomic<uint32_t> m_state{0};
};
// The contended halves: spins, then sleeps on the word; wakes one sleeper.
void SRWLock_AcquireContended(SRWLock* lock);
void SRWLock_WakeOne(SRWLock* lock);

inline void SRWLock_Init(SRWLock* lock) { lock->m_state.store(0, std::memory_order_relaxed); }
inline void SRWLock_AcquireExclusive(SRWLock* lock) {
  uint32_t expected = 0;
  if (!lock->m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
    SRWLock_AcquireContended(lock);
}
inline void SRWLock_ReleaseExclusive(SRWLock* lock) {
  if (lock->m_state.exchange(0, std::memory_order_release) == 2) SRWLock_WakeOne(lock);
}

class ScopedSRWLock {
 public:
  explicit ScopedSRWLock(SRWLock* lock) : m_lock(lock) { SRWLock_AcquireExclusive(lock); }
  ~ScopedSRWLock() { SRWLock_ReleaseExclusive(m_lock); }
  ScopedSRWLock(const ScopedSRWLock&) = delete;
  ScopedSRWLock& operator=(const ScopedSRWLock&) = delete;

 private:
  SRWLock* m_lock;
};

class ScopedMutex {
 public:
  explicit ScopedMutex(Mutex* m) : m_mutex(m) { m_mutex->Lock(); }
  ~ScopedMutex() { m_mutex->Unlock(); }
  ScopedMutex(const ScopedMutex&) = delete;
  ScopedMutex& operator=(const ScopedMutex&) = delete;

 private:
  Mutex* m_mutex;
};
