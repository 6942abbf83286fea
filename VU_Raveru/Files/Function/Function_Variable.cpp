#include "VU_Raveru/Files/Function/Function_Variable.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Iterator.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Clone.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {

constexpr int32_t kDefaultCloneDepth = 128;
constexpr const char* kInternalName = "illegal to use internal names (names that start with @@)";
constexpr const char* kUnknownName = "<unknown variable>";

uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }

void SetObject(RValue* result, XevObjectBase* object) {
  RValue_Destroy(result);
  if (object == nullptr) {
    *result = RValue_Undefined();
    return;
  }
  RValue_InitObject(result, object);
  result->flags = 0;
}

bool IsInstance(const XevObjectBase* object) { return object && object->m_kind == OBJECT_KIND_INSTANCE; }

// The target of argument 0: an object value itself, else the first
// instance the id names (null when none).
XevObjectBase* TargetArg(RValue* args, CInstance* self, CInstance* other) {
  if (Kind(&args[0]) == VALUE_OBJECT) return args[0].pObj;
  return Instance_FindFirstOfTarget(self, other, BuiltinArg_GetInt32(args, 0));
}

// A name's id: the builtin variable first, then the user variable (added
// when asked); -1 when unknown.
int32_t NameId(const char* name, bool add) {
  if (name == nullptr) return -1;
  const int32_t builtin = Variable_BuiltIn_Find(name);
  if (builtin >= 0) return builtin;
  return add ? Variable_FindOrAdd(name) : Variable_FindUser(name);
}

// The "@@" rule of the set builtins; false after the report.
bool NameAllowed(const char* name, const char* emptyMessage) {
  if (name[0] == '@' && name[1] == '@') {
    Error_Report("%s", kInternalName);
    return false;
  }
  if (name[0] == '\0') {
    Error_Report("%s", emptyMessage);
    return false;
  }
  return true;
}

// Whether an object has a variable: instances by a read that gives a set
// value, other objects by the first own slot up the prototype chain.
bool HasVariableId(XevObjectBase* object, int32_t id) {
  if (object == nullptr || id < 0) return false;
  if (IsInstance(object)) {
    RValue value = RValue_Undefined();
    const bool found = object->GetVariableValue(id, ARRAY_NO_INDEX, &value, false, false);
    const bool set = found && Kind(&value) != VALUE_UNSET;
    RValue_Destroy(&value);
    return set;
  }
  for (XevObjectBase* o = object; o; o = o->m_pPrototype)
    if (RValue* slot = o->FindOwnVariable(id)) return Kind(slot) != VALUE_UNSET;
  return false;
}

// Exists on an object value, or on any live instance an id names.
void Exists(RValue* result, RValue* args, CInstance* self, CInstance* other, int32_t id) {
  bool exists = false;
  if (Kind(&args[0]) == VALUE_OBJECT) {
    exists = HasVariableId(args[0].pObj, id);
  } else if (id >= 0) {
    InstanceIterator it;
    it.Begin(BuiltinArg_GetInt32(args, 0), self, other, false);
    for (XevObjectBase* o; !exists && (o = it.Current()) != nullptr; it.Advance()) {
      if (IsInstance(o) && (static_cast<CInstance*>(o)->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED)))
        continue;
      exists = HasVariableId(o, id);
    }
  }
  RValue_AssignBool(result, exists);
}

void Get(RValue* result, XevObjectBase* target, int32_t id) {
  if (target == nullptr || id < 0) return;
  RValue value = RValue_Undefined();
  if (target->GetVariableValue(id, ARRAY_NO_INDEX, &value, false, false) && Kind(&value) != VALUE_UNSET) {
    RValue_Destroy(result);
    *result = value;
    return;
  }
  RValue_Destroy(&value);
}

// The own map entries whose value is set and whose name is known.
template <typename F>
void ForEachNamedMember(XevObjectBase* target, F&& f) {
  CVariableMap* map = target ? target->m_pVars : nullptr;
  for (int32_t i = 0; map && i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue || Kind(e.m_pValue) == VALUE_UNSET) continue;
    const char* name = Variable_GetName(e.m_key);
    if (strcmp(name, kUnknownName) == 0) continue;
    f(name);
  }
}

