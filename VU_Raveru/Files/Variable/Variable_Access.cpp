#include "VU_Raveru/Files/Variable/Variable_Access.h"

#include <cstring>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"

bool g_fVariableNoInstance = false;
bool g_fManagedObjectChecks = false;
int32_t g_ManagedObjectWriteLock = 0;
const char* g_pManagedObjectError = "No error";

namespace {
constexpr uint32_t kRefTypeObject = 0x1000000;

// The static struct of the running code entry (objects without a
// prototype look there), when it has one.
XevObjectBase* RunningCodeStaticStruct() {
  CCode* code = g_VMCallBridge.m_pRunningCode ? g_VMCallBridge.m_pRunningCode() : nullptr;
  return code ? code->m_pStatic : nullptr;
}

// Makes out an unbound method value of the builtin function of that name;
// false when no builtin has the name (a script of that name shadows it).
bool BuiltinFunctionMethod(const char* name, RValue* out) {
  int32_t index = -1;
  if (!Function_Find(name, &index) || index < 0 || index >= g_BuiltinFunctionCount) return false;
  RValue args[2];
  args[0].flags = 0;
  RValue_InitUndefined(&args[0]);
  args[1].flags = 0;
  RValue_InitReal(&args[1], index);
  F_Method(out, nullptr, nullptr, 2, args);
  return true;
}

// Keeps an object on the GC root stack for a scope.
struct RootScope {
  explicit RootScope(XevObjectBase* obj) : m_depth(GC_RootStackDepth()) { GC_PushRoot(obj); }
  ~RootScope() { GC_RestoreRootStackDepth(m_depth); }
  int32_t m_depth;
};

uint32_t KindOf(const RValue* v) { return v->kind & KIND_MASK; }

CInstance* AsInstance(XevObjectBase* obj) {
  return obj && obj->m_kind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(obj) : nullptr;
}

// Makes a variable slot a new empty array, keeping its flags word.
void MakeSlotArray(XevObjectBase* container, RValue* slot) {
  uint32_t flags = slot->flags;
  RootScope root(container);
  RValue_MakeArray(slot, 0);
  slot->flags = flags;
}

// An element read in write mode turns a slot that holds no array into one;
// done here so that the write barrier names the slot's own container.
void PrepareElementWrite(XevObjectBase* container, RValue* slot, int32_t arrayIndex, bool write) {
  if (!write || arrayIndex == ARRAY_NO_INDEX) return;
  if ((slot->kind & KIND_MASK) == VALUE_ARRAY || RValue_IsPropertyObject(slot)) return;
  MakeSlotArray(container, slot);
}

// The target id of a non-object target value.
int32_t TargetIdOf(const RValue* target) {
  switch (KindOf(target)) {
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<int32_t>(static_cast<uint32_t>(target->v64));
    case VALUE_REAL: {
      double d = target->val;
      if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int32_t>(d);
      return INT32_MIN;
    }
    default:
      return RValue_ToInt32(target);
  }
}

// Name of an object for "Unable to find any instance" with the object
// table's record, else the object name table's answer.
const char* ObjectNameOrUndefined(int32_t objectIndex) {
  const char* name = Object_FindName(objectIndex);
  return name ? name : Object_GetName(objectIndex);
}

const char* ObjectNameOrNull(int32_t objectIndex) {
  const char* name = Object_FindName(objectIndex);
  return name ? name : "(null)";
}

// The instance id standing for -1 in reports: the running code's instance.
int32_t ReportTargetId(int32_t target) {
  if (target != TARGET_SELF) return target;
  CInstance* self = AsInstance(g_pCurrentSelf);
  return self ? self->i_id : target;
}

// Reports an index error recorded by the read, when there is one.
bool ReportIndexError(XevObjectBase* obj, int32_t id, int32_t arrayIndex) {
  if (!g_ArrayIndexError.m_fOccurred) return false;
  g_ArrayIndexError.m_fOccurred = false;
  CInstance* instance = AsInstance(obj);
  Error_Report("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", g_ArrayIndexError.m_index,
               g_ArrayIndexError.m_length, instance ? instance->i_objectIndex : -1, id, id, arrayIndex);
  return true;
}

void ReportNoInstance(int32_t objectIndex) {
  Error_Report("Unable to find any instance for object index '%d' name '%s'", objectIndex,
               ObjectNameOrUndefined(objectIndex));
}

// Failure report of a read on an id target.
void ReportIdReadFailure(XevObjectBase* obj, int32_t target, int32_t id, int32_t arrayIndex, bool noInstance) {
  if (ReportIndexError(obj, id, arrayIndex)) return;
  if (noInstance) {
    ReportNoInstance(target);
    return;
  }
  Error_Report("Variable Get %d (%d, %d)", ReportTargetId(target), id, arrayIndex);
}

// The instance a ref value of the instance type names, or null.
CInstance* RefInstance(const RValue* value) {
  if (KindOf(value) != VALUE_REF) return nullptr;
  uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(value->v64) >> 32);
  if (type != REFTYPE_INSTANCE) return nullptr;
  return InstanceIdMap_Find(static_cast<int32_t>(static_cast<uint32_t>(value->v64)));
}

