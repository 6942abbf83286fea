#include "VU_Raveru/Files/Code/Code_Object.h"

#include <algorithm>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/ProfilerScope.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
const char* const kScriptPrefix = "qtx_Script_";
constexpr size_t kScriptPrefixLength = 11;
constexpr uint32_t kHiddenMember = RVFLAG_CONFIGURABLE | RVFLAG_WRITABLE;  // 6

XevObjectBase* s_pStructPrototype = nullptr;
XevObjectBase* s_pFunctionPrototype = nullptr;
XevObjectBase* s_pInstancePrototype = nullptr;
int32_t s_toStringId = -1;
int32_t s_lengthId = -1;
// Static structs by function index - 100000.
CHashMap<int32_t, XevObjectBase*, CHashMapIntHash>* s_pStaticCache = nullptr;

inline uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }
inline CInstance* AsInstance(XevObjectBase* obj) { return reinterpret_cast<CInstance*>(obj); }
inline XevObjectBase* AsObject(CInstance* inst) { return reinterpret_cast<XevObjectBase*>(inst); }

inline RValue Undefined() { return RValue_Undefined(); }


// Restores the GC root-stack depth on every exit (also when a script
// exception unwinds through the call).
class RootScope {
 public:
  explicit RootScope(XevObjectBase* obj) : m_depth(GC_RootStackDepth()) { GC_PushRoot(obj); }
  ~RootScope() { GC_RestoreRootStackDepth(m_depth); }
  RootScope(const RootScope&) = delete;
  RootScope& operator=(const RootScope&) = delete;

 private:
  int32_t m_depth;
};

// Add-ref copies of argument values in one contiguous block, released on
// every exit.
class ArgumentCopies {
 public:
  ArgumentCopies(int argc, const RValue* args, int size) : m_count(size > argc ? size : argc) {
    m_pValues = m_count <= kInline ? m_inline : new RValue[m_count];
    for (int i = 0; i < m_count; ++i) {
      if (i < argc) {
        RValue_CopyConstruct(&m_pValues[i], &args[i]);
      } else {
        m_pValues[i] = Undefined();
      }
    }
  }
  ~ArgumentCopies() {
    for (int i = 0; i < m_count; ++i) RValue_Destroy(&m_pValues[i]);
    if (m_pValues != m_inline) delete[] m_pValues;
  }
  ArgumentCopies(const ArgumentCopies&) = delete;
  ArgumentCopies& operator=(const ArgumentCopies&) = delete;

  RValue* Values() { return m_count ? m_pValues : nullptr; }
  int Count() const { return m_count; }

 private:
  static constexpr int kInline = 16;
  int m_count;
  RValue* m_pValues;
  RValue m_inline[kInline];
};

// Pointers to argument values, on the stack for the common counts.
class ArgumentPointers {
 public:
  ArgumentPointers(int argc, RValue* args) : m_pPointers(argc <= kInline ? m_inline : new RValue*[argc]) {
    for (int i = 0; i < argc; ++i) m_pPointers[i] = &args[i];
  }
  ~ArgumentPointers() {
    if (m_pPointers != m_inline) delete[] m_pPointers;
  }
  ArgumentPointers(const ArgumentPointers&) = delete;
  ArgumentPointers& operator=(const ArgumentPointers&) = delete;

  RValue** Pointers() { return m_pPointers; }

 private:
  static constexpr int kInline = 16;
  RValue** m_pPointers;
  RValue* m_inline[kInline];
};

// Saves the pending-construction count and sets it; restored on every exit.
class PendingNewScope {
 public:
  explicit PendingNewScope(int32_t value) : m_saved(g_PendingConstructions) { g_PendingConstructions = value; }
  ~PendingNewScope() { g_PendingConstructions = m_saved; }
  PendingNewScope(const PendingNewScope&) = delete;
  PendingNewScope& operator=(const PendingNewScope&) = delete;

 private:
  int32_t m_saved;
};

CScriptRef* FunctionOf(const RValue* v) {
  if ((Kind(v) != VALUE_OBJECT && Kind(v) != VALUE_ACCESSOR) || !v->pObj) return nullptr;
  if (v->pObj->m_kind != OBJECT_KIND_METHOD) return nullptr;
  return static_cast<CScriptRef*>(v->pObj);
}

