#include "VU_Raveru/Files/Code/RefArray.h"

#include <algorithm>

#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Platform/MemoryManager.h"

ArrayIndexErrorInfo g_ArrayIndexError = {false, 0, 0, 0, -1};
XevObjectBase* g_pArrayCreationContainer = nullptr;
XevObjectBase* g_pLastElementContainer = nullptr;

namespace {
const char* const kMainTag = "VU_Raveru\\Files\\Code\\Code_Main";

XevObjectBase* ThingOf(RefArray* a) { return a->m_pThing; }

void SetIndexError(int32_t index, int32_t length) {
  g_ArrayIndexError.m_fOccurred = true;
  g_ArrayIndexError.m_index = index;
  g_ArrayIndexError.m_index2 = 0;
  g_ArrayIndexError.m_length = length;
  g_ArrayIndexError.m_last = -1;
}

XevObjectBase* BarrierContainer() {
  XevObjectBase* top = GC_RootStackTop();
  return top ? top : g_pGlobalObject;
}

void ResizeItems(RefArray* a, int32_t capacity, int line) {
  a->m_pItems = static_cast<RValue*>(
      MemoryManager::ReAlloc(a->m_pItems, static_cast<size_t>(capacity) * sizeof(RValue), kMainTag, line, true));
  a->m_capacity = capacity;
}

// Grows length to index + 1 with the growth rule of element writes.
void GrowForIndex(RefArray* a, int32_t index, int line) {
  a->m_length = index + 1;
  if (a->m_capacity < a->m_length) {
    int32_t cap = (a->m_flags & ARRAY_GROW_HALF) ? static_cast<int32_t>(static_cast<int64_t>(a->m_capacity) * 3 / 2)
                                                 : a->m_length;
    ResizeItems(a, std::max(cap, a->m_length), line);
  }
}

bool IsPropertyObject(const RValue* v) { return RValue_IsPropertyObject(v); }

// Makes v a new array stamped with the current self and tells the barrier.
// Arrays that element writes bring into being grow by half again, so that
// appending stays amortised.
RefArray* MakeNewArray(RValue* v, XevObjectBase* container, bool growHalf = true) {
  RValue_Destroy(v);
  v->v64 = 0;
  v->flags = 0;
  RefArray* a = RefArray_Create();
  if (growHalf) a->m_flags |= ARRAY_GROW_HALF;
  v->kind = VALUE_ARRAY;
  v->pArr = a;
  if (!a->m_pOwner) a->m_pOwner = g_pCurrentSelf;
  GC_WriteBarrier(container, ThingOf(a));
  return a;
}

void Detach(RValue* v) {
  RefArray* copy = RefArray_CopyForOwner(v->pArr, g_pCurrentSelf, 0, 0x7fffffff);
  v->pArr = copy;
  GC_WriteBarrier(BarrierContainer(), ThingOf(copy));
}
}  // namespace

RefArray* RefArray_Create() {
  GCArrayThing* thing = new GCArrayThing();
  return thing->m_pArray;
}

RefArray* RefArray_CopyForOwner(RefArray* src, XevObjectBase* owner, int32_t start, int32_t count) {
  if (count == 0x7fffffff) count = src->m_length;
  start = std::max(start, 0);
  count = std::max(0, std::min(count, src->m_length - start));
  GCArrayThing* thing = new GCArrayThing();
  RefArray* a = thing->m_pArray;
  a->m_pOwner = owner;
  a->m_refCount = 1;
  a->m_flags = src->m_flags & ARRAY_GROW_HALF;
  a->m_length = count;
  a->m_capacity = count;
  if (count > 0)
    a->m_pItems = static_cast<RValue*>(
        MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(RValue), kMainTag, 925, true));
  GC_PushRoot(thing);
  for (int32_t i = 0; i < count; ++i) RValue_CopyNoRelease(&a->m_pItems[i], &src->m_pItems[start + i]);
  GC_PopRoots(1);
  if (g_fCopyOnWrite) --src->m_refCount;
  return a;
}

RValue* RValue_ArrayElementForWrite(RValue* v, int32_t index) {
  RefArray* a;
  if ((v->kind & KIND_MASK) != VALUE_ARRAY || !v->pArr) {
    a = MakeNewArray(v, BarrierContainer());
  } else {
    a = v->pArr;
    if (g_fCopyOnWrite && a->m_pOwner != g_pCurrentSelf && a->m_refCount != 1) {
      Detach(v);
      a = v->pArr;
    }
  }
  if (a->m_flags & ARRAY_IMMUTABLE) Error_Report("Unable to write to immutable array");
  if (index < 0) {
    SetIndexError(index, a->m_length);
    return nullptr;
  }
  if (index >= a->m_length) GrowForIndex(a, index, 1418);
  return &a->m_pItems[index];
}

RValue* RValue_ArrayElementForWriteRooted(RValue* v, int32_t index) {
  RValue* slot = RValue_ArrayElementForWrite(v, index);
  GC_PushRoot(ThingOf(v->pArr));
  return slot;
}

RValue* RValue_ArrayElementPtr(RValue* v, int32_t index) {
  if ((v->kind & KIND_MASK) == VALUE_ARRAY && v->pArr) {
    RefArray* a = v->pArr;
    if (!a->m_pOwner) a->m_pOwner = g_pCurrentSelf;
    if (index >= 0 && index < a->m_length) return &a->m_pItems[index];
    Error_Report("index out of bounds request %d maximum size is %d", index, a->m_length);
    return nullptr;
  }
  Error_Report("trying to index variable that is not an array");
  return v;
}