void Remove(XevObjectBase* target, int32_t builtinId, int32_t userId) {
  CVariableMap* map = target ? target->m_pVars : nullptr;
  if (map == nullptr) return;
  int32_t id = builtinId;
  RValue* slot = id >= 0 ? map->Find(id) : nullptr;
  if (slot == nullptr && userId >= 0) slot = map->Find(id = userId);
  if (slot == nullptr) return;
  RValue_Destroy(slot);
  *slot = RValue_Undefined();
  map->Remove(id);
  VariableSlot_Recycle(slot);
}

// --- builtins ------------------------------------------------------------------

BUILTIN(F_StructExists) {
  Exists(result, args, self, other, NameId(BuiltinArg_GetString(args, 1), false));
}

BUILTIN(F_StructExistsFromHash) {
  Exists(result, args, self, other, BuiltinArg_GetInt32(args, 1));
}

BUILTIN(F_StructGet) {
  XevObjectBase* target = TargetArg(args, self, other);
  Get(result, target, NameId(BuiltinArg_GetString(args, 1), false));
}

BUILTIN(F_StructGetFromHash) {
  Get(result, TargetArg(args, self, other), BuiltinArg_GetInt32(args, 1));
}

void Set(RValue* args, CInstance* self, CInstance* other, const char* emptyMessage) {
  const char* name = BuiltinArg_GetString(args, 1);
  if (!NameAllowed(name, emptyMessage)) return;
  XevObjectBase* target = TargetArg(args, self, other);
  if (target) target->SetVariable(NameId(name, true), ARRAY_NO_INDEX, &args[2]);
}

BUILTIN(F_StructSet) {
  Set(args, self, other, "variable_struct_set: illegal to use empty names");
}

BUILTIN(F_StructSetFromHash) {
  const int32_t id = BuiltinArg_GetInt32(args, 1);
  if (XevObjectBase* target = TargetArg(args, self, other)) target->SetVariable(id, ARRAY_NO_INDEX, &args[2]);
}

// set_pre and set_post: previous receives the value before the store;
// false when nothing was stored.
bool SetKeeping(RValue* args, CInstance* self, CInstance* other, const char* emptyMessage, RValue* previous) {
  const char* name = BuiltinArg_GetString(args, 1);
  if (!NameAllowed(name, emptyMessage)) return false;
  XevObjectBase* target = TargetArg(args, self, other);
  if (target == nullptr) return false;
  const int32_t id = NameId(name, true);
  if (target != g_pGlobalObject && id > g_BuiltInInstanceVariableCount) {
    // The own slot, made when missing (a new struct slot starts unset).
    GC_PushRoot(target);
    RValue* slot = target->GetVariableForWrite(id);
    RValue_Assign(previous, slot);
    RValue_ArraySet(slot, &args[2], target, ARRAY_NO_INDEX);
    GC_PopRoots(1);
    return true;
  }
  RValue old = RValue_Undefined();
  if (!target->GetVariableValue(id, ARRAY_NO_INDEX, &old, false, false)) {
    RValue_Destroy(&old);
    old = RValue_Undefined();
  }
  RValue_Destroy(previous);
  *previous = old;
  return target->SetVariable(id, ARRAY_NO_INDEX, &args[2]);
}

BUILTIN(F_StructSetPre) {
  RValue previous = RValue_Undefined();
  const bool stored = SetKeeping(args, self, other, "illegal to use empty names", &previous);
  RValue_Destroy(&previous);
  if (stored) RValue_Assign(result, &args[2]);
}

BUILTIN(F_StructSetPost) {
  SetKeeping(args, self, other, "variable_struct_set: illegal to use empty names", result);
}

BUILTIN(F_StructGetNames) {
  XevObjectBase* target = TargetArg(args, self, other);
  RValue_Destroy(result);
  RValue_MakeArray(result, 0);
  int32_t n = 0;
  ForEachNamedMember(target, [&](const char* name) {
    RValue text = RValue_Undefined();
    RValue_SetString(&text, name);
    RValue_ArraySet(result, &text, g_pCurrentSelf, n++);
    RValue_Destroy(&text);
  });
}

