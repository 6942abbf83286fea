#include "VU_Raveru/Files/Tags/TagManager.h"

#include <string.h>

#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

TagManager g_TagManager;

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Tags\\TagManager";

bool Holds(const TagList* list, const char* tag) {
  for (int32_t i = 0; i < list->count; ++i)
    if (list->tags[i] == tag) return true;
  return false;
}

}  // namespace

TagManager::TagManager() : m_pTexts(nullptr), m_pAssets(nullptr) {}

TagManager::~TagManager() {
  if (m_pAssets != nullptr) Clear();
  delete m_pTexts;
  delete m_pAssets;
}

void TagManager::MakeMaps() {
  // Made on first use, not while the program's globals are constructed.
  if (m_pTexts == nullptr) m_pTexts = new CHashMap<const char*, const char*, CHashMapStringHash>(8);
  if (m_pAssets == nullptr) m_pAssets = new CHashMap<int32_t, TagList*, CHashMapIntHash>(8);
}

void TagManager::Clear() {
  MakeMaps();
  for (int32_t i = 0; i < m_pAssets->m_curSize; ++i) {
    auto& e = m_pAssets->m_elements[i];
    if (e.hash == 0) continue;
    MemoryManager::Free(e.v->tags);
    delete e.v;
  }
  m_pAssets->Clear();
  m_pTexts->Clear();
  for (char* text : m_ownedTexts) MemoryManager::Free(text);
  m_ownedTexts.clear();
}

int32_t TagManager::Canonicalize(const char** tags, int32_t count, bool add) {
  MakeMaps();
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* text = tags[i];
    if (text == nullptr) continue;
    if (const char** interned = m_pTexts->Find(text)) {
      tags[kept++] = *interned;
    } else if (add && text[0] != '\0') {
      const size_t n = strlen(text);
      char* copy = static_cast<char*>(MemoryManager::Alloc(n + 1, kTag, __LINE__, false));
      memcpy(copy, text, n + 1);
      m_ownedTexts.push_back(copy);
      m_pTexts->Insert(copy, copy);
      tags[kept++] = copy;
    }
  }
  return kept;
}

TagList* TagManager::Find(int32_t index, int32_t kind) {
  MakeMaps();
  if (index < 0) return nullptr;
  TagList** list = m_pAssets->Find(Key(index, kind));
  return list != nullptr ? *list : nullptr;
}

bool TagManager::AddTags(int32_t index, int32_t kind, const char** tags, int32_t count) {
  if (index < 0) return false;
  TagList* list = Find(index, kind);
  if (list == nullptr) {
    list = new TagList{0, 0, nullptr};
    m_pAssets->Insert(Key(index, kind), list);
  }
  const int32_t n = Canonicalize(tags, count, true);
  if (list->capacity < list->count + n) {
    const int32_t capacity = list->count + n;
    auto** grown = static_cast<const char**>(
        MemoryManager::Alloc(sizeof(const char*) * static_cast<size_t>(capacity), kTag, __LINE__, true));
    if (list->count > 0) memcpy(grown, list->tags, sizeof(const char*) * static_cast<size_t>(list->count));
    MemoryManager::Free(list->tags);
    list->tags = grown;
    list->capacity = capacity;
  }
  const int32_t before = list->count;
  for (int32_t i = 0; i < n; ++i)
    if (!Holds(list, tags[i])) list->tags[list->count++] = tags[i];
  return list->count > before;
}

bool TagManager::RemoveTags(int32_t index, int32_t kind, const char** tags, int32_t count) {
  TagList* list = Find(index, kind);
  if (list == nullptr) return false;
  const int32_t n = Canonicalize(tags, count, false);
  bool removed = false;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < list->count; ++j)
      if (list->tags[j] == tags[i]) {
        list->tags[j] = list->tags[--list->count];
        removed = true;
        break;
      }
  return removed;
}

bool TagManager::ClearTags(int32_t index, int32_t kind) {
  TagList* list = Find(index, kind);
  if (list == nullptr) return false;
  list->count = 0;
  return true;
}

bool TagManager::HasTags(int32_t index, int32_t kind, const char** tags, int32_t count, bool all) {
  const TagList* list = Find(index, kind);
  if (list == nullptr) return false;
  const int32_t n = Canonicalize(tags, count, false);
  if (all && n < count) return false;
  if (n == 0) return all;
  for (int32_t i = 0; i < n; ++i) {
    const bool held = Holds(list, tags[i]);
    if (all && !held) return false;
    if (!all && held) return true;
  }
  return all;
}

const TagList* TagManager::GetTags(int32_t index, int32_t kind) { return Find(index, kind); }

void TagManager::GetAssetKeys(const char** tags, int32_t count, int32_t kind, std::vector<int32_t>* keys) {
  const int32_t n = Canonicalize(tags, count, false);
  if (n == 0) return;
  for (int32_t i = 0; i < m_pAssets->m_curSize; ++i) {
    const auto& e = m_pAssets->m_elements[i];
    if (e.hash == 0) continue;
    if (kind != -1 && (static_cast<uint32_t>(e.k) >> 24) != static_cast<uint32_t>(kind)) continue;
    for (int32_t t = 0; t < n; ++t)
      if (Holds(e.v, tags[t])) {
        keys->push_back(e.k);
        break;
      }
  }
}
