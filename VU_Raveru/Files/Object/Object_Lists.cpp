#include "VU_Raveru/Files/Object/Object_Lists.h"

#include <unordered_set>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
const char* const kListsTag = "VU_Raveru\\Files\\Object\\Object_Lists";
constexpr int32_t kTypes = 15;
constexpr int32_t kNumbers = 256;
constexpr int32_t kGrowStep = 5;

struct Cell {
  int32_t capacity;
  int32_t* items;
  int32_t count;
};
Cell s_cells[kTypes][kNumbers];
std::unordered_set<uint64_t>* s_pPairs = nullptr;

std::unordered_set<uint64_t>& Pairs() {
  if (!s_pPairs) s_pPairs = new std::unordered_set<uint64_t>();
  return *s_pPairs;
}

void Append(Cell& cell, int32_t index) {
  if (cell.count >= cell.capacity) {
    int32_t capacity = cell.capacity + kGrowStep;
    cell.items = static_cast<int32_t*>(MemoryManager::ReAlloc(
        cell.items, static_cast<size_t>(capacity) * sizeof(int32_t), kListsTag, __LINE__, false));
    cell.capacity = capacity;
  }
  cell.items[cell.count++] = index;
}

void ClearCounts(int32_t type) {
  for (Cell& cell : s_cells[type]) cell.count = 0;
}

// A handler with code, or for alarms any handler (its alarm must count
// down).
bool Listed(CObject* object, int32_t type, int32_t number) {
  CEvent* handler = object->FindEvent(type, number);
  if (!handler) return false;
  return type == EVENT_TYPE_ALARM || handler->m_pCode != nullptr;
}

template <typename F>
void ForEachCollisionEvent(CObject* object, F&& fn) {
  CEventTable* events = object->m_pEvents;
  for (int32_t i = 0; i < events->m_curSize; ++i) {
    const CEventTable::Element& e = events->m_elements[i];
    if (e.hash > 0 && Event_KeyType(e.k) == EVENT_TYPE_COLLISION) fn(Event_KeyNumber(e.k));
  }
}
}  // namespace

void ObjectLists_Build() {
  for (int32_t type : {EVENT_TYPE_CREATE, EVENT_TYPE_DESTROY, EVENT_TYPE_PRE_CREATE}) {
    ClearCounts(type);
    for (int32_t i = 0; i < g_ObjectCount; ++i) {
      CObject* object = Object_Find(i);
      CEvent* handler = object ? object->FindEvent(type, 0) : nullptr;
      if (handler && handler->m_pCode) Append(s_cells[type][0], i);
    }
  }
  static const struct {
    int32_t type;
    int32_t last;
  } kRanges[] = {{EVENT_TYPE_ALARM, 12},    {EVENT_TYPE_STEP, 16},      {EVENT_TYPE_KEYBOARD, 128},
                 {EVENT_TYPE_MOUSE, 128},   {EVENT_TYPE_OTHER, 128},    {EVENT_TYPE_DRAW, 77},
                 {EVENT_TYPE_KEY_PRESS, 128}, {EVENT_TYPE_KEY_RELEASE, 128}, {EVENT_TYPE_GESTURE, 128}};
  for (const auto& range : kRanges) {
    ClearCounts(range.type);
    for (int32_t n = 0; n <= range.last; ++n)
      for (int32_t i = 0; i < g_ObjectCount; ++i) {
        CObject* object = Object_Find(i);
        if (object && Listed(object, range.type, n)) Append(s_cells[range.type][n], i);
      }
  }
  ClearCounts(EVENT_TYPE_COLLISION);
  ObjectLists_CreateCollisionPairs();
}

void ObjectLists_CreateCollisionPairs() {
  int64_t start = Timer_GetMicroseconds();
  bool anyPhysics = false;
  for (int32_t i = 0; i < g_ObjectCount; ++i)
    if (CObject* object = Object_Find(i); object && object->m_fUsesPhysics) anyPhysics = true;
  const bool wanted = ((g_GameHeader.m_featureFlags >> 57) & 1) != 0 || g_fAnyObjectManaged || anyPhysics;
  Pairs().clear();
  int32_t withEvents = 0;
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    CObject* object = Object_Find(i);
    if (!object) continue;
    bool counted = false;
    ForEachCollisionEvent(object, [&](int32_t j) {
      object->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
      if (wanted && !counted) {
        counted = true;
        ++withEvents;
      }
      CObject* other = Object_Find(j);
      if (!other) return;
      other->m_flags |= OBJECT_FLAG_HAS_COLLISION_EVENTS;
      if (wanted) {
        uint64_t high = static_cast<uint32_t>(i > j ? i : j);
        uint64_t low = static_cast<uint32_t>(i > j ? j : i);
        Pairs().insert(high << 32 | low);
      }
    });
  }
  int64_t elapsed = Timer_GetMicroseconds() - start;
  g_pDebugConsole->Output(
      "CreateColPairs took %lfs %lld usecs for %d object types obj_col_numb=%d physobjcount=%d resizes %d final size "
      "%d\n",
      static_cast<double>(elapsed / 1000) / 1000.0, static_cast<long long>(elapsed), g_ObjectCount, 0, withEvents, 0,
      static_cast<int>(Pairs().size()));
}

void ObjectLists_Free() {
  for (auto& type : s_cells)
    for (Cell& cell : type) {
      if (cell.capacity) MemoryManager::Free(cell.items);
      cell = Cell{0, nullptr, 0};
    }
  if (s_pPairs) s_pPairs->clear();
}

const int32_t* ObjectLists_Get(int32_t type, int32_t number, int32_t* count) {
  if (type < 0 || type >= kTypes || number < 0 || number >= kNumbers || !s_cells[type][number].items) {
    *count = 0;
    return nullptr;
  }
  *count = s_cells[type][number].count;
  return s_cells[type][number].items;
}

bool ObjectLists_HasCollisionPair(int32_t a, int32_t b) {
  if (!s_pPairs) return false;
  uint64_t high = static_cast<uint32_t>(a > b ? a : b);
  uint64_t low = static_cast<uint32_t>(a > b ? b : a);
  return s_pPairs->count(high << 32 | low) != 0;
}

int32_t ObjectLists_CollisionPairCount() { return s_pPairs ? static_cast<int32_t>(s_pPairs->size()) : 0; }
