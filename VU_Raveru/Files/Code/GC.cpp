#include "VU_Raveru/Files/Code/GC.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"

GCGeneration g_GCGenerations[GC_NUM_GENERATIONS];

int32_t g_GCEpoch = 1;
int32_t g_GCState = 0;
int32_t g_GCCollectedGeneration = 0;
int32_t g_GCMarkLimit = 5;
bool g_GCForce = true;
int32_t g_GCNewObjectGeneration = 0;
bool g_GCEnabled = true;
int32_t g_GCMarkedThisPass = 0;

int64_t g_GCLastPassDuration = 0;

bool g_GCFramePacingActive = false;
int64_t g_GCTimeLeftInFrame = 0;
int64_t g_GCPreviousFrameTail = 0;

bool g_GCRoomActive = false;
XevObjectBase* g_pLayerScriptInstance = nullptr;
XevObjectBase* g_pCameraManagerObject = nullptr;
XevObjectBase* g_pDebuggerInstance = nullptr;
void (*g_pGCStackRootsHook)(GCGeneration* generation) = nullptr;

DeferredFreeList g_DeferredFreeList;
XevObjectBase** g_pGCFreeBatch = nullptr;
int32_t g_GCFreeBatchCount = 0;
int32_t g_GCFreeBatchCapacity = 0;

int64_t g_GCFrameStartTime = 0;
int64_t g_GCTimeSinceFrameStart = 0;

