// Named mutex over a recursive pthread mutex (the critical section of the
// Windows build) and the contended halves of the slim reader/writer lock.
#include "VU_Raveru/Platform/Mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

Mutex::Mutex(const char* name) {
  // The section comes from the C heap, never from the engine allocator: the
  // allocator itself owns mutexes of this kind.
  pthread_mutex_t* section = static_cast<pthread_mutex_t*>(malloc(sizeof(pthread_mutex_t)));
  if (!section) {
    fprintf(stderr, "Mutex \"%s\": out of memory\n", name ? name : "");
    abort();
  }
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(section, &attr);
  pthread_mutexattr_destroy(&attr);
  m_pSection = section;
}

Mutex::~Mutex() {
  pthread_mutex_t* section = static_cast<pthread_mutex_t*>(m_pSection);
  pthread_mutex_destroy(section);
  free(section);
  m_pSection = nullptr;
}

bool Mutex::Lock() {
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(m_pSection));
  return true;
}

void Mutex::Unlock() { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(m_pSection)); }

namespace {
long Futex(std::atomic<uint32_t>* word, int op, uint32_t value) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, nullptr, nullptr, 0);
}
}  // namespace

void SRWLock_AcquireContended(SRWLock* lock) {
  // A short spin first: locks are held for a few instructions.
  for (int i = 0; i < 64; ++i) {
    __builtin_ia32_pause();
    uint32_t expected = 0;
    if (lock->m_state.load(std::memory_order_relaxed) == 0 &&
        lock->m_state.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
      return;
  }
  // Then sleep, marking the word as having sleepers.
  while (lock->m_state.exchange(2, std::memory_order_acquire) != 0) Futex(&lock->m_state, FUTEX_WAIT_PRIVATE, 2);
}

void SRWLock_WakeOne(SRWLock* lock) { Futex(&lock->m_state, FUTEX_WAKE_PRIVATE, 1); }
