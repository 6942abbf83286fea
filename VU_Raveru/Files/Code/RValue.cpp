#include "VU_Raveru/Files/Code/RValue.h"

#include <algorithm>

#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Platform/MemoryManager.h"

XevObjectBase* g_pCurrentSelf = nullptr;
bool g_fCopyOnWrite = true;

XevOwnedPointee::~XevOwnedPointee() = default;

void RefString_AddRef(RefString* s) { ++s->m_refCount; }

void RValue_AddRefCopyArray(RValue* dest, const RValue* src) {
  RefArray* a = src->pArr;
  dest->pArr = a;
  if (!a) return;
  if (g_fCopyOnWrite) {
    ++a->m_refCount;
    if (!a->m_pOwner) a->m_pOwner = g_pCurrentSelf;
  }
  GC_WriteBarrier(GC_RootStackTop(), static_cast<XevObjectBase*>(a->m_pThing));
}

void RValue_AddRefCopyObject(RValue* dest, const RValue* src) {
  dest->pObj = src->pObj;
  if (src->pObj) GC_WriteBarrier(GC_RootStackTop(), src->pObj);
}

void RValue_ReleaseSlow(RValue* v) {
  switch (v->kind & KIND_MASK) {
    case VALUE_STRING:
      if (v->pStr) RefString_Release(v->pStr);
      v->pStr = nullptr;
      break;
    case VALUE_ARRAY:
      if (g_fCopyOnWrite && v->pArr) {
        --v->pArr->m_refCount;
        if (!v->pArr->m_pOwner) v->pArr->m_pOwner = g_pCurrentSelf;
      }
      break;
    case VALUE_PTR:
      if ((v->flags & RVFLAG_PTR_OWNED) && v->ptr) delete static_cast<XevOwnedPointee*>(v->ptr);
      break;
    default:
      break;
  }
}

void RValue_NoteDroppedPayload(uint32_t oldKind, const RValue* old) {
  if (oldKind == VALUE_ARRAY) {
    if (old->pArr) GC_NoteLostReference(static_cast<XevObjectBase*>(old->pArr->m_pThing));
  } else {
    GC_NoteLostReference(old->pObj);
  }
}

RValue* RValue_AssignSlow(RValue* dest, const RValue* src) {
  if (dest == src) return dest;
  RValue copy = *src;
  RefArray* held = nullptr;
  if ((copy.kind & KIND_MASK) == VALUE_ARRAY && copy.pArr) {
    held = copy.pArr;
    ++held->m_refCount;
  }
  if (RValue_IsManaged(dest)) RValue_ReleaseSlow(dest);
  if (held) --held->m_refCount;
  RValue_CopyNoRelease(dest, &copy);
  return dest;
}

void RValue_Set(RValue* dest, const RValue* src) {
  if (RValue_IsManaged(dest)) RValue_ReleaseSlow(dest);
  RValue_CopyNoRelease(dest, src);
}

void ArgVector_Init(ArgVector* vec, int argc, int declared, RValue** argv) {
  int count = std::max(argc, declared);
  vec->count = count;
  if (count <= 0) {
    vec->block = nullptr;
    return;
  }
  size_t bytes = static_cast<size_t>(count) * (sizeof(RValue*) + sizeof(RValue));
  vec->block = static_cast<RValue**>(MemoryManager::Alloc(bytes, "VU_Raveru\\Files\\Code\\Code_Main", 2021, false));
  RValue* values = reinterpret_cast<RValue*>(vec->block + count);
  for (int i = 0; i < count; ++i) {
    RValue* dst = &values[i];
    if (i < argc) {
      const RValue* src = argv[i];
      dst->kind = src->kind;
      dst->flags = src->flags;
      if (RValue_IsManaged(src))
        RValue_AddRefCopy(dst, src);
      else
        dst->v64 = src->v64;
    } else {
      dst->kind = VALUE_UNDEFINED;
      dst->flags = 0;
      dst->v64 = 0;
    }
    vec->block[i] = dst;
  }
}

void ArgVector_Destroy(ArgVector* vec) {
  if (!vec->block) return;
  RValue* values = reinterpret_cast<RValue*>(vec->block + vec->count);
  for (int i = 0; i < vec->count; ++i) {
    if (RValue_IsManaged(&values[i])) RValue_ReleaseSlow(&values[i]);
    values[i].kind = VALUE_UNDEFINED;
    values[i].flags = 0;
    values[i].v64 = 0;
  }
  MemoryManager::Free(vec->block);
  vec->block = nullptr;
  vec->count = 0;
}

RValue* Object_GetVariableForRead(XevObjectBase* obj, int32_t id) { return obj->GetVariableForRead(id); }
RValue* Object_GetVariableForWrite(XevObjectBase* obj, int32_t id) { return obj->GetVariableForWrite(id); }
