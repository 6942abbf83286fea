#include "VU_Raveru/Files/Code/Code_Call.h"

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"

namespace {
CScriptRef* AsMethod(const RValue* v) {
  if ((v->kind & KIND_MASK) != VALUE_OBJECT || !v->pObj) return nullptr;
  if (v->pObj->m_kind != OBJECT_KIND_METHOD) return nullptr;
  return static_cast<CScriptRef*>(v->pObj);
}
}  // namespace

bool RValue_IsCallable(const RValue* v) {
  CScriptRef* m = AsMethod(v);
  return m && (m->m_pNative || m->m_pCompiled);
}

bool FunctionValue_Call(XevObjectBase* self, XevObjectBase* other, RValue* result, int argc, RValue* args,
                        const RValue* function) {
  CScriptRef* m = AsMethod(function);
  if (!m || (!m->m_pNative && !m->m_pCompiled)) return false;
  // A bound method runs on its bound self.
  if ((m->m_boundSelf.kind & KIND_MASK) == VALUE_OBJECT && m->m_boundSelf.pObj) self = m->m_boundSelf.pObj;
  RValue_Destroy(result);
  RValue_InitUndefined(result);
  result->flags = 0;
  XevObjectBase* saved;
  CurrentSelf_Save(&saved);
  g_pCurrentSelf = self;
  struct Restore {
    XevObjectBase** slot;
    ~Restore() { CurrentSelf_Restore(slot); }
  } restore{&saved};
  if (m->m_pNative) {
    m->m_pNative(result, reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), argc, args);
  } else {
    RValue* pointers[16];
    RValue** argv = pointers;
    RValue** heap = nullptr;
    if (argc > 16) argv = heap = new RValue*[argc];
    for (int i = 0; i < argc; ++i) argv[i] = &args[i];
    struct FreeArgs {
      RValue** p;
      ~FreeArgs() { delete[] p; }
    } freeArgs{heap};
    m->m_pCompiled(reinterpret_cast<CInstance*>(self), reinterpret_cast<CInstance*>(other), *result, argc, argv);
  }
  return true;
}

bool Method_CallIfMethod(XevObjectBase* obj, const RValue* method, RValue* result) {
  if (!AsMethod(method)) return false;
  return FunctionValue_Call(obj, obj, result, 0, nullptr, method);
}

CScriptRef* Method_CreateNative(TRoutine routine, const char* name, XevObjectBase* boundSelf) {
  CScriptRef* m = new CScriptRef(g_DefaultInstanceSizeHint, VALUE_UNSET);
  m->m_pNative = routine;
  m->m_pName = name;
  if (boundSelf) {
    RValue_InitObject(&m->m_boundSelf, boundSelf);
    GC_WriteBarrier(m, boundSelf);
  }
  return m;
}

RValue* RValue_InitMethod(RValue* v, TRoutine routine, XevObjectBase* self) {
  CScriptRef* m = Method_CreateNative(routine, nullptr, self);
  RValue_InitObject(v, m);
  return v;
}

const char* Function_GetName(XevObjectBase* function) {
  if (!function || function->m_kind != OBJECT_KIND_METHOD) return nullptr;
  return static_cast<CScriptRef*>(function)->m_pName;
}