bool IsObjectValue(const RValue* v) { return Kind(v) == VALUE_OBJECT; }

void SetPrototype(XevObjectBase* obj, XevObjectBase* proto) {
  obj->m_pPrototype = proto;
  GC_WriteBarrier(obj, proto);
}

// The number a function object's "length" member holds (through its
// prototypes), 0 when it has none.
double FunctionLength(CScriptRef* function) {
  RValue length;
  length.v64 = 0;
  length.flags = 0;
  length.kind = VALUE_UNSET;
  Object_GetProperty(function, &length, Object_LengthId());
  switch (Kind(&length)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
      return RValue_ToReal(&length);
    default:
      return 0.0;
  }
}

BUILTIN(StructCreateHook) { Struct_Create(result); }

BUILTIN(FunctionPrototype_ToString) {
  Function_ToString(result, AsObject(self));
}

// Runs an accessor's getter or setter function object: like
// FunctionObject_Call, or through its "[[Call_Cpp_Builtin]]" pointer.
void CallAccessorFunction(CScriptRef* function, XevObjectBase* self, RValue* result, int argc, RValue* args) {
  if (function->m_pScript || function->m_pNative) {
    FunctionObject_Call(self, self, result, function, argc, args);
    return;
  }
  RValue* builtin = function->FindMember("[[Call_Cpp_Builtin]]");
  if (builtin && Kind(builtin) == VALUE_PTR && builtin->ptr) {
    auto call = reinterpret_cast<TCppBuiltinCall>(builtin->ptr);
    call(AsInstance(self), nullptr, argc > 0 ? &args[0] : result);
    return;
  }
  // A getter or setter over a compiled routine runs like any function.
  if (function->m_pCompiled) FunctionObject_Call(self, self, result, function, argc, args);
}

const char* ScriptName(const CScript* script) { return script && script->m_pName ? script->m_pName : ""; }

// The static struct of a script record, made on first use (named after the
// script when nameIt) and kept by the record and its code entry.
XevObjectBase* ScriptStaticStruct(CScript* script, bool nameIt) {
  XevObjectBase* s = script->m_pStatic;
  if (!s && script->m_pCode) s = script->m_pCode->m_pStatic;
  if (!s) {
    s = Prototype_Create();
    if (nameIt) s->m_pClassName = ScriptName(script);
  }
  script->m_pStatic = s;
  if (script->m_pCode) script->m_pCode->m_pStatic = s;
  return s;
}

// The interpreted code that runs the current builtin, or null.
CCode* RunningCode() { return g_VMCallBridge.m_pRunningCode ? g_VMCallBridge.m_pRunningCode() : nullptr; }

void SetObjectResult(RValue* result, XevObjectBase* obj) {
  RValue_Destroy(result);
  result->flags = 0;
  RValue_InitObject(result, obj);
}

// The text of a value for the console and the error reporter.
struct ValueText {
  explicit ValueText(const RValue* v) : m_pText(v ? RValue_ToText(v) : nullptr) {}
  ~ValueText() {
    if (m_pText) MemFree(m_pText);
  }
  const char* Get() const { return m_pText ? m_pText : ""; }
  char* m_pText;
};
}  // namespace

// ---------------------------------------------------------------------------
// Shared objects

int32_t Object_ToStringId() {
  if (s_toStringId < 0) s_toStringId = Variable_FindOrAdd("toString");
  return s_toStringId;
}

int32_t Object_LengthId() {
  if (s_lengthId < 0) s_lengthId = Variable_FindOrAdd("length");
  return s_lengthId;
}

XevObjectBase* StructPrototype_Create() {
  if (s_pStructPrototype) return s_pStructPrototype;
  RValue holder = Undefined();
  XevObjectBase* proto = RValue_SetNewPlainObject(&holder, 0);
  s_pStructPrototype = proto;
  proto->m_pClassName = "struct";
  proto->m_kind = OBJECT_KIND_PROTOTYPE;
  proto->m_flags |= OBJFLAG_EXTENSIBLE;
  proto->m_pPrototype = nullptr;
  Object_SetDefaultHooks(proto);
  CScriptRef* toString = Function_CreateNative(Struct_ToStringRoutine, 0, false);
  proto->AddMemberObject(Object_ToStringId(), toString, kHiddenMember);
  GC_AddRoot(proto);
  return proto;
}

