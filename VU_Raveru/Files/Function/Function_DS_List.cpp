#include "VU_Raveru/Files/Function/Function_DS_List.h"

#include <algorithm>
#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_DS_List";

inline void SetZero(RValue* v) {
  v->kind = VALUE_REAL;
  v->flags = 0;
  v->val = 0.0;
}

// Direction of the running sort (1 ascending, -1 descending).
int32_t g_ListSortDirection = 1;

int CompareForSort(const void* a, const void* b) {
  if (a == nullptr || b == nullptr) return 0;
  return RValue_Compare(static_cast<const RValue*>(a), static_cast<const RValue*>(b), g_DsPrecision, false) *
         g_ListSortDirection;
}


}  // namespace

CDS_List::~CDS_List() {
  Clear();
  MemoryManager::Free(m_pItems);
  m_pItems = nullptr;
  m_capacity = 0;
  DsProxy_Detach(&m_pProxy);
}

void CDS_List::Grow(int32_t newCapacity) {
  if (newCapacity <= m_capacity) return;
  m_pItems = static_cast<RValue*>(
      MemoryManager::ReAlloc(m_pItems, static_cast<size_t>(newCapacity) * sizeof(RValue), kTag, 60, true));
  for (int32_t i = m_capacity; i < newCapacity; ++i) SetZero(&m_pItems[i]);
  m_capacity = newCapacity;
}

void CDS_List::Add(const RValue* value) {
  if (m_size == m_capacity) Grow(m_size + std::max(16, m_capacity / 8));
  DsProxy_Ensure(&m_pProxy, DS_TYPE_LIST, this, value);
  DsProxy_Store(m_pProxy, &m_pItems[m_size], value);
  ++m_size;
}

void CDS_List::Set(int32_t index, const RValue* value, RValue* previous) {
  if (index < 0) {
    Error_Report("DS_LIST index is negative (%d)\n", index);
    return;
  }
  if (index >= m_size) {
    m_size = index + 1;
    if (m_size >= m_capacity) Grow(m_size + 16);
  }
  if (previous) RValue_Assign(previous, &m_pItems[index]);
  DsProxy_Ensure(&m_pProxy, DS_TYPE_LIST, this, value);
  DsProxy_Store(m_pProxy, &m_pItems[index], value);
}

void CDS_List::Replace(int32_t index, const RValue* value) {
  if (index < 0 || index >= m_size) {
    Error_Report("ds_list_replace :: Trying to access an out-of-bounds index [| %d]", index);
    return;
  }
  DsProxy_Ensure(&m_pProxy, DS_TYPE_LIST, this, value);
  DsProxy_Store(m_pProxy, &m_pItems[index], value);
}

void CDS_List::Insert(int32_t index, const RValue* value) {
  if (index < 0 || index > m_size) return;
  if (m_size == m_capacity) Grow(m_size + 16);
  // A copy first: value may live in this list's storage.
  RValue copy;
  RValue_CopyConstruct(&copy, value);
  for (int32_t i = m_size; i > index; --i) m_pItems[i] = m_pItems[i - 1];
  SetZero(&m_pItems[index]);
  ++m_size;
  DsProxy_Ensure(&m_pProxy, DS_TYPE_LIST, this, &copy);
  DsProxy_Store(m_pProxy, &m_pItems[index], &copy);
  RValue_Destroy(&copy);
}

void CDS_List::Delete(int32_t index) {
  if (index < 0 || index >= m_size) return;
  RValue* slot = &m_pItems[index];
  slot->kind &= ~DS_MARK_MASK;
  RValue_Release(slot);
  for (int32_t i = index; i < m_size - 1; ++i) m_pItems[i] = m_pItems[i + 1];
  --m_size;
  SetZero(&m_pItems[m_size]);
}

RValue* CDS_List::GetItem(int32_t index) {
  if (index < 0 || index >= m_size) return nullptr;
  return &m_pItems[index];
}

int32_t CDS_List::FindIndex(const RValue* value) const {
  for (int32_t i = 0; i < m_size; ++i)
    if (RValue_Compare(&m_pItems[i], value, g_DsPrecision, false) == 0) return i;
  return -1;
}

