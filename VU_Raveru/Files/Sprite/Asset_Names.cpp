#include "VU_Raveru/Files/Sprite/Asset_Names.h"

#include <cstring>

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

struct NameTable {
  const char** names;
  int32_t count;
};

NameTable g_AssetNames[ASSET_KIND_COUNT];
TAssetNameSource g_NameSources[ASSET_KIND_COUNT];
TAssetFindSource g_FindSources[ASSET_KIND_COUNT];

const char* Recorded(int32_t index, int32_t kind) {
  const NameTable& t = g_AssetNames[kind];
  return index < t.count ? t.names[index] : nullptr;
}

}  // namespace

void Asset_SetNameSource(int32_t kind, TAssetNameSource name, TAssetFindSource find) {
  if (kind < 0 || kind >= ASSET_KIND_COUNT) return;
  g_NameSources[kind] = name;
  g_FindSources[kind] = find;
}

const char* Asset_GetName(int32_t index, int32_t kind) {
  if (kind < 0 || kind >= ASSET_KIND_COUNT || index < 0) return nullptr;
  if (g_NameSources[kind] != nullptr)
    if (const char* name = g_NameSources[kind](index)) return name;
  return Recorded(index, kind);
}

int32_t Asset_FindByName(const char* name, int32_t* kind) {
  static const int32_t kOrder[] = {ASSET_OBJECT,   ASSET_SPRITE,    ASSET_SOUND,          ASSET_TILESET, ASSET_PATH,
                                   ASSET_FONT,     ASSET_TIMELINE,  ASSET_SCRIPT,         ASSET_ROOM,    ASSET_SHADER,
                                   ASSET_SEQUENCE, ASSET_ANIMCURVE, ASSET_PARTICLE_SYSTEM};
  if (kind) *kind = -1;
  if (name == nullptr) return -1;
  for (int32_t k : kOrder) {
    int32_t index = g_FindSources[k] != nullptr ? g_FindSources[k](name) : -1;
    if (index < 0) index = Asset_FindRecordedName(k, name);
    if (index >= 0) {
      if (kind) *kind = k;
      return index;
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

int32_t Asset_FindRecordedName(int32_t kind, const char* name) {
  if (kind < 0 || kind >= ASSET_KIND_COUNT || name == nullptr) return -1;
  const NameTable& t = g_AssetNames[kind];
  for (int32_t i = 0; i < t.count; ++i)
    if (t.names[i] != nullptr && strcmp(t.names[i], name) == 0) return i;
  return -1;
}

void Asset_ClearNames() {
  for (NameTable& t : g_AssetNames) {
    if (t.names != nullptr) MemoryManager::Free(t.names);
    t.names = nullptr;
    t.count = 0;
  }
}
