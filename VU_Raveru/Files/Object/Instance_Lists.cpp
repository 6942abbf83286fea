#include "VU_Raveru/Files/Object/Instance_Lists.h"

#include <initializer_list>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Platform/Hash.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kListsTag = "VU_Raveru\\Files\\Object\\Instance_Lists";
constexpr int32_t kObjectLimit = 100000;

Hash* s_pIdMap = nullptr;  // instance id -> CInstance
CInstance* s_pRoomFirst = nullptr;
CInstance* s_pRoomLast = nullptr;
InstanceSet* s_pArray = nullptr;
InstanceSet* s_pCreated = nullptr;
InstanceSet* s_pDeactivated = nullptr;
InstanceSet* s_pChanged = nullptr;
InstanceSet* s_pActivated = nullptr;

InstanceSet& Lazy(InstanceSet*& set) {
  if (!set) set = new InstanceSet();
  return *set;
}

Hash* IdMap() {
  if (!s_pIdMap) s_pIdMap = new Hash(512);
  return s_pIdMap;
}

InstanceSet& Array() {
  if (!s_pArray) s_pArray = new InstanceSet();
  return *s_pArray;
}

InstanceSet& Created() {
  if (!s_pCreated) s_pCreated = new InstanceSet();
  return *s_pCreated;
}

bool InRoomList(const CInstance* instance) { return instance == s_pRoomFirst || instance->m_pPrev != nullptr; }

// Collects the instances of an object and its descendants whose flags hold
// none of skipFlags.
void CollectObject(int32_t objectIndex, uint32_t lists, uint32_t skipFlags, InstanceSet* out) {
  if (objectIndex < 0 || objectIndex >= kObjectLimit) return;
  auto add = [&](CInstance* instance) {
    if (lists & INSTLISTS_KEEP_LATER) {
      out->Remove(instance);
      out->Add(instance);
    } else {
      out->AddUnique(instance);
    }
  };
  if (CObject* object = Object_Find(objectIndex)) {
    for (ObjectInstanceNode* n = object->m_familyInstances.m_pHead; n; n = n->m_pNext)
      if (n->m_pInstance && !(n->m_pInstance->m_instFlags & skipFlags)) add(n->m_pInstance);
  }
  auto walk = [&](InstanceSet* list) {
    if (!list) return;
    for (int32_t i = 0; i < list->m_count; ++i) {
      CInstance* instance = list->m_pItems[i];
      if (instance->m_instFlags & skipFlags) continue;
      if (Instance_IsOfObject(instance, objectIndex)) add(instance);
    }
  };
  if (lists & INSTLISTS_ARRAY) walk(s_pArray);
  if (lists & INSTLISTS_CREATED) walk(s_pCreated);
}
}  // namespace

// ---------------------------------------------------------------------------
// InstanceSet

InstanceSet::~InstanceSet() { Clear(); }

void InstanceSet::Add(CInstance* instance) {
  if (m_count == m_capacity) {
    int32_t capacity = m_capacity ? m_capacity * 2 : 8;
    m_pItems = static_cast<CInstance**>(
        MemoryManager::ReAlloc(m_pItems, static_cast<size_t>(capacity) * sizeof(CInstance*), kListsTag, 70, true));
    m_capacity = capacity;
  }
  m_pItems[m_count++] = instance;
}

bool InstanceSet::AddUnique(CInstance* instance) {
  if (Contains(instance)) return false;
  Add(instance);
  return true;
}

bool InstanceSet::Contains(const CInstance* instance) const {
  for (int32_t i = 0; i < m_count; ++i)
    if (m_pItems[i] == instance) return true;
  return false;
}

bool InstanceSet::Remove(const CInstance* instance) {
  for (int32_t i = 0; i < m_count; ++i) {
    if (m_pItems[i] != instance) continue;
    for (int32_t j = i + 1; j < m_count; ++j) m_pItems[j - 1] = m_pItems[j];
    --m_count;
    return true;
  }
  return false;
}

void InstanceSet::Clear() {
  if (m_pItems) MemoryManager::Free(m_pItems);
  m_pItems = nullptr;
  m_count = 0;
  m_capacity = 0;
}

// ---------------------------------------------------------------------------
// Instances

bool Instance_IsPresent(const CInstance* instance) {
  return instance && !(instance->m_instFlags & INSTFLAGS_NOT_PRESENT);
}

bool Instance_IsOfObject(const CInstance* instance, int32_t objectIndex) {
  if (!instance) return false;
  if (instance->i_objectIndex == objectIndex) return true;
  CObject* object = instance->m_pObject ? instance->m_pObject : Object_Find(instance->i_objectIndex);
  return object && object->IsDescendantOf(objectIndex);
}

void InstanceIdMap_Add(CInstance* instance) {
  Hash* map = IdMap();
  while (map->Find(instance->i_id)) map->Remove(instance->i_id);
  map->Insert(instance->i_id, instance);
}

void InstanceIdMap_Remove(CInstance* instance) {
  if (s_pIdMap && s_pIdMap->Find(instance->i_id) == instance) s_pIdMap->Remove(instance->i_id);
}

CInstance* InstanceIdMap_Find(int32_t id) { return s_pIdMap ? static_cast<CInstance*>(s_pIdMap->Find(id)) : nullptr; }

int32_t InstanceIdMap_Count() { return s_pIdMap ? s_pIdMap->Count() : 0; }