const char* ObjectRecordName(const CObject* object) {
  return object && object->m_pName ? object->m_pName : "<undefined>";
}

// A write that skips every guard: own slot, then the array store.
void PlainWrite(CInstance* instance, int32_t id, int32_t arrayIndex, const RValue* value) {
  RootScope root(instance);
  RValue* slot = instance->GetVariableForWrite(id);
  RValue_ArraySet(slot, value, instance, arrayIndex);
}

void WriteS32(IBuffer* buffer, int32_t number) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, number);
  buffer->Write(eBuffer_S32, &v);
}

bool ReadS32(IBuffer* buffer, int32_t* number) {
  RValue v;
  v.flags = 0;
  RValue_InitUndefined(&v);
  if (buffer->Read(eBuffer_S32, &v) != BUFFER_OK) return false;
  *number = RValue_ToInt32(&v);
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// Reads

bool XevObjectBase::GetVariableValue(int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow) {
  if (m_kind == OBJECT_KIND_INSTANCE && id >= 0 && id < g_BuiltInInstanceVariableCount &&
      id <= BUILTIN_VARIABLE_LAST_ID)
    return Variable_BuiltIn_Get(static_cast<CInstance*>(this), id, arrayIndex, out);

  RValue* slot = FindOwnVariable(id);
  if (!slot) {
    XevObjectBase* proto = m_pPrototype ? m_pPrototype : RunningCodeStaticStruct();
    for (XevObjectBase* p = proto; p && p != this; p = p->m_pPrototype) {
      RValue* found = p->FindOwnVariable(id);
      if (!found) continue;
      PrepareElementWrite(p, found, arrayIndex, write);
      return RValue_ArrayGet(out, found, this, arrayIndex, write, grow);
    }
    if (!write) {
      RValue_Destroy(out);
      RValue_InitUnset(out);
      return false;
    }
    slot = GetVariableForWrite(id);
    MakeSlotArray(this, slot);
  }
  PrepareElementWrite(this, slot, arrayIndex, write);
  return RValue_ArrayGet(out, slot, this, arrayIndex, write, grow);
}

bool Variable_GetValue(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow) {
  g_ArrayIndexError.m_fOccurred = false;
  if (KindOf(target) == VALUE_OBJECT) {
    XevObjectBase* obj = target->pObj;
    if (obj && obj->GetVariableValue(id, arrayIndex, out, write, grow)) return true;
    if (ReportIndexError(obj, id, arrayIndex)) return false;
    Error_Report("Unable to get variable %s from object %p\n", Variable_GetName(id), static_cast<void*>(obj));
    return false;
  }

  int32_t t = TargetIdOf(target);
  XevObjectBase* obj = nullptr;
  bool noInstance = false;
  if (t == TARGET_GLOBAL) {
    obj = g_pGlobalObject;
  } else if (t == TARGET_NOONE) {
    RValue_Destroy(out);
    RValue_InitUndefined(out);
    return true;
  } else if (t == TARGET_ALL) {
    CInstance* instance = RoomList_FirstPresent();
    return instance && instance->GetVariableValue(id, arrayIndex, out, write, grow);
  } else if (t >= 0 && t < TARGET_INSTANCE_BASE) {
    obj = InstanceLists_FirstOfObject(t);
    noInstance = obj == nullptr;
  } else if (t >= TARGET_INSTANCE_BASE) {
    obj = Instance_FindById(t);
    // A stale instance id reads nothing and is no error.
    if (!obj) return true;
  }
  if (obj && obj->GetVariableValue(id, arrayIndex, out, write, grow)) return true;
  ReportIdReadFailure(obj, t, id, arrayIndex, noInstance);
  return false;
}

bool Variable_GetById(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow) {
  g_fVariableNoInstance = false;
  g_ArrayIndexError.m_fOccurred = false;
  CInstance* instance = nullptr;
  if (target == TARGET_ALL)
    instance = RoomList_FirstPresent();
  else if (target >= 0 && target < TARGET_INSTANCE_BASE)
    instance = InstanceLists_FirstOfObject(target);
  else if (target >= TARGET_INSTANCE_BASE)
    instance = Instance_FindById(target);
  if (!instance) {
    g_fVariableNoInstance = true;
    return false;
  }
  return instance->GetVariableValue(id, arrayIndex, out, write, grow);
}

bool Variable_GetValueSelfOther(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out,
                                XevObjectBase* self, XevObjectBase* other) {
  if (KindOf(target) == VALUE_OBJECT)
    return target->pObj && target->pObj->GetVariableValue(id, arrayIndex, out, false, false);
  int32_t t = TargetIdOf(target);
  if (t == TARGET_SELF || t == TARGET_OTHER) {
    XevObjectBase* obj = t == TARGET_SELF ? self : other;
    if (CInstance* instance = AsInstance(obj)) {
      t = instance->i_id;
    } else if (obj) {
      // A struct has no id: it is read directly.
      g_ArrayIndexError.m_fOccurred = false;
      if (obj->GetVariableValue(id, arrayIndex, out, false, false)) return true;
      ReportIdReadFailure(obj, t, id, arrayIndex, false);
      return false;
    }
  }
  if (Variable_GetById(t, id, arrayIndex, out, false, false)) return true;
  ReportIdReadFailure(nullptr, t, id, arrayIndex, g_fVariableNoInstance);
  return false;
}

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out, bool write, bool grow) {
  XevObjectBase* global = g_pGlobalObject;
  if (!global || !global->m_pVars) return false;
  RValue* slot = global->GetVariableForWrite(id);
  if (write && KindOf(slot) != VALUE_ARRAY) MakeSlotArray(global, slot);
  bool found = RValue_ArrayGet(out, slot, global, arrayIndex, write, grow);
  if (KindOf(out) == VALUE_UNSET) BuiltinFunctionMethod(Variable_GetName(TARGET_GLOBAL, id), out);
  return found;
}

