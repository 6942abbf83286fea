#include "VU_Raveru/Files/Code/ObjectModel.h"

#include <typeinfo>

#include <chrono>
#include <cstring>

#if defined(DRU_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Sequence/Sequence_Struct.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
const char* const kObjectTag = "VU_Raveru\\Files\\Code\\Code_Object";

XevObjectBase* g_pMethodPrototype = nullptr;

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

GCObjectTable g_GCObjectTable;
RValue* g_pRecycledSlots = nullptr;
int32_t g_numRecycledSlots = 0;
XevObjectBase* g_ObjectPools[OBJECT_KIND_COUNT];
XevObjectBase* g_DeferredPools[OBJECT_KIND_COUNT];
XevObjectBase* g_DeferredPoolTails[OBJECT_KIND_COUNT];
XevObjectBase* g_pGlobalObject = nullptr;
GCObjectContainer* g_pGlobalRootContainer = nullptr;
bool g_fGameRunning = false;
int32_t g_DefaultInstanceSizeHint = 2;

// ---------------------------------------------------------------------------
// Value slots

RValue* VariableSlot_Alloc() {
  if (g_pRecycledSlots) {
    RValue* slot = g_pRecycledSlots;
    VariableSlot_Unpoison(slot);
    g_pRecycledSlots = *reinterpret_cast<RValue**>(slot);
    --g_numRecycledSlots;
    return slot;
  }
  return static_cast<RValue*>(MemoryManager::AllocValueSlot());
}

void VariableSlot_Recycle(RValue* slot) {
  *reinterpret_cast<RValue**>(slot) = g_pRecycledSlots;
  g_pRecycledSlots = slot;
  ++g_numRecycledSlots;
  VariableSlot_Poison(slot);
}

#if defined(DRU_SANITIZE)
void VariableSlot_Poison(RValue* slot) { __asan_poison_memory_region(slot, sizeof(RValue)); }
void VariableSlot_Unpoison(RValue* slot) { __asan_unpoison_memory_region(slot, sizeof(RValue)); }
#endif

int64_t VariableSlot_GetFreeBytes() {
  return MemoryManager::ValueSlotPoolFreeBytes() + 16 * static_cast<int64_t>(g_numRecycledSlots);
}

// ---------------------------------------------------------------------------
// GC object table

void GCObjectTable::EnsureInit() {
  if (m_capacity) return;
  m_capacity = 128;
  m_pObjects = static_cast<XevObjectBase**>(MemoryManager::Alloc(128 * sizeof(XevObjectBase*), kObjectTag, 40, true));
  m_rangeCapacity = 128;
  m_pRanges = static_cast<int32_t*>(MemoryManager::Alloc(128 * 2 * sizeof(int32_t), kObjectTag, 42, true));
  m_pRanges[0] = 0;
  m_pRanges[1] = 127;
  m_numRanges = 1;
  m_bitmapWords = 4;
  m_pBitmap = static_cast<uint32_t*>(MemoryManager::Alloc(4 * sizeof(uint32_t), kObjectTag, 46, true));
  m_hint = 0;
  m_count = 0;
}

void GCObjectTable::Release() {
  MemoryManager::Free(m_pObjects);
  MemoryManager::Free(m_pRanges);
  MemoryManager::Free(m_pBitmap);
  *this = GCObjectTable();
}

