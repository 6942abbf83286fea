#include "VU_Raveru/Files/Object/Object_Table.h"

#include <cstring>
#include <new>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/Hash.h"
#include "VU_Raveru/Platform/MemoryManager.h"

int32_t g_ObjectCount = 0;
int32_t g_InternalObjectIndex = 0;
bool g_fAnyObjectManaged = false;
bool g_fArgumentRelative = false;

namespace {
const char* const kObjectTag = "VU_Raveru\\Files\\Object\\Object_Table";
constexpr char kInternalName[] = "__XevInternalObject__";
constexpr int32_t kObjectLimit = 100000;

Hash* s_pObjects = nullptr;  // object index -> CObject, 512 buckets

uint32_t Word(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t Int(const uint8_t* p) { return static_cast<int32_t>(Word(p)); }
float Float(const uint8_t* p) {
  uint32_t w = Word(p);
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// The file image being read, for bounds checks.
struct FileView {
  const uint8_t* start;
  size_t size;
  bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
  const char* Text(uint32_t offset) const {
    if (offset == 0 || offset >= size) return nullptr;
    const void* end = std::memchr(start + offset, 0, size - offset);
    return end ? reinterpret_cast<const char*>(start + offset) : nullptr;
  }
};

size_t FileSizeFor(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize != 0) return g_GameCode.m_fileSize;
  return static_cast<size_t>(chunk - fileStart) + size;
}

void FreeRecord(CObject* object) {
  object->~CObject();
  MemoryManager::Free(object);
}

CObject* NewRecord(int32_t index) {
  void* memory = MemoryManager::Alloc(sizeof(CObject), kObjectTag, __LINE__, true);
  CObject* object = new (memory) CObject();
  object->m_index = index;
  return object;
}

// Inserts (4, child) for every child of x (and on down) that the object
// lacks; a present key keeps its subtree out.
void WidenCollision(CObject* object, CEvent* handler, CObject* x) {
  CObjectChildMap* children = x->m_pChildren;
  for (int32_t i = 0; i < children->m_curSize; ++i) {
    if (children->m_elements[i].hash <= 0) continue;
    CObject* child = children->m_elements[i].v;
    if (!child) continue;
    int64_t key = Event_Key(EVENT_TYPE_COLLISION, child->m_index);
    if (object->m_pEvents->Find(key)) continue;
    object->m_pEvents->Insert(key, handler);
    WidenCollision(object, handler, child);
  }
}

// Whether making parent the parent of object would close a loop.
bool MakesCycle(const CObject* object, const CObject* parent) {
  for (const CObject* p = parent; p; p = p->m_pParent)
    if (p == object) return true;
  return false;
}
}  // namespace

// ---------------------------------------------------------------------------
// Instance lists

void InstanceList::Append(CInstance* instance) {
  auto* node = static_cast<ObjectInstanceNode*>(MemoryManager::Alloc(sizeof(ObjectInstanceNode), kObjectTag, __LINE__, true));
  node->m_pInstance = instance;
  node->m_pNext = nullptr;
  node->m_pPrev = m_pTail;
  if (m_pTail)
    m_pTail->m_pNext = node;
  else
    m_pHead = node;
  m_pTail = node;
  ++m_count;
}

bool InstanceList::Remove(const CInstance* instance) {
  for (ObjectInstanceNode* n = m_pHead; n; n = n->m_pNext) {
    if (n->m_pInstance != instance) continue;
    if (n->m_pPrev)
      n->m_pPrev->m_pNext = n->m_pNext;
    else
      m_pHead = n->m_pNext;
    if (n->m_pNext)
      n->m_pNext->m_pPrev = n->m_pPrev;
    else
      m_pTail = n->m_pPrev;
    MemoryManager::Free(n);
    --m_count;
    return true;
  }
  return false;
}

bool InstanceList::Contains(const CInstance* instance) const {
  for (ObjectInstanceNode* n = m_pHead; n; n = n->m_pNext)
    if (n->m_pInstance == instance) return true;
  return false;
}

void InstanceList::Clear() {
  ObjectInstanceNode* n = m_pHead;
  while (n) {
    ObjectInstanceNode* next = n->m_pNext;
    MemoryManager::Free(n);
    n = next;
  }
  m_pHead = m_pTail = nullptr;
  m_count = 0;
}

// ---------------------------------------------------------------------------
// Events

CEvent::~CEvent() { delete m_pCode; }

bool CEvent::Execute(CInstance* self, CInstance* other) {
  bool saved = g_fArgumentRelative;
  g_fArgumentRelative = false;
  bool ok = true;
  if (m_pCode) {
    RValue result;
    RValue_InitUndefined(&result);
    result.flags = 0;
    try {
      ok = Code_ExecuteOrReport(self, other, m_pCode, &result, 1);
    } catch (...) {
      RValue_Destroy(&result);
      g_fArgumentRelative = saved;
      throw;
    }
    RValue_Destroy(&result);
  }
  g_fArgumentRelative = saved;
  return ok;
}

void CEvent::BindCode(const uint8_t* actionList, const uint8_t* fileStart, size_t fileSize) {
  FileView file{fileStart, fileSize};
  if (!actionList || !file.Has(static_cast<uint64_t>(actionList - fileStart), 4)) return;
  if (Int(actionList) <= 0) return;
  if (!file.Has(static_cast<uint64_t>(actionList - fileStart) + 4, 4)) return;
  uint32_t action = Word(actionList + 4);
  if (action == 0 || !file.Has(action, 36)) return;
  int32_t codeIndex = Int(fileStart + action + 32);
  if (codeIndex == -1) return;
  if (!g_GameCode.m_fHasCode && !g_fCompiledCode) return;
  m_pCode = new CCode(codeIndex);
}

// ---------------------------------------------------------------------------
// Object records

CObject::CObject() {
  m_pChildren = new CObjectChildMap(4);
  m_pEvents = new CEventTable(8);
}

CObject::~CObject() {
  // Instances must not keep a record that goes away.
  for (ObjectInstanceNode* n = m_ownInstances.m_pHead; n; n = n->m_pNext)
    if (n->m_pInstance && n->m_pInstance->m_pObject == this) n->m_pInstance->m_pObject = nullptr;
  // Only the handlers this record made: the table also holds inherited
  // ones, whose records may be gone already.
  for (CEvent* e : m_ownedEvents) delete e;
  m_ownedEvents.clear();
  Reset();
  delete m_pChildren;
  delete m_pEvents;
}

void CObject::Reset() {
  if (m_pName) MemoryManager::Free(m_pName);
  m_pName = nullptr;
  m_pParent = nullptr;
  if (m_pPhysicsPoints) MemoryManager::Free(m_pPhysicsPoints);
  m_pPhysicsPoints = nullptr;
  m_pointCount = 0;
  m_fUsesPhysics = m_fSensor = m_fAwake = m_fKinematic = false;
  m_shapeKind = m_collisionGroup = 0;
  m_density = m_restitution = m_linearDamping = m_angularDamping = m_friction = 0;
  m_ownInstances.Clear();
  m_familyInstances.Clear();
  m_flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLIDES;
  m_spriteIndex = -1;
  m_depth = 0;
  m_parentIndex = -1;
  m_maskIndex = -1;
  m_pChildren->Init(4);
  m_pEvents->Init(8);
}

void CObject::LoadFromRecord(const uint8_t* record, const uint8_t* fileStart, size_t fileSize, int32_t version) {
  FileView file{fileStart, fileSize};
  const uint64_t at = static_cast<uint64_t>(record - fileStart);
  Reset();
  uint32_t sprite = Word(record + 4);
  m_spriteIndex = (sprite & 0x70000000u) == 0 ? static_cast<int32_t>(sprite & 0x7fffffffu) : static_cast<int32_t>(sprite);
  auto setFlag = [this](uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); };
  setFlag(OBJECT_FLAG_VISIBLE, Word(record + 8) != 0);
  setFlag(OBJECT_FLAG_MANAGED, Word(record + 12) != 0);
  if (Word(record + 12) != 0) g_fAnyObjectManaged = true;
  setFlag(OBJECT_FLAG_SOLID, Word(record + 16) != 0);
  m_depth = Int(record + 20);
  setFlag(OBJECT_FLAG_PERSISTENT, Word(record + 24) != 0);
  m_parentIndex = Int(record + 28);
  m_maskIndex = Int(record + 32);

