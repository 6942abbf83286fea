#include "VU_Raveru/Files/Room/Room_Table.h"

#include <string.h>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kRoomTag = "Files/Room/Room_Table.cpp";

RoomRecord** s_ppRooms = nullptr;
const char** s_ppNames = nullptr;
int32_t s_roomCount = 0;
int32_t* s_pOrder = nullptr;
int32_t s_orderCount = 0;

void FreeRecord(RoomRecord* room) {
  if (!room) return;
  MemoryManager::Free(room->m_pName);
  MemoryManager::Free(room->m_pInstances);
  MemoryManager::Free(room);
}

// Takes an instance out of the room and every list; the collector frees it.
void DropInstance(CInstance* instance) {
  instance->m_instFlags |= INSTFLAG_DESTROYED;
  instance->m_instFlags &= ~INSTFLAG_ACTIVE;
  if (instance->m_pObject) instance->m_pObject->RemoveInstance(instance);
  InstanceLists_Forget(instance);
  GC_RemoveRoot(instance);
}
}  // namespace

void Room_ResetTable() {
  for (int32_t i = 0; i < s_roomCount; ++i) FreeRecord(s_ppRooms[i]);
  MemoryManager::Free(s_ppRooms);
  MemoryManager::Free(s_ppNames);
  MemoryManager::Free(s_pOrder);
  s_ppRooms = nullptr;
  s_ppNames = nullptr;
  s_pOrder = nullptr;
  s_roomCount = 0;
  s_orderCount = 0;
  Room_SetNameTable(nullptr, 0);
}

RoomRecord* Room_Add(int32_t index, const char* name, int32_t creationCode, bool persistent) {
  if (index < 0) return nullptr;
  if (index >= s_roomCount) {
    int32_t count = index + 1;
    s_ppRooms = static_cast<RoomRecord**>(
        MemoryManager::ReAlloc(s_ppRooms, static_cast<size_t>(count) * sizeof(RoomRecord*), kRoomTag, 49, true));
    s_ppNames = static_cast<const char**>(
        MemoryManager::ReAlloc(s_ppNames, static_cast<size_t>(count) * sizeof(char*), kRoomTag, 51, true));
    for (int32_t i = s_roomCount; i < count; ++i) {
      s_ppRooms[i] = nullptr;
      s_ppNames[i] = nullptr;
    }
    s_roomCount = count;
  }
  FreeRecord(s_ppRooms[index]);
  auto* room = static_cast<RoomRecord*>(MemoryManager::Alloc(sizeof(RoomRecord), kRoomTag, 60, true));
  room->m_index = index;
  room->m_pName = MemStrDup(name ? name : "");
  room->m_creationCode = creationCode;
  room->m_persistent = persistent;
  s_ppRooms[index] = room;
  s_ppNames[index] = room->m_pName;
  Room_SetNameTable(s_ppNames, s_roomCount);
  return room;
}

void Room_AddInstance(RoomRecord* room, int32_t id, int32_t objectIndex, float x, float y, int32_t creationCode,
                      int32_t preCreateCode) {
  if (!room) return;
  room->m_pInstances = static_cast<RoomInstanceRecord*>(MemoryManager::ReAlloc(
      room->m_pInstances, static_cast<size_t>(room->m_instanceCount + 1) * sizeof(RoomInstanceRecord), kRoomTag, 80,
      false));
  room->m_pInstances[room->m_instanceCount++] = {id, objectIndex, x, y, creationCode, preCreateCode};
}

RoomRecord* Room_GetByIndex(int32_t index) {
  if (index < 0 || index >= s_roomCount) return nullptr;
  return s_ppRooms[index];
}

bool Room_Exists(int32_t index) { return Room_GetByIndex(index) != nullptr; }

int32_t Room_GetCount() { return s_roomCount; }

void Room_SetOrder(const int32_t* order, int32_t count) {
  MemoryManager::Free(s_pOrder);
  s_pOrder = nullptr;
  s_orderCount = 0;
  if (!order || count <= 0) return;
  s_pOrder = static_cast<int32_t*>(
      MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(int32_t), kRoomTag, 103, false));
  memcpy(s_pOrder, order, static_cast<size_t>(count) * sizeof(int32_t));
  s_orderCount = count;
}

namespace {
// The order set here, else the data file's, else the rooms by index.
int32_t OrderEntry(bool last) {
  if (s_orderCount > 0) return s_pOrder[last ? s_orderCount - 1 : 0];
  if (g_GameHeader.m_roomOrderCount > 0 && g_GameHeader.m_pRoomOrder)
    return g_GameHeader.m_pRoomOrder[last ? g_GameHeader.m_roomOrderCount - 1 : 0];
  if (last) {
    for (int32_t i = s_roomCount - 1; i >= 0; --i)
      if (s_ppRooms[i]) return i;
  } else {
    for (int32_t i = 0; i < s_roomCount; ++i)
      if (s_ppRooms[i]) return i;
  }
  return -1;
}
}  // namespace

int32_t Room_GetFirst() { return OrderEntry(false); }
int32_t Room_GetLast() { return OrderEntry(true); }

// ---------------------------------------------------------------------------

CRoom::~CRoom() { Room_FreeCreationOrder(this); }

void CRoom::Clear() {
  Room_FreeCreationOrder(this);
  if (m_fCurrent)
    while (CInstance* instance = RoomList_First()) DropInstance(instance);
  for (int32_t i = 0; i < m_kept.m_count; ++i) DropInstance(m_kept.m_pItems[i]);
  m_kept.Clear();
}

void Room_Fill(CRoom* room, const RoomRecord* resource) {
  room->m_index = resource->m_index;
  room->m_persistent = resource->m_persistent;
  room->m_creationCode = resource->m_creationCode;
  Room_FreeCreationOrder(room);
  if (resource->m_instanceCount > 0)
    room->m_pCreationOrder = static_cast<int32_t*>(MemoryManager::Alloc(
        static_cast<size_t>(resource->m_instanceCount) * sizeof(int32_t), kRoomTag, 131, false));
  for (int32_t i = 0; i < resource->m_instanceCount; ++i) {
    const RoomInstanceRecord& r = resource->m_pInstances[i];
    // An id already in use (a persistent instance) is not made twice.
    if (InstanceIdMap_Find(r.m_id)) continue;
    auto* instance = new CInstance(r.m_x, r.m_y, r.m_id, r.m_objectIndex, true);
    instance->m_instFlags |= INSTFLAG_ACTIVE;
    GC_AddRoot(instance);
    RoomList_Add(instance);
    InstanceIdMap_Add(instance);
    room->m_pCreationOrder[room->m_creationCount++] = r.m_id;
  }
}

void Room_FreeCreationOrder(CRoom* room) {
  MemoryManager::Free(room->m_pCreationOrder);
  room->m_pCreationOrder = nullptr;
  room->m_creationCount = 0;
}
