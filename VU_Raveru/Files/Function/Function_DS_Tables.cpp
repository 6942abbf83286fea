#include "VU_Raveru/Files/Function/Function_DS_Tables.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

double g_DsPrecision = 1e-08;
DsHandleTable g_DsTables[DS_TYPE_COUNT];

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_Tables";
constexpr int32_t kTableGrow = 16;

Mutex* g_pDsMutex = nullptr;
uint32_t g_DsStampCounter = 1;

void ListDestroy(void* structure) { delete static_cast<CDS_List*>(structure); }
void MapDestroy(void* structure) { delete static_cast<CDS_Map*>(structure); }

void ListMark(void* structure, XevObjectBase* proxy) {
  CDS_List* list = static_cast<CDS_List*>(structure);
  for (int32_t i = 0; i < list->m_size; ++i) RValue_MarkForGC(&list->m_pItems[i], proxy);
}

void MapMark(void* structure, XevObjectBase* proxy) {
  static_cast<CDS_Map*>(structure)->ForEach([proxy](DsMapEntry* e) {
    RValue_MarkForGC(&e->m_key, proxy);
    RValue_MarkForGC(&e->m_value, proxy);
  });
}

DsKindOps g_DsKindOps[DS_TYPE_COUNT] = {
    {nullptr, nullptr},        // unused
    {MapDestroy, MapMark},     // map
    {ListDestroy, ListMark},   // list
    {nullptr, nullptr},        // stack
    {nullptr, nullptr},        // queue
    {nullptr, nullptr},        // grid
    {nullptr, nullptr},        // priority queue
};

int32_t CountUsed(int32_t dsType, int32_t* maxIndex, int32_t* size) {
  DsMutexScope lock;
  const DsHandleTable& table = DsTable(dsType);
  *maxIndex = -1;
  *size = table.m_length;
  int32_t count = 0;
  for (int32_t i = 0; i < table.m_length; ++i) {
    if (table.m_pEntries[i] == nullptr) continue;
    ++count;
    *maxIndex = i;
  }
  return count;
}

}  // namespace

uint32_t DsType_RefType(int32_t dsType) {
  switch (dsType) {
    case DS_TYPE_MAP:
      return REFTYPE_DS_MAP;
    case DS_TYPE_LIST:
      return REFTYPE_DS_LIST;
    case DS_TYPE_STACK:
      return REFTYPE_DS_STACK;
    case DS_TYPE_QUEUE:
      return REFTYPE_DS_QUEUE;
    case DS_TYPE_GRID:
      return REFTYPE_DS_GRID;
    case DS_TYPE_PRIORITY:
      return REFTYPE_DS_PRIORITY;
    default:
      return 0;
  }
}

void RValue_InitDsHandle(RValue* v, uint32_t refType, int32_t index) {
  v->kind = VALUE_REF;
  v->flags = 0;
  v->v64 = static_cast<int64_t>((static_cast<uint64_t>(refType) << 32) | static_cast<uint32_t>(index));
}

double DsPrecision_Set(double x) {
  g_DsPrecision = std::fabs(x);
  return g_DsPrecision;
}

// --- lock --------------------------------------------------------------------

void* DsMutex_Lock(void* token) {
  if (g_pDsMutex == nullptr) g_pDsMutex = new Mutex("DsMutex");
  g_pDsMutex->Lock();
  return token;
}

void DsMutex_Unlock(void* token) {
  (void)token;
  if (g_pDsMutex) g_pDsMutex->Unlock();
}

// --- tables ------------------------------------------------------------------

int32_t DsTable_AllocIndex(DsHandleTable* table) {
  for (int32_t i = 0; i < table->m_length; ++i)
    if (table->m_pEntries[i] == nullptr) return i;
  if (table->m_length >= table->m_capacity) {
    int32_t capacity = table->m_length + kTableGrow;
    table->m_pEntries = static_cast<void**>(
        MemoryManager::ReAlloc(table->m_pEntries, static_cast<size_t>(capacity) * sizeof(void*), kTag, 60, true));
    for (int32_t i = table->m_capacity; i < capacity; ++i) table->m_pEntries[i] = nullptr;
    table->m_capacity = capacity;
  }
  return table->m_length++;
}

void* DsTable_Get(const DsHandleTable* table, int32_t index) {
  if (index < 0 || index >= table->m_length) return nullptr;
  return table->m_pEntries[index];
}

void* DsHandle_Arg(RValue* args, int i, int32_t dsType, int32_t* index) {
  DsHandleTable& table = DsTable(dsType);
  int32_t slot = BuiltinArg_GetRefInRange(args, i, DsType_RefType(dsType), table.m_length, table.m_pEntries);
  if (index) *index = slot;
  return DsTable_Get(&table, slot);
}

int32_t DsHandle_RangeArg(RValue* args, int i, int32_t dsType) {
  DsHandleTable& table = DsTable(dsType);
  int32_t slot = BuiltinArg_GetRefInRange(args, i, DsType_RefType(dsType), table.m_length);
  return slot >= 0 && slot < table.m_length ? slot : -1;
}

void DsText_SetResult(RValue* result, char* text) {
  RValue_SetString(result, text ? text : "");
  MemFree(text);
}

bool DsText_LegacyArg(int argc, RValue* args) { return argc == 3 && BuiltinArg_GetInt32(args, 2) > 0; }

int32_t DsList_ReserveSlot() { return DsTable_AllocIndex(&DsTable(DS_TYPE_LIST)); }

int32_t DsMap_AllocIndex() {
  DsMutexScope lock;
  return DsTable_AllocIndex(&DsTable(DS_TYPE_MAP));
}

