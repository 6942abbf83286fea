// Locking primitives of the engine: a named mutex and slim reader/writer
// locks, always taken exclusively.
#pragma once
#include <pthread.h>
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

// A slim reader/writer lock; usable zero-initialised (static storage).
struct SRWLock {
  pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
};
void SRWLock_Init(SRWLock* lock);
void SRWLock_AcquireExclusive(SRWLock* lock);
void SRWLock_ReleaseExclusive(SRWLock* lock);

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
