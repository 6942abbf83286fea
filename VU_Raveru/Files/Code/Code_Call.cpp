#include "VU_Raveru/Files/Code/Code_Call.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Debug/Debug_Link.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

bool g_fMethodCallOtherIsSelf = true;
int32_t g_PendingConstructions = 0;
bool g_fOldExec = false;
VMCallBridge g_VMCallBridge = {nullptr, nullptr};

namespace {
const char* const kWithTag = "VU_Raveru\\Files\\Code\\VM_Exec";
const char* const kCodeTableTag = "VU_Raveru\\Files\\Code\\Code_Main";
const char* const kNotAMethod = "argument is not a method, unable to call";
constexpr int32_t kCodeTableInitialCapacity = 64;

// The runtime code table.
CCode** s_pCodeEntries = nullptr;
int32_t s_codeCount = 0;
int32_t s_codeCapacity = 0;

inline uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }
inline XevObjectBase* AsObject(CInstance* inst) { return reinterpret_cast<XevObjectBase*>(inst); }
inline CInstance* AsInstance(XevObjectBase* obj) { return reinterpret_cast<CInstance*>(obj); }

inline RValue Undefined() { return RValue_Undefined(); }

bool IsNumberKind(uint32_t kind) {
  return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

uint32_t RefTypeOf(const RValue* v) { return static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32); }

// A number, or a ref of the script type: a function index.
bool NamesFunctionIndex(const RValue* v) {
  uint32_t kind = Kind(v);
  return IsNumberKind(kind) || (kind == VALUE_REF && RefTypeOf(v) == REFTYPE_SCRIPT);
}

CScriptRef* MethodOf(const RValue* v) {
  if (Kind(v) != VALUE_OBJECT || !v->pObj || v->pObj->m_kind != OBJECT_KIND_METHOD) return nullptr;
  return static_cast<CScriptRef*>(v->pObj);
}

// A fixed array of values on the stack for the common counts.
template <typename T>
class SmallArray {
 public:
  explicit SmallArray(int count) : m_pItems(count <= kInline ? m_inline : new T[count]) {}
  ~SmallArray() {
    if (m_pItems != m_inline) delete[] m_pItems;
  }
  SmallArray(const SmallArray&) = delete;
  SmallArray& operator=(const SmallArray&) = delete;
  T* Get() { return m_pItems; }

 private:
  static constexpr int kInline = 16;
  T* m_pItems;
  T m_inline[kInline];
};

// Add-ref copies of the values behind argument pointers, released on every
// exit.
class CopiedArguments {
 public:
  CopiedArguments(int argc, RValue** args) : m_count(argc), m_values(argc) {
    for (int i = 0; i < argc; ++i) RValue_CopyConstruct(&m_values.Get()[i], args[i]);
  }
  ~CopiedArguments() {
    for (int i = 0; i < m_count; ++i) RValue_Clear(&m_values.Get()[i]);
  }
  CopiedArguments(const CopiedArguments&) = delete;
  CopiedArguments& operator=(const CopiedArguments&) = delete;
  RValue* Values() { return m_count ? m_values.Get() : nullptr; }

 private:
  int m_count;
  SmallArray<RValue> m_values;
};

void SetCurrentSelf(CInstance* self) { g_pCurrentSelf = AsObject(self); }

// Whether an instance can be a with target: its Create event started and it
// is present.
bool IsWithTarget(const CInstance* instance) {
  return instance && (instance->m_instFlags & INSTFLAG_CREATE_STARTED) &&
         !(instance->m_instFlags & INSTFLAGS_NOT_PRESENT);
}

// The list of a with-statement: null, then every target but the last,
// which becomes self at once. Returns the number of targets.
int32_t BeginList(WithIterator* it, CInstance** self, CInstance** other, CInstance* const* targets, int32_t count) {
  if (count <= 0) return 0;
  it->m_pList = static_cast<CInstance**>(
      MemoryManager::Alloc(static_cast<size_t>(count) * sizeof(CInstance*), kWithTag, __LINE__, true));
  it->m_pList[0] = nullptr;
  for (int32_t i = 0; i + 1 < count; ++i) it->m_pList[i + 1] = targets[i];
  it->m_pCursor = it->m_pList + count;
  *self = targets[count - 1];
  *other = it->m_pSavedSelf;
  SetCurrentSelf(*self);
  return count;
}

