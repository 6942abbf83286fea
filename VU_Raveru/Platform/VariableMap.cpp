#include "VU_Raveru/Platform/VariableMap.h"

#include <cstring>
#include <new>

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr int32_t kMaxSize = 1 << 30;

inline int32_t GrowThresholdOf(int32_t size) {
  return static_cast<int32_t>(static_cast<float>(size) * 0.6f);
}

CVariableMap::Element* AllocElements(int32_t size) {
  return static_cast<CVariableMap::Element*>(MemoryManager::Alloc(
      sizeof(CVariableMap::Element) * static_cast<size_t>(size),
      "VU_Raveru\\Platform\\VariableMap", 31, true));
}

// Robin Hood insertion without the growth check; true when a new entry was
// added, false when the slot of a present id was replaced.
bool PlaceEntry(CVariableMap* map, int32_t id, RValue* slot, int32_t hash) {
  CVariableMap::Element* elements = map->m_elements;
  int32_t i = hash & map->m_curMask;
  int32_t dist = 0;
  for (;;) {
    CVariableMap::Element& e = elements[i];
    if (e.m_hash == 0) {
      e.m_pValue = slot;
      e.m_key = id;
      e.m_hash = hash;
      return true;
    }
    int32_t resident = map->ProbeDistance(i);
    if (resident < dist) {
      // The newcomer takes this place; the resident travels on.
      CVariableMap::Element carried = e;
      e.m_pValue = slot;
      e.m_key = id;
      e.m_hash = hash;
      slot = carried.m_pValue;
      id = carried.m_key;
      hash = carried.m_hash;
      dist = resident;
    } else if (resident == dist && e.m_hash == hash && e.m_key == id) {
      e.m_pValue = slot;
      return false;
    }
    i = (i + 1) & map->m_curMask;
    ++dist;
  }
}

}  // namespace

CVariableMap::CVariableMap()
    : m_curSize(8), m_numUsed(0), m_curMask(7), m_growThreshold(GrowThresholdOf(8)),
      m_elements(AllocElements(8)) {}

CVariableMap::CVariableMap(InBlock)
    : m_curSize(8), m_numUsed(0), m_curMask(7), m_growThreshold(GrowThresholdOf(8)),
      m_elements(InlineElements()) {}

CVariableMap::~CVariableMap() { FreeElements(); }

void CVariableMap::FreeElements() {
  // The first entry array of a map made by Create lies in the map's block.
  if (m_elements != nullptr && m_elements != InlineElements()) MemoryManager::Free(m_elements);
  m_elements = nullptr;
}

CVariableMap* CVariableMap::Create() {
  void* block = MemoryManager::Alloc(sizeof(CVariableMap) + 8 * sizeof(Element), "VU_Raveru\\Platform\\VariableMap",
                                     31, true);
  if (!block) return nullptr;
  return new (block) CVariableMap(InBlock{});
}

void CVariableMap::Destroy(CVariableMap* map) {
  if (!map) return;
  map->~CVariableMap();
  MemoryManager::Free(map);
}

RValue* CVariableMap::Find(int32_t id) const {
  const int32_t hash = HashOf(id);
  if (hash == 0) return nullptr;
  int32_t i = hash & m_curMask;
  int32_t dist = 0;
  for (;;) {
    const Element& e = m_elements[i];
    if (e.m_hash == hash && e.m_key == id) return e.m_pValue;
    if (e.m_hash == 0 || dist > ProbeDistance(i)) return nullptr;
    i = (i + 1) & m_curMask;
    ++dist;
  }
}

void CVariableMap::Insert(int32_t id, RValue* slot) {
  const int32_t hash = HashOf(id);
  if (hash == 0) return;  // would read as an empty entry
  if (m_numUsed > m_growThreshold && m_curSize < kMaxSize) Rebuild(m_curSize * 2);
  ++m_numUsed;
  if (!PlaceEntry(this, id, slot, hash)) --m_numUsed;
}

void CVariableMap::Remove(int32_t id) {
  const int32_t hash = HashOf(id);
  if (hash == 0 || m_elements == nullptr) return;
  int32_t i = hash & m_curMask;
  int32_t dist = 0;
  for (;;) {
    const Element& e = m_elements[i];
    if (e.m_hash == 0) return;
    if (e.m_hash == hash && e.m_key == id) break;
    if (dist > ProbeDistance(i)) return;
    i = (i + 1) & m_curMask;
    ++dist;
  }
  for (;;) {
    const int32_t next = (i + 1) & m_curMask;
    if (m_elements[next].m_hash <= 0 || ProbeDistance(next) == 0) break;
    m_elements[i] = m_elements[next];
    i = next;
  }
  m_elements[i] = Element{nullptr, 0, 0};
  --m_numUsed;
}

void CVariableMap::Rebuild(int32_t newSize) {
  // A power of two that still holds every live entry.
  int32_t size = 1;
  while ((size < newSize || size < m_numUsed) && size < kMaxSize) size <<= 1;

  Element* old = m_elements;
  const int32_t oldSize = m_curSize;
  m_elements = AllocElements(size);
  m_curSize = size;
  m_curMask = size - 1;
  m_growThreshold = GrowThresholdOf(size);
  m_numUsed = 0;
  if (old == nullptr) return;
  for (int32_t i = 0; i < oldSize; ++i) {
    if (old[i].m_hash <= 0) continue;
    ++m_numUsed;
    PlaceEntry(this, old[i].m_key, old[i].m_pValue, old[i].m_hash);
  }
  if (old != InlineElements()) MemoryManager::Free(old);
}

void CVariableMap::Clear() {
  std::memset(static_cast<void*>(m_elements), 0, sizeof(Element) * static_cast<size_t>(m_curSize));
  m_numUsed = 0;
}
