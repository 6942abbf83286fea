#include "VU_Raveru/Files/Sprite/Asset_Names.h"

#include <cstring>

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

struct NameTable {
  const char** names;
  int32_t count;
};

NameTable g_AssetNames[ASSET_KIND_COUNT];

}  // namespace

const char* Asset_GetName(int32_t index, int32_t kind) {
  if (kind < 0 || kind >= ASSET_KIND_COUNT || index < 0) return nullptr;
  const NameTable& t = g_AssetNames[kind];
  return index < t.count ? t.names[index] : nullptr;
}

int32_t Asset_FindByName(const char* name, int32_t* kind) {
  if (kind) *kind = -1;
  if (name == nullptr) return -1;
  for (int32_t k = 0; k < ASSET_KIND_COUNT; ++k) {
    const NameTable& t = g_AssetNames[k];
    for (int32_t i = 0; i < t.count; ++i)
      if (t.names[i] && strcmp(t.names[i], name) == 0) {
        if (kind) *kind = k;
        return i;
      }
  }
  return -1;
}

void Asset_SetName(int32_t kind, int32_t index, const char* name) {
  if (kind < 0 || kind >= ASSET_KIND_COUNT || index < 0) return;
  NameTable& t = g_AssetNames[kind];
  if (index >= t.count) {
    int32_t count = t.count > 0 ? t.count : 16;
    while (count <= index) count = count > 0x3fffffff ? index + 1 : count * 2;
    size_t bytes = sizeof(const char*) * static_cast<size_t>(count);
    void* block = t.names == nullptr
                      ? MemoryManager::Alloc(bytes, "VU_Raveru\\Files\\Sprite\\Asset_Names", 33, true)
                      : MemoryManager::ReAlloc(t.names, bytes, "VU_Raveru\\Files\\Sprite\\Asset_Names", 33, true);
    t.names = static_cast<const char**>(block);
    for (int32_t i = t.count; i < count; ++i) t.names[i] = nullptr;
    t.count = count;
  }
  t.names[index] = name;
}

void Asset_ClearNames() {
  for (NameTable& t : g_AssetNames) {
    if (t.names != nullptr) MemoryManager::Free(t.names);
    t.names = nullptr;
    t.count = 0;
  }
}