int32_t BeginOne(WithIterator* it, CInstance** self, CInstance** other, CInstance* target) {
  return BeginList(it, self, other, &target, 1);
}

// Keeps the with targets of a collection.
void KeepWithTargets(InstanceSet* set) {
  int32_t kept = 0;
  for (int32_t i = 0; i < set->m_count; ++i)
    if (IsWithTarget(set->m_pItems[i])) set->m_pItems[kept++] = set->m_pItems[i];
  set->m_count = kept;
}
}  // namespace

// ---------------------------------------------------------------------------
// Calls

RValue* Builtin_CallByIndex(CInstance* self, CInstance* other, RValue* result, int argc, int32_t index,
                            RValue** args) {
  if (index < 0 || index >= g_BuiltinFunctionCount) {
    // An unresolved name record (-1) or a stale index names no builtin.
    Error_Report("attempting to call invalid function with script index %d", index);
    return result;
  }
  SmallArray<RValue> flat(argc);
  for (int i = 0; i < argc; ++i) flat.Get()[i] = *args[i];
  RValue_Clear(result);
  const BuiltinFunctionEntry* row = &g_pBuiltinFunctions[index];
  CurrentBuiltinScope current(row);
  row->m_pFunction(result, self, other, argc, flat.Get());
  return result;
}

RValue* Builtin_CallString(CInstance* self, CInstance* other, RValue* result, int argc, RValue** args) {
  SmallArray<RValue> flat(argc);
  for (int i = 0; i < argc; ++i) flat.Get()[i] = *args[i];
  RValue_Clear(result);
  int32_t row = Function_FindBuiltin("@@string@@");
  if (row < 0 || row >= g_BuiltinFunctionCount) return result;
  g_pBuiltinFunctions[row].m_pFunction(result, self, other, argc, flat.Get());
  return result;
}

bool Function_IndexIsValid(int32_t index) {
  if (index >= 0 && index < g_BuiltinFunctionCount) return true;
  if (index >= FUNCTION_INDEX_SCRIPT && Script_Exists(index)) return true;
  return index > FUNCTION_INDEX_EXTENSION && Extension_GetFunctionName(index - FUNCTION_INDEX_EXTENSION) != nullptr;
}

bool FunctionValue_IsCallable(const RValue* value) {
  if (MethodOf(value)) return true;
  if (!NamesFunctionIndex(value)) return false;
  return Function_IndexIsValid(RValue_ToInt32(value));
}

void Method_FromFunctionIndex(RValue* result, int32_t index) {
  RValue args[2];
  args[0] = Undefined();
  args[1] = Undefined();
  RValue_InitReal(&args[1], static_cast<double>(index));
  F_Method(result, AsInstance(g_pCurrentSelf), AsInstance(g_pCurrentSelf), 2, args);
}