namespace {
const char* const kGCTag = "VU_Raveru\\Files\\Code\\Code_GC";

struct MarkEntry {
  XevObjectBase* obj;
  uint8_t kind;
  uint8_t forced;
};

MarkEntry* g_pMarkQueue = nullptr;
uint32_t g_markQueueCount = 0;
uint32_t g_markQueueCapacity = 0;
uint32_t g_resumeIndex = 0;

uint32_t* g_pMarkBitmap = nullptr;
int32_t g_markBitmapWords = 0;

XevObjectBase** g_pDeadList = nullptr;
int32_t g_deadCount = 0;
int32_t g_deadCapacity = 0;

XevObjectBase** g_pRootStack = nullptr;
int32_t g_rootDepth = 0;
int32_t g_rootCapacity = 0;

int32_t g_sweepStart = 0;
int32_t g_sweepEnd = 0;
int32_t g_passMaxAge = 0;
int64_t g_passStartTime = 0;
float g_sliceSize = 0.0f;
int32_t g_recordedObjectCount = -1;

template <typename T>
void GrowArray(T*& items, int32_t& capacity, int32_t needed, int line) {
  if (needed <= capacity) return;
  int32_t cap = capacity ? capacity : 1;
  while (cap < needed) cap *= 2;
  items = static_cast<T*>(MemoryManager::ReAlloc(items, static_cast<size_t>(cap) * sizeof(T), kGCTag, line, false));
  capacity = cap;
}

// Marking and freeing walk objects, their variable maps, the maps' entry
// arrays and the value slots: four separate blocks an object, scattered
// over the heap. The walks ask for each level a few steps before they
// reach it, so that the loads overlap instead of waiting one by one.
constexpr uint32_t kFetchObject = 16, kFetchMap = 12, kFetchEntries = 8, kFetchSlots = 4;

// Marking reads an object's first 64 bytes; freeing writes the rest too.
inline void FetchObject(const XevObjectBase* obj) { __builtin_prefetch(obj, 1); }
inline void FetchWholeObject(const XevObjectBase* obj) {
  __builtin_prefetch(obj, 1);
  __builtin_prefetch(reinterpret_cast<const char*>(obj) + 64, 1);
}
// A map's first entries lie in its own block, right behind it.
inline void FetchMap(const XevObjectBase* obj) {
  const char* map = reinterpret_cast<const char*>(obj->m_pVars);
  if (!map) return;
  __builtin_prefetch(map);
  __builtin_prefetch(map + 64);
  __builtin_prefetch(map + 128);
}
inline void FetchEntries(const XevObjectBase* obj) {
  const CVariableMap* map = obj->m_pVars;
  if (!map || map->m_elements == reinterpret_cast<const CVariableMap::Element*>(map + 1)) return;
  __builtin_prefetch(map->m_elements);
  if (map->m_curSize > 4) __builtin_prefetch(map->m_elements + 4);
}
inline void FetchSlots(const XevObjectBase* obj) {
  const CVariableMap* map = obj->m_pVars;
  if (!map || map->m_curSize > 16) return;
  int32_t left = map->m_numUsed;
  for (int32_t i = 0; i < map->m_curSize && left > 0; ++i) {
    if (map->m_elements[i].m_hash <= 0) continue;
    __builtin_prefetch(map->m_elements[i].m_pValue, 1);
    --left;
  }
}

void PushMarkEntry(XevObjectBase* obj, bool forced) {
  if (g_markQueueCount == g_markQueueCapacity) {
    uint32_t cap = g_markQueueCapacity ? g_markQueueCapacity * 2 : 1;
    g_pMarkQueue =
        static_cast<MarkEntry*>(MemoryManager::ReAlloc(g_pMarkQueue, cap * sizeof(MarkEntry), kGCTag, 80, false));
    g_markQueueCapacity = cap;
  }
  obj->m_flags |= OBJFLAG_QUEUED;
  g_pMarkQueue[g_markQueueCount++] = MarkEntry{obj, 0, static_cast<uint8_t>(forced ? 1 : 0)};
}

bool MarkedThisPass(const XevObjectBase* obj) { return obj->m_markEpoch == g_GCEpoch; }

// Appends a root (forced) unless it is queued or marked already.
void AppendRoot(XevObjectBase* obj) {
  if (!obj || (obj->m_flags & OBJFLAG_QUEUED) || MarkedThisPass(obj)) return;
  PushMarkEntry(obj, true);
}

void SizeMarkBitmap(bool clearAll) {
  int32_t words = (g_GCObjectTable.m_capacity + 31) / 32;
  if (words > g_markBitmapWords) {
    g_pMarkBitmap = static_cast<uint32_t*>(
        MemoryManager::ReAlloc(g_pMarkBitmap, static_cast<size_t>(words) * sizeof(uint32_t), kGCTag, 120, true));
    memset(g_pMarkBitmap + g_markBitmapWords, 0, static_cast<size_t>(words - g_markBitmapWords) * sizeof(uint32_t));
    g_markBitmapWords = words;
  }
  if (clearAll && g_pMarkBitmap) memset(g_pMarkBitmap, 0, static_cast<size_t>(g_markBitmapWords) * sizeof(uint32_t));
}

template <typename Map>
void SwapMaps(Map& a, Map& b) {
  std::swap(a.m_curSize, b.m_curSize);
  std::swap(a.m_numUsed, b.m_numUsed);
  std::swap(a.m_curMask, b.m_curMask);
  std::swap(a.m_growThreshold, b.m_growThreshold);
  std::swap(a.m_elements, b.m_elements);
  std::swap(a.m_replaceCallback, b.m_replaceCallback);
  std::swap(a.m_longestProbe, b.m_longestProbe);
  std::swap(a.m_lowThreshold, b.m_lowThreshold);
}

void MoveSlot(XevObjectBase* obj, int32_t to) {
  GCObjectTable& t = g_GCObjectTable;
  int32_t from = obj->m_slot;
  t.m_pObjects[to] = obj;
  t.m_pObjects[from] = nullptr;
  t.m_pBitmap[to >> 5] |= 1u << (to & 31);
  t.m_pBitmap[from >> 5] &= ~(1u << (from & 31));
  if ((from >> 5) < g_markBitmapWords && (g_pMarkBitmap[from >> 5] >> (from & 31)) & 1) {
    g_pMarkBitmap[from >> 5] &= ~(1u << (from & 31));
    g_pMarkBitmap[to >> 5] |= 1u << (to & 31);
  }
  obj->m_slot = to;
}

// Promotion and compaction of the slots of generations 0..P.
void PromoteAndCompact(int32_t g, int32_t P, int32_t firstDeadSlot) {
  GCObjectTable& t = g_GCObjectTable;
  int32_t lowest = 2147483647, highest = -1;
  for (int32_t k = 0; k <= P; ++k) {
    lowest = std::min(lowest, g_GCGenerations[k].m_lowestSlot);
    highest = std::max(highest, g_GCGenerations[k].m_highestSlot);
    g_GCGenerations[k].m_lowestSlot = 2147483647;
    g_GCGenerations[k].m_highestSlot = -1;
  }
  int32_t start = firstDeadSlot >= 0 ? std::min(lowest, firstDeadSlot) : lowest;
  // Generations without slots and no dead slot leave nothing to walk; the
  // free range must still start within the table.
  start = std::clamp(start, 0, t.m_capacity);
  highest = std::min(highest, t.m_capacity - 1);
  int32_t cursor = start;
  for (int32_t slot = start; slot <= highest; ++slot) {
    if ((slot & 31) == 0 && t.m_pBitmap[slot >> 5] == 0) {
      slot += 31;
      continue;
    }
    if (slot + static_cast<int32_t>(kFetchObject) <= highest)
      if (XevObjectBase* ahead = t.m_pObjects[slot + kFetchObject]) FetchObject(ahead);
    XevObjectBase* obj = t.m_pObjects[slot];
    if (!obj) continue;
    if (obj->m_generation < g - 1) ++obj->m_generation;
    while (cursor < slot && t.m_pObjects[cursor]) ++cursor;
    if (cursor < slot) {
      MoveSlot(obj, cursor);
      ++cursor;
    }
    g_GCGenerations[obj->m_generation].IncludeSlot(obj->m_slot);
  }
  while (cursor < t.m_capacity && t.m_pObjects[cursor]) ++cursor;
  t.m_numRanges = 1;
  t.m_pRanges[0] = std::max(cursor, 0);
  t.m_pRanges[1] = t.m_capacity - 1;
}

void UpdateStatistics(int32_t g, int32_t frame) {
  GCGeneration& gen = g_GCGenerations[g];
  if (gen.m_lastPassFrame == -1) {
    gen.m_refFreed = gen.m_freed;
    gen.m_refMarked = g_GCMarkedThisPass;
    gen.m_refGeneration = g;
  } else if (frame > gen.m_lastPassFrame + 1) {
    gen.m_refGeneration = g;
    for (int32_t k = g + 1; k < GC_NUM_GENERATIONS; ++k) {
      GCGeneration& older = g_GCGenerations[k];
      if (older.m_lastPassFrame > gen.m_lastPassFrame) {
        gen.m_refMarked = g_GCMarkedThisPass;
        gen.m_refYield = g_GCMarkedThisPass ? static_cast<float>(gen.m_freed) / g_GCMarkedThisPass : 4096.0f;
        gen.m_prevAge = gen.m_age;
        gen.m_refGeneration = k;
      }
    }
  }
}
}  // namespace

