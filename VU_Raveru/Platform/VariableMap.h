// Open-addressing hash tables with Robin Hood insertion: CVariableMap (a
// script object's own variables by id) and CHashMap (the engine's generic
// table; the collector's remembered sets and root container).
#pragma once
#include <cstdint>
#include <cstddef>
#include "VU_Raveru/Platform/StringHash.h"

struct RValue;

class CVariableMap {
 public:
  struct Element {
    RValue* m_pValue;  // the value slot
    int32_t m_key;     // variable id
    int32_t m_hash;    // (id + 1) & 0x7fffffff; 0 = empty
  };

  CVariableMap();
  ~CVariableMap();
  CVariableMap(const CVariableMap&) = delete;
  CVariableMap& operator=(const CVariableMap&) = delete;

  // A map of 8 empty entries made in one block with its entry array (the
  // variables of script objects); Destroy frees both.
  static CVariableMap* Create();
  static void Destroy(CVariableMap* map);

  RValue* Find(int32_t id) const;
  void Insert(int32_t id, RValue* slot);
  // Removes the entry of id (the slot is the caller's); the entries that
  // follow it in its probe run move one place back.
  void Remove(int32_t id);
  // Moves every live entry into a fresh array of newSize entries (rounded up
  // to a power of two that holds them all) and frees the old array.
  void Rebuild(int32_t newSize);
  // Empties every entry (count 0) keeping the entry array.
  void Clear();

  // 0 (empty) for the ids that cannot be stored: -1 and 2147483647.
  static int32_t HashOf(int32_t id) {
    return static_cast<int32_t>((static_cast<uint32_t>(id) + 1u) & 0x7fffffffu);
  }
  int32_t ProbeDistance(int32_t index) const {
    return (m_curSize + index - (m_elements[index].m_hash & m_curMask)) & m_curMask;
  }

  int32_t m_curSize;
  int32_t m_numUsed;
  int32_t m_curMask;
  int32_t m_growThreshold;
  Element* m_elements;

 private:
  struct InBlock {};
  explicit CVariableMap(InBlock);
  Element* InlineElements() { return reinterpret_cast<Element*>(this + 1); }
  void FreeElements();
};
static_assert(sizeof(CVariableMap::Element) == 16, "variable map entry is 16 bytes");
static_assert(sizeof(CVariableMap) % 8 == 0, "entries follow the map in its block");

// Hash policies of CHashMap.
struct CHashMapPointerHash {
  static int32_t Hash(const void* p) {
    uint64_t h = (reinterpret_cast<uint64_t>(p) >> 6) * 7 + 1;
    return static_cast<int32_t>(static_cast<uint32_t>(h) & 0x7fffffffu);
  }
  static bool Equal(const void* a, const void* b) { return a == b; }
};

// 32-bit integer keys: the multiplicative mix 1 - k x 0x61C8864F (32-bit
// wrap-around; the multiplier is odd, so distinct keys get distinct mixes),
// bit 31 cleared. The table stores 1 for the two keys whose hash would be 0.
struct CHashMapIntHash {
  static int32_t Hash(int32_t k) {
    uint32_t h = 1u - static_cast<uint32_t>(k) * 0x61C8864Fu;
    return static_cast<int32_t>(h & 0x7fffffffu);
  }
  static bool Equal(int32_t a, int32_t b) { return a == b; }
};

// NUL-terminated text keys: CStringHash with bit 31 cleared, compared as text.
struct CHashMapStringHash {
  static int32_t Hash(const char* text) {
    return static_cast<int32_t>(CStringHash(text) & 0x7fffffffu);
  }
  static bool Equal(const char* a, const char* b) { return CStringEqual(a, b); }
};

template <typename K, typename V, typename H = CHashMapPointerHash>
class CHashMap {
 public:
  struct Element {
    V v;
    K k;
    int32_t hash;  // key hash with bit 31 clear; 0 = empty
  };
  // Called with (address of the key, address of the element) when an
  // element's value is replaced, or it is removed or moved by a shrink.
  typedef void (*ReplaceCallback)(K* key, Element* element);

  explicit CHashMap(int32_t size = 8);
  ~CHashMap();
  CHashMap(const CHashMap&) = delete;
  CHashMap& operator=(const CHashMap&) = delete;

  void Init(int32_t size);
  void Insert(K key, V value);
  // Returns the address of the value of key, or null.
  V* Find(K key);
  bool Contains(K key) { return Find(key) != nullptr; }
  void Remove(K key);
  // Rebuilds a sparse table at the smallest power of two that is at least
  // max(floor, (int)(count x 1.6666666)) when that is not above the size.
  void Shrink(int32_t floor);
  // Empties every entry keeping the size.
  void Clear();

  int32_t ProbeDistance(int32_t index) const {
    return (m_curSize + index - (m_elements[index].hash & m_curMask)) & m_curMask;
  }

  // The stored hash of a key: the policy's hash with bit 31 clear, 1 in
  // place of 0 (0 marks an empty entry).
  static int32_t StoredHash(K key) {
    int32_t h = H::Hash(key) & 0x7fffffff;
    return h != 0 ? h : 1;
  }
  // Robin Hood insertion of a key with its stored hash, without the growth
  // check; replaces the value of a present key.
  void InsertEntry(K key, V value, int32_t hash);
  // Moves every live entry into a fresh array of newSize entries; when
  // notifyMoves, the replace callback sees each old entry as it is moved.
  void Rebuild(int32_t newSize, bool notifyMoves);

  int32_t m_curSize;
  int32_t m_numUsed;
  int32_t m_curMask;
  int32_t m_growThreshold;
  Element* m_elements;
  ReplaceCallback m_replaceCallback;
  int32_t m_longestProbe;
  int32_t m_lowThreshold;
};

#include "VU_Raveru/Platform/HashMap.inl"