RValue* FunctionValue_Call(CInstance* self, CInstance* other, RValue* result, int argc, const RValue* callee,
                           RValue** args) {
  uint32_t kind = Kind(callee);
  if (kind == VALUE_REF && RefTypeOf(callee) != REFTYPE_SCRIPT) {
    Error_Report("%s", kNotAMethod);
    return result;
  }
  // A function index becomes a temporary unbound method.
  RValue made = Undefined();
  struct ReleaseMade {
    RValue* v;
    ~ReleaseMade() { RValue_Destroy(v); }
  } releaseMade{&made};
  bool fromIndex = false;
  if (NamesFunctionIndex(callee)) {
    int32_t index = RValue_ToInt32(callee);
    if (!Function_IndexIsValid(index)) {
      Error_Report("attempting to call invalid function with script index %d", index);
      Error_Report("%s", kNotAMethod);
      return result;
    }
    RValue methodArgs[2];
    methodArgs[0] = Undefined();
    methodArgs[1] = Undefined();
    RValue_InitReal(&methodArgs[1], static_cast<double>(index));
    F_Method(&made, self, other, 2, methodArgs);
    callee = &made;
    fromIndex = true;
  }
  CScriptRef* method = MethodOf(callee);
  if (!method) {
    Error_Report("%s", kNotAMethod);
    return result;
  }
  RValue_Clear(result);

  if (Kind(&method->m_boundSelf) == VALUE_OBJECT && method->m_boundSelf.pObj) {
    if (!fromIndex && g_fMethodCallOtherIsSelf) other = self;
    self = AsInstance(method->m_boundSelf.pObj);
  }
  if (method->m_pCompiled) {
    method->m_pCompiled(self, other, *result, argc, args);
    return result;
  }
  CopiedArguments copies(argc, args);
  if (method->m_extensionFunction < 0)
    FunctionObject_Call(AsObject(self), AsObject(other), result, method, argc, copies.Values());
  else
    Extension_CallFunction(self, other, method->m_extensionFunction, argc, copies.Values(), result);
  return result;
}

RValue* Extension_CallByIndex(CInstance* self, CInstance* other, RValue* result, int argc, int32_t index,
                              RValue** args) {
  int32_t id = index - FUNCTION_INDEX_EXTENSION;
  CopiedArguments copies(argc, args);
  Extension_CallFunction(self, other, id, argc, copies.Values(), result);
  return result;
}

// ---------------------------------------------------------------------------
// Method values and plain objects

void Method_Create(RValue* result, PFUNC_QTX function, XevObjectBase* self) {
  CScriptRef* method = RValue_SetNewMethod(result);
  if (self) {
    RValue_InitObject(&method->m_boundSelf, self);
    method->m_boundSelf.flags = 0;
    GC_WriteBarrier(method, self);
  }
  method->m_pCompiled = function;
  CScript* script = Script_FindByFunction(function);
  if (!script) return;
  // A negative code index marks a constructor.
  if (script->m_CodeIndex < 0) method->m_flags |= OBJFLAG_CONSTRUCTOR;
  const char* name = script->m_pName ? script->m_pName : "";
  method->m_pName = strncmp(name, "qtx_Script_", 11) == 0 ? name + 11 : name;
  XevObjectBase* staticStruct = script->m_pStatic;
  if (!staticStruct && script->m_pCode) staticStruct = script->m_pCode->m_pStatic;
  if (!staticStruct) {
    staticStruct = Prototype_Create();
    staticStruct->m_pClassName = name;
    script->m_pStatic = staticStruct;
  }
  method->m_pStatic = staticStruct;
  GC_WriteBarrier(method, staticStruct);
}

CScriptRef* RValue_SetNewMethod(RValue* value) {
  CScriptRef* method = new CScriptRef(g_DefaultInstanceSizeHint, VALUE_UNSET);
  RValue_Destroy(value);
  value->flags = 0;
  RValue_InitObject(value, method);
  return method;
}

XevObjectBase* RValue_SetNewPlainObject(RValue* value) {
  return RValue_SetNewPlainObject(value, g_DefaultInstanceSizeHint);
}

XevObjectBase* RValue_SetNewPlainObject(RValue* value, int32_t sizeHint) {
  XevObjectBase* obj = XevObjectBase_Alloc(sizeHint, VALUE_UNSET, OBJECT_KIND_STRUCT);
  RValue_Destroy(value);
  value->flags = 0;
  RValue_InitObject(value, obj);
  return obj;
}

XevObjectBase* Locals_Create(int32_t count) {
  if (count <= 0) return nullptr;
  XevObjectBase* locals = XevObjectBase_Alloc(count, VALUE_UNSET, OBJECT_KIND_STRUCT);
  locals->m_pClassName = "Locals";
  return locals;
}