const char* Variable_GetOwnerName(XevObjectBase* self, XevObjectBase* other, int32_t target, int32_t id) {
  if (target == -8 || target == -6) {
    bool global = Variable_IsGlobal(id) || (id >= g_BuiltInInstanceVariableCount && id <= BUILTIN_VARIABLE_LAST_ID);
    target = global ? TARGET_GLOBAL : TARGET_SELF;
  }
  InstanceIterator it;
  it.Begin(target, self, other, false);
  XevObjectBase* obj = it.Current();
  if (!obj) {
    g_fVariableNoInstance = true;
    return "<unknown_object>";
  }
  switch (obj->m_kind) {
    case OBJECT_KIND_INSTANCE: {
      CInstance* instance = static_cast<CInstance*>(obj);
      if (instance->m_pObject && instance->m_pObject->m_pName) return instance->m_pObject->m_pName;
      return ObjectNameOrUndefined(instance->i_objectIndex);
    }
    case OBJECT_KIND_ACCESSOR:
      return "accessor";
    case OBJECT_KIND_METHOD:
      return "function";
    default:
      break;
  }
  const char* name = obj->m_pClassName;
  if (!name || strncmp(name, "___struct___", 12) == 0) return "struct";
  if (strncmp(name, "qtx_Script_", 11) == 0) return name + 11;
  return name;
}

CInstance* Instance_FindFirst(int32_t index) {
  if (index < TARGET_INSTANCE_BASE) {
    if (CInstance* instance = InstanceLists_FirstOfObject(index)) return instance;
  }
  if (CInstance* instance = InstanceIdMap_Find(index)) return instance;
  Error_Report("Unable to find any instance for object index '%d' name '%s'", index, ObjectNameOrNull(index));
  return nullptr;
}