int32_t GCObjectTable::Add(XevObjectBase* obj) {
  CheckMainThread(
      "You are allocating a struct/array on a thread - this can also be caused by putting an object\\array into a "
      "data structure (i.e. a ds_map) on a thread");
  EnsureInit();
  if (m_count == m_capacity) {
    int32_t oldCapacity = m_capacity;
    int32_t newCapacity = (oldCapacity * 3 + 3) / 2;
    m_pObjects = static_cast<XevObjectBase**>(
        MemoryManager::ReAlloc(m_pObjects, newCapacity * sizeof(XevObjectBase*), kObjectTag, 60, true));
    if (m_rangeCapacity < newCapacity) {
      m_pRanges = static_cast<int32_t*>(
          MemoryManager::ReAlloc(m_pRanges, newCapacity * 2 * sizeof(int32_t), kObjectTag, 63, true));
      m_rangeCapacity = newCapacity;
    }
    m_pRanges[m_numRanges * 2] = oldCapacity;
    m_pRanges[m_numRanges * 2 + 1] = newCapacity - 1;
    ++m_numRanges;
    int32_t words = (newCapacity + 31) / 32;
    if (words > m_bitmapWords) {
      m_pBitmap = static_cast<uint32_t*>(
          MemoryManager::ReAlloc(m_pBitmap, words * sizeof(uint32_t), kObjectTag, 70, true));
      m_bitmapWords = words;
    }
    m_capacity = newCapacity;
  }
  int32_t slot = -1;
  while (m_numRanges > 0) {
    int32_t* range = &m_pRanges[(m_numRanges - 1) * 2];
    int32_t candidate = range[0];
    if (candidate + 1 > range[1])
      --m_numRanges;
    else
      ++range[0];
    if (candidate >= 0 && candidate < m_capacity && !m_pObjects[candidate]) {
      slot = candidate;
      break;
    }
  }
  if (slot < 0) {
    for (int32_t i = 0; i < m_capacity; ++i) {
      int32_t s = (m_hint + i) % m_capacity;
      if (!m_pObjects[s]) {
        slot = s;
        break;
      }
    }
  }
  m_pObjects[slot] = obj;
  m_hint = slot;
  m_pBitmap[slot >> 5] |= 1u << (slot & 31);
  ++m_count;
  return slot;
}

void GCObjectTable::Remove(int32_t slot) {
  if (slot < 0 || slot >= m_capacity || !m_pObjects[slot]) return;
  m_pObjects[slot] = nullptr;
  if (m_numRanges == m_rangeCapacity) {
    m_rangeCapacity = m_rangeCapacity * 2;
    m_pRanges = static_cast<int32_t*>(
        MemoryManager::ReAlloc(m_pRanges, m_rangeCapacity * 2 * sizeof(int32_t), kObjectTag, 98, true));
  }
  m_pRanges[m_numRanges * 2] = slot;
  m_pRanges[m_numRanges * 2 + 1] = slot;
  ++m_numRanges;
  if (slot < m_hint) m_hint = slot;
  m_pBitmap[slot >> 5] &= ~(1u << (slot & 31));
  --m_count;
}

// ---------------------------------------------------------------------------
// XevObjectBase

void* XevObjectBase::operator new(size_t size) { return MemoryManager::Alloc(size, kObjectTag, 120, true); }
void XevObjectBase::operator delete(void* p) { MemoryManager::Free(p); }

XevObjectBase::XevObjectBase(int32_t sizeHint, uint32_t defaultSlotKind)
    : m_creationEpoch(g_GCEpoch),
      m_defaultSlotKind(defaultSlotKind),
      m_sizeHint(sizeHint),
      m_largestSizeHint(sizeHint) {}

XevObjectBase::~XevObjectBase() {
  ReleaseVariables(false, nullptr);
  if (m_pWeakRefs) MemoryManager::Free(m_pWeakRefs);
  m_pWeakRefs = nullptr;
  m_numWeakRefs = 0;
  m_pPrototype = nullptr;
}

void XevObjectBase_JoinCollector(XevObjectBase* obj) {
  obj->m_slot = g_GCObjectTable.Add(obj);
  if (g_GCEnabled) {
    obj->m_generation = g_GCNewObjectGeneration;
    obj->m_creationEpoch = g_GCEpoch;
    g_GCGenerations[obj->m_generation].IncludeSlot(obj->m_slot);
  }
}