int64_t GC_NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---------------------------------------------------------------------------
// Generations

void GCGeneration::Remember(XevObjectBase* obj) { m_remembered.Insert(obj, obj); }

void GCGeneration::RememberContainer(XevObjectBase* obj) {
  obj->m_flags |= OBJFLAG_REMEMBERED | OBJFLAG_REMEMBERED_BELOW;
  m_remembered.Insert(obj, obj);
}

void GCGeneration::Forget(XevObjectBase* obj) {
  if (obj) m_remembered.Remove(obj);
}

void GCGeneration::PushRoot(XevObjectBase* obj, bool forced) {
  GrowArray(m_pRoots, m_rootCapacity, m_numRoots + 1, 160);
  m_pRoots[m_numRoots++] = obj;
  (void)forced;
}

void GCGeneration::Reset() {
  m_remembered.Clear();
  m_numRoots = 0;
  m_lowestSlot = 2147483647;
  m_highestSlot = -1;
  m_marked = m_freed = 0;
  m_refMarked = m_refFreed = 0;
  m_refYield = 4096.0f;
  m_prevAge = m_age = 0;
  m_refGeneration = 0;
}

// ---------------------------------------------------------------------------
// Root stack and root container

void GC_PushRoot(XevObjectBase* obj) {
  if (!g_GCEnabled) return;
  GrowArray(g_pRootStack, g_rootCapacity, g_rootDepth + 1, 180);
  g_pRootStack[g_rootDepth++] = obj;
}

