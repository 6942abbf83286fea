#include "VU_Raveru/Files/Function/Function_Method.h"

#include <cstring>

#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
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
  method->m_pName = Method_PlainName(script->m_pName);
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

BUILTIN(F_Method) {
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

const char* Method_PlainName(const char* name) {
  if (!name) return "";
  return strncmp(name, "qtx_Script_", kScriptPrefixLength) == 0 ? name + kScriptPrefixLength : name;
}

namespace {
bool IsCallable(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && XevObjectBase_IsFunction(v->pObj);
}

bool IsWeakRef(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && v->pObj->m_kind == OBJECT_KIND_WEAKREF;
}

// Argument values of method_call, released on every exit.
struct CallArguments {
  std::vector<RValue> values;
  std::vector<RValue*> pointers;
  ~CallArguments() {
    for (RValue& v : values) RValue_Destroy(&v);
  }
};
}  // namespace

int32_t Method_GetFunctionIndex(XevObjectBase* obj) {
  if (!obj || !XevObjectBase_IsFunction(obj)) return -1;
  CScriptRef* method = static_cast<CScriptRef*>(obj);
  if (method->m_pScript || method->m_pCompiled) {
    int32_t count = Script_GetCount();
    for (int32_t i = count - 1; i >= 0; --i) {
      CScript* script = Script_Get(i);
      if (!script) continue;
      bool match = script->m_pCode
                       ? script == method->m_pScript
                       : (method->m_pCompiled && script->m_pCompiled &&
                          script->m_pCompiled->m_pFunction == method->m_pCompiled);
      if (match) return FUNCTION_INDEX_SCRIPT + i;
    }
    return -1;
  }
  if (!method->m_pNative) return -1;
  for (int32_t i = g_BuiltinFunctionCount - 1; i >= 0; --i)
    if (g_pBuiltinFunctions[i].m_pFunction == method->m_pNative) return i;
  return -1;
}

BUILTIN(F_MethodGetIndex) {
  if (argc < 1 || !IsCallable(&args[0])) return;
  uint32_t index = static_cast<uint32_t>(Method_GetFunctionIndex(args[0].pObj));
  RValue_Destroy(result);
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_SCRIPT) << 32) | index);
}

BUILTIN(F_MethodGetSelf) {
  if (argc < 1 || !IsCallable(&args[0])) return;
  CScriptRef* method = static_cast<CScriptRef*>(args[0].pObj);
  if (Kind(&method->m_boundSelf) != VALUE_OBJECT || !method->m_boundSelf.pObj) return;
  XevObjectBase* bound = method->m_boundSelf.pObj;
  if (bound->m_kind == OBJECT_KIND_INSTANCE) {
    RValue_Destroy(result);
    result->kind = VALUE_REF;
    result->flags = 0;
    result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_INSTANCE) << 32) |
                                       static_cast<uint32_t>(static_cast<CInstance*>(bound)->i_id));
    return;
  }
  SetResult(result, bound);
}

BUILTIN(F_MethodCall) {
  if (argc < 1) {
    Error_Report("method_call : wrong number of arguments");
    return;
  }
  RefArray* array = nullptr;
  if (argc >= 2) {
    if (Kind(&args[1]) != VALUE_ARRAY) {
      Error_Report("method_call : argument 1 must be an array");
      return;
    }
    array = args[1].pArr;
  }
  int32_t length = array && array->m_pItems ? array->m_length : 0;
  int32_t offset = argc >= 3 ? BuiltinArg_GetInt32(args, 2) : 0;
  if (offset < 0) offset += length;
  // Still before the start: nothing outside the array is passed.
  if (offset < 0) offset = 0;
  if (offset > length) offset = length;
  int32_t count = argc >= 4 ? BuiltinArg_GetInt32(args, 3) : length;

  // Copies of the elements: the callee may resize the array it came from.
  CallArguments call;
  if (count < 0) {
    int32_t start = offset < length ? offset : length - 1;
    int32_t n = -static_cast<int64_t>(count) > start ? start + 1 : -count;
    for (int32_t i = 0; i < n; ++i) {
      call.values.push_back(RValue_Undefined());
      RValue_CopyConstruct(&call.values.back(), &array->m_pItems[start - i]);
    }
  } else {
    if (count > length - offset) count = length - offset;
    for (int32_t i = 0; i < count; ++i) {
      call.values.push_back(RValue_Undefined());
      RValue_CopyConstruct(&call.values.back(), &array->m_pItems[offset + i]);
    }
  }
  for (RValue& v : call.values) call.pointers.push_back(&v);
  FunctionValue_Call(self, other, result, static_cast<int>(call.pointers.size()), &args[0],
                     call.pointers.empty() ? nullptr : call.pointers.data());
}

BUILTIN(F_WeakRefCreate) {
  if (argc != 1) {
    Error_Report("incorrect number of arguments to weak_ref_create");
    return;
  }
  XevObjectBase* target = nullptr;
  if (Kind(&args[0]) == VALUE_OBJECT && args[0].pObj) {
    target = args[0].pObj;
  } else {
    int32_t id = BuiltinArg_GetInt32(args, 0);
    target = Instance_FindFirstOfTarget(reinterpret_cast<XevObjectBase*>(self),
                                        reinterpret_cast<XevObjectBase*>(other), id);
  }
  if (!target) {
    Error_Report("invalid argument passed to weak_ref_create");
    return;
  }
  CWeakRef* ref = new CWeakRef();
  ref->m_pTarget = target;
  target->AddWeakRef(ref);
  SetResult(result, ref);
}

BUILTIN(F_WeakRefAlive) {
  if (argc != 1) {
    Error_Report("incorrect number of arguments to weak_ref_alive");
    return;
  }
  if (!IsWeakRef(&args[0])) return;
  RValue_AssignBool(result, static_cast<CWeakRef*>(args[0].pObj)->m_pTarget != nullptr);
}

BUILTIN(F_WeakRefAnyAlive) {
  if (argc < 1 || argc > 3) {
    Error_Report("incorrect number of arguments to weak_ref_any_alive");
    return;
  }
  if (Kind(&args[0]) != VALUE_ARRAY) {
    Error_Report("first argument to weak_ref_any_alive is not an array");
    return;
  }
  RefArray* array = args[0].pArr;
  if (!array || !array->m_pItems) {
    Error_Report("array passed to weak_ref_any_alive is invalid");
    return;
  }
  int32_t length = array->m_length;
  int32_t offset = argc >= 2 ? BuiltinArg_GetInt32(args, 1) : 0;
  int64_t count = argc >= 3 ? BuiltinArg_GetInt32(args, 2) : length;
  int32_t start = offset > 0 ? offset : 0;
  if (offset < 0) count += offset;
  if (start >= length || count <= 0) return;
  int64_t end = start + count < length ? start + count : length;
  bool any = false;
  bool invalid = false;
  for (int64_t i = start; i < end; ++i) {
    const RValue* item = &array->m_pItems[i];
    if (!IsWeakRef(item))
      invalid = true;
    else if (static_cast<CWeakRef*>(item->pObj)->m_pTarget)
      any = true;
  }
  if (!invalid) RValue_AssignBool(result, any);
}

void Method_ForgetCache() {
  delete s_pCache;
  s_pCache = nullptr;
}