  uint64_t events = at + 36;
  if (version >= 6) {
    if (!file.Has(at, 72)) return;
    m_fUsesPhysics = Word(record + 36) != 0;
    m_fSensor = Word(record + 40) != 0;
    m_shapeKind = Int(record + 44);
    m_density = Float(record + 48);
    m_restitution = Float(record + 52);
    m_collisionGroup = Int(record + 56);
    m_linearDamping = Float(record + 60);
    m_angularDamping = Float(record + 64);
    int32_t count = Int(record + 68);
    uint64_t points = at + 72;
    if (version >= 9) {
      if (!file.Has(at, 84)) return;
      m_friction = Float(record + 72);
      m_fAwake = Word(record + 76) != 0;
      m_fKinematic = Word(record + 80) != 0;
      points = at + 84;
    } else {
      m_friction = 0.2f;
      m_fAwake = true;
      m_fKinematic = false;
    }
    // A count that does not fit the file reads no points.
    if (count < 0 || !file.Has(points, static_cast<uint64_t>(count) * 8)) count = 0;
    m_pointCount = count;
    if (count > 0) {
      m_pPhysicsPoints = static_cast<float*>(
          MemoryManager::Alloc(static_cast<size_t>(count) * 2 * sizeof(float), kObjectTag, __LINE__, false));
      for (int32_t i = 0; i < count * 2; ++i) m_pPhysicsPoints[i] = Float(fileStart + points + 4 * i);
    }
    events = points + static_cast<uint64_t>(count) * 8;
  }