XevObjectBase* Prototype_Create() {
  RValue holder = Undefined();
  XevObjectBase* proto = RValue_SetNewPlainObject(&holder, 0);
  proto->m_flags |= OBJFLAG_EXTENSIBLE;
  proto->m_pClassName = "[[Method]]";
  XevObjectBase* base = StructPrototype_Create();
  proto->m_pPrototype = base;
  GC_WriteBarrier(proto, base);
  Object_SetDefaultHooks(proto);
  GC_AddRoot(proto);
  return proto;
}

RValue* RValue_InitMethod(RValue* v, TRoutine routine, XevObjectBase* self) {
  CScriptRef* function = Function_CreateNative(routine, 0, false);
  if (self) {
    RValue_InitObject(&function->m_boundSelf, self);
    function->m_boundSelf.flags = 0;
    GC_WriteBarrier(function, self);
  }
  v->flags = 0;
  RValue_InitObject(v, function);
  return v;
}

const char* Function_GetName(XevObjectBase* function) {
  if (!function || function->m_kind != OBJECT_KIND_METHOD) return nullptr;
  return static_cast<CScriptRef*>(function)->m_pName;
}

// ---------------------------------------------------------------------------
// Constructors

void Constructor_PrepareNew() { ++g_PendingConstructions; }

void Constructor_Begin(XevObjectBase* newStruct, XevObjectBase* staticStruct) {
  int32_t before = g_PendingConstructions--;
  if (before <= 0) Error_Report("calling a constructor directly - constructors should only be called using new\n");
  if (!newStruct) return;
  newStruct->m_pPrototype = staticStruct;
  GC_WriteBarrier(newStruct, staticStruct);
}

// ---------------------------------------------------------------------------
// With-statements

int32_t WithIterator_Begin(WithIterator* it, CInstance** self, CInstance** other, const RValue* target) {
  it->m_pSavedSelf = *self;
  it->m_pSavedOther = *other;
  it->m_pList = nullptr;
  it->m_pCursor = nullptr;
  switch (Kind(target)) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
      break;
    case VALUE_UNDEFINED:
      return -1;
    case VALUE_OBJECT:
      if (!target->pObj) return 0;
      return BeginOne(it, self, other, AsInstance(target->pObj));
    default:
      Error_Report("invalid with reference");
      return 0;
  }

  int32_t id = RValue_ToInt32(target);
  switch (id) {
    case -1:
    case -6:
      return BeginOne(it, self, other, it->m_pSavedSelf);
    case -2:
      return BeginOne(it, self, other, it->m_pSavedOther);
    case -3: {
      InstanceSet room;
      InstanceLists_CollectRoom(&room);
      KeepWithTargets(&room);
      return BeginList(it, self, other, room.m_pItems, room.m_count);
    }
    case -4:
    case -5:
    case -7:
      return -1;
    case -9:
      // The payload of a number is no object: nothing to visit.
      return 0;
    default:
      break;
  }
  if (id < 0) return 0;
  if (id < 100000) {
    InstanceSet found;
    InstanceLists_CollectObject(id, INSTLISTS_ALL | INSTLISTS_KEEP_LATER, &found);
    KeepWithTargets(&found);
    return BeginList(it, self, other, found.m_pItems, found.m_count);
  }
  CInstance* instance = InstanceIdMap_Find(id);
  if (!IsWithTarget(instance)) return 0;
  return BeginOne(it, self, other, instance);
}

bool WithIterator_Next(WithIterator* it, CInstance** self) {
  if (!it->m_pList) return false;
  --it->m_pCursor;
  CInstance* next = *it->m_pCursor;
  if (!next) return false;
  *self = next;
  SetCurrentSelf(next);
  return true;
}

void WithIterator_End(WithIterator* it, CInstance** self, CInstance** other) {
  WithIterator_Destroy(it);
  *self = it->m_pSavedSelf;
  *other = it->m_pSavedOther;
  SetCurrentSelf(*self);
}