XevObjectBase* FunctionPrototype_Get() {
  if (s_pFunctionPrototype) return s_pFunctionPrototype;
  RValue holder = Undefined();
  XevObjectBase* proto = RValue_SetNewPlainObject(&holder, 0);
  s_pFunctionPrototype = proto;
  proto->m_pClassName = "[[Method]]";
  proto->m_kind = OBJECT_KIND_PROTOTYPE;
  proto->m_flags |= OBJFLAG_EXTENSIBLE;
  proto->m_pPrototype = nullptr;
  CScriptRef* toString = Function_CreateNative(FunctionPrototype_ToString, 0, false);
  proto->AddMemberObject(Object_ToStringId(), toString, kHiddenMember);
  GC_AddRoot(proto);
  return proto;
}

XevObjectBase* InstancePrototype_Get() {
  if (!s_pInstancePrototype) {
    s_pInstancePrototype = Prototype_Create();
    s_pInstancePrototype->m_pClassName = "[[Instance]]";
  }
  return s_pInstancePrototype;
}

void Object_RootSharedObjects() {
  GC_AddRoot(s_pStructPrototype);
  GC_AddRoot(s_pFunctionPrototype);
  GC_AddRoot(s_pInstancePrototype);
}

void Object_ForgetSharedObjects() {
  s_pStructPrototype = nullptr;
  s_pFunctionPrototype = nullptr;
  s_pInstancePrototype = nullptr;
  delete s_pStaticCache;
  s_pStaticCache = nullptr;
}

// ---------------------------------------------------------------------------
// Structs and function objects

void Struct_Create(RValue* value) {
  XevObjectBase* proto = StructPrototype_Create();
  XevObjectBase* obj = RValue_SetNewPlainObject(value, 0);
  obj->m_pClassName = "struct";
  obj->m_flags |= OBJFLAG_EXTENSIBLE;
  Object_SetDefaultHooks(obj);
  SetPrototype(obj, proto);
}

CScriptRef* Function_CreateNative(TRoutine routine, int32_t argumentCount, bool constructible) {
  CScriptRef* function = new CScriptRef(g_DefaultInstanceSizeHint, VALUE_UNSET);
  SetPrototype(function, FunctionPrototype_Get());
  function->m_pClassName = "Function";
  function->m_flags |= OBJFLAG_EXTENSIBLE;
  Object_SetDefaultHooks(function);
  function->m_pNative = routine;
  function->m_pHasInstance = reinterpret_cast<void*>(&Function_HasInstance);
  if (constructible) function->m_pConstruct = reinterpret_cast<void*>(&StructCreateHook);
  function->AddMemberInt(Object_LengthId(), argumentCount, 0);
  return function;
}

bool XevObjectBase_IsFunction(const XevObjectBase* obj) { return obj && obj->m_kind == OBJECT_KIND_METHOD; }

void XevObjectBase_SetClassName(XevObjectBase* obj, const char* name) {
  if (!obj || (obj->m_flags & OBJFLAG_CLASSNAME_SET)) return;
  obj->m_pClassName = name;
  obj->m_flags |= OBJFLAG_CLASSNAME_SET;
}

int32_t Function_HasInstance(CScriptRef* function, const RValue* value) {
  if (!IsObjectValue(value) || !value->pObj) return 0;
  RValue* prototype = function->FindOwnVariable(0);
  if (!prototype || !IsObjectValue(prototype)) return 2;
  for (XevObjectBase* p = value->pObj->m_pPrototype; p; p = p->m_pPrototype)
    if (p == prototype->pObj) return 1;
  return 0;
}

