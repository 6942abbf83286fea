// Freeing the asset tables that keep owned objects beside owned names.
#pragma once
#include <cstdint>

#include "VU_Raveru/Platform/MemoryManager.h"

// Deletes the count objects of an asset table, frees their names and both
// arrays, and leaves the array pointers null.
template <typename T>
inline void MemoryManager_FreeNamedTable(T**& items, char**& names, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    delete items[i];
    MemoryManager::Free(names[i]);
  }
  MemoryManager::Free(items);
  MemoryManager::Free(names);
  items = nullptr;
  names = nullptr;
}
