#include "VU_Raveru/Files/Function/Function_DS_Map.h"

#include <cstdarg>

#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Debug/Debug_Support.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_Map";
constexpr int32_t kDefaultBuckets = 256;

inline uint32_t HashReal(double d) { return CRC32_Calc(&d, sizeof d); }

inline void InitUndefined(RValue* v) {
  v->kind = VALUE_UNDEFINED;
  v->flags = 0;
  v->v64 = 0;
}

// Releases a stored key or value without destroying what a mark names.
inline void ReleaseStored(RValue* v) {
  v->kind &= ~DS_MARK_MASK;
  RValue_Release(v);
  InitUndefined(v);
}

bool KeyKindAllowed(uint32_t kind) {
  switch (kind) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
      return true;
    default:
      return false;
  }
}


CDS_Map* MapAt(int32_t index) { return static_cast<CDS_Map*>(DsTable_Get(&DsTable(DS_TYPE_MAP), index)); }

bool AddTextKey(CDS_Map* map, const char* key, const RValue* value) {
  RValue k;
  InitUndefined(&k);
  RValue_SetString(&k, key);
  bool added = map->Add(&k, value);
  RValue_Release(&k);
  return added;
}

}  // namespace

uint32_t DsMap_HashKey(const RValue* key) {
  switch (key->kind & KIND_MASK) {
    case VALUE_REAL:
      return HashReal(key->val);
    case VALUE_STRING:
      return CRC32_CalcString(key->pStr ? key->pStr->m_pText : nullptr);
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR:
      return CRC32_Calc(&key->v64, sizeof key->v64);
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_ITERATOR:
    case VALUE_REF: {
      RValue plain = *key;
      RValue_ClearMarks(&plain);
      return HashReal(RValue_ToReal(&plain));
    }
    default:  // undefined, unset and unknown kinds
      return 0;
  }
}

CDS_Map::CDS_Map() { Init(kDefaultBuckets); }

CDS_Map::CDS_Map(int32_t bucketCount) { Init(bucketCount); }

void CDS_Map::Init(int32_t bucketCount) {
  // The mask must stay inside the bucket array: no buckets means one.
  if (bucketCount < 1) bucketCount = 1;
  m_pTable = new DsMapHashTable;
  m_pTable->m_pBuckets = static_cast<DsMapBucket*>(
      MemoryManager::Alloc(static_cast<size_t>(bucketCount) * sizeof(DsMapBucket), kTag, 40, true));
  m_pTable->m_mask = bucketCount - 1;
  m_pTable->m_count = 0;
}

CDS_Map::~CDS_Map() {
  Clear();
  MemoryManager::Free(m_pTable->m_pBuckets);
  delete m_pTable;
  m_pTable = nullptr;
  DsProxy_Detach(&m_pProxy);
}

DsMapEntry* CDS_Map::Find(const RValue* key) const {
  const uint32_t hash = DsMap_HashKey(key);
  for (DsMapNode* n = m_pTable->m_pBuckets[hash & m_pTable->m_mask].m_pFirst; n; n = n->m_pNext)
    if (n->m_hash == hash && RValue_Compare(&n->m_pEntry->m_key, key, g_DsPrecision, false) == 0) return n->m_pEntry;
  return nullptr;
}

void CDS_Map::Append(uint32_t hash, const RValue* key, const RValue* value) {
  DsProxy_Ensure(&m_pProxy, DS_TYPE_MAP, this, key);
  DsProxy_Ensure(&m_pProxy, DS_TYPE_MAP, this, value);
  DsMapEntry* entry = new DsMapEntry;
  InitUndefined(&entry->m_key);
  InitUndefined(&entry->m_value);
  DsProxy_Store(m_pProxy, &entry->m_key, key);
  DsProxy_Store(m_pProxy, &entry->m_value, value);
  DsMapNode* node = new DsMapNode{nullptr, nullptr, hash, entry};
  DsMapBucket& bucket = m_pTable->m_pBuckets[hash & m_pTable->m_mask];
  node->m_pPrev = bucket.m_pLast;
  if (bucket.m_pLast)
    bucket.m_pLast->m_pNext = node;
  else
    bucket.m_pFirst = node;
  bucket.m_pLast = node;
  ++m_pTable->m_count;
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
  if (Find(key)) return false;
  Append(DsMap_HashKey(key), key, value);
  return true;
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
  if (DsMapEntry* entry = Find(key)) {
    DsProxy_Ensure(&m_pProxy, DS_TYPE_MAP, this, value);
    DsProxy_Store(m_pProxy, &entry->m_value, value);
    return true;
  }
  Add(key, value);
  return false;
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* previous) {
  if (!KeyKindAllowed(key->kind & KIND_MASK)) Error_Report("Illegal key type for ds_map");
  DsProxy_Ensure(&m_pProxy, DS_TYPE_MAP, this, key);
  DsProxy_Ensure(&m_pProxy, DS_TYPE_MAP, this, value);
  if (DsMapEntry* entry = Find(key)) {
    if (previous) RValue_Assign(previous, &entry->m_value);
    DsProxy_Store(m_pProxy, &entry->m_key, key);
    DsProxy_Store(m_pProxy, &entry->m_value, value);
    return;
  }
  if (previous) RValue_Assign(previous, value);
  Append(DsMap_HashKey(key), key, value);
}