int32_t GC_PopRoots(int32_t n) {
  g_rootDepth = std::max(0, g_rootDepth - n);
  return g_rootDepth;
}

XevObjectBase* GC_RootStackTop() { return g_rootDepth > 0 ? g_pRootStack[g_rootDepth - 1] : nullptr; }
int32_t GC_RootStackDepth() { return g_rootDepth; }
void GC_RestoreRootStackDepth(int32_t depth) { g_rootDepth = std::max(0, std::min(depth, g_rootDepth)); }

void GC_AddRoot(XevObjectBase* obj) {
  if (!g_pGlobalRootContainer || !obj) return;
  g_pGlobalRootContainer->m_pObjects->Insert(obj, obj);
  GC_WriteBarrier(g_pGlobalRootContainer, obj);
}

void GC_RemoveRoot(XevObjectBase* obj) {
  if (!g_pGlobalRootContainer || !obj) return;
  auto* map = g_pGlobalRootContainer->m_pObjects;
  map->Remove(obj);
  if (map->m_numUsed * 4 < map->m_curSize) map->Shrink(8);
}

void GC_ForgetObject(XevObjectBase* obj) {
  if (!obj) return;
  for (int32_t k = 0; k <= obj->m_generation && k < GC_NUM_GENERATIONS; ++k) g_GCGenerations[k].Forget(obj);
}

int32_t GC_DisposeVariableId() {
  static int32_t s_id = -1;
  static uint32_t s_generation = 0;
  if (s_id < 0 || s_generation != Variable_NamesGeneration()) {
    s_id = Variable_FindUser("@@Dispose@@");
    s_generation = Variable_NamesGeneration();
  }
  return s_id;
}

// ---------------------------------------------------------------------------
// Write barrier and marking

void GC_WriteBarrier(XevObjectBase* c, XevObjectBase* v) {
  if (!g_GCEnabled) return;
  CheckMainThread("You are copying a struct/array to another struct/array or a data structure on a thread");
  if (!c || !v) return;
  bool marking = g_GCState == 1 && v->m_creationEpoch != g_GCEpoch && v->m_markEpoch < g_GCEpoch &&
                 v->m_generation <= g_GCCollectedGeneration;
  bool queued = false;
  if (marking && (c->m_markEpoch == g_GCEpoch || c->m_creationEpoch == g_GCEpoch)) {
    XevObjectBase_PushToMarkStack(v, false, c);
    queued = true;
  }
  if (v->m_generation >= c->m_generation) return;
  v->m_flags |= OBJFLAG_REMEMBERED;
  g_GCGenerations[v->m_generation].Remember(v);
  if (marking && !queued) XevObjectBase_PushToMarkStack(v, false, c);
  for (int32_t k = v->m_generation + 1; k < c->m_generation; ++k) g_GCGenerations[k].RememberContainer(c);
}

void XevObjectBase_PushToMarkStack(XevObjectBase* obj, bool forced, XevObjectBase*) {
  if (!obj || (obj->m_flags & OBJFLAG_QUEUED) || MarkedThisPass(obj)) return;
  if (!forced && obj->m_generation > g_GCMarkLimit) return;
  PushMarkEntry(obj, forced);
}

void RValue_MarkForGC(const RValue* v, XevObjectBase* container) {
  switch (v->kind & KIND_MASK) {
    case VALUE_ARRAY:
      if (v->pArr) XevObjectBase_PushToMarkStack(v->pArr->m_pThing, false, container);
      break;
    case VALUE_OBJECT:
    case VALUE_ACCESSOR:
      XevObjectBase_PushToMarkStack(v->pObj, false, container);
      break;
    default:
      break;
  }
}