int FunctionObject_Call(XevObjectBase* self, XevObjectBase* other, RValue* result, CScriptRef* function, int argc,
                        RValue* args) {
  CCode* code = function->m_pScript ? function->m_pScript->GetCode() : nullptr;
  if (code) {
    XevObjectBase* locals = Locals_Create(code->m_localCount);
    if (locals && Kind(&function->m_scope) == VALUE_OBJECT && function->m_scope.pObj)
      locals->m_pPoolPrev = function->m_scope.pObj;
    // Arguments the function declares beyond those given read undefined.
    double declared = FunctionLength(function);
    int n = argc;
    RValue* values = args;
    ArgumentCopies padded(declared > argc ? argc : 0, args, declared > argc ? static_cast<int>(declared) : 0);
    if (declared > argc) {
      n = padded.Count();
      values = padded.Values();
    }
    ScopedValue arguments;
    if (code->m_flags & 1) Arguments_Create(&arguments.v, function, n, values);
    {
      ProfilerScope profile(1, code->m_CodeIndex);
      if (g_VMCallBridge.m_pExecute)
        g_VMCallBridge.m_pExecute(code, self, other, result, locals, n, values,
                                  Kind(&arguments.v) == VALUE_OBJECT ? arguments.v.pObj : nullptr);
    }
    if (locals && !(code->m_flags & 3)) {
      GC_ForgetObject(locals);
      locals->Discard(false);
    }
  } else if (function->m_pNative) {
    RootScope root(self);
    function->m_pNative(result, AsInstance(self), AsInstance(other), argc, args);
  } else if (function->m_pCompiled) {
    RootScope root(self);
    ArgumentPointers pointers(argc, args);
    function->m_pCompiled(AsInstance(self), AsInstance(other), *result, argc, pointers.Pointers());
  } else if (function->m_extensionFunction >= 0) {
    Extension_CallFunction(AsInstance(self), AsInstance(other), function->m_extensionFunction, argc, args, result);
  }
  return g_Exception.m_fUnwinding ? 2 : 0;
}

int Method_CallIfMethod(XevObjectBase* self, XevObjectBase* other, const RValue* function, int argc, RValue* args,
                        RValue* result) {
  if (!IsObjectValue(function)) return 1;
  CScriptRef* f = FunctionOf(function);
  if (!f) return 1;
  if (Kind(&f->m_boundSelf) == VALUE_OBJECT && f->m_boundSelf.pObj) self = f->m_boundSelf.pObj;
  return FunctionObject_Call(self, other, result, f, argc, args);
}

void Accessor_CallGetter(XevObjectBase* self, RValue* result, const RValue* accessor) {
  if (!IsObjectValue(accessor) || !accessor->pObj || accessor->pObj->m_kind != OBJECT_KIND_ACCESSOR) return;
  RValue* getter = accessor->pObj->FindOwnVariable(ACCESSOR_GETTER_SLOT);
  CScriptRef* function = getter ? FunctionOf(getter) : nullptr;
  RValue_Clear(result);
  if (!function) return;
  CallAccessorFunction(function, self, result, 0, nullptr);
}

void Accessor_CallSetter(XevObjectBase* self, const RValue* value, const RValue* accessor) {
  if (!IsObjectValue(accessor) || !accessor->pObj || accessor->pObj->m_kind != OBJECT_KIND_ACCESSOR) return;
  RValue* setter = accessor->pObj->FindOwnVariable(ACCESSOR_SETTER_SLOT);
  CScriptRef* function = setter ? FunctionOf(setter) : nullptr;
  if (!function) return;
  ScopedValue argument;
  RValue_CopyConstruct(&argument.v, value);
  ScopedValue scratch;
  CallAccessorFunction(function, self, &scratch.v, 1, &argument.v);
}

void Arguments_Create(RValue* out, CScriptRef* function, int argc, RValue* args) {
  Struct_Create(out);
  XevObjectBase* obj = out->pObj;
  RootScope root(obj);
  obj->m_pClassName = "Arguments";
  obj->m_flags |= OBJFLAG_EXTENSIBLE;
  obj->m_getOwnProperty = Arguments_GetOwnProperty;
  obj->AddMemberInt(Object_LengthId(), argc, kHiddenMember);
  int32_t declared = static_cast<int32_t>(FunctionLength(function));
  int32_t size = std::max(declared, static_cast<int32_t>(argc));
  XevObjectBase* array = XevObjectBase_Alloc(size, VALUE_UNDEFINED, OBJECT_KIND_STRUCT);
  obj->AddMemberObject(ARGUMENTS_ARRAY_SLOT, array, kHiddenMember);
  for (int i = argc - 1; i >= 0; --i) array->AddMember(i, &args[i], RVFLAG_MEMBER_DEFAULT);
  RValue callee;
  callee.flags = kHiddenMember;
  RValue_InitObject(&callee, function);
  TDefineOwnPropertyHook define = obj->m_defineOwnProperty ? obj->m_defineOwnProperty : Object_DefineOwnProperty;
  define(obj, Variable_FindOrAdd("callee"), &callee, false);
}