void CDS_Map::Delete(const RValue* key) {
  const uint32_t hash = DsMap_HashKey(key);
  DsMapBucket& bucket = m_pTable->m_pBuckets[hash & m_pTable->m_mask];
  for (DsMapNode* n = bucket.m_pFirst; n; n = n->m_pNext) {
    if (n->m_hash != hash || RValue_Compare(&n->m_pEntry->m_key, key, g_DsPrecision, false) != 0) continue;
    if (n->m_pPrev)
      n->m_pPrev->m_pNext = n->m_pNext;
    else
      bucket.m_pFirst = n->m_pNext;
    if (n->m_pNext)
      n->m_pNext->m_pPrev = n->m_pPrev;
    else
      bucket.m_pLast = n->m_pPrev;
    ReleaseStored(&n->m_pEntry->m_key);
    ReleaseStored(&n->m_pEntry->m_value);
    delete n->m_pEntry;
    delete n;
    --m_pTable->m_count;
    return;
  }
}

void CDS_Map::RemoveAll() {
  for (int32_t b = 0; b <= m_pTable->m_mask; ++b) {
    DsMapBucket& bucket = m_pTable->m_pBuckets[b];
    for (DsMapNode* n = bucket.m_pFirst; n;) {
      DsMapNode* next = n->m_pNext;
      ReleaseStored(&n->m_pEntry->m_key);
      ReleaseStored(&n->m_pEntry->m_value);
      delete n->m_pEntry;
      delete n;
      n = next;
    }
    bucket.m_pFirst = bucket.m_pLast = nullptr;
  }
  m_pTable->m_count = 0;
}

void CDS_Map::Clear() {
  DsMutexScope lock;
  DsStampScope stamp(&m_destroyStamp);
  // Nested destruction never reaches this map (its stamp is set), so the
  // chains stay as they are during the walk.
  ForEach([](DsMapEntry* e) {
    Ds_DestroyNested(&e->m_value);
    ReleaseStored(&e->m_key);
  });
  RemoveAll();
  DsProxy_Detach(&m_pProxy);
}

const RValue* CDS_Map::FindFirst() const {
  for (int32_t b = 0; b <= m_pTable->m_mask; ++b)
    if (DsMapNode* n = m_pTable->m_pBuckets[b].m_pFirst) return &n->m_pEntry->m_key;
  return nullptr;
}

const RValue* CDS_Map::FindLast() const {
  for (int32_t b = m_pTable->m_mask; b >= 0; --b)
    if (DsMapNode* n = m_pTable->m_pBuckets[b].m_pLast) return &n->m_pEntry->m_key;
  return nullptr;
}

const RValue* CDS_Map::FindNext(const RValue* key) const {
  const uint32_t hash = DsMap_HashKey(key);
  bool matched = false;
  for (int32_t b = 0; b <= m_pTable->m_mask; ++b) {
    for (DsMapNode* n = m_pTable->m_pBuckets[b].m_pFirst; n; n = n->m_pNext) {
      if (matched) return &n->m_pEntry->m_key;
      if (n->m_hash == hash && RValue_Compare(&n->m_pEntry->m_key, key, g_DsPrecision, false) == 0) matched = true;
    }
  }
  return nullptr;
}

const RValue* CDS_Map::FindPrevious(const RValue* key) const {
  const RValue* previous = nullptr;
  for (int32_t b = 0; b <= m_pTable->m_mask; ++b) {
    for (DsMapNode* n = m_pTable->m_pBuckets[b].m_pFirst; n; n = n->m_pNext) {
      if (RValue_Compare(&n->m_pEntry->m_key, key, g_DsPrecision, false) == 0) return previous;
      previous = &n->m_pEntry->m_key;
    }
  }
  return nullptr;
}