bool XevObjectBase::Mark(uint32_t* bitmap, int32_t bitCount) {
  bool force = g_GCForce;
  g_GCForce = false;
  if (!force && m_generation > g_GCMarkLimit) return false;
  if (m_markEpoch == g_GCEpoch) return false;
  m_markEpoch = g_GCEpoch;
  ++g_GCMarkedThisPass;
  m_flags &= ~OBJFLAG_DISPOSED;
  if (m_kind == OBJECT_KIND_METHOD) {
    CScriptRef* method = static_cast<CScriptRef*>(this);
    RValue_MarkForGC(&method->m_scope, this);
    RValue_MarkForGC(&method->m_boundSelf, this);
    XevObjectBase_PushToMarkStack(method->m_pStatic, false, this);
  }
  if (m_slot >= 0 && m_slot < bitCount) bitmap[m_slot >> 5] |= 1u << (m_slot & 31);
  XevObjectBase_PushToMarkStack(m_pPrototype, false, this);
  if (const CVariableMap* map = m_pVars) {
    int32_t live = map->m_numUsed;
    for (int32_t i = 0; i < map->m_curSize && live > 0; ++i) {
      const CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash <= 0) continue;
      --live;
      RValue_MarkForGC(e.m_pValue, this);
    }
  }
  for (uint32_t i = 0; i < m_numWeakRefs; ++i) XevObjectBase_PushToMarkStack(m_pWeakRefs[i], false, this);
  return true;
}

uint32_t XevObjectBase::MarkSelf(uint32_t* bitmap, int32_t bitCount) {
  uint32_t high = static_cast<uint32_t>(g_GCEpoch / 256 * 256);
  if (m_markEpoch == g_GCEpoch) return high;
  m_markEpoch = g_GCEpoch;
  if (m_slot >= 0 && m_slot < bitCount) bitmap[m_slot >> 5] |= 1u << (m_slot & 31);
  return high | 1u;
}

void XevObjectBase::MarkChildrenShallow(uint32_t* bitmap, int32_t bitCount) {
  if (m_pPrototype) m_pPrototype->MarkSelf(bitmap, bitCount);
  if (!m_pVars) return;
  for (int32_t i = 0; i < m_pVars->m_curSize; ++i) {
    const CVariableMap::Element& e = m_pVars->m_elements[i];
    if (e.m_hash <= 0) continue;
    uint32_t k = e.m_pValue->kind & KIND_MASK;
    if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && e.m_pValue->pObj) e.m_pValue->pObj->MarkSelf(bitmap, bitCount);
  }
}

// ---------------------------------------------------------------------------
// Deferred freeing

void DeferredFreeList::AddValue(RValue* v, bool isVariableSlot) {
  if (m_numValues == m_valueCapacity) {
    int32_t cap = m_valueCapacity ? m_valueCapacity * 2 : 1;
    m_pValues = static_cast<RValue**>(MemoryManager::ReAlloc(m_pValues, cap * sizeof(RValue*), kGCTag, 300, false));
    m_pValueMarks = static_cast<uint8_t*>(MemoryManager::ReAlloc(m_pValueMarks, cap, kGCTag, 301, false));
    m_valueCapacity = cap;
  }
  m_pValues[m_numValues] = v;
  m_pValueMarks[m_numValues] = isVariableSlot ? 1 : 0;
  ++m_numValues;
}

void DeferredFreeList::AddSlot(RValue* slot) {
  *reinterpret_cast<RValue**>(slot) = nullptr;
  if (m_pSlotTail)
    *reinterpret_cast<RValue**>(m_pSlotTail) = slot;
  else
    m_pSlotHead = slot;
  m_pSlotTail = slot;
  ++m_numSlots;
}

void DeferredFreeList::AddArray(GCArrayThing* thing) {
  GrowArray(m_pArrays, m_arrayCapacity, m_numArrays + 1, 320);
  m_pArrays[m_numArrays++] = thing;
}

// ---------------------------------------------------------------------------
// The collection pass