BUILTIN(F_StructNamesCount) {
  XevObjectBase* target = TargetArg(args, self, other);
  int32_t n = 0;
  ForEachNamedMember(target, [&n](const char*) { ++n; });
  RValue_AssignReal(result, target ? n : -1);
}

BUILTIN(F_StructRemove) {
  const char* name = BuiltinArg_GetString(args, 1);
  Remove(TargetArg(args, self, other), Variable_BuiltIn_Find(name), Variable_FindUser(name));
}

BUILTIN(F_StructRemoveFromHash) {
  const int32_t id = BuiltinArg_GetInt32(args, 1);
  if (id >= 0) Remove(TargetArg(args, self, other), id, -1);
}

BUILTIN(F_StructForeach) {
  if (Kind(&args[0]) != VALUE_OBJECT || args[0].pObj == nullptr) {
    Error_Report("struct_foreach :: argument 0 should be of type struct");
    return;
  }
  XevObjectBase* target = args[0].pObj;
  RValue* function = BuiltinArg_GetFunction(args, 1, self, other);
  if (function == nullptr) return;
  GC_PushRoot(target);
  // The map is read afresh each step: the callback may change it.
  for (int32_t i = 0; target->m_pVars && i < target->m_pVars->m_curSize; ++i) {
    const CVariableMap::Element e = target->m_pVars->m_elements[i];
    if (e.m_hash <= 0 || !e.m_pValue) continue;
    RValue name = RValue_Undefined();
    RValue_SetString(&name, Variable_GetName(e.m_key));
    RValue value = *e.m_pValue;  // as stored: no reference of its own
    RValue* argv[2] = {&name, &value};
    RValue ignored = RValue_Undefined();
    FunctionValue_Call(self, other, &ignored, 2, function, argv);
    RValue_Destroy(&ignored);
    RValue_Destroy(&name);
  }
  GC_PopRoots(1);
}

bool InstanceGroupBuiltin(int32_t id) { return id >= 0 && id < g_BuiltInInstanceVariableCount; }
bool GlobalGroupBuiltin(int32_t id) {
  return id >= g_BuiltInInstanceVariableCount && id < g_BuiltInVariableCount && id <= BUILTIN_VARIABLE_LAST_ID;
}

BUILTIN(F_VariableGlobalExists) {
  const int32_t id = NameId(BuiltinArg_GetString(args, 0), false);
  bool exists = false;
  if (id >= 0 && g_pGlobalObject) {
    RValue value = RValue_Undefined();
    exists = g_pGlobalObject->GetVariableValue(id, ARRAY_NO_INDEX, &value, false, false) &&
             Kind(&value) != VALUE_UNSET;
    RValue_Destroy(&value);
  }
  RValue_AssignBool(result, exists);
}

BUILTIN(F_VariableGlobalGet) {
  const int32_t id = NameId(BuiltinArg_GetString(args, 0), false);
  if (id < 0 || InstanceGroupBuiltin(id)) return;
  if (GlobalGroupBuiltin(id)) {
    RValue value = RValue_Undefined();
    if (Variable_BuiltIn_Get(self, id, ARRAY_NO_INDEX, &value)) {
      RValue_Destroy(result);
      *result = value;
    } else {
      RValue_Destroy(&value);
    }
    return;
  }
  Get(result, g_pGlobalObject, id);
}

BUILTIN(F_VariableGlobalSet) {
  const char* name = BuiltinArg_GetString(args, 0);
  const int32_t builtin = Variable_BuiltIn_Find(name);
  if (InstanceGroupBuiltin(builtin)) return;
  if (GlobalGroupBuiltin(builtin)) {
    Variable_BuiltIn_Set(self, builtin, ARRAY_NO_INDEX, &args[1]);
    return;
  }
  Variable_SetGlobal(Variable_FindOrAdd(name), ARRAY_NO_INDEX, &args[1]);
}

