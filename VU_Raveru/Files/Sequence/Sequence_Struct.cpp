#include "VU_Raveru/Files/Sequence/Sequence_Struct.h"

#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"

void Struct_InitPlain(XevObjectBase* obj) {
  obj->m_flags |= OBJFLAG_EXTENSIBLE;
  obj->m_pClassName = "Object";
  XevObjectBase* proto = StructPrototype_Create();
  obj->m_pPrototype = proto;
  GC_WriteBarrier(obj, proto);
}

XevObjectBase* Struct_NewPlain(RValue* v) {
  XevObjectBase* obj = RValue_SetNewPlainObject(v, 16);
  Struct_InitPlain(obj);
  return obj;
}