// ---------------------------------------------------------------------------
// Constructors and static structs

void Constructor_SetParent(XevObjectBase* newStruct, XevObjectBase* ownStatic, XevObjectBase* parentStatic) {
  if (ownStatic) SetPrototype(ownStatic, parentStatic);
  if (newStruct) SetPrototype(newStruct, ownStatic);
}

XevObjectBase* Script_GetStaticStruct(int32_t functionIndex) {
  if (functionIndex < FUNCTION_INDEX_SCRIPT) return nullptr;
  int32_t key = functionIndex - FUNCTION_INDEX_SCRIPT;
  if (!s_pStaticCache) s_pStaticCache = new CHashMap<int32_t, XevObjectBase*, CHashMapIntHash>(8);
  if (XevObjectBase** hit = s_pStaticCache->Find(key)) return *hit;
  XevObjectBase* s = nullptr;
  if (CScript* script = Script_Get(key)) {
    s = ScriptStaticStruct(script, false);
  } else {
    // An anonymous function: its code entry keeps the struct.
    for (CCode* code = g_pFirstCode; code; code = code->m_pNext) {
      if (code->m_CodeIndex != key) continue;
      if (!code->m_pStatic) code->m_pStatic = Prototype_Create();
      s = code->m_pStatic;
      break;
    }
  }
  // Only found structs are kept, so that code added later is still found.
  if (s) s_pStaticCache->Insert(key, s);
  return s;
}

XevObjectBase* Instance_FindFirstOfTarget(XevObjectBase* self, XevObjectBase* other, int32_t target) {
  InstanceIterator it;
  it.Begin(target, self, other, false);
  return it.Current();
}

// ---------------------------------------------------------------------------
// Internal builtins

BUILTIN(F_NewQTXObject) {
  (void)other;
  Struct_Create(result);
  if (argc <= 0) return;
  XevObjectBase* obj = result->pObj;

  // The constructor: a function value, or a function index whose script is
  // looked up (and, when missing, entered) in the global object.
  const RValue* constructor = &args[0];
  if (!IsObjectValue(&args[0])) {
    if (Kind(&args[0]) == VALUE_UNSET) {
      Error_ThrowReferenceError("Trying to find a constructor which does not exist");
      return;
    }
    int32_t index = RValue_ToInt32(&args[0]);
    CScript* script = index >= FUNCTION_INDEX_SCRIPT ? Script_Get(index - FUNCTION_INDEX_SCRIPT) : nullptr;
    if (script && g_pGlobalObject) {
      const char* name = ScriptName(script);
      name += std::min(strlen(name), kScriptPrefixLength);
      RValue* member = g_pGlobalObject->FindMember(name);
      if (!member || Kind(member) == VALUE_UNSET) {
        ScopedValue method;
        RValue methodArgs[2];
        methodArgs[0] = Undefined();
        RValue_InitReal(&methodArgs[1], static_cast<double>(index));
        methodArgs[1].flags = 0;
        F_Method(&method.v, self, other, 2, methodArgs);
        member = g_pGlobalObject->AddMember(name, &method.v);
      }
      if (member) constructor = member;
    }
  }

  CScriptRef* function = IsObjectValue(constructor) ? FunctionOf(constructor) : nullptr;
  if (!function) {
    Error_Report("Trying to construct something that isn't a function");
    return;
  }
  if (!(function->m_flags & OBJFLAG_CONSTRUCTOR)) Error_Report("target function for 'new' must be a constructor");

  // A function without a static struct leaves the struct prototype in place.
  if (function->m_pStatic) SetPrototype(obj, function->m_pStatic);
  RootScope root(obj);
  XevObjectBase* callOther = AsObject(self);
  if (Kind(&function->m_boundSelf) == VALUE_OBJECT && function->m_boundSelf.pObj)
    callOther = function->m_boundSelf.pObj;
  if (function->m_pScript) {
    obj->m_pClassName = ScriptName(function->m_pScript);
    if (function->m_pStatic && obj->m_pPrototype == function->m_pStatic)
      function->m_pStatic->m_pClassName = ScriptName(function->m_pScript);
  }

  PendingNewScope pending(1);
  ScopedValue scratch;
  if (function->m_pCompiled) {
    ArgumentPointers pointers(argc - 1, args + 1);
    function->m_pCompiled(AsInstance(obj), AsInstance(callOther), scratch.v, argc - 1, pointers.Pointers());
  } else {
    ArgumentCopies copies(argc - 1, args + 1, 0);
    FunctionObject_Call(obj, callOther, &scratch.v, function, copies.Count(), copies.Values());
  }
}

