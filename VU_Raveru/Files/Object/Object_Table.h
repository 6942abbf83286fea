// Objects: the object record with its event table, the object table, the
// OBJT chunk loader, parent links, inherited handlers and the widening of
// collision events to the descendants of the other object.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Platform/VariableMap.h"

class CCode;
class CInstance;

// Object record flags.
constexpr uint32_t OBJECT_FLAG_SOLID = 0x01;
constexpr uint32_t OBJECT_FLAG_VISIBLE = 0x02;
constexpr uint32_t OBJECT_FLAG_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_FLAG_HAS_COLLISION_EVENTS = 0x08;
constexpr uint32_t OBJECT_FLAG_COLLIDES = 0x10;
constexpr uint32_t OBJECT_FLAG_KEPT_IN_TREE = 0x20;
constexpr uint32_t OBJECT_FLAG_COLLISIONS_RESOLVED = 0x40;
constexpr uint32_t OBJECT_FLAG_MANAGED = 0x80;

// Event types.
constexpr int32_t EVENT_TYPE_CREATE = 0;
constexpr int32_t EVENT_TYPE_DESTROY = 1;
constexpr int32_t EVENT_TYPE_ALARM = 2;
constexpr int32_t EVENT_TYPE_STEP = 3;
constexpr int32_t EVENT_TYPE_COLLISION = 4;
constexpr int32_t EVENT_TYPE_KEYBOARD = 5;
constexpr int32_t EVENT_TYPE_MOUSE = 6;
constexpr int32_t EVENT_TYPE_OTHER = 7;
constexpr int32_t EVENT_TYPE_DRAW = 8;
constexpr int32_t EVENT_TYPE_KEY_PRESS = 9;
constexpr int32_t EVENT_TYPE_KEY_RELEASE = 10;
constexpr int32_t EVENT_TYPE_CLEAN_UP = 12;
constexpr int32_t EVENT_TYPE_GESTURE = 13;
constexpr int32_t EVENT_TYPE_PRE_CREATE = 14;

// (type << 32) | number, the number sign-extended.
inline int64_t Event_Key(int32_t type, int32_t number) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                              static_cast<uint64_t>(static_cast<int64_t>(number)));
}
inline int32_t Event_KeyType(int64_t key) { return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32); }
inline int32_t Event_KeyNumber(int64_t key) { return static_cast<int32_t>(static_cast<uint64_t>(key)); }

// Event keys: the upper half of key x 0x9E3779B97F4A7C55, plus 1, bit 31
// cleared.
struct CHashMapEventKeyHash {
  static int32_t Hash(int64_t key) {
    uint64_t product = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
    return static_cast<int32_t>((static_cast<uint32_t>(product >> 32) + 1u) & 0x7fffffffu);
  }
  static bool Equal(int64_t a, int64_t b) { return a == b; }
};

// A handler: shared by every object that inherits it (and by timeline
// moments).
class CEvent {
 public:
  CEvent(CCode* code, int32_t ownerObjectIndex) : m_pCode(code), m_ownerObjectIndex(ownerObjectIndex) {}
  ~CEvent();
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // Runs the code (argument_relative off meanwhile); the execution result.
  bool Execute(CInstance* self, CInstance* other);
  // Takes a code entry from the first action of an action list (count,
  // then action offsets) when code runs from the game file.
  void BindCode(const uint8_t* actionList, const uint8_t* fileStart, size_t fileSize);

  CCode* m_pCode;
  int32_t m_ownerObjectIndex;
};

// The builtin variable argument_relative.
extern bool g_fArgumentRelative;

// A doubly linked list of instances (nodes from the engine allocator).
struct ObjectInstanceNode {
  ObjectInstanceNode* m_pNext;
  ObjectInstanceNode* m_pPrev;
  CInstance* m_pInstance;
};
struct InstanceList {
  ObjectInstanceNode* m_pHead = nullptr;
  ObjectInstanceNode* m_pTail = nullptr;
  int32_t m_count = 0;

