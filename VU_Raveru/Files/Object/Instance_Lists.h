// The object table and the instance collections that variable access and
// with-statements search: the current room's active list, each object's
// instance list, the secondary instance array, the list of instances made
// this frame and the instance-id map.
#pragma once
#include <cstdint>

class CInstance;
class XevObjectBase;

// Object record flags.
constexpr uint32_t OBJECT_FLAG_MANAGED = 0x80;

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

class CObject {
 public:
  int32_t m_index = -1;
  char* m_pName = nullptr;  // own copy
  uint32_t m_flags = 0;
  int32_t m_parentIndex = -1;
  CObject* m_pParent = nullptr;
  // Instances of this object and of its descendants.
  InstanceSet m_instances;

  // Joins the instance to this object's list and its ancestors' lists.
  void AddInstance(CInstance* instance);
  // Leaves the lists of this object and its ancestors.
  void RemoveInstance(CInstance* instance);
  // Whether this object is the object of that index or descends from it.
  bool IsDescendantOf(int32_t objectIndex) const;
};

// Object table: count 0 and a new empty table (records are freed).
void Object_ResetTable();
// Enters an object record (replacing one of the same index); parents are
// linked whichever record is entered first.
CObject* Object_Add(int32_t index, const char* name, uint32_t flags, int32_t parentIndex);
// The record of an object index, or null (declared with CInstance too).
CObject* Object_Find(int32_t objectIndex);
// The record's name, or null.
const char* Object_FindName(int32_t objectIndex);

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

// Which lists an object search walks besides the object's own list.
constexpr uint32_t INSTLISTS_ARRAY = 0x1;
constexpr uint32_t INSTLISTS_CREATED = 0x2;
constexpr uint32_t INSTLISTS_ALL = INSTLISTS_ARRAY | INSTLISTS_CREATED;
// An instance found twice keeps the place of its later find (with-lists);
// without it, the place of its first find.
constexpr uint32_t INSTLISTS_KEEP_LATER = 0x4;

// The first present instance of the object or of a descendant: its own
// list, then the secondary array and the created list. Null when none.
CInstance* InstanceLists_FirstOfObject(int32_t objectIndex);
// Every present instance of the object or a descendant, each once: the
// object's own list, then the lists named by lists.
void InstanceLists_CollectObject(int32_t objectIndex, uint32_t lists, InstanceSet* out);
// Every present instance of the room's active list.
void InstanceLists_CollectRoom(InstanceSet* out);

// Drops an instance from the id map (when it is the mapped one), the room
// list, the secondary array and the created list.
void InstanceLists_Forget(CInstance* instance);
// Empties every list and the id map (the instances are not touched).
void InstanceLists_Reset();

// Iterates the instances a target id names: -1 self, -2 other, -3 all
// instances of the room, -5 the global object, below 100000 an object index
// (its instances and its descendants'), else an instance id.
class InstanceIterator {
 public:
  InstanceIterator() = default;
  ~InstanceIterator();
  InstanceIterator(const InstanceIterator&) = delete;
  InstanceIterator& operator=(const InstanceIterator&) = delete;

  // Deactivated instances are skipped unless includeDeactivated.
  void Begin(int32_t target, XevObjectBase* self, XevObjectBase* other, bool includeDeactivated);
  // The current object, or null at the end.
  XevObjectBase* Current() const;
  void Next();

 private:
  void Push(XevObjectBase* obj);

  XevObjectBase** m_pItems = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
  int32_t m_position = 0;
};