BUILTIN(F_VariableGetHash) {
  const char* name = BuiltinArg_GetString(args, 0);
  RValue_AssignReal(result, strcmp(name, "@@Dispose@@") == 0 ? -1 : Variable_FindOrAdd(name));
}

BUILTIN(F_VariableClone) {
  if (argc < 1) return;
  int32_t depth = kDefaultCloneDepth;
  if (argc >= 2) {
    depth = BuiltinArg_GetInt32(args, 1);
    if (depth < 0) depth = 0;
  }
  RValue copy = RValue_Undefined();
  VariableClone(&copy, &args[0], depth);
  RValue_Destroy(result);
  *result = copy;
}

BUILTIN(F_StaticGet) {
  if (Kind(&args[0]) == VALUE_OBJECT) {
    XevObjectBase* object = args[0].pObj;
    // An instance names no function: no static.
    if (object == nullptr || IsInstance(object)) return;
    if (object->m_kind == OBJECT_KIND_METHOD)
      SetObject(result, static_cast<CScriptRef*>(object)->m_pStatic);
    else
      SetObject(result, object->m_pPrototype);
    return;
  }
  SetObject(result, Script_GetStaticStruct(BuiltinArg_GetInt32(args, 0)));
}

BUILTIN(F_StaticSet) {
  XevObjectBase* object = BuiltinArg_GetStruct(args, 0);
  if (object == nullptr) return;
  XevObjectBase* statics = BuiltinArg_GetStruct(args, 1);
  if (statics == nullptr) return;
  for (XevObjectBase* p = statics; p; p = p->m_pPrototype)
    if (p == object) {
      Error_Report("static_set :: infinite loop detected, unable to set");
      return;
    }
  object->m_pPrototype = statics;
  GC_WriteBarrier(object, statics);
}

}  // namespace

void Variable_AddBuiltins() {
  Function_Add("variable_instance_exists", F_StructExists, 2);
  Function_Add("variable_struct_exists", F_StructExists, 2);
  Function_Add("struct_exists", F_StructExists, 2);
  Function_Add("struct_exists_from_hash", F_StructExistsFromHash, 2);
  Function_Add("variable_instance_get", F_StructGet, 2);
  Function_Add("variable_struct_get", F_StructGet, 2);
  Function_Add("struct_get", F_StructGet, 2);
  Function_Add("struct_get_from_hash", F_StructGetFromHash, 2);
  Function_Add("variable_instance_set", F_StructSet, 3);
  Function_Add("variable_struct_set", F_StructSet, 3);
  Function_Add("struct_set", F_StructSet, 3);
  Function_Add("struct_set_from_hash", F_StructSetFromHash, 3);
  Function_Add("variable_struct_set_pre", F_StructSetPre, 3);
  Function_Add("variable_struct_set_post", F_StructSetPost, 3);
  Function_Add("variable_instance_get_names", F_StructGetNames, 1);
  Function_Add("variable_struct_get_names", F_StructGetNames, 1);
  Function_Add("struct_get_names", F_StructGetNames, 1);
  Function_Add("variable_instance_names_count", F_StructNamesCount, 1);
  Function_Add("variable_struct_names_count", F_StructNamesCount, 1);
  Function_Add("struct_names_count", F_StructNamesCount, 1);
  Function_Add("variable_struct_remove", F_StructRemove, 2);
  Function_Add("struct_remove", F_StructRemove, 2);
  Function_Add("struct_remove_from_hash", F_StructRemoveFromHash, 2);
  Function_Add("struct_foreach", F_StructForeach, 2);
  Function_Add("variable_global_exists", F_VariableGlobalExists, 1);
  Function_Add("variable_global_get", F_VariableGlobalGet, 1);
  Function_Add("variable_global_set", F_VariableGlobalSet, 2);
  Function_Add("variable_get_hash", F_VariableGetHash, 1);
  Function_Add("variable_clone", F_VariableClone, -1);
  Function_Add("static_get", F_StaticGet, 1);
  Function_Add("static_set", F_StaticSet, 2);
}
