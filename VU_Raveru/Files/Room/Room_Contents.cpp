#include "VU_Raveru/Files/Room/Room_Contents.h"

#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kContentsTag = "VU_Raveru\\Files\\Room\\Room_Contents";

bool OnUiLayer(const CInstance* instance) { return (instance->m_instFlags & INSTFLAG_COLLISION_SPACE_1) != 0; }

// An object without collision flags whose ancestor has one is kept in the
// collision tree too.
void InheritCollisionTarget(CInstance* instance) {
  CObject* object = instance->m_pObject;
  if (!object || (object->m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE))) return;
  for (CObject* a = object->m_pParent; a; a = a->m_pParent)
    if (a->m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE)) {
      object->m_flags |= OBJECT_FLAG_KEPT_IN_TREE;
      return;
    }
}

// Common steps of every creation entry point but the layer placement.
void JoinRoom(CInstance* instance) {
  GC_AddRoot(instance);
  RoomList_Add(instance);
  InstanceIdMap_Add(instance);
}

void FinishJoin(CInstance* instance) {
  InheritCollisionTarget(instance);
  Instance_RefreshCollision(instance);
}

bool InActiveList(const CInstance* instance) {
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext)
    if (i == instance) return true;
  return false;
}

// Leaves the layer, the id map and the room, loses the root, unlinked.
void RemoveAll(CRoom* room, CInstance* instance) {
  Layer_RemoveInstance(room, instance);
  InstanceIdMap_Remove(instance);
  Room_RemoveFromRoom(instance);
  GC_RemoveRoot(instance);
}

// Snapshot of the deactivated list (removal edits it).
void CopyDeactivated(InstanceSet* out) {
  const InstanceSet& list = RoomDeactivated_List();
  for (int32_t i = 0; i < list.m_count; ++i) out->Add(list.m_pItems[i]);
}

// The room current for a scope.
class CurrentRoomScope {
 public:
  explicit CurrentRoomScope(CRoom* room) : m_pSaved(g_pCurrentRoom) { g_pCurrentRoom = room; }
  ~CurrentRoomScope() { g_pCurrentRoom = m_pSaved; }
  CurrentRoomScope(const CurrentRoomScope&) = delete;
  CurrentRoomScope& operator=(const CurrentRoomScope&) = delete;

 private:
  CRoom* m_pSaved;
};
}  // namespace

void Room_RemoveFromRoom(CInstance* instance) {
  if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
  if (instance->m_pPreviousObject) instance->m_pPreviousObject->RemoveInstance(instance);
  instance->m_pPreviousObject = nullptr;
  instance->RemoveFromCollisionTree();
  InstanceLists_Forget(instance);
}

// ---------------------------------------------------------------------------
// Entering

CInstance* CRoom::CreateInstance(float x, float y, int32_t object) {
  auto* instance = new CInstance(x, y, Room_NewInstanceId(), object, true);
  JoinRoom(instance);
  Layer_PlaceInstance(this, instance);
  FinishJoin(instance);
  return instance;
}

CInstance* CRoom::CreateInstanceAtDepth(float x, float y, float depth, int32_t object) {
  auto* instance = new CInstance(x, y, Room_NewInstanceId(), object, true);
  instance->depth = depth;
  JoinRoom(instance);
  Layer_PlaceInstance(this, instance);
  FinishJoin(instance);
  return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, RoomLayer* layer, int32_t object) {
  if (!layer) return nullptr;
  auto* instance = new CInstance(x, y, Room_NewInstanceId(), object, true);
  instance->depth = static_cast<float>(layer->m_depth);
  JoinRoom(instance);
  Layer_AddInstance(this, layer, instance, 0);
  FinishJoin(instance);
  return instance;
}

void CRoom::AddInstance(CInstance* instance) {
  JoinRoom(instance);
  Layer_PlaceInstance(this, instance);
  FinishJoin(instance);
}

// ---------------------------------------------------------------------------
// Leaving