XevObjectBase* XevObjectBase_Alloc(int32_t sizeHint, uint32_t defaultSlotKind, int32_t kind) {
  XevObjectBase* obj = g_ObjectPools[kind];
  if (obj) {
    g_ObjectPools[kind] = obj->m_pPoolNext;
    if (obj->m_pPoolNext) obj->m_pPoolNext->m_pPoolPrev = nullptr;
    if (sizeHint > obj->m_largestSizeHint) obj->m_largestSizeHint = sizeHint;
    obj->m_sizeHint = sizeHint;
    obj->m_pPoolNext = nullptr;
    obj->m_pPoolPrev = nullptr;
    obj->m_pPrototype = nullptr;
    obj->m_defaultSlotKind = defaultSlotKind;
  } else {
    obj = new XevObjectBase(sizeHint, defaultSlotKind);
  }
  obj->m_kind = kind;
  XevObjectBase_JoinCollector(obj);
  obj->m_flags = OBJFLAG_EXTENSIBLE;
  return obj;
}

RValue* XevObjectBase::FindOwnVariable(int32_t id) { return m_pVars ? m_pVars->Find(id) : nullptr; }

RValue* XevObjectBase::GetVariableForWrite(int32_t id) {
  if (!m_pVars) m_pVars = CVariableMap::Create();
  RValue* slot = m_pVars->Find(id);
  if (slot) return slot;
  slot = VariableSlot_Alloc();
  slot->v64 = 0;
  slot->flags = RVFLAG_MEMBER_DEFAULT;
  slot->kind = m_defaultSlotKind;
  m_pVars->Insert(id, slot);
  return slot;
}

RValue* XevObjectBase::GetVariableForRead(int32_t id) {
  if (!m_pVars) m_pVars = CVariableMap::Create();
  RValue* slot = m_pVars->Find(id);
  if (!slot) {
    for (XevObjectBase* p = m_pPrototype; p && !slot; p = p->m_pPrototype)
      if (p->m_pVars) slot = p->m_pVars->Find(id);
  }
  if (!slot) return GetVariableForWrite(id);
  if (RValue_IsPropertyObject(slot)) {
    RValue* value = static_cast<RValue*>(Nursery_Alloc(sizeof(RValue)));
    RValue_InitUnset(value);
    value->flags = 0;
    RValue_ArrayGet(value, slot, this, ARRAY_NO_INDEX, false, false);
    return value;
  }
  return slot;
}

RValue* XevObjectBase::GetOrAddMember(const char* name) { return GetVariableForWrite(Variable_FindOrAdd(name)); }

RValue* XevObjectBase::FindMember(const char* name) {
  int32_t id = Variable_FindUser(name);
  return id < 0 ? nullptr : FindOwnVariable(id);
}

bool XevObjectBase::HasMember(const char* name) {
  RValue* slot = FindMember(name);
  return slot && (slot->kind & KIND_MASK) != VALUE_UNSET;
}

// --- struct builders ---

RValue* XevObjectBase::AddMember(int32_t id, const RValue* value, uint32_t flags) {
  if (!(m_flags & OBJFLAG_EXTENSIBLE)) return nullptr;
  RValue* slot = GetVariableForWrite(id);
  if (slot == value) {
    slot->flags = flags;
    return slot;
  }
  GC_PushRoot(this);
  RValue_Destroy(slot);
  RValue_CopyNoRelease(slot, value);
  slot->flags = flags;
  GC_PopRoots(1);
  return slot;
}
RValue* XevObjectBase::AddMember(const char* name, const RValue* value, uint32_t flags) {
  return AddMember(Variable_FindOrAdd(name), value, flags);
}

#define DRU_BUILDER_BODY(store)                            \
  if (!(m_flags & OBJFLAG_EXTENSIBLE)) return nullptr;     \
  RValue* slot = GetVariableForWrite(id);                  \
  RValue_Destroy(slot);                                    \
  store;                                                   \
  slot->flags = flags;                                     \
  return slot;