  void Append(CInstance* instance);
  // Removes the first node holding the instance; false when none does.
  bool Remove(const CInstance* instance);
  bool Contains(const CInstance* instance) const;
  void Clear();
};

typedef CHashMap<int32_t, class CObject*, CHashMapIntHash> CObjectChildMap;
typedef CHashMap<int64_t, CEvent*, CHashMapEventKeyHash> CEventTable;

class CObject {
 public:
  CObject();
  ~CObject();
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  // Back to the state of a new record (index kept); frees name, maps,
  // points and list nodes; events are not deleted.
  void Reset();
  // Fills the record from its OBJT record (version: the data format's).
  void LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize, int32_t version);

  // Deletes a handler this record made (forgetting it); others stay.
  void DeleteOwnedEvent(CEvent* handler);
  CEvent* FindEvent(int32_t type, int32_t number);
  bool HasEvent(int32_t type, int32_t number);
  void SetName(const char* text);
  void TakeName(char* text);
  void MarkCollisionTarget();
  void ResolveCollisionEvents();

  // Joins the own list and the family lists up to the root.
  void AddInstance(CInstance* instance);
  // Leaves the own list and the family lists up to the root.
  void RemoveInstance(CInstance* instance);
  // Whether this is that object or one of its descendants.
  bool IsDescendantOf(int32_t objectIndex) const;

  char* m_pName = nullptr;
  CObject* m_pParent = nullptr;
  CObjectChildMap* m_pChildren = nullptr;
  CEventTable* m_pEvents = nullptr;
  float* m_pPhysicsPoints = nullptr;  // x, y pairs
  bool m_fUsesPhysics = false;
  bool m_fSensor = false;
  bool m_fAwake = false;
  bool m_fKinematic = false;
  int32_t m_shapeKind = 0;
  int32_t m_collisionGroup = 0;
  float m_density = 0, m_restitution = 0, m_linearDamping = 0, m_angularDamping = 0, m_friction = 0;
  int32_t m_pointCount = 0;
  InstanceList m_ownInstances;
  InstanceList m_familyInstances;
  uint32_t m_flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLIDES;
  int32_t m_spriteIndex = -1;
  int32_t m_depth = 0;
  int32_t m_parentIndex = -1;
  int32_t m_maskIndex = -1;
  int32_t m_index = -1;
  // The handlers this record made; the event table also holds inherited
  // and widened ones of other records.
  std::vector<CEvent*> m_ownedEvents;
};

// Object count (indices including the internal object).
extern int32_t g_ObjectCount;
extern int32_t g_InternalObjectIndex;
// Some OBJT record had its managed word set.
extern bool g_fAnyObjectManaged;

// Empty table of 512 buckets, count 0 (records of an earlier table freed).
void Object_Init();
// Same as Object_Init (reset before the chunk walk).
void Object_ResetTable();
bool Object_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
bool OBJT_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart);
bool Object_Prepare();
void Object_Link();
void Object_FreeAll();
// Registers the OBJT loader with the data-file reader.
void Object_RegisterChunk();

CObject* Object_Find(int32_t objectIndex);
bool Object_Exists(int32_t objectIndex);
// Name, or null.
const char* Object_FindName(int32_t objectIndex);
int32_t Object_FindByName(const char* name);
void Object_CollectIndices(std::vector<int32_t>* out);
bool Object_IsDescendant(const CObject* object, int32_t ancestorIndex);
// Calls fn on every record in table order.
void Object_ForEach(void (*fn)(CObject* object, void* user), void* user);

// Enters a record built in code (tests and tools): reset state, name,
// flags and parent index; parents are linked whichever record comes first.
CObject* Object_Add(int32_t index, const char* name, uint32_t flags, int32_t parentIndex);
// Gives a record a handler (owned by the record) for (type, number).
CEvent* Object_AddEvent(CObject* object, int32_t type, int32_t number, CCode* code);