void GC_CollectPass(int32_t g, int32_t frame, bool finishNow) {
  if (!g_GCEnabled) return;
  g_GCObjectTable.EnsureInit();
  SizeMarkBitmap(g_GCState == 0);
  int64_t sliceStart = GC_NowMicroseconds();

  if (g_GCState == 0) {
    if (g < 0 || g >= GC_NUM_GENERATIONS) {
      g_GCTimeSinceFrameStart = sliceStart - g_GCFrameStartTime;
      return;
    }
    ++g_GCEpoch;
    g_GCCollectedGeneration = g;
    GCGeneration& gen = g_GCGenerations[g];
    gen.m_prevPassTime = gen.m_passTime;
    gen.m_passTime = 0;
    g_passStartTime = sliceStart;
    int32_t lowest = 2147483647, highest = -1;
    for (int32_t k = 0; k <= g; ++k) {
      lowest = std::min(lowest, g_GCGenerations[k].m_lowestSlot);
      highest = std::max(highest, g_GCGenerations[k].m_highestSlot);
    }
    g_sweepStart = highest >= 0 ? lowest : 0;
    g_sweepEnd = highest + 1;
    for (uint32_t i = g_resumeIndex; i < g_markQueueCount; ++i) g_pMarkQueue[i].obj->m_flags &= ~OBJFLAG_QUEUED;
    g_markQueueCount = 0;
    g_GCState = 1;
    g_GCMarkedThisPass = 0;
    g_GCMarkLimit = g;
    g_resumeIndex = 0;
    g_passMaxAge = 0;
    auto& set = gen.m_remembered;
    for (int32_t i = 0; i < set.m_curSize; ++i) {
      if (set.m_elements[i].hash <= 0) continue;
      XevObjectBase* obj = set.m_elements[i].k;
      if (obj->m_generation == g) g_passMaxAge = std::max(g_passMaxAge, g_GCEpoch - obj->m_creationEpoch);
      AppendRoot(obj);
    }
  }
  g = g_GCCollectedGeneration;
  GCGeneration& gen = g_GCGenerations[g];

  // Budget of this slice.
  int64_t budget = g_GCTargetFrameTime;
  if (budget < 0) {
    budget = -budget;
    if (g_GCFramePacingActive) {
      int64_t left = g_GCTimeLeftInFrame - (g_GCPreviousFrameTail > 0 ? g_GCPreviousFrameTail : 0) - 2000;
      budget = std::max(budget, left);
    }
  }

  // Engine-held roots.
  gen.ClearRoots();
  if (g_GCRoomActive) {
    if (g_pLayerScriptInstance) gen.PushRoot(g_pLayerScriptInstance, true);
    if (g_pCameraManagerObject) gen.PushRoot(g_pCameraManagerObject, true);
    if (g_pDebuggerInstance) gen.PushRoot(g_pDebuggerInstance, true);
  }
  if (g_pGCStackRootsHook) g_pGCStackRootsHook(&gen);
  for (int32_t i = 0; i < gen.m_numRoots; ++i) AppendRoot(gen.m_pRoots[i]);

  int32_t objectsNow = g_GCObjectTable.m_count;
  if (g_recordedObjectCount >= 0)
    g_sliceSize = static_cast<float>(std::max(0, objectsNow - g_recordedObjectCount)) * 3.0f * 0.02f + 0.98f * g_sliceSize;
  g_recordedObjectCount = objectsNow;

  // Marking.
  uint32_t processed = 0;
  bool hadEntries = g_resumeIndex < g_markQueueCount;
  int32_t bitCount = g_markBitmapWords * 32;
  for (uint32_t i = g_resumeIndex; i < g_markQueueCount; ++i) {
    if (i + kFetchObject < g_markQueueCount) FetchObject(g_pMarkQueue[i + kFetchObject].obj);
    if (i + kFetchMap < g_markQueueCount) FetchMap(g_pMarkQueue[i + kFetchMap].obj);
    if (i + kFetchEntries < g_markQueueCount) FetchEntries(g_pMarkQueue[i + kFetchEntries].obj);
    if (i + kFetchSlots < g_markQueueCount) FetchSlots(g_pMarkQueue[i + kFetchSlots].obj);
    MarkEntry entry = g_pMarkQueue[i];
    if (entry.forced) g_GCForce = true;
    entry.obj->Mark(g_pMarkBitmap, bitCount);
    entry.obj->m_flags &= ~OBJFLAG_QUEUED;
    ++processed;
    if (!finishNow && processed >= g_sliceSize && (processed % 32) == 0) {
      int64_t elapsed = GC_NowMicroseconds() - sliceStart;
      if (elapsed > budget) {
        gen.m_passTime += elapsed;
        g_resumeIndex = i;
        return;
      }
    }
  }
  g_resumeIndex = g_markQueueCount;

  if (!finishNow && hadEntries && gen.m_passTime > 0 && budget < gen.m_prevPassTime - gen.m_passTime) {
    gen.m_passTime += GC_NowMicroseconds() - sliceStart;
    return;
  }

  if (g_GCBackgroundUsed && GC_BackgroundBatchPending()) {
    if (!finishNow) return;
    GC_WaitForBackgroundBatch();
  }
  if (g_GCBackgroundUsed) GC_FinishBackgroundBatch();

  bool background = g_GCMultithreaded;
  g_GCMarkLimit = 5;

  // Sweep scan.
  GCObjectTable& table = g_GCObjectTable;
  g_deadCount = 0;
  int32_t live = 0;
  int32_t firstDeadSlot = -1;
  int32_t sweepEnd = std::min(g_sweepEnd, table.m_capacity);
  for (int32_t slot = std::max(g_sweepStart, 0); slot < sweepEnd; ++slot) {
    uint32_t occupied = table.m_pBitmap[slot >> 5];
    if ((slot & 31) == 0 && occupied == 0) {
      slot += 31;
      continue;
    }
    if (!((occupied >> (slot & 31)) & 1)) continue;
    if ((g_pMarkBitmap[slot >> 5] >> (slot & 31)) & 1) {
      ++live;
      continue;
    }
    GrowArray(g_pDeadList, g_deadCapacity, g_deadCount + 1, 500);
    g_pDeadList[g_deadCount++] = table.m_pObjects[slot];
    if (firstDeadSlot < 0) firstDeadSlot = slot;
  }

  // Dispose calls: one chance for each dead object.
  if (GC_DisposeVariableId() >= 0) {
    bool called = false;
    for (int32_t i = 0; i < g_deadCount; ++i) {
      XevObjectBase* obj = g_pDeadList[i];
      if (obj->m_generation > g || obj->m_creationEpoch == g_GCEpoch || (obj->m_flags & OBJFLAG_DISPOSED)) continue;
      RValue* method = obj->GetDisposeMethod();
      if (!method || (method->kind & KIND_MASK) == VALUE_UNSET) continue;
      // The object keeps its mark whatever the method does.
      obj->m_flags |= OBJFLAG_DISPOSED;
      called = true;
      // A failing method reports like any script error; the pass ends as
      // after any dispose call first, so the collector stays whole.
      struct SettleOnThrow {
        RValue result;
        GCGeneration* gen;
        int64_t sliceStart;
        bool done = false;
        ~SettleOnThrow() {
          RValue_Destroy(&result);
          if (done) return;
          g_GCState = 2;
          g_sweepStart = g_sweepEnd = 0;
          gen->m_passTime += GC_NowMicroseconds() - sliceStart;
        }
      } call{RValue_Undefined(), &gen, sliceStart};
      Method_CallIfMethod(obj, obj, method, 0, nullptr, &call.result);
      call.done = true;
    }
    if (called) {
      g_GCState = 2;
      g_sweepStart = g_sweepEnd = 0;
      gen.m_passTime += GC_NowMicroseconds() - sliceStart;
      return;
    }
  }

  // Freeing.
  gen.m_freed = 0;
  bool handOver = background && !finishNow;
  g_GCFreeBatchCount = 0;
  // Dead objects may hold each other's arrays: every array record stays
  // until all of them have released what they hold. Emptied array holders
  // gather at the end of the dead list and are deleted after the walk.
  int32_t heldArrays = g_deadCount;
  for (int32_t i = g_deadCount - 1; i >= 0; --i) {
    // Handing over reads only an object's collector fields.
    if (handOver) {
      if (i >= static_cast<int32_t>(kFetchObject)) FetchObject(g_pDeadList[i - kFetchObject]);
    } else {
      if (i >= static_cast<int32_t>(kFetchObject)) FetchWholeObject(g_pDeadList[i - kFetchObject]);
      if (i >= static_cast<int32_t>(kFetchMap)) FetchMap(g_pDeadList[i - kFetchMap]);
      if (i >= static_cast<int32_t>(kFetchEntries)) FetchEntries(g_pDeadList[i - kFetchEntries]);
      if (i >= static_cast<int32_t>(kFetchSlots)) FetchSlots(g_pDeadList[i - kFetchSlots]);
    }
    XevObjectBase* obj = g_pDeadList[i];
    if (obj->m_creationEpoch == g_GCEpoch || obj->m_generation > g) continue;
    if (obj->m_flags & OBJFLAG_REMEMBERED) {
      if (obj->m_flags & OBJFLAG_REMEMBERED_BELOW)
        GC_ForgetObject(obj);
      else
        g_GCGenerations[obj->m_generation].Forget(obj);
    }
    if (!handOver) {
      if (obj->m_kind == OBJECT_KIND_ARRAY) {
        static_cast<GCArrayThing*>(obj)->ReleaseContents();
        g_pDeadList[--heldArrays] = obj;
      } else {
        obj->Discard(false);
      }
    } else {
      obj->Unlink();
      table.Remove(obj->m_slot);
      obj->m_slot = -1;
      GrowArray(g_pGCFreeBatch, g_GCFreeBatchCapacity, g_GCFreeBatchCount + 1, 540);
      g_pGCFreeBatch[g_GCFreeBatchCount++] = obj;
    }
    ++gen.m_freed;
  }
  for (int32_t i = heldArrays; i < g_deadCount; ++i) g_pDeadList[i]->Discard(false);
  g_deadCount = 0;
  g_GCBackgroundUsed = handOver;
  if (handOver) {
    if (g_GCFreeBatchCount == 0 && g_DeferredFreeList.m_numArrays == 0)
      __atomic_store_n(&g_GCBackgroundCollectionTime, 0, __ATOMIC_RELAXED);
    else
      GC_HandOverBatch();
  }

  // Remembered sets follow the promotion.
  if (g >= 2) {
    auto& from = g_GCGenerations[g - 2].m_remembered;
    for (int32_t i = 0; i < from.m_curSize; ++i)
      if (from.m_elements[i].hash > 0) g_GCGenerations[g - 1].m_remembered.Insert(from.m_elements[i].k, from.m_elements[i].v);
    for (int32_t k = g - 2; k >= 1; --k) SwapMaps(g_GCGenerations[k].m_remembered, g_GCGenerations[k - 1].m_remembered);
    g_GCGenerations[0].m_remembered.Clear();
  }

  // Promotion and compaction.
  int32_t range = g_sweepEnd - g_sweepStart;
  int32_t P = -1;
  if (g >= 2)
    P = g - 2;
  else if (live > 0 && static_cast<double>(range) / live > 2.0)
    P = g;
  if (P >= 0) PromoteAndCompact(g, P, firstDeadSlot);

  UpdateStatistics(g, frame);

  int64_t now = GC_NowMicroseconds();
  gen.m_age = g_passMaxAge;
  gen.m_lastPassFrame = frame;
  gen.m_marked = g_GCMarkedThisPass;
  g_GCState = 0;
  gen.m_passTime += now - sliceStart;
  g_GCLastPassDuration = now - g_passStartTime;
  g_sweepStart = g_sweepEnd = 0;
  g_GCPassCompleted = true;
}