void** DsStack_GetTable(int32_t* length) {
  *length = DsTable(DS_TYPE_STACK).m_length;
  return DsTable(DS_TYPE_STACK).m_pEntries;
}
void** DsQueue_GetTable(int32_t* length) {
  *length = DsTable(DS_TYPE_QUEUE).m_length;
  return DsTable(DS_TYPE_QUEUE).m_pEntries;
}
void** DsGrid_GetTable(int32_t* length) {
  *length = DsTable(DS_TYPE_GRID).m_length;
  return DsTable(DS_TYPE_GRID).m_pEntries;
}
void** DsPriority_GetTable(int32_t* length) {
  *length = DsTable(DS_TYPE_PRIORITY).m_length;
  return DsTable(DS_TYPE_PRIORITY).m_pEntries;
}

int32_t DsList_CountUsed(int32_t* maxIndex, int32_t* size) { return CountUsed(DS_TYPE_LIST, maxIndex, size); }
int32_t DsMap_CountUsed(int32_t* maxIndex, int32_t* size) { return CountUsed(DS_TYPE_MAP, maxIndex, size); }
int32_t DsGrid_CountUsed(int32_t* maxIndex, int32_t* size) { return CountUsed(DS_TYPE_GRID, maxIndex, size); }
int32_t DsQueue_CountUsed(int32_t* maxIndex, int32_t* size) { return CountUsed(DS_TYPE_QUEUE, maxIndex, size); }
int32_t DsPriority_CountUsed(int32_t* maxIndex, int32_t* size) {
  return CountUsed(DS_TYPE_PRIORITY, maxIndex, size);
}
int32_t DsStack_CountUsed(int32_t* maxIndex, int32_t* size) { return CountUsed(DS_TYPE_STACK, maxIndex, size); }

void DsKind_Register(int32_t dsType, const DsKindOps& ops) {
  if (dsType > 0 && dsType < DS_TYPE_COUNT) g_DsKindOps[dsType] = ops;
}

// --- GC proxy ------------------------------------------------------------------

DS_GCProxy::DS_GCProxy(int32_t dsType, void* dsObject)
    : XevObjectBase(0, VALUE_UNSET), m_dsType(dsType), m_pDsObject(dsObject) {
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_CONTAINER;
  GC_AddRoot(this);
}

bool DS_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  if (m_dsType > 0 && m_dsType < DS_TYPE_COUNT && m_pDsObject && g_DsKindOps[m_dsType].m_mark)
    g_DsKindOps[m_dsType].m_mark(m_pDsObject, this);
  return true;
}

void DS_GCProxy::Free(bool keepMap) {
  ReleaseVariables(keepMap, nullptr);
  delete this;
}

void DS_GCProxy::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

void DsProxy_Ensure(DS_GCProxy** proxy, int32_t dsType, void* dsObject, const RValue* value) {
  if (*proxy == nullptr && DsValue_NeedsProxy(value)) *proxy = new DS_GCProxy(dsType, dsObject);
}

void DsProxy_Store(DS_GCProxy* proxy, RValue* slot, const RValue* value) {
  if (proxy == nullptr) {
    RValue_Assign(slot, value);
    return;
  }
  GC_PushRoot(proxy);
  RValue_Assign(slot, value);
  GC_PopRoots(1);
}

void DsProxy_Detach(DS_GCProxy** proxy) {
  DS_GCProxy* p = *proxy;
  if (p == nullptr) return;
  p->m_dsType = DS_TYPE_NONE;
  p->m_pDsObject = nullptr;
  GC_RemoveRoot(p);
  *proxy = nullptr;
}

// --- nesting and destruction -------------------------------------------------

uint32_t Ds_NextStamp() {
  if (++g_DsStampCounter == 0) ++g_DsStampCounter;
  return g_DsStampCounter;
}

void Ds_DestroyNested(RValue* value) {
  const uint32_t marks = value->kind & DS_MARK_MASK;
  if (marks != 0) {
    RValue plain = *value;
    RValue_ClearMarks(&plain);
    int32_t index = RValue_ToInt32(&plain);
    if (marks & DS_MARK_MAP)
      DsMap_DestroyIndex(index);
    else
      DsList_DestroyIndex(index);
  }
  value->kind &= ~DS_MARK_MASK;
  RValue_Release(value);
  value->kind = VALUE_UNDEFINED;
  value->v64 = 0;
}

void Ds_DestroyAll() {
  DsMutexScope lock;
  for (int32_t i = 0; i < DsTable(DS_TYPE_MAP).m_length; ++i) DsMap_DestroyIndex(i);
  for (int32_t i = 0; i < DsTable(DS_TYPE_LIST).m_length; ++i) DsList_DestroyIndex(i);
  const int32_t others[] = {DS_TYPE_STACK, DS_TYPE_QUEUE, DS_TYPE_GRID, DS_TYPE_PRIORITY};
  for (int32_t type : others) {
    DsHandleTable& table = DsTable(type);
    for (int32_t i = 0; i < table.m_length; ++i) {
      void* s = table.m_pEntries[i];
      if (s == nullptr) continue;
      table.m_pEntries[i] = nullptr;
      if (g_DsKindOps[type].m_destroy) g_DsKindOps[type].m_destroy(s);
    }
  }
  // async_load must not name a destroyed map.
  g_AsyncLoadMap = -1;
}

void DsTables_FreeAll() {
  DsMutexScope lock;
  Ds_DestroyAll();
  for (DsHandleTable& table : g_DsTables) {
    MemoryManager::Free(table.m_pEntries);
    table = DsHandleTable();
  }
}
