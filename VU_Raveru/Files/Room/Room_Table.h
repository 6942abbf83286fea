// The room table: one record per room index (name, creation code, the
// instances the room editor placed), the room order, and the run-time copy
// of a room (CRoom). Least form: what the room driver needs until the
// rooms, layers and views come.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Object/Instance_Lists.h"

// An instance placed in the room editor.
struct RoomInstanceRecord {
  int32_t m_id;
  int32_t m_objectIndex;
  float m_x;
  float m_y;
  int32_t m_creationCode;   // code index or -1
  int32_t m_preCreateCode;  // code index or -1
};

// The room resource.
struct RoomRecord {
  int32_t m_index;
  char* m_pName;
  int32_t m_creationCode;  // code index or -1
  bool m_persistent;
  RoomInstanceRecord* m_pInstances;
  int32_t m_instanceCount;
};

// Frees every room of the table and the room order.
void Room_ResetTable();
// Enters a room (replacing one of the same index); its name joins the room
// names.
RoomRecord* Room_Add(int32_t index, const char* name, int32_t creationCode, bool persistent);
void Room_AddInstance(RoomRecord* room, int32_t id, int32_t objectIndex, float x, float y, int32_t creationCode,
                      int32_t preCreateCode);
// The room resource of an index, or null.
RoomRecord* Room_GetByIndex(int32_t index);
bool Room_Exists(int32_t index);
// Slots of the table (highest index + 1).
int32_t Room_GetCount();
// Sets the room order (none: the data file's order, or else the rooms by
// index).
void Room_SetOrder(const int32_t* order, int32_t count);
// First and last entry of the room order (-1 when there is no room).
int32_t Room_GetFirst();
int32_t Room_GetLast();

// The run-time copy of a room.
class CRoom {
 public:
  CRoom() = default;
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;

  // Tears the copy down: its instances (the room list's too while it is
  // current) leave every list and are left to the collector.
  void Clear();

  int32_t m_index = -1;
  bool m_persistent = false;
  bool m_fCurrent = false;
  int32_t m_creationCode = -1;
  // Instance ids in creation order (only while the room is being started).
  int32_t* m_pCreationOrder = nullptr;
  int32_t m_creationCount = 0;
  // Instances of a persistent room while another room is current.
  InstanceSet m_kept;
};

// Fills a copy from its resource: the instances are made, join their
// objects, the room list and the id map, and are listed in creation order.
void Room_Fill(CRoom* room, const RoomRecord* resource);
// Frees the creation order.
void Room_FreeCreationOrder(CRoom* room);