void CDS_List::Clear() {
  DsMutexScope lock;
  DsStampScope stamp(&m_destroyStamp);
  // Nested destruction may not touch this list (its stamp is set), so the
  // walk over the elements stays valid.
  for (int32_t i = 0; i < m_size; ++i) Ds_DestroyNested(&m_pItems[i]);
  for (int32_t i = 0; i < m_capacity; ++i) SetZero(&m_pItems[i]);
  m_size = 0;
  DsProxy_Detach(&m_pProxy);
}

void CDS_List::CopyFrom(const CDS_List* source) {
  if (source == nullptr) {
    Clear();
    return;
  }
  if (source == this) return;
  // Slots beyond the new capacity are released before the storage shrinks.
  for (int32_t i = source->m_capacity; i < m_capacity; ++i) {
    m_pItems[i].kind &= ~DS_MARK_MASK;
    RValue_Release(&m_pItems[i]);
  }
  if (source->m_capacity < m_capacity) {
    if (source->m_capacity == 0) {
      MemoryManager::Free(m_pItems);
      m_pItems = nullptr;
    } else {
      m_pItems = static_cast<RValue*>(MemoryManager::ReAlloc(
          m_pItems, static_cast<size_t>(source->m_capacity) * sizeof(RValue), kTag, 150, true));
    }
    m_capacity = source->m_capacity;
  } else {
    Grow(source->m_capacity);
  }
  m_size = source->m_size;
  if (source->m_pProxy && m_pProxy == nullptr) m_pProxy = new DS_GCProxy(DS_TYPE_LIST, this);
  for (int32_t i = 0; i < m_capacity; ++i) DsProxy_Store(m_pProxy, &m_pItems[i], &source->m_pItems[i]);
}

void CDS_List::Shuffle() {
  const int32_t rounds = 8 * m_size;
  for (int32_t r = 0; r < rounds; ++r) {
    int32_t a = Random_Int(m_size);
    int32_t b = Random_Int(m_size);
    std::swap(m_pItems[a], m_pItems[b]);
  }
}

void CDS_List::Sort(bool ascending) {
  if (m_size < 2) return;
  const int32_t saved = g_ListSortDirection;
  g_ListSortDirection = ascending ? 1 : -1;
  qsort(m_pItems, static_cast<size_t>(m_size), sizeof(RValue), CompareForSort);
  g_ListSortDirection = saved;
}

// --- engine entries ------------------------------------------------------------

CDS_List* DsList_GetByIndex(int32_t index) {
  CDS_List* list = static_cast<CDS_List*>(DsTable_Get(&DsTable(DS_TYPE_LIST), index));
  if (list == nullptr) Error_Report("Data structure with index does not exist.");
  return list;
}

int32_t DsList_Create() {
  DsMutexScope lock;
  int32_t index = DsList_ReserveSlot();
  DsTable(DS_TYPE_LIST).m_pEntries[index] = new CDS_List();
  return index;
}

void DsList_DestroyIndex(int32_t index) {
  DsMutexScope lock;
  DsHandleTable& table = DsTable(DS_TYPE_LIST);
  CDS_List* list = static_cast<CDS_List*>(DsTable_Get(&table, index));
  // Gone already, or being destroyed further up a marked chain.
  if (list == nullptr || list->m_destroyStamp != 0) return;
  list->m_destroyStamp = Ds_NextStamp();
  delete list;
  table.m_pEntries[index] = nullptr;
}

void DsList_Clear(int32_t index) {
  DsMutexScope lock;
  if (CDS_List* list = DsList_GetByIndex(index)) list->Clear();
}

void DsList_AddInt64(int32_t index, int64_t value) {
  if (CDS_List* list = DsList_GetByIndex(index)) {
    RValue v;
    RValue_InitInt64(&v, value);
    v.flags = 0;
    list->Add(&v);
  }
}

void DsList_AddMap(int32_t index, int32_t mapIndex) {
  DsMutexScope lock;
  if (CDS_List* list = DsList_GetByIndex(index)) {
    RValue v;
    RValue_InitReal(&v, mapIndex);
    v.flags = 0;
    list->Add(&v);
    list->m_pItems[list->m_size - 1].kind |= DS_MARK_MAP;
  }
}
