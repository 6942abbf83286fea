// Named mutex over a recursive pthread mutex (the critical section of the
// Windows build) and the exclusive-only slim reader/writer lock helpers.
#include "VU_Raveru/Platform/Mutex.h"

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

void SRWLock_Init(SRWLock* lock) { pthread_mutex_init(&lock->m_mutex, nullptr); }

void SRWLock_AcquireExclusive(SRWLock* lock) { pthread_mutex_lock(&lock->m_mutex); }

void SRWLock_ReleaseExclusive(SRWLock* lock) { pthread_mutex_unlock(&lock->m_mutex); }
