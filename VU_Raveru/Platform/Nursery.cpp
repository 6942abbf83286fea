// The nursery: per-frame scratch memory. A bump allocator over a main chunk;
// requests that do not fit get an overflow chunk 1.5 times the capacity, and
// the frame reset grows the main chunk to the largest capacity a frame needed.
#include <climits>
#include <cstring>

#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

namespace {

const char* const kNurseryTag = "VU_Raveru\\Platform\\Nursery";

struct NurseryState {
  unsigned char* mainChunk;
  size_t mainSize;
  unsigned char* position;
  void* lastPiece;
  int32_t capacity;
  int32_t remaining;
  void* overflow;  // chunks chained through their first 8 bytes
};

constinit NurseryState g_nursery{};

Mutex* NurseryMutex() {
  static Mutex* const s_mutex = new Mutex("NurseryMutex");
  return s_mutex;
}

}  // namespace

void* Nursery_Alloc(size_t n) {
  ScopedMutex guard(NurseryMutex());
  NurseryState& s = g_nursery;
  // Sizes are 32-bit counts; a larger request cannot be served.
  if (n > static_cast<size_t>(INT32_MAX)) {
    MemoryManager::ReportAllocFailure(n);
    return nullptr;
  }
  const int32_t need = static_cast<int32_t>(n);
  unsigned char* piece;
  if (s.remaining < need) {
    int64_t capacity = static_cast<int64_t>(s.capacity) * 3 / 2;
    if (capacity < need) capacity = static_cast<int64_t>(need) * 3 / 2;
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    unsigned char* chunk = static_cast<unsigned char*>(
        MemoryManager::Alloc(static_cast<size_t>(capacity) + 8, kNurseryTag, __LINE__, false));
    if (!chunk) return nullptr;
    memcpy(chunk, &s.overflow, sizeof(void*));
    s.overflow = chunk;
    s.capacity = static_cast<int32_t>(capacity);
    s.remaining = s.capacity - need;
    piece = chunk + 8;
  } else {
    piece = s.position;
    s.remaining -= need;
  }
  s.position = piece + need;
  s.lastPiece = piece;
  return piece;
}

void Nursery_FreeLast(void* p) {
  ScopedMutex guard(NurseryMutex());
  NurseryState& s = g_nursery;
  if (!p || p != s.lastPiece) return;
  s.remaining += static_cast<int32_t>(s.position - static_cast<unsigned char*>(p));
  s.position = static_cast<unsigned char*>(p);
  s.lastPiece = nullptr;
}

void Nursery_Reset() {
  ScopedMutex guard(NurseryMutex());
  NurseryState& s = g_nursery;
  while (s.overflow) {
    void* next;
    memcpy(&next, s.overflow, sizeof(void*));
    MemoryManager::Free(s.overflow);
    s.overflow = next;
  }
  if (static_cast<size_t>(s.capacity) != s.mainSize) {
    void* grown = MemoryManager::ReAlloc(s.mainChunk, static_cast<size_t>(s.capacity), kNurseryTag, __LINE__, true);
    if (grown || s.capacity == 0) {
      s.mainChunk = static_cast<unsigned char*>(grown);
      s.mainSize = static_cast<size_t>(s.capacity);
    } else {
      s.capacity = static_cast<int32_t>(s.mainSize);  // keep the old chunk
    }
  }
  s.position = s.mainChunk;
  s.remaining = s.capacity;
  s.lastPiece = nullptr;
}

void Nursery_GetState(int32_t* capacity, int32_t* remaining, size_t* mainChunkSize) {
  ScopedMutex guard(NurseryMutex());
  if (capacity) *capacity = g_nursery.capacity;
  if (remaining) *remaining = g_nursery.remaining;
  if (mainChunkSize) *mainChunkSize = g_nursery.mainSize;
}