XevObjectBase* RValue_GetInstance(const RValue* value) {
  switch (KindOf(value)) {
    case VALUE_OBJECT:
      return value->pObj;
    case VALUE_INT32:
    case VALUE_REAL:
    case VALUE_INT64:
    case VALUE_BOOL:
      return Instance_FindFirst(RValue_ToInt32(value));
    case VALUE_REF: {
      uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(value->v64) >> 32);
      if (type != kRefTypeObject && type != REFTYPE_INSTANCE) return nullptr;
      return Instance_FindFirst(static_cast<int32_t>(static_cast<uint32_t>(value->v64)));
    }
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Writes

bool XevObjectBase::SetVariable(int32_t id, int32_t arrayIndex, const RValue* value) {
  CInstance* self = AsInstance(this);
  if (g_fManagedObjectChecks && self && self->m_pObject && (self->m_pObject->m_flags & OBJECT_FLAG_MANAGED)) {
    const char* objectName = ObjectRecordName(self->m_pObject);
    if (g_ManagedObjectWriteLock > 0) {
      Error_Report("Writing to variable '%s' in managed object '%s' which is read-only. %s", Variable_GetName(id),
                   objectName, g_pManagedObjectError ? g_pManagedObjectError : "");
      return false;
    }
    CInstance* referenced = RefInstance(value);
    if (referenced && !(referenced->m_instFlags & INSTFLAG_MANAGED)) {
      Error_Report("Writing reference to unmanaged object '%s' to variable '%s' in managed object '%s'.",
                   ObjectRecordName(referenced->m_pObject), Variable_GetName(id), objectName);
      return false;
    }
  }

  if (self && id >= 0 && id < g_BuiltInInstanceVariableCount) {
    if (!g_BuiltInVariables[id].m_fSettable) {
      Error_Report("unable to set built in variable %s\n", Variable_BuiltIn_GetName(id));
      return false;
    }
    return Variable_BuiltIn_Set(self, id, arrayIndex, value);
  }

  RootScope root(this);
  RValue* slot = FindOwnVariable(id);
  if (!slot) {
    // A property on the prototype takes the write (its setter runs).
    for (XevObjectBase* p = m_pPrototype; p && p != this; p = p->m_pPrototype) {
      RValue* found = p->FindOwnVariable(id);
      if (!found) continue;
      if (RValue_IsPropertyObject(found)) slot = found;
      break;
    }
    if (!slot) slot = GetVariableForWrite(id);
  }
  RValue_ArraySet(slot, value, this, arrayIndex);
  return true;
}

void Variable_SetValue(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value) {
  if (KindOf(target) == VALUE_OBJECT) {
    if (target->pObj) target->pObj->SetVariable(id, arrayIndex, value);
    return;
  }
  int32_t t = RValue_ToInt32(target);
  if (t == TARGET_ALL) {
    InstanceSet all;
    InstanceLists_CollectRoom(&all);
    for (int32_t i = 0; i < all.m_count; ++i) PlainWrite(all.m_pItems[i], id, arrayIndex, value);
    return;
  }
  if (t < 0) return;
  if (t >= TARGET_INSTANCE_BASE) {
    if (CInstance* instance = Instance_FindById(t)) PlainWrite(instance, id, arrayIndex, value);
    return;
  }
  InstanceSet found;
  InstanceLists_CollectObject(t, INSTLISTS_ARRAY, &found);
  for (int32_t i = 0; i < found.m_count; ++i) PlainWrite(found.m_pItems[i], id, arrayIndex, value);
}

bool Variable_SetValueChecked(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value) {
  int32_t t;
  switch (KindOf(target)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
      t = RValue_ToInt32(target);
      break;
    case VALUE_OBJECT:
      return target->pObj && target->pObj->SetVariable(id, arrayIndex, value);
    default:
      return false;
  }

  if (t >= TARGET_INSTANCE_BASE) {
    CInstance* instance = InstanceIdMap_Find(t);
    if (!instance) {
      Error_Report("Unable to find any instance for object index '%d'", t);
      return false;
    }
    if (instance->m_instFlags & INSTFLAGS_LOOKUP_REJECT) return false;
    return instance->SetVariable(id, arrayIndex, value);
  }
  if (t != TARGET_ALL && t < 0) return false;

  InstanceSet found;
  if (t == TARGET_ALL)
    InstanceLists_CollectRoom(&found);
  else
    InstanceLists_CollectObject(t, INSTLISTS_ALL, &found);
  if (found.m_count == 0) {
    if (t == TARGET_ALL)
      Error_Report("Unable to find any instance for object index '%d'", t);
    else
      Error_Report("Unable to find any instance for object index '%d' name '%s'", t, ObjectNameOrNull(t));
    return false;
  }
  bool written = false;
  for (int32_t i = 0; i < found.m_count; ++i)
    if (found.m_pItems[i]->SetVariable(id, arrayIndex, value)) written = true;
  return written;
}

void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const RValue* value) {
  XevObjectBase* global = g_pGlobalObject;
  if (!global) return;
  RootScope root(global);
  if (!global->m_pVars) return;
  RValue* slot = global->GetVariableForWrite(id);
  bool wasUnset = KindOf(slot) == VALUE_UNSET;
  uint32_t flags = slot->flags;
  RValue_ArraySet(slot, value, global, arrayIndex);
  slot->flags = wasUnset ? RVFLAG_MEMBER_DEFAULT : flags;
}

