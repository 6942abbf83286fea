// The engine allocator: size-class pools, checked large blocks, aligned
// blocks and the per-frame scratch area (nursery). Every engine allocation
// names its source file and line; nothing stores them.
#pragma once
#include <cstddef>
#include <cstdint>

class Mutex;

namespace MemoryManager {

// Called once during platform start-up; enables the pools.
void Init();
bool IsInitialised();

void* Alloc(size_t size, const char* file, int line, bool zero);
void Free(void* p, int fromResize = 0);
void* ReAlloc(void* p, size_t size, const char* file, int line, bool zero);
void* AllocAligned(size_t size, size_t alignment, const char* file, int line);
bool IsValidBlock(void* p);

// Reports total used, free and peak bytes through the callback (each only
// when not zero) and, unless quiet, prints them on the output console.
typedef void (*UsageCallback)(void* user, const char* name, int64_t value);
void GetUsage(UsageCallback callback, void* user, bool quiet);
void ComputeUsage(int64_t* used, int64_t* freeBytes, int64_t* peak);
int64_t GetBucketBytes();
int64_t GetPeakUsage();

// Variable value slots and value stacks have their own pools.
void* AllocValueSlot();                 // 16 bytes from the value-slot pool
int64_t ValueSlotPoolFreeBytes();       // fresh free slots x 16
void* AllocValueStack();                // 32768 bytes from the value-stack pool
void FreeValueStack(void* p);

// Checks every pool's free list; a stray element stops the program.
void CheckFreeLists();
extern volatile int32_t g_Corrupted;

// Prints the usage lines and reports "Memory allocation failed" for size
// through the runtime error reporter (the out-of-memory path of Alloc).
void ReportAllocFailure(size_t size);

// Pool introspection for tests: the element size of the pool that owns p,
// or 0 when p is no pool element.
size_t PoolElementSize(void* p);

}  // namespace MemoryManager

// Resize the block a pointer variable holds (zero-filling the growth).
template <typename T>
inline void MemoryManager_Resize(T*& variable, size_t size, const char* file, int line) {
  variable = static_cast<T*>(MemoryManager::ReAlloc(variable, size, file, line, true));
}

// Helpers tagged with this header's own source.
#define MEMMGR_HEADER_TAG "VU_Raveru\\Platform\\MemoryManager.h"
inline void* MemAlloc(size_t size) { return MemoryManager::Alloc(size, MEMMGR_HEADER_TAG, 94, true); }
inline void* MemAllocCount(size_t count, size_t size) {
  return MemoryManager::Alloc(count * size, MEMMGR_HEADER_TAG, 94, true);
}
inline void* MemAllocNoZero(size_t size) {
  return MemoryManager::Alloc(size, "VU_Raveru\\Platform\\MemoryManager", 579, false);
}
inline void* MemReAlloc(void* p, size_t size) {
  return MemoryManager::ReAlloc(p, size, MEMMGR_HEADER_TAG, 98, true);
}
inline void MemFree(void* p) { MemoryManager::Free(p, 0); }
char* MemStrDup(const char* text);

// Scratch memory valid until the next frame's reset.
void* Nursery_Alloc(size_t n);
void Nursery_FreeLast(void* p);
void Nursery_Reset();
// Test view of the nursery: capacity, remaining bytes, main chunk size.
void Nursery_GetState(int32_t* capacity, int32_t* remaining, size_t* mainChunkSize);

// "MemoryManagerMutex": held while a string's reference count is lowered.
void MemoryManagerMutex_Lock();
void MemoryManagerMutex_Unlock();
Mutex* MemoryManagerMutex_Get();  // made on first use, never destroyed
