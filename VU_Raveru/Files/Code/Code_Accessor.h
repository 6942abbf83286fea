// Property objects and the accessor-aware read and store of a slot.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/ObjectModel.h"

// Whether v is an object value holding a property object (object kind 4).
bool RValue_IsPropertyObject(const RValue* v);
void RValue_ReadThroughAccessor(RValue* result, const RValue* slot, XevObjectBase* self, int32_t index);
void RValue_StoreThroughAccessor(RValue* slot, const RValue* value, XevObjectBase* self, int32_t index);
XevObjectBase* Property_Create(XevObjectBase* owner, PFUNC_QTX getter, PFUNC_QTX setter);
