// A set of container addresses (arrays, structs, data structures) kept
// sorted: the writers of the text and JSON forms hold the containers they
// are inside of, so that a container met again within itself is cut.
#pragma once
#include <cstdint>
#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Platform/MemoryManager.h"

struct ContainerSet {
  const void** items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  // Index of p, or of the place where it belongs.
  int32_t Find(const void* p, bool* found) const {
    int32_t lo = 0, hi = count;
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      uintptr_t m = reinterpret_cast<uintptr_t>(items[mid]);
      if (m == key) {
        *found = true;
        return mid;
      }
      if (m < key)
        lo = mid + 1;
      else
        hi = mid;
    }
    *found = false;
    return lo;
  }
  bool Contains(const void* p) const {
    bool found;
    Find(p, &found);
    return found;
  }
  // Room for 10 at first, then half as much again each time it is full.
  void Add(const void* p) {
    bool found;
    int32_t at = Find(p, &found);
    if (found) return;
    if (count == capacity) {
      int32_t newCapacity = capacity == 0 ? 10 : capacity + capacity / 2;
      size_t bytes = sizeof(const void*) * static_cast<size_t>(newCapacity);
      void* block = items == nullptr
                        ? MemoryManager::Alloc(bytes, "VU_Raveru\\Files\\Code\\Code_ContainerSet", 45, false)
                        : MemoryManager::ReAlloc(items, bytes, "VU_Raveru\\Files\\Code\\Code_ContainerSet", 45, false);
      items = static_cast<const void**>(block);
      capacity = newCapacity;
    }
    memmove(items + at + 1, items + at, sizeof(const void*) * static_cast<size_t>(count - at));
    items[at] = p;
    ++count;
  }
  void Remove(const void* p) {
    bool found;
    int32_t at = Find(p, &found);
    if (!found) {
      Console_Printf("This should not happen\n");
      return;
    }
    memmove(items + at, items + at + 1, sizeof(const void*) * static_cast<size_t>(count - at - 1));
    --count;
  }
};

// Membership of a set for one scope.
class ContainerSetScope {
 public:
  ContainerSetScope(ContainerSet* set, const void* container) : m_pSet(set), m_p(container) { set->Add(container); }
  ~ContainerSetScope() { m_pSet->Remove(m_p); }
  ContainerSetScope(const ContainerSetScope&) = delete;
  ContainerSetScope& operator=(const ContainerSetScope&) = delete;

 private:
  ContainerSet* m_pSet;
  const void* m_p;
};
