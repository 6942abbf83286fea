// Member definitions of CHashMap (included at the end of VariableMap.h).
#pragma once
#include <cstring>
#include <type_traits>
#include "VU_Raveru/Platform/MemoryManager.h"

namespace HashMapDetail {

constexpr int32_t kMaxSize = 1 << 30;

// The smallest power of two that is at least n (at least 1, at most 2^30).
inline int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t size = 1;
  while (size < n && size < kMaxSize) size <<= 1;
  return size;
}

}  // namespace HashMapDetail

template <typename K, typename V, typename H>
CHashMap<K, V, H>::CHashMap(int32_t size)
    : m_curSize(0),
      m_numUsed(0),
      m_curMask(0),
      m_growThreshold(0),
      m_elements(nullptr),
      m_replaceCallback(nullptr),
      m_longestProbe(0),
      m_lowThreshold(0) {
  static_assert(std::is_trivially_copyable_v<Element>,
                "hash map entries are moved as raw memory");
  Init(size);
}

template <typename K, typename V, typename H>
CHashMap<K, V, H>::~CHashMap() {
  if (m_elements != nullptr) MemoryManager::Free(m_elements);
  m_elements = nullptr;
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Init(int32_t size) {
  if (m_elements != nullptr) MemoryManager::Free(m_elements);
  size = HashMapDetail::PowerOfTwoAtLeast(size);
  m_elements = static_cast<Element*>(MemoryManager::Alloc(
      sizeof(Element) * static_cast<size_t>(size), "VU_Raveru\\Platform\\HashMap", 86, true));
  m_curSize = size;
  m_curMask = size - 1;
  m_numUsed = 0;
  m_growThreshold = static_cast<int32_t>(static_cast<float>(size) * 0.6f);
  m_lowThreshold = static_cast<int32_t>(static_cast<float>(size) * 0.4f);
  m_longestProbe = 0;
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::InsertEntry(K key, V value, int32_t hash) {
  ++m_numUsed;
  int32_t i = hash & m_curMask;
  int32_t dist = 0;
  int32_t steps = 0;
  for (;;) {
    Element& e = m_elements[i];
    if (e.hash == 0) {
      e.v = value;
      e.k = key;
      e.hash = hash;
      break;
    }
    if (e.hash == hash && H::Equal(e.k, key)) {
      if (m_replaceCallback != nullptr) m_replaceCallback(&e.k, &e);
      e.v = value;
      --m_numUsed;
      break;
    }
    int32_t resident = ProbeDistance(i);
    if (resident < dist) {
      // The newcomer takes this place; the resident travels on.
      V v = e.v;
      K k = e.k;
      int32_t h = e.hash;
      e.v = value;
      e.k = key;
      e.hash = hash;
      value = v;
      key = k;
      hash = h;
      dist = resident;
    }
    i = (i + 1) & m_curMask;
    ++dist;
    ++steps;
  }
  if (steps > m_longestProbe) m_longestProbe = steps;
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Rebuild(int32_t newSize, bool notifyMoves) {
  Element* old = m_elements;
  int32_t oldSize = m_curSize;
  int32_t live = m_numUsed;
  if (newSize < live) newSize = live;  // never fewer entries than live keys
  m_elements = nullptr;
  Init(newSize);
  for (int32_t i = 0; i < oldSize; ++i) {
    Element& e = old[i];
    if (e.hash <= 0) continue;
    InsertEntry(e.k, e.v, e.hash);
    if (notifyMoves && m_replaceCallback != nullptr) m_replaceCallback(&e.k, &e);
  }
  if (old != nullptr) MemoryManager::Free(old);
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Insert(K key, V value) {
  if ((m_numUsed > m_growThreshold ||
       (m_longestProbe > 16 && m_numUsed > m_lowThreshold)) &&
      m_curSize < HashMapDetail::kMaxSize) {
    Rebuild(m_curSize * 2, false);
  }
  InsertEntry(key, value, StoredHash(key));
}

template <typename K, typename V, typename H>
V* CHashMap<K, V, H>::Find(K key) {
  const int32_t hash = StoredHash(key);
  int32_t i = hash & m_curMask;
  int32_t dist = 0;
  for (;;) {
    Element& e = m_elements[i];
    if (e.hash == 0) return nullptr;
    if (e.hash == hash && H::Equal(e.k, key)) return &e.v;
    if (dist > ProbeDistance(i)) return nullptr;
    i = (i + 1) & m_curMask;
    ++dist;
  }
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Remove(K key) {
  const int32_t hash = StoredHash(key);
  int32_t i = hash & m_curMask;
  int32_t dist = 0;
  for (;;) {
    Element& e = m_elements[i];
    if (e.hash == 0) return;
    if (e.hash == hash && H::Equal(e.k, key)) break;
    if (dist > ProbeDistance(i)) return;
    i = (i + 1) & m_curMask;
    ++dist;
  }
  if (m_replaceCallback != nullptr) m_replaceCallback(&m_elements[i].k, &m_elements[i]);
  // Shift the displaced entries that follow one place back; no tombstones.
  for (;;) {
    int32_t next = (i + 1) & m_curMask;
    if (m_elements[next].hash <= 0 || ProbeDistance(next) == 0) break;
    m_elements[i] = m_elements[next];
    i = next;
  }
  std::memset(static_cast<void*>(&m_elements[i]), 0, sizeof(Element));
  --m_numUsed;
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Shrink(int32_t floor) {
  int32_t wanted = static_cast<int32_t>(static_cast<float>(m_numUsed) * 1.6666666f);
  if (wanted < floor) wanted = floor;
  int32_t newSize = HashMapDetail::PowerOfTwoAtLeast(wanted);
  if (newSize > m_curSize) return;
  Rebuild(newSize, true);
}

template <typename K, typename V, typename H>
void CHashMap<K, V, H>::Clear() {
  std::memset(static_cast<void*>(m_elements), 0, sizeof(Element) * static_cast<size_t>(m_curSize));
  m_numUsed = 0;
  m_longestProbe = 0;
}