void CRoom::DeleteInstance(CInstance* instance, bool removeRoot, bool removeFromLayer, bool checkMembership) {
  if (!instance) return;
  if (removeRoot || removeFromLayer) Layer_RemoveInstance(this, instance);
  bool deactivated = (instance->m_instFlags & INSTFLAG_DEACTIVATED) != 0;
  bool member = deactivated ? RoomDeactivated_List().Contains(instance) : InActiveList(instance);
  InstanceIdMap_Remove(instance);
  if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
  instance->RemoveFromCollisionTree();
  if (removeRoot) GC_RemoveRoot(instance);
  if (checkMembership && !member) return;
  if (deactivated)
    RoomDeactivated_Remove(instance);
  else
    RoomList_Remove(instance);
}

void CRoom::DetachInstance(CInstance* instance, bool removeFromLayer) {
  DeleteInstance(instance, false, removeFromLayer && !OnUiLayer(instance), true);
}

void CRoom::UnlinkInstance(CInstance* instance) {
  if (RoomDeactivated_List().Contains(instance))
    RoomDeactivated_Remove(instance);
  else
    RoomList_Remove(instance);
  GC_RemoveRoot(instance);
}

void CRoom::ClearActive(bool keepUI) {
  CInstance* next = nullptr;
  for (CInstance* i = RoomList_First(); i; i = next) {
    next = i->m_pNext;
    if (keepUI && OnUiLayer(i)) continue;
    RemoveAll(this, i);
  }
}

void CRoom::ClearDeactivated(bool keepUI) {
  InstanceSet list;
  CopyDeactivated(&list);
  for (int32_t i = 0; i < list.m_count; ++i) {
    if (keepUI && OnUiLayer(list.m_pItems[i])) continue;
    RemoveAll(this, list.m_pItems[i]);
  }
}

void CRoom::ApplyActivation() {
  InstanceSet back;
  CopyDeactivated(&back);
  for (int32_t i = 0; i < back.m_count; ++i) {
    CInstance* instance = back.m_pItems[i];
    if (instance->m_instFlags & INSTFLAG_DEACTIVATED) continue;
    RoomDeactivated_Remove(instance);  // clears in_deactivated_list
    RoomList_Add(instance);
    if (instance->m_pObject) instance->m_pObject->AddInstance(instance);
    Layer_ReorderInstanceElement(this, instance);
  }
  CInstance* next = nullptr;
  for (CInstance* i = RoomList_First(); i; i = next) {
    next = i->m_pNext;
    if (!(i->m_instFlags & INSTFLAG_DEACTIVATED)) continue;
    RoomList_Remove(i);
    if (i->m_pObject) i->m_pObject->RemoveInstance(i);
    RoomDeactivated_Add(i);  // sets in_deactivated_list
    Layer_ReorderInstanceElement(this, i);
  }
  ActivatedInstances_Clear();
}

void CRoom::RemoveDestroyedInstances(bool afterRollbackFrame) {
  if (g_PendingRollbackDestroys > 0) {
    int64_t limit = afterRollbackFrame ? Run_GetRollbackFrame() + 1 : Run_GetRollbackFrame();
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) {
      if (!(i->m_instFlags & INSTFLAG_DESTROY_DEFERRED) || i->m_destroyFrame >= limit) continue;
      if (i->m_instFlags & INSTFLAG_MARKED_DESTROYED) continue;
      if (i->m_instFlags & INSTFLAG_DEFERRED_DESTROY_EVENT) {
        i->DestroyWithEvents();
      } else {
        PerformInstanceEvent(i, i, EVENT_TYPE_CLEAN_UP, 0);
        i->m_instFlags |= INSTFLAG_MARKED_DESTROYED;
        ++g_DestroyedInstanceCount;
      }
      --g_PendingRollbackDestroys;
    }
  }
  int32_t count = g_DestroyedInstanceCount;
  if (count <= 0) {
    g_DestroyedInstanceCount = 0;
    return;
  }
  bool rebuild = count > ROOM_DESTROYED_REBUILD_LIMIT;
  if (rebuild) Instance_CollisionTreesFree();
  // One walk of each list: the count may name instances that left the room
  // another way, so it never drives the walk.
  CInstance* next = nullptr;
  for (CInstance* i = RoomList_First(); i; i = next) {
    next = i->m_pNext;
    if (i->m_instFlags & INSTFLAG_MARKED_DESTROYED) RemoveAll(this, i);
  }
  InstanceSet deactivated;
  CopyDeactivated(&deactivated);
  for (int32_t k = 0; k < deactivated.m_count; ++k)
    if (deactivated.m_pItems[k]->m_instFlags & INSTFLAG_MARKED_DESTROYED) RemoveAll(this, deactivated.m_pItems[k]);
  if (rebuild) Instance_CollisionTreesRebuild();
  g_DestroyedInstanceCount = 0;
}