// ---------------------------------------------------------------------------
// Saved games

void Globals_Save(IBuffer* buffer) {
  WriteS32(buffer, SAVE_FORMAT_VERSION);
  int32_t numFlags = Variable_GlobalFlags_Count();
  WriteS32(buffer, numFlags);
  for (int32_t i = 0; i < numFlags; ++i) WriteS32(buffer, Variable_GlobalFlags_Get(i));

  CVariableMap* map = g_pGlobalObject ? g_pGlobalObject->m_pVars : nullptr;
  WriteS32(buffer, map ? map->m_numUsed : 0);
  if (!map) return;
  for (int32_t i = 0; i < map->m_curSize; ++i) {
    const CVariableMap::Element& e = map->m_elements[i];
    if (e.m_hash <= 0) continue;
    WriteS32(buffer, e.m_key);
    RValue method;
    RValue_InitUnset(&method);
    method.flags = 0;
    if (KindOf(e.m_pValue) == VALUE_UNSET && BuiltinFunctionMethod(Variable_GetName(TARGET_GLOBAL, e.m_key), &method)) {
      RValue_WriteToBuffer(&method, buffer);
      RValue_Destroy(&method);
    } else {
      RValue_WriteToBuffer(e.m_pValue, buffer);
    }
  }
}

bool Globals_Check(IBuffer* buffer) {
  int32_t version = 0;
  if (!ReadS32(buffer, &version) || version != SAVE_FORMAT_VERSION) return false;
  int32_t numFlags = 0;
  if (!ReadS32(buffer, &numFlags) || numFlags < 0 || numFlags > Buffer_BytesLeft(buffer) / 4) return false;
  for (int32_t i = 0; i < numFlags; ++i) {
    int32_t flag = 0;
    if (!ReadS32(buffer, &flag)) return false;
  }
  // Each variable takes its id and at least the kind of its value.
  int32_t count = 0;
  if (!ReadS32(buffer, &count) || count < 0 || count > Buffer_BytesLeft(buffer) / 8) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!ReadS32(buffer, &id) || id < 0 || !RValue_SkipInBuffer(buffer)) return false;
  }
  return true;
}

bool Globals_Load(IBuffer* buffer, bool force) {
  int32_t version = 0;
  if (!ReadS32(buffer, &version) || version != SAVE_FORMAT_VERSION) {
    Error_Report("Save game format has changed");
    return false;
  }

  int32_t numFlags = 0;
  ReadS32(buffer, &numFlags);
  // Each flag takes four bytes: a count beyond the data left is cut to it.
  int64_t left = static_cast<int64_t>(buffer->m_Size) - static_cast<int64_t>(buffer->m_Position);
  if (numFlags < 0) numFlags = 0;
  if (numFlags > left / 4) numFlags = static_cast<int32_t>(left > 0 ? left / 4 : 0);
  Variable_GlobalFlags_Resize(numFlags);
  for (int32_t i = 0; i < numFlags; ++i) {
    int32_t flag = 0;
    if (!ReadS32(buffer, &flag)) break;
    Variable_SetGlobalFlag(VARIABLE_USER_BASE + i, flag != 0);
  }

  int32_t count = 0;
  ReadS32(buffer, &count);
  CVariableMap* map = g_pGlobalObject ? g_pGlobalObject->m_pVars : nullptr;
  if (count != (map ? map->m_numUsed : 0)) Error_Report("Save game format has changed");

  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!ReadS32(buffer, &id)) break;
    RValue value;
    RValue_InitUndefined(&value);
    value.flags = 0;
    RValue_ReadFromBuffer(&value, buffer);
    uint32_t kind = KindOf(&value);
    bool objectLike = kind == VALUE_OBJECT || kind == VALUE_ACCESSOR;
    // Ids that no variable map can hold, and object values without their
    // object (the buffer form carries none), are not stored.
    bool storable = id >= 0 && id != INT32_MAX && !(objectLike && !value.pObj);
    if (storable && (force || !objectLike)) Variable_SetGlobal(id, ARRAY_NO_INDEX, &value);
    RValue_Destroy(&value);
  }
  return true;
}
