#include "VU_Raveru/Files/Code/Code_Accessor.h"

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/RefArray.h"

namespace {
XevObjectBase* PropertyOf(const RValue* v) {
  if ((v->kind & KIND_MASK) != VALUE_OBJECT || !v->pObj) return nullptr;
  return v->pObj->m_kind == OBJECT_KIND_PROPERTY ? v->pObj : nullptr;
}

void* PropertyPointer(XevObjectBase* property, int32_t slot) {
  RValue* v = property->FindOwnVariable(slot);
  return v ? v->ptr : nullptr;
}

// The owner of a property call: its own owner, else self.
XevObjectBase* PropertyOwner(XevObjectBase* property, XevObjectBase* self) {
  auto* owner = static_cast<XevObjectBase*>(PropertyPointer(property, 0));
  if (!owner) owner = self;
  if (!owner) Error_Report("Dynamically bound property called with NULL self");
  return owner;
}
}  // namespace

bool RValue_IsPropertyObject(const RValue* v) { return PropertyOf(v) != nullptr; }

void RValue_ReadThroughAccessor(RValue* result, const RValue* slot, XevObjectBase* self, int32_t index) {
  XevObjectBase* property = PropertyOf(slot);
  if (!property) {
    if (result == slot) return;
    RValue_Destroy(result);
    RValue_CopyNoRelease(result, slot);
    return;
  }
  XevObjectBase* owner = PropertyOwner(property, self);
  if (!owner) return;
  auto getter = reinterpret_cast<PFUNC_QTX>(PropertyPointer(property, 1));
  if (!getter) {
    Error_Report("Unable to get property");
    return;
  }
  if (owner->m_kind == OBJECT_KIND_PROTOTYPE) return;
  RValue arg;
  RValue_InitInt64(&arg, index);
  arg.flags = 0;
  RValue* args[1] = {&arg};
  getter(reinterpret_cast<CInstance*>(owner), reinterpret_cast<CInstance*>(owner), *result, 1, args);
  uint32_t k = result->kind & KIND_MASK;
  if (k == VALUE_ARRAY && result->pArr)
    GC_WriteBarrier(GC_RootStackTop(), result->pArr->m_pThing);
  else if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && result->pObj)
    GC_WriteBarrier(GC_RootStackTop(), result->pObj);
}

void RValue_StoreThroughAccessor(RValue* slot, const RValue* value, XevObjectBase* self, int32_t index) {
  XevObjectBase* property = PropertyOf(slot);
  if (!property) {
    if (slot == value) return;
    RValue_Destroy(slot);
    RValue_CopyNoRelease(slot, value);
    return;
  }
  auto setter = reinterpret_cast<PFUNC_QTX>(PropertyPointer(property, 2));
  if (!setter) {
    Error_Report("Unable to set property");
    return;
  }
  XevObjectBase* owner = PropertyOwner(property, self);
  if (!owner) return;
  RValue scratch;
  RValue_InitUndefined(&scratch);
  scratch.flags = 0;
  RValue arg = *value;
  RValue* args[1] = {&arg};
  setter(reinterpret_cast<CInstance*>(owner), reinterpret_cast<CInstance*>(owner), scratch, 1, args);
  RValue_Destroy(&scratch);
}

XevObjectBase* Property_Create(XevObjectBase* owner, PFUNC_QTX getter, PFUNC_QTX setter) {
  XevObjectBase* p = XevObjectBase_Alloc(3, VALUE_UNSET, OBJECT_KIND_PROPERTY);
  p->m_flags |= OBJFLAG_EXTENSIBLE;
  p->m_pClassName = "Property";
  void* pointers[3] = {owner, reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
  for (int32_t i = 0; i < 3; ++i) {
    RValue* slot = p->GetVariableForWrite(i);
    slot->kind = VALUE_PTR;
    slot->flags = 0;
    slot->ptr = pointers[i];
  }
  return p;
}