void CRoom::CleanUpPersistent() {
  CurrentRoomScope scope(this);
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext)
    if (i->m_instFlags & INSTFLAG_PERSISTENT) PerformInstanceEvent(i, i, EVENT_TYPE_CLEAN_UP, 0);
}

void CRoom::CleanUpForClear() {
  CurrentRoomScope scope(this);
  auto cleanUp = [](CInstance* i, bool activeList) {
    uint32_t skip = INSTFLAG_MARKED_DESTROYED | INSTFLAG_PERSISTENT | INSTFLAG_COLLISION_SPACE_1;
    if (activeList) skip |= INSTFLAG_DEACTIVATED;
    if (i->m_instFlags & skip) return;
    i->m_instFlags |= INSTFLAG_DESTROY_STARTED;
    PerformInstanceEvent(i, i, EVENT_TYPE_CLEAN_UP, 0);
  };
  InstanceSet active, deactivated;
  if (m_fCurrent) {
    InstanceLists_CollectRoom(&active);
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext)
      if (!active.Contains(i)) active.Add(i);
    CopyDeactivated(&deactivated);
  } else {
    for (int32_t k = 0; k < m_kept.m_count; ++k) {
      CInstance* i = m_kept.m_pItems[k];
      (i->m_instFlags & INSTFLAG_DEACTIVATED ? deactivated : active).Add(i);
    }
  }
  for (int32_t k = 0; k < active.m_count; ++k) cleanUp(active.m_pItems[k], true);
  for (int32_t k = 0; k < deactivated.m_count; ++k) cleanUp(deactivated.m_pItems[k], false);
}

// ---------------------------------------------------------------------------
// Placed instances

int32_t CRoom::AddPlacedInstance(float x, float y, int32_t object) {
  int64_t count = m_placedCount;
  auto** placed = static_cast<RoomInstanceRecord**>(
      MemoryManager::Alloc(static_cast<size_t>(count + 1) * sizeof(RoomInstanceRecord*), kContentsTag, __LINE__, true));
  for (int64_t i = 0; i < count; ++i) {
    placed[i] = nullptr;
    if (!m_ppPlaced[i]) continue;
    placed[i] = static_cast<RoomInstanceRecord*>(
        MemoryManager::Alloc(sizeof(RoomInstanceRecord), kContentsTag, __LINE__, false));
    *placed[i] = *m_ppPlaced[i];
  }
  auto* record =
      static_cast<RoomInstanceRecord*>(MemoryManager::Alloc(sizeof(RoomInstanceRecord), kContentsTag, __LINE__, true));
  record->m_x = static_cast<int32_t>(x);
  record->m_y = static_cast<int32_t>(y);
  record->m_objectIndex = object;
  record->m_id = Room_NewInstanceId();
  record->m_creationCode = -1;
  record->m_xscale = 1.0f;
  record->m_yscale = 1.0f;
  record->m_imageSpeed = 1.0f;
  record->m_imageIndex = 0;
  record->m_colour = 0xFFFFFFFFu;
  record->m_angle = 0;
  record->m_preCreateCode = -1;
  placed[count] = record;
  FreePlaced();
  m_ppPlaced = placed;
  m_placedCount = count + 1;
  m_fOwnsPlaced = true;
  if (!g_fFirstRoomAssigned && Room_IsFirst(this)) AddToCreationOrder(record->m_id);
  return record->m_id;
}

void CRoom::ClearPlacedInstances() { FreePlaced(); }