CInstance* Instance_FindById(int32_t id) {
  CInstance* instance = InstanceIdMap_Find(id);
  if (!instance || (instance->m_instFlags & INSTFLAGS_LOOKUP_REJECT)) return nullptr;
  return instance;
}

void RoomList_Add(CInstance* instance) {
  if (InRoomList(instance)) return;
  instance->m_pNext = nullptr;
  instance->m_pPrev = s_pRoomLast;
  if (s_pRoomLast)
    s_pRoomLast->m_pNext = instance;
  else
    s_pRoomFirst = instance;
  s_pRoomLast = instance;
}

void RoomList_Remove(CInstance* instance) {
  if (!InRoomList(instance)) return;
  if (instance->m_pPrev)
    instance->m_pPrev->m_pNext = instance->m_pNext;
  else
    s_pRoomFirst = instance->m_pNext;
  if (instance->m_pNext)
    instance->m_pNext->m_pPrev = instance->m_pPrev;
  else
    s_pRoomLast = instance->m_pPrev;
  instance->m_pNext = nullptr;
  instance->m_pPrev = nullptr;
}

CInstance* RoomList_First() { return s_pRoomFirst; }

CInstance* RoomList_FirstPresent() {
  for (CInstance* i = s_pRoomFirst; i; i = i->m_pNext)
    if (Instance_IsPresent(i)) return i;
  return nullptr;
}

void InstanceArray_Add(CInstance* instance) { Array().AddUnique(instance); }
void InstanceArray_Remove(CInstance* instance) {
  if (s_pArray) s_pArray->Remove(instance);
}
void InstanceCreated_Add(CInstance* instance) { Created().AddUnique(instance); }
void InstanceCreated_Remove(CInstance* instance) {
  if (s_pCreated) s_pCreated->Remove(instance);
}
void InstanceCreated_Clear() {
  if (s_pCreated) s_pCreated->Clear();
}

CInstance* InstanceLists_FirstOfObject(int32_t objectIndex) {
  if (objectIndex < 0 || objectIndex >= kObjectLimit) return nullptr;
  if (CObject* object = Object_Find(objectIndex)) {
    for (ObjectInstanceNode* n = object->m_familyInstances.m_pHead; n; n = n->m_pNext)
      if (Instance_IsPresent(n->m_pInstance)) return n->m_pInstance;
  }
  for (InstanceSet* list : {s_pArray, s_pCreated}) {
    if (!list) continue;
    for (int32_t i = 0; i < list->m_count; ++i) {
      CInstance* instance = list->m_pItems[i];
      if (Instance_IsPresent(instance) && Instance_IsOfObject(instance, objectIndex)) return instance;
    }
  }
  return nullptr;
}

void InstanceLists_CollectObject(int32_t objectIndex, uint32_t lists, InstanceSet* out) {
  CollectObject(objectIndex, lists, INSTFLAGS_NOT_PRESENT, out);
}

void InstanceLists_CollectRoom(InstanceSet* out) {
  for (CInstance* i = s_pRoomFirst; i; i = i->m_pNext)
    if (Instance_IsPresent(i)) out->Add(i);
}

void InstanceLists_Forget(CInstance* instance) {
  InstanceIdMap_Remove(instance);
  RoomList_Remove(instance);
  InstanceArray_Remove(instance);
  InstanceCreated_Remove(instance);
  RoomDeactivated_Remove(instance);
  if (s_pChanged) s_pChanged->Remove(instance);
  if (s_pActivated) s_pActivated->Remove(instance);
}

void InstanceLists_Reset() {
  while (s_pRoomFirst) RoomList_Remove(s_pRoomFirst);
  delete s_pIdMap;
  s_pIdMap = nullptr;
  delete s_pArray;
  s_pArray = nullptr;
  delete s_pCreated;
  s_pCreated = nullptr;
  if (s_pDeactivated)
    for (int32_t i = 0; i < s_pDeactivated->m_count; ++i)
      s_pDeactivated->m_pItems[i]->m_instFlags &= ~INSTFLAG_IN_DEACTIVATED_LIST;
  delete s_pDeactivated;
  s_pDeactivated = nullptr;
  delete s_pChanged;
  s_pChanged = nullptr;
  delete s_pActivated;
  s_pActivated = nullptr;
}

void RoomDeactivated_Add(CInstance* instance) {
  if (instance->m_instFlags & INSTFLAG_IN_DEACTIVATED_LIST) return;
  Lazy(s_pDeactivated).Add(instance);
  instance->m_instFlags |= INSTFLAG_IN_DEACTIVATED_LIST;
}

void RoomDeactivated_Remove(CInstance* instance) {
  if (s_pDeactivated) s_pDeactivated->Remove(instance);
  instance->m_instFlags &= ~INSTFLAG_IN_DEACTIVATED_LIST;
}

const InstanceSet& RoomDeactivated_List() { return Lazy(s_pDeactivated); }

void ChangedObject_Add(CInstance* instance) { Lazy(s_pChanged).AddUnique(instance); }
const InstanceSet& ChangedObject_List() { return Lazy(s_pChanged); }
void ChangedObject_Clear() {
  if (s_pChanged) s_pChanged->Clear();
}

void ActivatedInstances_Insert(CInstance* instance) { Lazy(s_pActivated).AddUnique(instance); }
const InstanceSet& ActivatedInstances_List() { return Lazy(s_pActivated); }
void ActivatedInstances_Clear() {
  if (s_pActivated) s_pActivated->Clear();
}