  if (!file.Has(events, 4)) return;
  int32_t types = Int(fileStart + events);
  if (types < 0 || !file.Has(events + 4, static_cast<uint64_t>(types) * 4)) return;
  for (int32_t t = 0; t < types; ++t) {
    uint32_t list = Word(fileStart + events + 4 + 4 * static_cast<uint64_t>(t));
    if (list == 0 || !file.Has(list, 4)) continue;
    int32_t count = Int(fileStart + list);
    if (count < 0 || !file.Has(static_cast<uint64_t>(list) + 4, static_cast<uint64_t>(count) * 4)) continue;
    for (int32_t e = 0; e < count; ++e) {
      uint32_t eventAt = Word(fileStart + list + 4 + 4 * static_cast<uint64_t>(e));
      if (eventAt == 0 || !file.Has(eventAt, 8)) continue;
      int32_t number = Int(fileStart + eventAt);
      CEvent* handler = new CEvent(nullptr, m_index);
      handler->BindCode(fileStart + eventAt + 4, fileStart, fileSize);
      int64_t key = Event_Key(t, number);
      if (CEvent** old = m_pEvents->Find(key)) DeleteOwnedEvent(*old);  // the later record wins
      m_pEvents->Insert(key, handler);
      m_ownedEvents.push_back(handler);
    }
  }
}

void CObject::DeleteOwnedEvent(CEvent* handler) {
  for (size_t i = 0; i < m_ownedEvents.size(); ++i) {
    if (m_ownedEvents[i] != handler) continue;
    m_ownedEvents.erase(m_ownedEvents.begin() + static_cast<std::ptrdiff_t>(i));
    delete handler;
    return;
  }
}

CEvent* CObject::FindEvent(int32_t type, int32_t number) {
  CEvent** found = m_pEvents->Find(Event_Key(type, number));
  return found ? *found : nullptr;
}

bool CObject::HasEvent(int32_t type, int32_t number) { return m_pEvents->Find(Event_Key(type, number)) != nullptr; }

void CObject::SetName(const char* text) {
  if (m_pName) MemoryManager::Free(m_pName);
  m_pName = text && *text ? String_Duplicate(text) : nullptr;
}

void CObject::TakeName(char* text) {
  if (m_pName) MemoryManager::Free(m_pName);
  m_pName = text;
}

void CObject::MarkCollisionTarget() {
  if (m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE)) return;
  m_flags |= OBJECT_FLAG_KEPT_IN_TREE;
  for (int32_t i = 0; i < m_pChildren->m_curSize; ++i)
    if (m_pChildren->m_elements[i].hash > 0 && m_pChildren->m_elements[i].v)
      m_pChildren->m_elements[i].v->MarkCollisionTarget();
}

void CObject::ResolveCollisionEvents() {
  if (m_flags & OBJECT_FLAG_COLLISIONS_RESOLVED) return;
  if (m_pParent && !(m_pParent->m_flags & OBJECT_FLAG_COLLISIONS_RESOLVED)) m_pParent->ResolveCollisionEvents();

  struct Pair {
    CEvent* handler;
    CObject* other;
  };
  std::vector<Pair> pairs;
  for (int32_t i = 0; i < m_pEvents->m_curSize; ++i) {
    CEventTable::Element& e = m_pEvents->m_elements[i];
    if (e.hash <= 0 || Event_KeyType(e.k) != EVENT_TYPE_COLLISION) continue;
    CObject* x = Object_Find(Event_KeyNumber(e.k));
    if (x && x->m_pChildren->m_numUsed > 0) pairs.push_back({e.v, x});
  }
  for (const Pair& p : pairs) WidenCollision(this, p.handler, p.other);

  if (!m_pParent) {
    m_flags |= OBJECT_FLAG_COLLISIONS_RESOLVED;
    return;
  }
  CEventTable* parentEvents = m_pParent->m_pEvents;
  for (int32_t i = 0; i < parentEvents->m_curSize; ++i) {
    CEventTable::Element& e = parentEvents->m_elements[i];
    if (e.hash <= 0 || Event_KeyType(e.k) != EVENT_TYPE_COLLISION) continue;
    if (!Object_Find(Event_KeyNumber(e.k)) || m_pEvents->Find(e.k)) continue;
    m_pEvents->Insert(e.k, e.v);
  }
  m_flags |= OBJECT_FLAG_COLLISIONS_RESOLVED;
}