BUILTIN(F_NewQTXArray) {
  RootScope root(AsObject(self));
  XevObjectBase* savedSelf;
  CurrentSelf_Save(&savedSelf);
  g_pCurrentSelf = nullptr;
  struct RestoreSelf {
    XevObjectBase** slot;
    ~RestoreSelf() { CurrentSelf_Restore(slot); }
  } restore{&savedSelf};

  if (argc <= 0) {
    RValue_MakeArray(result, 0);
    return;
  }
  // The last element first, so that the array grows once.
  RValue* last = RValue_ArrayElementForWrite(result, argc - 1);
  if (!last) return;
  RootScope arrayRoot(result->pArr->m_pThing);
  for (int i = argc - 1; i >= 0; --i) {
    RValue* element = &result->pArr->m_pItems[i];
    RValue_Assign(element, &args[i]);
  }
}

BUILTIN(F_NewObject) {
  Struct_Create(result);
  XevObjectBase* obj = result->pObj;
  RootScope root(obj);
  for (int k = 0; k + 1 < argc; k += 2) {
    const char* name = Kind(&args[k]) == VALUE_STRING ? RValue_GetString(&args[k]) : nullptr;
    if (!name) continue;
    RValue* slot = obj->GetVariableForWrite(Variable_FindOrAdd(name));
    RValue_Assign(slot, &args[k + 1]);
    slot->flags = RVFLAG_MEMBER_DEFAULT;
  }
}

BUILTIN(F_NewProperty) {
  XevObjectBase* accessor = XevObjectBase_Alloc(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR);
  RootScope root(accessor);
  auto store = [accessor](int32_t slotId, const RValue* function) {
    RValue* slot = accessor->GetVariableForWrite(slotId);
    RValue_Clear(slot);
    if (IsObjectValue(function) && function->pObj) {
      slot->kind = VALUE_ACCESSOR;
      slot->pObj = function->pObj;
      GC_WriteBarrier(accessor, function->pObj);
    } else {
      RValue_Assign(slot, function);
    }
    slot->flags = 0;
  };
  RValue none = Undefined();
  store(ACCESSOR_GETTER_SLOT, argc > 1 ? &args[1] : &none);
  store(ACCESSOR_SETTER_SLOT, argc > 0 ? &args[0] : &none);
  SetObjectResult(result, accessor);
}

BUILTIN(F_New) {
  if (argc <= 0) return;
  if (IsObjectValue(&args[0])) {
    XevObjectBase* obj = args[0].pObj;
    if (!XevObjectBase_IsFunction(obj)) {
      Error_Report("Trying to construct something that isn't a function");
      return;
    }
    CScriptRef* function = static_cast<CScriptRef*>(obj);
    if (!function->m_pConstruct) {
      Error_Report("Trying to construct something that does not have a constructor");
      return;
    }
    RootScope root(function);
    auto construct = reinterpret_cast<TRoutine>(function->m_pConstruct);
    construct(result, AsInstance(function), other, argc - 1, args + 1);
    return;
  }
  if (Kind(&args[0]) == VALUE_UNSET) {
    Error_ThrowReferenceError("Trying to find a constructor which does not exist");
    return;
  }
  Error_Report("Trying to construct something which isn't an object");
}

BUILTIN(F_This) { SetObjectResult(result, AsObject(self)); }

BUILTIN(F_Other) { SetObjectResult(result, AsObject(other)); }

BUILTIN(F_Global) { SetObjectResult(result, g_pGlobalObject); }

BUILTIN(F_GlobalScope) { SetObjectResult(result, g_pGlobalObject); }

