#include "VU_Raveru/Files/Function/Function_Method.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
// The id that asks for an unbound method without an error.
constexpr int32_t kUnboundTarget = -16;
constexpr int32_t kScriptPrefixLength = 11;

// Unbound methods made from function indexes, by index.
CHashMap<int32_t, XevObjectBase*, CHashMapIntHash>* s_pCache = nullptr;

inline uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }

void SetResult(RValue* result, XevObjectBase* obj) {
  RValue_Destroy(result);
  result->flags = 0;
  RValue_InitObject(result, obj);
}

void SetUndefined(RValue* result) { RValue_Clear(result); }

void Bind(CScriptRef* method, XevObjectBase* target) {
  RValue_InitObject(&method->m_boundSelf, target);
  method->m_boundSelf.flags = 0;
  GC_WriteBarrier(method, target);
}

void Cache(int32_t index, CScriptRef* method) {
  if (!s_pCache) s_pCache = new CHashMap<int32_t, XevObjectBase*, CHashMapIntHash>(8);
  s_pCache->Insert(index, method);
  GC_AddRoot(method);
}

const char* PlainName(const char* name) {
  if (!name) return "";
  return strncmp(name, "qtx_Script_", kScriptPrefixLength) == 0 ? name + kScriptPrefixLength : name;
}

// A method of a script: its code record when it has interpreter code,
// else its compiled function; with the script's static struct.
CScriptRef* ScriptMethod(RValue* result, CScript* script) {
  CScriptRef* method = RValue_SetNewMethod(result);
  method->m_pClassName = "method";
  XevObjectBase* staticStruct = script->m_pStatic;
  if (!staticStruct && script->m_pCode) staticStruct = script->m_pCode->m_pStatic;
  if (!staticStruct) {
    staticStruct = Prototype_Create();
    staticStruct->m_pClassName = script->m_pName;
  }
  script->m_pStatic = staticStruct;
  if (script->m_pCode) script->m_pCode->m_pStatic = staticStruct;
  method->m_pName = PlainName(script->m_pName);
  method->m_pStatic = staticStruct;
  GC_WriteBarrier(method, staticStruct);
  if (script->m_CodeIndex < 0) method->m_flags |= OBJFLAG_CONSTRUCTOR;
  if (script->m_pCode)
    method->m_pScript = script;
  else if (script->m_pCompiled)
    method->m_pCompiled = script->m_pCompiled->m_pFunction;
  return method;
}
}  // namespace

void F_Method(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (argc < 2) return;

  // The target: none, an object, or an instance id.
  XevObjectBase* target = nullptr;
  const RValue* targetValue = &args[0];
  if (Kind(targetValue) == VALUE_OBJECT) {
    target = targetValue->pObj;
  } else if (Kind(targetValue) != VALUE_UNDEFINED) {
    int32_t id = RValue_ToInt32(targetValue);
    if (id != kUnboundTarget) {
      target = Instance_FindFirstOfTarget(reinterpret_cast<XevObjectBase*>(self),
                                          reinterpret_cast<XevObjectBase*>(other), id);
      if (!target) {
        Error_Report("Unable to find instance for id %d", id);
        return;
      }
    }
  }

  const RValue* function = &args[1];
  if (Kind(function) == VALUE_OBJECT) {
    XevObjectBase* obj = function->pObj;
    if (!XevObjectBase_IsFunction(obj)) return;
    CScriptRef* given = static_cast<CScriptRef*>(obj);
    CScript* script = given->m_pScript;
    if (!script && given->m_pCompiled) script = Script_FindByFunction(given->m_pCompiled);
    if (!script) {
      SetResult(result, given);
      return;
    }
    CScriptRef* method = ScriptMethod(result, script);
    if (target) Bind(method, target);
    return;
  }

  int32_t f = RValue_ToInt32(function);
  if (!target && s_pCache) {
    if (XevObjectBase** hit = s_pCache->Find(f)) {
      SetResult(result, *hit);
      return;
    }
  }
  if (f == -1) {
    SetUndefined(result);
    return;
  }
  int32_t e = f & 0xFFFFFF;
  CScriptRef* method = nullptr;
  if (e >= 0 && e < g_BuiltinFunctionCount) {
    const BuiltinFunctionEntry& row = g_pBuiltinFunctions[e];
    method = Function_CreateNative(row.m_pFunction, row.m_argumentCount, false);
    method->m_pName = row.m_pName;
    SetResult(result, method);
  } else if (f & 0x1000000) {
    SetUndefined(result);
    return;
  } else if (e > FUNCTION_INDEX_EXTENSION) {
    int32_t id = e - FUNCTION_INDEX_EXTENSION;
    method = Function_CreateNative(nullptr, 0, false);
    method->m_extensionFunction = id;
    method->m_pName = Extension_GetFunctionName(id);
    SetResult(result, method);
  } else {
    CScript* script =
        e < FUNCTION_INDEX_SCRIPT ? Script_FindByCodeIndex(e) : Script_Get(e - FUNCTION_INDEX_SCRIPT);
    if (!script) {
      SetUndefined(result);
      return;
    }
    method = ScriptMethod(result, script);
  }
  if (target)
    Bind(method, target);
  else
    Cache(f, method);
}

void Method_AddBuiltins() { Function_Add("method", F_Method, 2); }

void Method_ForgetCache() {
  delete s_pCache;
  s_pCache = nullptr;
}