RValue* XevObjectBase::AddMemberInt(int32_t id, int32_t value, uint32_t flags) {
  DRU_BUILDER_BODY(RValue_InitReal(slot, static_cast<double>(value)))
}
RValue* XevObjectBase::AddMemberReal(int32_t id, double value, uint32_t flags) {
  DRU_BUILDER_BODY(RValue_InitReal(slot, value))
}
RValue* XevObjectBase::AddMemberObject(int32_t id, XevObjectBase* value, uint32_t flags) {
  DRU_BUILDER_BODY(RValue_InitObject(slot, value); GC_WriteBarrier(this, value))
}
RValue* XevObjectBase::AddMemberString(int32_t id, const char* value, uint32_t flags) {
  DRU_BUILDER_BODY(RefString_Create(slot, value))
}
RValue* XevObjectBase::AddMemberBool(int32_t id, int32_t value, uint32_t flags) {
  DRU_BUILDER_BODY(RValue_InitBool(slot, (value & 0xff) != 0))
}
RValue* XevObjectBase::AddMemberInt64(int32_t id, int64_t value, uint32_t flags) {
  DRU_BUILDER_BODY(RValue_InitInt64(slot, value))
}
RValue* XevObjectBase::AddMemberRef(int32_t id, int64_t ref, uint32_t flags) {
  DRU_BUILDER_BODY(slot->kind = VALUE_REF; slot->v64 = ref)
}
RValue* XevObjectBase::AddMemberPtr(const char* name, void* value, uint32_t flags) {
  int32_t id = Variable_FindOrAdd(name);
  DRU_BUILDER_BODY(slot->kind = VALUE_PTR; slot->ptr = value)
}
#undef DRU_BUILDER_BODY