void WithIterator_Destroy(WithIterator* it) {
  if (it->m_pList) MemoryManager::Free(it->m_pList);
  it->m_pList = nullptr;
  it->m_pCursor = nullptr;
}

// ---------------------------------------------------------------------------
// Runtime code table and the code executor

int32_t Code_AddEntry(int32_t codeIndex, int32_t secondNumber) {
  if (s_codeCount >= s_codeCapacity) {
    int32_t capacity = s_codeCapacity ? (s_codeCapacity * 3 + 1) / 2 : kCodeTableInitialCapacity;
    s_pCodeEntries = static_cast<CCode**>(MemoryManager::ReAlloc(
        s_pCodeEntries, static_cast<size_t>(capacity) * sizeof(CCode*), kCodeTableTag, __LINE__, true));
    for (int32_t i = s_codeCapacity; i < capacity; ++i) s_pCodeEntries[i] = nullptr;
    s_codeCapacity = capacity;
  }
  // Room and instance creation code is bound whenever the game carries
  // code: bytecode in the data file or compiled rows.
  CCode* entry = nullptr;
  bool carriesCode = g_GameCode.m_fHasCode || CompiledCode_GetCount() > 0;
  if ((carriesCode || !g_fCompiledCode || Debug_IsConnected()) && codeIndex != -1)
    entry = new CCode(codeIndex, secondNumber);
  s_pCodeEntries[s_codeCount] = entry;
  return s_codeCount++;
}

CCode* Code_GetEntry(int32_t index) {
  if (index < 0 || index >= s_codeCount) return nullptr;
  return s_pCodeEntries[index];
}

int32_t Code_GetEntryCount() { return s_codeCount; }

void Code_DeleteEntries() {
  for (int32_t i = 0; i < s_codeCount; ++i) delete s_pCodeEntries[i];
  Code_FreeEntries();
}

void Code_FreeEntries() {
  if (s_pCodeEntries) MemoryManager::Free(s_pCodeEntries);
  s_pCodeEntries = nullptr;
  s_codeCount = 0;
  s_codeCapacity = 0;
}

bool Code_Execute(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc) {
  if (g_fOldExec) return true;
  g_fErrorOccurred = false;
  if (!entry) return true;
  if (entry->m_kind == 1 || entry->m_kind == 2) {
    PFUNC_QTX function = entry->m_pCompiled ? entry->m_pCompiled->m_pFunction : nullptr;
    if (function) {
      if (entry->m_state == 1) {
        function(self, other, *result, 0, nullptr);
      } else {
        typedef void (*TEntryFunction)(CInstance*, CInstance*, CCode*, int);
        reinterpret_cast<TEntryFunction>(reinterpret_cast<void (*)()>(function))(self, other, entry, 0);
      }
    } else if (entry->m_pVM && entry->m_pVM->m_size != 0 && g_VMCallBridge.m_pExecute) {
      ProfilerScope profile(1, entry->m_CodeIndex);
      g_VMCallBridge.m_pExecute(entry, AsObject(self), AsObject(other), result, nullptr, argc, g_pCurrentArgs,
                                nullptr);
    }
  } else if (entry->m_kind == 3) {
    RValue_Assign(result, &entry->m_value);
  }
  return true;
}

bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc) {
  Code_Execute(self, other, entry, result, argc);
  if (!g_fErrorOccurred) return true;
  Error_ReportText(Error_GetLastText());
  g_fErrorOccurred = false;
  return false;
}

bool Code_ExecuteOrError(CInstance* self, CInstance* other, CCode* entry, RValue* result, int32_t argc) {
  Code_Execute(self, other, entry, result, argc);
  if (!g_fErrorOccurred) return true;
  RValue_Destroy(result);
  result->flags = 0;
  RValue_SetStringConstant(result, "ERROR");
  return false;
}

RValue& Script_EmptyBody(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_Destroy(&result);
  result.flags = 0;
  result.kind = VALUE_UNDEFINED;
  result.v64 = 0;
  return result;
}