void CObject::AddInstance(CInstance* instance) {
  m_ownInstances.Append(instance);
  for (CObject* o = this; o; o = o->m_pParent) o->m_familyInstances.Append(instance);
}

void CObject::RemoveInstance(CInstance* instance) {
  m_ownInstances.Remove(instance);
  for (CObject* o = this; o; o = o->m_pParent) o->m_familyInstances.Remove(instance);
}

bool CObject::IsDescendantOf(int32_t objectIndex) const {
  for (const CObject* o = this; o; o = o->m_pParent)
    if (o->m_index == objectIndex) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The object table

void Object_Init() {
  if (s_pObjects) {
    // The internal object first, then every other record.
    s_pObjects->ForEach([](int32_t, void* value) { FreeRecord(static_cast<CObject*>(value)); });
    delete s_pObjects;
  }
  s_pObjects = new Hash(512);
  ObjectLists_Free();
  g_ObjectCount = 0;
  g_InternalObjectIndex = 0;
  g_fAnyObjectManaged = false;
}

void Object_ResetTable() { Object_Init(); }

void Object_FreeAll() {
  if (!s_pObjects) {
    g_ObjectCount = 0;
    g_InternalObjectIndex = 0;
    return;
  }
  ObjectLists_Free();
  if (CObject* internal = Object_Find(g_InternalObjectIndex);
      internal && internal->m_pName && std::strncmp(internal->m_pName, kInternalName, sizeof kInternalName - 1) == 0) {
    s_pObjects->Remove(g_InternalObjectIndex);
    FreeRecord(internal);
  }
  g_InternalObjectIndex = 0;
  g_ObjectCount = 0;
  s_pObjects->ForEach([](int32_t, void* value) { FreeRecord(static_cast<CObject*>(value)); });
  delete s_pObjects;
  s_pObjects = nullptr;
}

bool Object_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  if (!s_pObjects) Object_Init();
  if (size < 4) return false;
  const size_t fileSize = FileSizeFor(chunk, size, fileStart);
  FileView file{fileStart, fileSize};
  int32_t count = Int(chunk);
  if (count < 0 || static_cast<uint64_t>(count) > (size - 4) / 4) return false;
  g_ObjectCount = count;
  const int32_t version = g_GameHeader.m_version;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t at = Word(chunk + 4 + 4 * static_cast<size_t>(i));
    if (at == 0) continue;
    // A record cut off by the end of the file is corrupt.
    if (!file.Has(at, 36)) return false;
    CObject* object = NewRecord(i);
    object->LoadFromRecord(fileStart + at, fileStart, fileSize, version);
    object->SetName(file.Text(Word(fileStart + at)));
    s_pObjects->Insert(i, object);
  }
  Object_Link();

  CObject* internal = NewRecord(count);
  char name[64];
  snprintf(name, sizeof name, "%s%d", kInternalName, count);
  internal->TakeName(String_Duplicate(name));
  s_pObjects->Insert(count, internal);
  g_InternalObjectIndex = count;
  g_ObjectCount = count + 1;
  return true;
}

bool OBJT_Load(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  return Object_Load(chunk, size, fileStart);
}

bool Object_Prepare() { return true; }

void Object_Link() {
  if (!s_pObjects) return;
  s_pObjects->ForEach([](int32_t, void* value) {
    auto* object = static_cast<CObject*>(value);
    if (static_cast<uint32_t>(object->m_parentIndex) > 99999u) return;
    CObject* parent = Object_Find(object->m_parentIndex);
    // A parent that leads back to the object would make endless chains.
    if (!parent || MakesCycle(object, parent)) return;
    object->m_pParent = parent;
    parent->m_pChildren->Insert(object->m_index, object);
  });
  int64_t start = Timer_GetMicroseconds();
  s_pObjects->ForEach([](int32_t, void* value) {
    auto* object = static_cast<CObject*>(value);
    if (object->m_parentIndex < 0) return;
    for (CObject* a = object->m_pParent; a; a = a->m_pParent) {
      CEventTable* events = a->m_pEvents;
      for (int32_t i = 0; i < events->m_curSize; ++i) {
        CEventTable::Element& e = events->m_elements[i];
        if (e.hash > 0 && !object->m_pEvents->Find(e.k)) object->m_pEvents->Insert(e.k, e.v);
      }
    }
  });
  s_pObjects->ForEach([](int32_t, void* value) { static_cast<CObject*>(value)->ResolveCollisionEvents(); });
  int64_t end = Timer_GetMicroseconds();
  g_pDebugConsole->Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(end - start));
}