RValue* RValue_ArrayElementOrNull(RValue* v, int32_t index) {
  uint32_t k = v->kind & KIND_MASK;
  if (k == VALUE_UNSET) {
    Error_Report("ARRAY argument is unset");
    return nullptr;
  }
  if (k != VALUE_ARRAY || !v->pArr) return nullptr;
  if (index < 0 || index >= v->pArr->m_length) return nullptr;
  return &v->pArr->m_pItems[index];
}

bool RValue_ArrayGet(RValue* result, RValue* source, XevObjectBase* self, int32_t index, bool write, bool grow) {
  if (index == ARRAY_NO_INDEX) {
    if (IsPropertyObject(source)) {
      RValue_ReadThroughAccessor(result, source, self, index);
      return true;
    }
    if ((source->kind & KIND_MASK) == VALUE_ARRAY && source->pArr && g_fCopyOnWrite && !source->pArr->m_pOwner)
      source->pArr->m_pOwner = g_pCurrentSelf;
    if (result != source) {
      RValue_Destroy(result);
      RValue_CopyNoRelease(result, source);
    }
    return true;
  }
  if ((source->kind & KIND_MASK) != VALUE_ARRAY) {
    if (!write) {
      if (!IsPropertyObject(source)) Error_Report("trying to index a variable which is not an array");
      RValue_ReadThroughAccessor(result, source, self, index);
      return true;
    }
    MakeNewArray(source, g_pArrayCreationContainer ? g_pArrayCreationContainer : g_pGlobalObject);
  }
  RefArray* a = source->pArr;
  if (a && !a->m_pOwner) a->m_pOwner = g_pCurrentSelf;
  if (index >= 0 && a) {
    // Detach before growing: a shared record must never grow under its
    // other holders.
    if (write && grow && g_fCopyOnWrite && a->m_pOwner != g_pCurrentSelf) {
      Detach(source);
      a = source->pArr;
    }
    if (write && grow && index >= a->m_length) {
      a->m_length = index + 1;
      if (a->m_capacity < a->m_length) ResizeItems(a, a->m_length, 1184);
    }
    if (index < a->m_length) {
      RValue* element = &a->m_pItems[index];
      if (!write) {
        RValue_ReadThroughAccessor(result, element, self, ARRAY_NO_INDEX);
        return true;
      }
      if ((element->kind & KIND_MASK) != VALUE_ARRAY) MakeNewArray(element, ThingOf(a));
      RValue_Destroy(result);
      result->kind = VALUE_PTR;
      result->flags = RVFLAG_ELEMENT_REF;
      result->ptr = element;
      g_pLastElementContainer = ThingOf(a);
      return true;
    }
  }
  SetIndexError(index, a ? a->m_length : 0);
  RValue_AssignReal(result, 0.0);
  return false;
}

void RValue_ArrayStore(RValue* array, const RValue* source, XevObjectBase* self, int32_t index) {
  RefArray* a = array->pArr;
  if (!a->m_pOwner) a->m_pOwner = g_pCurrentSelf;
  if (a->m_flags & ARRAY_IMMUTABLE) Error_Report("Unable to write to immutable array");
  if (index >= a->m_length) {
    RValue* oldItems = a->m_pItems;
    int32_t oldCapacity = a->m_capacity;
    a->m_length = index + 1;
    if (index >= a->m_capacity) {
      int32_t cap = (a->m_flags & ARRAY_GROW_HALF) ? static_cast<int32_t>(static_cast<int64_t>(a->m_capacity) * 3 / 2)
                                                   : a->m_length;
      ResizeItems(a, std::max(cap, a->m_length), 1275);
      // A source that lived in the old storage moved with it.
      if (source >= oldItems && source < oldItems + oldCapacity) source = a->m_pItems + (source - oldItems);
    }
  }
  if (index < 0) {
    SetIndexError(index, a->m_length);
    return;
  }
  XevObjectBase* thing = ThingOf(a);
  GC_PushRoot(thing);
  RValue_StoreThroughAccessor(&a->m_pItems[index], source, self, ARRAY_NO_INDEX);
  GC_PopRoots(1);
}

void RValue_ArraySet(RValue* variable, const RValue* source, XevObjectBase* self, int32_t index) {
  bool isArray = (variable->kind & KIND_MASK) == VALUE_ARRAY;
  if ((!isArray && index == ARRAY_NO_INDEX) || IsPropertyObject(variable)) {
    RValue_StoreThroughAccessor(variable, source, self, index);
    return;
  }
  if (isArray && index == ARRAY_NO_INDEX) {
    RValue_Assign(variable, source);
    return;
  }
  if (isArray) {
    if (!variable->pArr)
      MakeNewArray(variable, BarrierContainer());
    else if (g_fCopyOnWrite && variable->pArr->m_pOwner != g_pCurrentSelf && variable->pArr->m_refCount != 1)
      Detach(variable);
  } else {
    MakeNewArray(variable, BarrierContainer());
  }
  RValue_ArrayStore(variable, source, self, index);
}

void RValue_MakeArray(RValue* v, int32_t length) {
  RefArray* a = MakeNewArray(v, BarrierContainer(), false);
  if (length > 0) {
    ResizeItems(a, length, 2377);
    a->m_length = length;
  }
}