BUILTIN(F_Null) {
  RValue_Destroy(result);
  result->flags = 0;
  result->v64 = 0;
  result->kind = VALUE_NULL;
}

BUILTIN(F_NullObject) { SetObjectResult(result, nullptr); }

BUILTIN(F_GetInstance) {
  if (argc < 1) return;
  int32_t target = RValue_ToInt32(&args[0]);
  SetObjectResult(result, Instance_FindFirstOfTarget(AsObject(self), AsObject(other), target));
}

BUILTIN(F_TypeOf) {
  const char* name = "undefined";
  if (argc > 0) {
    switch (Kind(&args[0])) {
      case VALUE_REAL:
      case VALUE_INT32:
      case VALUE_INT64:
      case VALUE_REF:
        name = "number";
        break;
      case VALUE_STRING:
        name = "string";
        break;
      case VALUE_UNDEFINED:
      case VALUE_UNSET:
        name = "undefined";
        break;
      case VALUE_OBJECT:
        name = XevObjectBase_IsFunction(args[0].pObj) ? "function" : "object";
        break;
      case VALUE_NULL:
        name = "object";
        break;
      case VALUE_BOOL:
        name = "boolean";
        break;
      default:
        name = "[[unknown]]";
        break;
    }
  }
  RValue_Destroy(result);
  result->flags = 0;
  RValue_SetStringConstant(result, name);
}

BUILTIN(F_InstanceOf) {
  if (argc < 2) return;
  if (Kind(&args[1]) == VALUE_UNSET) {
    Error_ThrowReferenceError("lhs of instanceof does not exist");
    return;
  }
  if (Kind(&args[0]) == VALUE_UNSET) {
    Error_ThrowReferenceError("rhs of instanceof does not exist");
    return;
  }
  RValue_AssignBool(result, false);
  result->flags = 0;
  if (!IsObjectValue(&args[0])) {
    Error_Report("Trying to look for instances of something which isn't an object");
    return;
  }
  XevObjectBase* obj = args[0].pObj;
  if (!obj) return;
  if (!XevObjectBase_IsFunction(obj)) {
    Error_Report("Trying to find instances of something which isn't a function (2)");
    return;
  }
  CScriptRef* function = static_cast<CScriptRef*>(obj);
  if (!function->m_pHasInstance) {
    Error_Report("Trying to find instances of something which isn't a function (1)");
    return;
  }
  auto hasInstance = reinterpret_cast<THasInstanceHook>(function->m_pHasInstance);
  int32_t answer = hasInstance(function, &args[1]);
  if (answer == 2) {
    Error_Report("Left-hand side of instanceof is not an object");
    return;
  }
  RValue_AssignBool(result, answer == 1);
}

BUILTIN(F_Delete) {
  if (argc > 0) RValue_Clear(&args[0]);
  RValue_Clear(result);
}

BUILTIN(F_CopyStatic) {
  CCode* code = RunningCode();
  if (!code) return;
  CScript* script = Script_FindByCodeIndex(code->m_CodeIndex);
  XevObjectBase* own = code->m_pStatic;
  if (!own && script) own = script->m_pStatic;
  if (!own) {
    own = Prototype_Create();
    own->m_pClassName = code->m_pName;
  }
  code->m_pStatic = own;
  if (script) script->m_pStatic = own;
  if (argc < 1) return;
  int32_t parent = RValue_ToInt32(&args[0]);
  if (parent >= FUNCTION_INDEX_SCRIPT) parent -= FUNCTION_INDEX_SCRIPT;
  CScript* parentScript = Script_Get(parent);
  CCode* parentCode = parentScript ? parentScript->GetCode() : nullptr;
  if (parentCode && parentCode->m_pStatic) SetPrototype(own, parentCode->m_pStatic);
}

BUILTIN(F_SetStatic) {
  CCode* code = RunningCode();
  if (code && code->m_pStatic && self) AsObject(self)->m_pPrototype = code->m_pStatic;
}

BUILTIN(F_Print) {
  ValueText text(argc > 0 ? &args[0] : nullptr);
  g_pDebugConsole->Output("%s", text.Get());
}

BUILTIN(F_Fail) {
  ValueText text(argc > 0 ? &args[0] : nullptr);
  Error_ReportText(text.Get());
}