CObject* Object_Find(int32_t objectIndex) {
  if (!s_pObjects) return nullptr;
  return static_cast<CObject*>(s_pObjects->Find(objectIndex));
}

bool Object_Exists(int32_t objectIndex) { return Object_Find(objectIndex) != nullptr; }

const char* Object_FindName(int32_t objectIndex) {
  CObject* object = Object_Find(objectIndex);
  return object ? object->m_pName : nullptr;
}

int32_t Object_FindByName(const char* name) {
  if (!s_pObjects || !name) return -1;
  int32_t found = -1;
  s_pObjects->ForEach([&](int32_t, void* value) {
    auto* object = static_cast<CObject*>(value);
    if (found < 0 && object->m_pName && std::strcmp(object->m_pName, name) == 0) found = object->m_index;
  });
  return found;
}

void Object_CollectIndices(std::vector<int32_t>* out) {
  if (!s_pObjects) return;
  s_pObjects->ForEach([out](int32_t, void* value) {
    auto* object = static_cast<CObject*>(value);
    if (object->m_pName && std::strncmp(object->m_pName, kInternalName, sizeof kInternalName - 1) != 0)
      out->push_back(object->m_index);
  });
}

bool Object_IsDescendant(const CObject* object, int32_t ancestorIndex) {
  if (!object) return false;
  // Bounded by the object count: a loop of parent indices ends the walk.
  int32_t steps = g_ObjectCount + 1;
  for (int32_t index = object->m_parentIndex; index >= 0 && steps-- > 0;) {
    if (index == ancestorIndex) return true;
    CObject* parent = Object_Find(index);
    if (!parent) return false;
    index = parent->m_parentIndex;
  }
  return false;
}

void Object_ForEach(void (*fn)(CObject* object, void* user), void* user) {
  if (!s_pObjects) return;
  s_pObjects->ForEach([fn, user](int32_t, void* value) { fn(static_cast<CObject*>(value), user); });
}

CObject* Object_Add(int32_t index, const char* name, uint32_t flags, int32_t parentIndex) {
  if (!s_pObjects) Object_Init();
  CObject* object = Object_Find(index);
  if (!object) {
    object = NewRecord(index);
    s_pObjects->Insert(index, object);
    if (index >= g_ObjectCount) g_ObjectCount = index + 1;
  }
  object->SetName(name);
  object->m_flags = flags;
  if (object->m_pParent) object->m_pParent->m_pChildren->Remove(object->m_index);
  object->m_parentIndex = parentIndex;
  object->m_pParent = nullptr;
  if (static_cast<uint32_t>(parentIndex) < static_cast<uint32_t>(kObjectLimit)) {
    CObject* parent = Object_Find(parentIndex);
    if (parent && !MakesCycle(object, parent)) {
      object->m_pParent = parent;
      parent->m_pChildren->Insert(index, object);
    }
  }
  s_pObjects->ForEach([object](int32_t, void* value) {
    auto* child = static_cast<CObject*>(value);
    if (child == object || child->m_pParent || child->m_parentIndex != object->m_index) return;
    if (MakesCycle(child, object)) return;
    child->m_pParent = object;
    object->m_pChildren->Insert(child->m_index, child);
  });
  return object;
}

CEvent* Object_AddEvent(CObject* object, int32_t type, int32_t number, CCode* code) {
  if (!object) return nullptr;
  int64_t key = Event_Key(type, number);
  CEvent** old = object->m_pEvents->Find(key);
  if (old && *old) object->DeleteOwnedEvent(*old);
  auto* handler = new CEvent(code, object->m_index);
  object->m_pEvents->Insert(key, handler);
  object->m_ownedEvents.push_back(handler);
  return handler;
}

void Object_RegisterChunk() {
  GameData_RegisterChunkLoader("OBJT", OBJT_Load, Object_Init, nullptr);
  EventDispatch_InstallHooks();
}
