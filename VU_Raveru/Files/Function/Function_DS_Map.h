// ds_map: a hash dictionary from script values to script values behind a
// map handle. Buckets are fixed at creation; each bucket keeps its keys in
// the order they were added.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class DS_GCProxy;

struct DsMapEntry {
  RValue m_key;
  RValue m_value;
};

struct DsMapNode {
  DsMapNode* m_pPrev;
  DsMapNode* m_pNext;
  uint32_t m_hash;
  DsMapEntry* m_pEntry;
};

struct DsMapBucket {
  DsMapNode* m_pFirst;
  DsMapNode* m_pLast;
};

struct DsMapHashTable {
  DsMapBucket* m_pBuckets;
  int32_t m_mask;
  int32_t m_count;
};

// CRC-32 of a key (see the map's key rules).
uint32_t DsMap_HashKey(const RValue* key);

class CDS_Map {
 public:
  CDS_Map();
  explicit CDS_Map(int32_t bucketCount);
  ~CDS_Map();
  CDS_Map(const CDS_Map&) = delete;
  CDS_Map& operator=(const CDS_Map&) = delete;

  DsMapEntry* Find(const RValue* key) const;
  bool Exists(const RValue* key) const { return Find(key) != nullptr; }
  // False (nothing changed) when the key is present.
  bool Add(const RValue* key, const RValue* value);
  // True when a present key's value was replaced; else added, false.
  bool Replace(const RValue* key, const RValue* value);
  // previous (when given) receives the old value, or the new one when the
  // key was absent.
  void Set(const RValue* key, const RValue* value, RValue* previous);
  void Delete(const RValue* key);
  // Nested destruction of marked values, then every entry removed.
  void Clear();
  int32_t Size() const { return m_pTable->m_count; }
  bool Empty() const { return m_pTable->m_count == 0; }
  const RValue* FindFirst() const;
  const RValue* FindLast() const;
  const RValue* FindNext(const RValue* key) const;
  const RValue* FindPrevious(const RValue* key) const;
  void CopyFrom(const CDS_Map* source);
  // A string key from keyText; the value a string from valueText when it
  // is not null, else the real.
  bool AddEntry(const char* keyText, double real, const char* valueText);
  // The text form, and its reader (the record or the compact form); false,
  // the map unchanged, for a text that is neither.
  char* WriteText() const;
  bool ReadText(const char* text);

  // Entries in iteration order: buckets 0..mask, each first to last.
  template <typename F>
  void ForEach(F&& f) const {
    for (int32_t b = 0; b <= m_pTable->m_mask; ++b)
      for (DsMapNode* n = m_pTable->m_pBuckets[b].m_pFirst; n; n = n->m_pNext) f(n->m_pEntry);
  }

  DsMapHashTable* m_pTable;
  uint32_t m_destroyStamp = 0;
  DS_GCProxy* m_pProxy = nullptr;

 private:
  void Init(int32_t bucketCount);
  void Append(uint32_t hash, const RValue* key, const RValue* value);
  // Removes every entry without nested destruction.
  void RemoveAll();
};

// Under DsMutex: the map of a slot, or null for an index outside the
// table's capacity (or a free slot).
CDS_Map* DsMap_GetByIndex(int32_t index);
// Destroys the map of a slot (nested structures included) and frees the
// slot; nothing for a free slot or an index outside the table.
void DsMap_DestroyIndex(int32_t index);
// count triples {key text, double, value text or null}: a new 256-bucket
// map, first value of a key kept; its slot index.
int32_t DsMap_CreateWithEntries(int32_t count, ...);
// Destroys a map by index; unless quiet, a missing one is reported on the
// debug console.
void DestroyDsMap(int32_t index, bool quiet);
bool DsMap_TryAddReal(int32_t index, const char* key, double value);
bool DsMap_TryAddBool(int32_t index, const char* key, uint8_t value);
// Under DsMutex; true when added. The caller passes a live map.
bool DsMap_AddString(int32_t index, const char* key, const char* value);
bool DsMap_AddReal(int32_t index, const char* key, double value);
bool DsMap_AddInt64(int32_t index, const char* key, int64_t value);
// Under DsMutex: adds the key with a copy of value when absent; a map
// index outside the table or freed is reported.
bool DsMap_AddValue(int32_t index, const char* key, const RValue* value);
// Under DsMutex: adds the list index as a real marked as a list when the
// key is absent (as ds_map_add_list with a string key).
bool DsMap_AddList(int32_t index, const char* key, int32_t listIndex);
// Under DsMutex, as ds_map_clear.
void DsMap_Clear(int32_t index);

// The map fast path of compiled code.
bool ds_map_add_direct(int32_t mapIndex, const RValue* key, const RValue* value);