void CDS_Map::CopyFrom(const CDS_Map* source) {
  // Copying a map into itself would empty it first: leave it as it is.
  if (source == nullptr || source == this) return;
  RemoveAll();
  if (source->m_pProxy && m_pProxy == nullptr) m_pProxy = new DS_GCProxy(DS_TYPE_MAP, this);
  const DsMapHashTable* table = source->m_pTable;
  for (int32_t b = 0; b <= table->m_mask; ++b)
    for (DsMapNode* n = table->m_pBuckets[b].m_pFirst; n; n = n->m_pNext)
      Append(n->m_hash, &n->m_pEntry->m_key, &n->m_pEntry->m_value);
}

bool CDS_Map::AddEntry(const char* keyText, double real, const char* valueText) {
  RValue value;
  InitUndefined(&value);
  if (valueText)
    RValue_SetString(&value, valueText);
  else
    RValue_InitReal(&value, real);
  bool added = AddTextKey(this, keyText, &value);
  RValue_Release(&value);
  return added;
}

// --- engine entries ------------------------------------------------------------

CDS_Map* DsMap_GetByIndex(int32_t index) {
  DsMutexScope lock;
  const DsHandleTable& table = DsTable(DS_TYPE_MAP);
  if (index < 0 || index >= table.m_capacity) return nullptr;
  return static_cast<CDS_Map*>(table.m_pEntries[index]);
}

void DsMap_DestroyIndex(int32_t index) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  // Gone already, or being destroyed further up a marked chain.
  if (map == nullptr || map->m_destroyStamp != 0) return;
  map->m_destroyStamp = Ds_NextStamp();
  delete map;
  DsTable(DS_TYPE_MAP).m_pEntries[index] = nullptr;
}

int32_t DsMap_CreateWithEntries(int32_t count, ...) {
  CDS_Map* map = new CDS_Map();
  va_list args;
  va_start(args, count);
  for (int32_t i = 0; i < count; ++i) {
    const char* key = va_arg(args, const char*);
    double real = va_arg(args, double);
    const char* text = va_arg(args, const char*);
    map->AddEntry(key, real, text);
  }
  va_end(args);
  DsMutexScope lock;
  int32_t index = DsMap_AllocIndex();
  DsTable(DS_TYPE_MAP).m_pEntries[index] = map;
  return index;
}

void DestroyDsMap(int32_t index, bool quiet) {
  DsMutexScope lock;
  if (MapAt(index)) {
    DsMap_DestroyIndex(index);
    return;
  }
  if (!quiet)
    g_pDebugConsole->Output("DestroyDsMap Attempting to destroy map that has already been destroyed %d\n", index);
}

bool DsMap_TryAddReal(int32_t index, const char* key, double value) {
  DsMutexScope lock;
  CDS_Map* map = DsMap_GetByIndex(index);
  if (key == nullptr || map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_InitReal(&v, value);
  AddTextKey(map, key, &v);
  return true;
}

bool DsMap_TryAddBool(int32_t index, const char* key, uint8_t value) {
  DsMutexScope lock;
  CDS_Map* map = DsMap_GetByIndex(index);
  if (key == nullptr || map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_InitBool(&v, value != 0);
  AddTextKey(map, key, &v);
  return true;
}

bool DsMap_AddString(int32_t index, const char* key, const char* value) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  if (map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_SetString(&v, value);
  bool added = AddTextKey(map, key, &v);
  RValue_Release(&v);
  return added;
}

bool DsMap_AddReal(int32_t index, const char* key, double value) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  if (map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_InitReal(&v, value);
  return AddTextKey(map, key, &v);
}

bool DsMap_AddInt64(int32_t index, const char* key, int64_t value) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  if (map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_InitInt64(&v, value);
  return AddTextKey(map, key, &v);
}

bool DsMap_AddValue(int32_t index, const char* key, const RValue* value) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  if (map == nullptr) {
    Error_Report("Data structure with index %d, does not exist", index);
    return false;
  }
  return AddTextKey(map, key, value);
}

bool DsMap_AddList(int32_t index, const char* key, int32_t listIndex) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(index);
  if (map == nullptr) return false;
  RValue v;
  InitUndefined(&v);
  RValue_InitReal(&v, listIndex);
  v.kind |= DS_MARK_LIST;
  return AddTextKey(map, key, &v);
}

void DsMap_Clear(int32_t index) {
  DsMutexScope lock;
  if (CDS_Map* map = MapAt(index)) map->Clear();
}

bool ds_map_add_direct(int32_t mapIndex, const RValue* key, const RValue* value) {
  DsMutexScope lock;
  CDS_Map* map = MapAt(mapIndex);
  if (map == nullptr) {
    Error_Report("Data structure with index %d, does not exist", mapIndex);
    return false;
  }
  return map->Add(key, value);
}
