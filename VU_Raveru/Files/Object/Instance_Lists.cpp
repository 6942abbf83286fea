#include "VU_Raveru/Files/Object/Instance_Lists.h"

#include <initializer_list>
#include <new>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Platform/Hash.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kListsTag = "VU_Raveru\\Files\\Object\\Instance_Lists";
constexpr int32_t kObjectLimit = 100000;

Hash* s_pObjects = nullptr;  // object index -> CObject
int32_t s_numObjects = 0;
Hash* s_pIdMap = nullptr;  // instance id -> CInstance
CInstance* s_pRoomFirst = nullptr;
CInstance* s_pRoomLast = nullptr;
InstanceSet* s_pArray = nullptr;
InstanceSet* s_pCreated = nullptr;

Hash* Objects() {
  if (!s_pObjects) s_pObjects = new Hash(512);
  return s_pObjects;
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
    InstanceSet& own = object->m_instances;
    for (int32_t i = 0; i < own.m_count; ++i)
      if (!(own.m_pItems[i]->m_instFlags & skipFlags)) add(own.m_pItems[i]);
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
// Objects

void CObject::AddInstance(CInstance* instance) {
  int32_t guard = s_numObjects + 1;
  for (CObject* o = this; o && guard-- > 0; o = o->m_pParent) o->m_instances.AddUnique(instance);
}

void CObject::RemoveInstance(CInstance* instance) {
  int32_t guard = s_numObjects + 1;
  for (CObject* o = this; o && guard-- > 0; o = o->m_pParent) o->m_instances.Remove(instance);
}

bool CObject::IsDescendantOf(int32_t objectIndex) const {
  int32_t guard = s_numObjects + 1;
  for (const CObject* o = this; o && guard-- > 0; o = o->m_pParent)
    if (o->m_index == objectIndex) return true;
  return false;
}

void Object_ResetTable() {
  if (s_pObjects) {
    s_pObjects->ForEach([](int32_t, void* value) {
      auto* object = static_cast<CObject*>(value);
      // Instances must not keep a record that goes away.
      for (int32_t i = 0; i < object->m_instances.m_count; ++i)
        if (object->m_instances.m_pItems[i]->m_pObject == object) object->m_instances.m_pItems[i]->m_pObject = nullptr;
      if (object->m_pName) MemoryManager::Free(object->m_pName);
      object->~CObject();
      MemoryManager::Free(object);
    });
    delete s_pObjects;
  }
  s_pObjects = new Hash(512);
  s_numObjects = 0;
}

CObject* Object_Add(int32_t index, const char* name, uint32_t flags, int32_t parentIndex) {
  CObject* object = Object_Find(index);
  if (!object) {
    void* memory = MemoryManager::Alloc(sizeof(CObject), kListsTag, 160, true);
    object = new (memory) CObject();
    object->m_index = index;
    Objects()->Insert(index, object);
    ++s_numObjects;
  }
  if (object->m_pName) MemoryManager::Free(object->m_pName);
  object->m_pName = name ? String_Duplicate(name) : nullptr;
  object->m_flags = flags;
  object->m_parentIndex = parentIndex;
  object->m_pParent = parentIndex >= 0 && parentIndex != index ? Object_Find(parentIndex) : nullptr;
  s_pObjects->ForEach([object](int32_t, void* value) {
    auto* child = static_cast<CObject*>(value);
    if (child != object && child->m_parentIndex == object->m_index) child->m_pParent = object;
  });
  return object;
}

CObject* Object_Find(int32_t objectIndex) {
  if (!s_pObjects) return nullptr;
  return static_cast<CObject*>(s_pObjects->Find(objectIndex));
}

const char* Object_FindName(int32_t objectIndex) {
  CObject* object = Object_Find(objectIndex);
  return object ? object->m_pName : nullptr;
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
    InstanceSet& own = object->m_instances;
    for (int32_t i = 0; i < own.m_count; ++i)
      if (Instance_IsPresent(own.m_pItems[i])) return own.m_pItems[i];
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
}

void InstanceLists_Reset() {
  while (s_pRoomFirst) RoomList_Remove(s_pRoomFirst);
  delete s_pIdMap;
  s_pIdMap = nullptr;
  delete s_pArray;
  s_pArray = nullptr;
  delete s_pCreated;
  s_pCreated = nullptr;
}

// ---------------------------------------------------------------------------
// InstanceIterator

InstanceIterator::~InstanceIterator() {
  if (m_pItems) MemoryManager::Free(m_pItems);
}

void InstanceIterator::Push(XevObjectBase* obj) {
  if (!obj) return;
  if (m_count == m_capacity) {
    int32_t capacity = m_capacity ? m_capacity * 2 : 8;
    m_pItems = static_cast<XevObjectBase**>(MemoryManager::ReAlloc(
        m_pItems, static_cast<size_t>(capacity) * sizeof(XevObjectBase*), kListsTag, 330, true));
    m_capacity = capacity;
  }
  m_pItems[m_count++] = obj;
}

void InstanceIterator::Begin(int32_t target, XevObjectBase* self, XevObjectBase* other, bool includeDeactivated) {
  m_count = 0;
  m_position = 0;
  uint32_t skip = includeDeactivated ? 0u : static_cast<uint32_t>(INSTFLAG_DEACTIVATED);
  auto pushInstance = [&](CInstance* instance) {
    if (instance && !(instance->m_instFlags & skip)) Push(instance);
  };
  switch (target) {
    case -1:
      Push(self);
      return;
    case -2:
      Push(other);
      return;
    case -3:
      for (CInstance* i = s_pRoomFirst; i; i = i->m_pNext) pushInstance(i);
      return;
    case -5:
      Push(g_pGlobalObject);
      return;
    default:
      break;
  }
  if (target < 0) return;
  if (target < kObjectLimit) {
    InstanceSet found;
    CollectObject(target, INSTLISTS_ALL, skip, &found);
    for (int32_t i = 0; i < found.m_count; ++i) Push(found.m_pItems[i]);
    return;
  }
  pushInstance(InstanceIdMap_Find(target));
}

XevObjectBase* InstanceIterator::Current() const { return m_position < m_count ? m_pItems[m_position] : nullptr; }

void InstanceIterator::Next() {
  if (m_position < m_count) ++m_position;
}
