// The instance collections that variable access, with-statements and the
// instance iterator search: the current room's active and deactivated
// lists, each object's family list (Object_Table), the secondary instance
// array, the list of instances made this frame, the instances whose object
// or activation changed this frame, and the instance-id map.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Object/Object_Table.h"

class CInstance;
class XevObjectBase;

// Instance flags that take an instance out of every search, and those that
// make a lookup by id reject it.
constexpr uint32_t INSTFLAGS_NOT_PRESENT = 0x100003;
constexpr uint32_t INSTFLAGS_LOOKUP_REJECT = 0x100001;

// A growable list of instance pointers.
struct InstanceSet {
  CInstance** m_pItems = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;

  InstanceSet() = default;
  ~InstanceSet();
  InstanceSet(const InstanceSet&) = delete;
  InstanceSet& operator=(const InstanceSet&) = delete;

  void Add(CInstance* instance);
  // Adds unless present; true when added.
  bool AddUnique(CInstance* instance);
  bool Contains(const CInstance* instance) const;
  // Removes one entry (order kept); false when absent.
  bool Remove(const CInstance* instance);
  void Clear();
};

// Instance tests.
bool Instance_IsPresent(const CInstance* instance);
// Whether the instance's object is objectIndex or one of its descendants.
bool Instance_IsOfObject(const CInstance* instance, int32_t objectIndex);

// Instance-id map (512 buckets).
void InstanceIdMap_Add(CInstance* instance);
void InstanceIdMap_Remove(CInstance* instance);
// The instance of an id, whatever its flags, or null.
CInstance* InstanceIdMap_Find(int32_t id);
int32_t InstanceIdMap_Count();
// The instance of an id unless it is flagged 0x100001.
CInstance* Instance_FindById(int32_t id);

// The current room's active instances (linked through the instances).
void RoomList_Add(CInstance* instance);
void RoomList_Remove(CInstance* instance);
CInstance* RoomList_First();
// The first present instance of the room.
CInstance* RoomList_FirstPresent();

// The secondary instance array and the list of instances made this frame.
void InstanceArray_Add(CInstance* instance);
void InstanceArray_Remove(CInstance* instance);
void InstanceCreated_Add(CInstance* instance);
void InstanceCreated_Remove(CInstance* instance);
void InstanceCreated_Clear();

// Which lists an object search walks besides the object's family list.
constexpr uint32_t INSTLISTS_ARRAY = 0x1;
constexpr uint32_t INSTLISTS_CREATED = 0x2;
constexpr uint32_t INSTLISTS_ALL = INSTLISTS_ARRAY | INSTLISTS_CREATED;
// An instance found twice keeps the place of its later find (with-lists);
// without it, the place of its first find.
constexpr uint32_t INSTLISTS_KEEP_LATER = 0x4;

// The first present instance of the object or of a descendant: its family
// list, then the secondary array and the created list. Null when none.
CInstance* InstanceLists_FirstOfObject(int32_t objectIndex);
// Every present instance of the object or a descendant, each once: the
// object's family list, then the lists named by lists.
void InstanceLists_CollectObject(int32_t objectIndex, uint32_t lists, InstanceSet* out);
// Every present instance of the room's active list.
void InstanceLists_CollectRoom(InstanceSet* out);

// Drops an instance from the id map (when it is the mapped one), the room
// list, the secondary array and the created list.
void InstanceLists_Forget(CInstance* instance);
// Empties every list and the id map (the instances are not touched).
void InstanceLists_Reset();

// The room's deactivated instances, in the order they were deactivated;
// members carry the instance flag in_deactivated_list (0x80000).
void RoomDeactivated_Add(CInstance* instance);
void RoomDeactivated_Remove(CInstance* instance);
const InstanceSet& RoomDeactivated_List();
// Instances whose object changed this frame (they rejoin their object's
// lists at the end of the frame), in the order of the changes.
void ChangedObject_Add(CInstance* instance);
const InstanceSet& ChangedObject_List();
void ChangedObject_Clear();
// Instances whose activation changed this step; each once.
void ActivatedInstances_Insert(CInstance* instance);
const InstanceSet& ActivatedInstances_List();
void ActivatedInstances_Clear();