RValue* XevObjectBase::AddMemberInt(const char* name, int32_t value, uint32_t flags) {
  return AddMemberInt(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberReal(const char* name, double value, uint32_t flags) {
  return AddMemberReal(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberObject(const char* name, XevObjectBase* value, uint32_t flags) {
  return AddMemberObject(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberString(const char* name, const char* value, uint32_t flags) {
  return AddMemberString(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberBool(const char* name, int32_t value, uint32_t flags) {
  return AddMemberBool(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberInt64(const char* name, int64_t value, uint32_t flags) {
  return AddMemberInt64(Variable_FindOrAdd(name), value, flags);
}
RValue* XevObjectBase::AddMemberRef(const char* name, int64_t ref, uint32_t flags) {
  return AddMemberRef(Variable_FindOrAdd(name), ref, flags);
}

// --- weak references ---

void XevObjectBase::AddWeakRef(CWeakRef* ref) {
  m_pWeakRefs = static_cast<CWeakRef**>(
      MemoryManager::ReAlloc(m_pWeakRefs, (m_numWeakRefs + 1) * sizeof(CWeakRef*), kObjectTag, 300, false));
  m_pWeakRefs[m_numWeakRefs++] = ref;
  GC_WriteBarrier(this, ref);
}

// --- freeing ---

void XevObjectBase::ReleaseVariables(bool keepMap, DeferredFreeList* list) {
  if (!m_pVars) return;
  CVariableMap* map = m_pVars;
  // Entries past the last live one are empty: the walk stops there.
  int32_t live = map->m_numUsed;
  for (int32_t i = 0; i < map->m_curSize && live > 0; ++i) {
    CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0) continue;
    --live;
    RValue* slot = e.m_pValue;
    uint32_t k = slot->kind & KIND_MASK;
    if (list && (k == VALUE_STRING || k == VALUE_ARRAY)) {
      list->AddValue(slot, true);
    } else {
      RValue_Release(slot);
      slot->kind = VALUE_UNDEFINED;
      slot->v64 = 0;
      if (list)
        list->AddSlot(slot);
      else
        VariableSlot_Recycle(slot);
    }
    if (keepMap) {
      e.m_pValue = nullptr;
      e.m_key = 0;
      e.m_hash = 0;
    }
  }
  if (keepMap && map->m_curSize <= 8) {
    map->m_numUsed = 0;
  } else {
    if (!keepMap) map->m_numUsed = 0;
    CVariableMap::Destroy(map);
    m_pVars = nullptr;
  }
}

void XevObjectBase::Free(bool keepMap) {
  Unlink();
  ReleaseVariables(keepMap, nullptr);
  m_pPrototype = nullptr;
}

void XevObjectBase::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  m_pPrototype = nullptr;
}

void XevObjectBase::Unlink() {
  for (uint32_t i = 0; i < m_numWeakRefs; ++i) m_pWeakRefs[i]->m_pTarget = nullptr;
  if (m_pWeakRefs) MemoryManager::Free(m_pWeakRefs);
  m_pWeakRefs = nullptr;
  m_numWeakRefs = 0;
}

RValue* XevObjectBase::GetDisposeMethod() {
  if (!g_fGameRunning) return nullptr;
  int32_t id = GC_DisposeVariableId();
  if (id < 0) return nullptr;
  RValue* slot = FindOwnVariable(id);
  if (!slot || (slot->kind & KIND_MASK) != VALUE_OBJECT) return nullptr;
  return slot;
}

static bool IsPooledKind(int32_t kind) {
  return kind == OBJECT_KIND_STRUCT || kind == OBJECT_KIND_ACCESSOR || kind == OBJECT_KIND_PROPERTY;
}

void XevObjectBase::Discard(bool keepMap) {
  if (m_kind == OBJECT_KIND_METHOD) {
    if (m_slot >= 0) g_GCObjectTable.Remove(m_slot);
    m_slot = -1;
    Unlink();
    delete this;
    return;
  }
  if (m_slot >= 0) g_GCObjectTable.Remove(m_slot);
  m_slot = -1;
  m_generation = 0;
  m_pClassName = nullptr;
  m_pPrototype = nullptr;
  m_flags = OBJFLAG_EXTENSIBLE;
  if (!IsPooledKind(m_kind)) {
    // Every subclass's Free deletes it; a plain object of an unpooled kind
    // (a shared prototype) is deleted here.
    bool plain = typeid(*this) == typeid(XevObjectBase);
    Free(keepMap);
    if (plain) delete this;
    return;
  }
  XevObjectBase::Free(keepMap);
  m_pPoolPrev = nullptr;
  m_pPoolNext = g_ObjectPools[m_kind];
  if (m_pPoolNext) m_pPoolNext->m_pPoolPrev = this;
  g_ObjectPools[m_kind] = this;
}

void XevObjectBase::DiscardDeferred(bool keepMap, DeferredFreeList* list) {
  if (!IsPooledKind(m_kind)) {
    bool plain = typeid(*this) == typeid(XevObjectBase);
    FreeDeferred(keepMap, list);
    if (plain) delete this;
    return;
  }
  XevObjectBase::FreeDeferred(keepMap, list);
  int32_t kind = m_kind;
  m_pPoolPrev = nullptr;
  m_pPoolNext = g_DeferredPools[kind];
  if (!g_DeferredPools[kind]) g_DeferredPoolTails[kind] = this;
  g_DeferredPools[kind] = this;
}

int64_t FreeDiscardedObjects(int64_t budget) {
  int64_t start = NowMicros();
  for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    int n = 0;
    while (XevObjectBase* obj = g_ObjectPools[kind]) {
      g_ObjectPools[kind] = obj->m_pPoolNext;
      delete obj;
      if ((++n & 7) == 0 && NowMicros() - start >= budget) {
        if (g_ObjectPools[kind]) g_ObjectPools[kind]->m_pPoolPrev = nullptr;
        return 0;
      }
    }
  }
  int64_t left = budget - (NowMicros() - start);
  return left > 0 ? left : 0;
}

void Pools_DeleteAll() {
  for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    while (XevObjectBase* obj = g_ObjectPools[kind]) {
      g_ObjectPools[kind] = obj->m_pPoolNext;
      delete obj;
    }
  }
}

// ---------------------------------------------------------------------------
// Method values

CScriptRef::CScriptRef(int32_t sizeHint, uint32_t defaultSlotKind) : XevObjectBase(sizeHint, defaultSlotKind) {
  RValue_InitUnset(&m_scope);
  m_scope.flags = 0;
  RValue_InitUnset(&m_boundSelf);
  m_boundSelf.flags = 0;
  m_kind = OBJECT_KIND_METHOD;
  m_pPrototype = MethodPrototype_Get();
  XevObjectBase_JoinCollector(this);
}

// The scope and the bound self hold objects, which the collector owns; the
// destructor may run on the collector's thread and touches no counts.
CScriptRef::~CScriptRef() = default;

void CScriptRef::Free(bool keepMap) {
  Unlink();
  ReleaseVariables(keepMap, nullptr);
  delete this;
}

void CScriptRef::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

static BUILTIN(MethodPrototype_ToString) {
  Function_ToString(result, reinterpret_cast<XevObjectBase*>(self));
}

XevObjectBase* MethodPrototype_Get() {
  if (g_pMethodPrototype) return g_pMethodPrototype;
  RValue holder;
  RValue_InitUndefined(&holder);
  holder.flags = 0;
  XevObjectBase* proto = RValue_SetNewPlainObject(&holder, 0);
  g_pMethodPrototype = proto;
  proto->m_flags |= OBJFLAG_EXTENSIBLE;
  proto->m_pPrototype = nullptr;
  proto->m_pClassName = "[[Method]]";
  proto->m_kind = OBJECT_KIND_PROTOTYPE;
  CScriptRef* toString = Function_CreateNative(MethodPrototype_ToString, 0, false);
  proto->AddMemberObject("toString", toString, 6);
  proto->m_getOwnProperty = Object_GetOwnProperty;
  GC_AddRoot(proto);
  return proto;
}

// ---------------------------------------------------------------------------
// Weak references

void CWeakRef_GetRef(RValue* result, XevObjectBase* owner, int32_t index) {
  if (index != ARRAY_NO_INDEX) {
    Error_Report("trying to index a property which is not an array");
    return;
  }
  CWeakRef* ref = static_cast<CWeakRef*>(owner);
  RValue_Destroy(result);
  if (ref && ref->m_pTarget)
    RValue_InitObject(result, ref->m_pTarget);
  else
    RValue_InitUndefined(result);
}

static RValue& CWeakRef_Getter(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  int32_t index = argc > 0 ? static_cast<int32_t>(RValue_ToInt64(args[0])) : ARRAY_NO_INDEX;
  CWeakRef_GetRef(&result, reinterpret_cast<XevObjectBase*>(self), index);
  return result;
}

CWeakRef::CWeakRef() : XevObjectBase(g_DefaultInstanceSizeHint, VALUE_UNSET) {
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_WEAKREF;
  Struct_InitPlain(this);
  m_pClassName = "WeakRef";
  XevObjectBase* property = Property_Create(this, CWeakRef_Getter, nullptr);
  if (m_flags & OBJFLAG_EXTENSIBLE) AddMemberObject("ref", property);
}

void CWeakRef::Free(bool keepMap) {
  XevObjectBase::Free(keepMap);
  delete this;
}

void CWeakRef::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

void CWeakRef::Unlink() {
  if (XevObjectBase* target = m_pTarget) {
    for (uint32_t i = 0; i < target->m_numWeakRefs; ++i) {
      if (target->m_pWeakRefs[i] == this) {
        target->m_pWeakRefs[i] = target->m_pWeakRefs[target->m_numWeakRefs - 1];
        --target->m_numWeakRefs;
        break;
      }
    }
    m_pTarget = nullptr;
  }
  XevObjectBase::Unlink();
}

// ---------------------------------------------------------------------------
// Array holders

GCArrayThing::GCArrayThing() : XevObjectBase(0, VALUE_UNSET) {
  m_pArray = new RefArray{this, nullptr, nullptr, 1, 0, 0, 0};
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_ARRAY;
}

GCArrayThing::~GCArrayThing() {
  if (m_pArray) {
    ReleaseElements(nullptr);
    if (m_pArray->m_pItems) MemoryManager::Free(m_pArray->m_pItems);
    delete m_pArray;
    m_pArray = nullptr;
  }
}

bool GCArrayThing::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  if (!m_pArray) return true;
  const RValue* items = m_pArray->m_pItems;
  const int32_t length = m_pArray->m_length;
  // Queueing reads and writes each element object's collector fields:
  // fetch them some elements ahead.
  constexpr int32_t kAhead = 16;
  for (int32_t i = 0; i < length; ++i) {
    if (i + kAhead < length && (items[i + kAhead].kind & KIND_MASK) == VALUE_OBJECT)
      __builtin_prefetch(items[i + kAhead].pObj, 1);
    RValue_MarkForGC(&items[i], this);
  }
  return true;
}

void GCArrayThing::Free(bool keepMap) {
  ReleaseVariables(keepMap, nullptr);
  delete this;
}

void GCArrayThing::ReleaseElements(DeferredFreeList* list) {
  if (!m_pArray) return;
  for (int32_t i = 0; i < m_pArray->m_length; ++i) {
    RValue* e = &m_pArray->m_pItems[i];
    uint32_t k = e->kind & KIND_MASK;
    if (list && (k == VALUE_STRING || k == VALUE_ARRAY)) {
      list->AddValue(e, false);
    } else {
      RValue_Release(e);
      e->kind = VALUE_UNDEFINED;
    }
  }
  m_pArray->m_length = 0;
}

void GCArrayThing::ReleaseContents() {
  ReleaseVariables(false, nullptr);
  ReleaseElements(nullptr);
}

void GCArrayThing::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  ReleaseElements(list);
  if (list)
    list->AddArray(this);
  else
    delete this;
}

// ---------------------------------------------------------------------------
// Object containers

GCObjectContainer::GCObjectContainer() : XevObjectBase(g_DefaultInstanceSizeHint, VALUE_UNSET) {
  m_pObjects = new CHashMap<XevObjectBase*, XevObjectBase*, CHashMapPointerHash>(8);
  XevObjectBase_JoinCollector(this);
  m_kind = OBJECT_KIND_CONTAINER;
}

GCObjectContainer::~GCObjectContainer() {
  delete m_pObjects;
  m_pObjects = nullptr;
}

bool GCObjectContainer::Mark(uint32_t* bitmap, int32_t bitCount) {
  if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
  for (int32_t i = 0; i < m_pObjects->m_curSize; ++i)
    if (m_pObjects->m_elements[i].hash > 0) XevObjectBase_PushToMarkStack(m_pObjects->m_elements[i].k, false, this);
  return true;
}

void GCObjectContainer::Free(bool keepMap) {
  ReleaseVariables(keepMap, nullptr);
  delete this;
}

void GCObjectContainer::FreeDeferred(bool keepMap, DeferredFreeList* list) {
  ReleaseVariables(keepMap, list);
  delete this;
}

// ---------------------------------------------------------------------------
// Plain structs, shared prototypes and the global object

void SharedPrototypes_Forget() {
  g_pMethodPrototype = nullptr;
  Object_ForgetSharedObjects();
}

void GlobalObject_Create(int32_t globalVariableCount) {
  int32_t previous = g_GCNewObjectGeneration;
  g_GCNewObjectGeneration = 4;
  int32_t hint = globalVariableCount > g_DefaultInstanceSizeHint ? globalVariableCount : g_DefaultInstanceSizeHint;
  XevObjectBase* global = XevObjectBase_Alloc(hint, VALUE_UNSET, OBJECT_KIND_STRUCT);
  g_pGlobalObject = global;
  XevObjectBase* proto = StructPrototype_Create();
  global->m_pPrototype = proto;
  GC_WriteBarrier(global, proto);
  g_pGlobalRootContainer = new GCObjectContainer();
  // Shared prototypes made before the container could not be rooted then.
  GC_AddRoot(g_pMethodPrototype);
  Object_RootSharedObjects();
  global->AddMemberObject("@@ObjectContainer@@", g_pGlobalRootContainer);
  global->m_flags |= OBJFLAG_REMEMBERED | OBJFLAG_REMEMBERED_BELOW;
  g_GCGenerations[4].m_remembered.Insert(global, global);
  g_GCNewObjectGeneration = previous;
}
