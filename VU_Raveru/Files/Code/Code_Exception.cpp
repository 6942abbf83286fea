#include "VU_Raveru/Files/Code/Code_Exception.h"

#include <cstring>
#include <unordered_map>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

#define EXCEPTION_SOURCE "VU_Raveru\\Files\\Code\\Code_Exception.cpp"

ExceptionState g_Exception = {{{0.0}, 0, VALUE_UNSET}, false, false, nullptr, nullptr, 0, nullptr, 0};
VMExceptionBridge g_VMExceptionBridge = {nullptr, nullptr, nullptr};

namespace {
constexpr const char* kExceptionClass = "XevQTXException";

inline uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }

// --- values in flight ---
// A thrown value lives in native carriers and in the current exception
// value, where the collector cannot see it; its object (or the holder of
// its array) is a root while anything holds it.
struct Hold {
  int32_t count;
  bool added;  // made a root here (it was not one already)
};
std::unordered_map<XevObjectBase*, Hold>& Holds() {
  static auto* holds = new std::unordered_map<XevObjectBase*, Hold>();
  return *holds;
}

XevObjectBase* HeldObject(const RValue* v) {
  switch (Kind(v)) {
    case VALUE_OBJECT:
      return v->pObj;
    case VALUE_ARRAY:
      return v->pArr ? reinterpret_cast<XevObjectBase*>(v->pArr->m_pThing) : nullptr;
    default:
      return nullptr;
  }
}

bool IsRoot(XevObjectBase* obj) {
  return g_pGlobalRootContainer && g_pGlobalRootContainer->m_pObjects->Contains(obj);
}

void HoldValue(const RValue* v) {
  XevObjectBase* obj = HeldObject(v);
  if (!obj) return;
  Hold& hold = Holds()[obj];
  if (hold.count++ == 0) {
    hold.added = !IsRoot(obj);
    if (hold.added) GC_AddRoot(obj);
  }
}

void LetGoValue(const RValue* v) {
  XevObjectBase* obj = HeldObject(v);
  if (!obj) return;
  auto it = Holds().find(obj);
  if (it == Holds().end()) return;
  if (--it->second.count > 0) return;
  if (it->second.added) GC_RemoveRoot(obj);
  Holds().erase(it);
}

void SetCurrentValue(const RValue* value) {
  HoldValue(value);
  RValue old = g_Exception.m_value;
  RValue_Assign(&g_Exception.m_value, value);
  LetGoValue(&old);
}

bool IsExceptionStruct(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && v->pObj->m_pClassName &&
         strcmp(v->pObj->m_pClassName, kExceptionClass) == 0;
}

void SetClassNameNow(XevObjectBase* obj, const char* name) {
  obj->m_pClassName = name;
  obj->m_flags |= OBJFLAG_CLASSNAME_SET;
}

int32_t ArgInt(int argc, RValue* args, int i) { return i < argc ? RValue_ToInt32(&args[i]) : -1; }

// The text of a member for the no-handler report.
bool MemberText(XevObjectBase* obj, const char* name, RValue* out) {
  RValue* member = obj->FindMember(name);
  if (!member || Kind(member) == VALUE_UNSET) return false;
  return RValue_ToJSString(out, member) == CONVERT_DONE && Kind(out) == VALUE_STRING;
}
}  // namespace

// ---------------------------------------------------------------------------
// Native carriers and compiled try blocks

XevQTXException::XevQTXException(const RValue* value) {
  RValue_CopyConstruct(&m_value, value);
  HoldValue(&m_value);
}

XevQTXException::XevQTXException(const XevQTXException& other) {
  RValue_CopyConstruct(&m_value, &other.m_value);
  HoldValue(&m_value);
}

XevQTXException::~XevQTXException() {
  LetGoValue(&m_value);
  RValue_Destroy(&m_value);
}

void Exception_Raise(const RValue* value) { throw XevQTXException(value); }

void Exception_Caught() { g_fErrorOccurred = false; }

ExceptionTry::ExceptionTry()
    : m_pStackTrace(g_pStackTrace), m_pSelf(g_pCurrentSelf), m_rootDepth(GC_RootStackDepth()) {}

void ExceptionTry::Restore() const {
  g_pStackTrace = m_pStackTrace;
  g_pCurrentSelf = m_pSelf;
  GC_RestoreRootStackDepth(m_rootDepth);
}

// ---------------------------------------------------------------------------
// Interpreted try statements

int32_t TryRecord_ResumePosition(const TryRecord* record) {
  if (record->m_catchPosition != -1) return record->m_catchPosition;
  return record->m_finallyPosition;
}

bool Exception_ChooseHandler(const TryRecord* record, VMContext* context, uint8_t* stackBase) {
  if (TryRecord_ResumePosition(record) == -1) return false;
  if (record->m_catchPosition != -1) Exception_Caught();
  g_Exception.m_pHandlingContext = context;
  g_Exception.m_pResumeStack = stackBase + record->m_stackOffset;
  g_Exception.m_pResumeArgs = stackBase + record->m_argOffset;
  g_Exception.m_resumeArgCount = record->m_argCount;
  g_Exception.m_resumeRootDepth = record->m_rootDepth;
  g_Exception.m_fUnwinding = true;
  return true;
}

void TryRecord_FreeAll(TryRecord** list) {
  while (*list) {
    TryRecord* record = *list;
    *list = record->m_pPrev;
    MemoryManager::Free(record);
  }
}

void Exception_Throw(const RValue* value) {
  SetCurrentValue(value);
  g_Exception.m_fPending = true;
  g_ArrayIndexError.m_fOccurred = false;
  Exception_Dispatch();
}

void Exception_Dispatch() {
  if (g_VMExceptionBridge.m_pFindHandler && g_VMExceptionBridge.m_pFindHandler()) return;
  g_Exception.m_fUnwinding = false;

  // Nobody in interpreted code takes it.
  RValue value;
  RValue_CopyConstruct(&value, &g_Exception.m_value);
  if (IsExceptionStruct(&value)) {
    XevQTXException carrier(&value);
    RValue_Destroy(&value);
    throw carrier;
  }
  RValue text;
  int code = RValue_ToJSString(&text, &value);
  if (code == CONVERT_DONE && Kind(&text) == VALUE_STRING) {
    RValue callstack;
    RValue_InitUnset(&callstack);
    callstack.flags = 0;
    if (Kind(&value) == VALUE_OBJECT && value.pObj && MemberText(value.pObj, "callstack", &callstack))
      Error_Report("Unable to find a handler for exception %s\n%s\n", RValue_GetStringOrEmpty(&text),
                   RValue_GetStringOrEmpty(&callstack));
    else
      Error_Report("Unable to find a handler for exception %s\n", RValue_GetStringOrEmpty(&text));
    RValue_Destroy(&callstack);
  }
  RValue_Destroy(&text);
  RValue_Destroy(&value);
}

void Exception_MakeReferenceError(RValue* result, const char* message) {
  Struct_Create(result);
  XevObjectBase* error = result->pObj;
  GC_PushRoot(error);
  SetClassNameNow(error, "Error");
  error->m_pPrototype = nullptr;
  error->AddMemberString("message", message ? message : "", 0);
  error->AddMemberString("name", "ReferenceError", 0);
  error->AddMemberString("callstack", "", 0);

  RValue holder;
  RValue_InitUndefined(&holder);
  holder.flags = 0;
  XevObjectBase* prototype = RValue_SetNewPlainObject(&holder, 0);
  GC_PushRoot(prototype);
  XevObjectBase* structPrototype = StructPrototype_Create();
  prototype->m_pPrototype = structPrototype;
  GC_WriteBarrier(prototype, structPrototype);
  prototype->AddMemberObject("constructor", error, 6);
  error->AddMemberObject(0, prototype, 6);
  GC_PopRoots(2);
}

void Error_ThrowReferenceError(const char* message) {
  RValue error;
  RValue_InitUndefined(&error);
  error.flags = 0;
  Exception_MakeReferenceError(&error, message);
  SetCurrentValue(&error);
  RValue_Destroy(&error);
  g_Exception.m_fPending = true;
  Exception_Dispatch();
}

void VM_MakeErrorException(RValue* result, const char* message, const char* longMessage, const char* script,
                           int32_t line, char** stackLines, int32_t lineCount) {
  Struct_Create(result);
  XevObjectBase* error = result->pObj;
  GC_PushRoot(error);
  SetClassNameNow(error, kExceptionClass);

  // Each exception gets a prototype of its own.
  RValue holder;
  RValue_InitUndefined(&holder);
  holder.flags = 0;
  XevObjectBase* prototype = RValue_SetNewPlainObject(&holder, 0);
  GC_PushRoot(prototype);
  SetClassNameNow(prototype, "[[XevQTXException]]");
  prototype->m_kind = OBJECT_KIND_PROTOTYPE;
  prototype->m_flags |= OBJFLAG_EXTENSIBLE;
  prototype->m_pPrototype = nullptr;
  prototype->m_getOwnProperty = Object_GetOwnProperty;
  prototype->AddMemberObject("toString", Function_CreateNative(Struct_ToStringRoutine, 0, false), 6);
  error->m_pPrototype = prototype;
  GC_WriteBarrier(error, prototype);

  error->AddMemberString("message", message ? message : "", 0);
  error->AddMemberString("longMessage", longMessage ? longMessage : "", 0);
  error->AddMemberString("script", script ? script : "", 0);
  error->AddMemberReal("line", static_cast<double>(line), 0);
  RValue entries;
  RValue_InitUndefined(&entries);
  entries.flags = 0;
  RValue_MakeArray(&entries, lineCount);
  for (int32_t i = 0; i < lineCount; ++i) {
    RValue_SetString(RValue_ArrayElementForWrite(&entries, i), stackLines[i] ? stackLines[i] : "");
    if (stackLines[i]) MemoryManager::Free(stackLines[i]);
    stackLines[i] = nullptr;
  }
  error->AddMember("stacktrace", &entries, 0);
  RValue_Destroy(&entries);
  GC_PopRoots(2);
}

// ---------------------------------------------------------------------------
// Builtins

BUILTIN(F_Throw) {
  RValue undefined;
  RValue_InitUndefined(&undefined);
  undefined.flags = 0;
  SetCurrentValue(argc > 0 ? &args[0] : &undefined);
  g_Exception.m_fPending = true;
  Exception_Dispatch();
}

BUILTIN(F_TryHook) {
  if (!g_VMExceptionBridge.m_pRunningFrame) return;
  TryRecord* record =
      static_cast<TryRecord*>(MemoryManager::Alloc(sizeof(TryRecord), EXCEPTION_SOURCE, __LINE__, true));
  record->m_catchPosition = ArgInt(argc, args, 0);
  record->m_finallyPosition = ArgInt(argc, args, 1);
  record->m_rootDepth = GC_RootStackDepth() - 1;
  TryRecord** list = g_VMExceptionBridge.m_pRunningFrame(record, args);
  if (!list) {
    MemoryManager::Free(record);
    return;
  }
  record->m_pPrev = *list;
  *list = record;
}

BUILTIN(F_TryUnhook) {
  if (!g_VMExceptionBridge.m_pRunningTryList) return;
  XevObjectBase** selfSlot = nullptr;
  XevObjectBase** otherSlot = nullptr;
  TryRecord** list = g_VMExceptionBridge.m_pRunningTryList(&selfSlot, &otherSlot);
  if (!list || !*list) return;
  TryRecord* record = *list;
  *list = record->m_pPrev;
  if (selfSlot) *selfSlot = record->m_pSelf;
  if (otherSlot) *otherSlot = record->m_pOther;
  MemoryManager::Free(record);
}

BUILTIN(F_FinishCatch) {
  g_Exception.m_fPending = false;
  g_Exception.m_pHandlingContext = nullptr;
}

BUILTIN(F_FinishFinally) {
  if (!g_Exception.m_fPending) return;
  Exception_Dispatch();
  RValue_Assign(result, &g_Exception.m_value);
}

void Exception_SetUnhandledHandler(RValue* result, const RValue* handler) {
  RValue next;
  RValue_CopyConstruct(&next, handler);
  switch (Kind(&next)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF: {
      int32_t index = RValue_ToInt32(&next);
      if (Function_IndexIsValid(index)) {
        // An unbound method value of that function takes its place.
        RValue args[2];
        RValue_InitUndefined(&args[0]);
        RValue_InitReal(&args[1], static_cast<double>(index));
        args[0].flags = args[1].flags = 0;
        RValue method;
        RValue_InitUndefined(&method);
        method.flags = 0;
        F_Method(&method, nullptr, nullptr, 2, args);
        RValue_Assign(&next, &method);
        RValue_Destroy(&method);
      } else {
        Error_Report("attempting to call invalid function with script index %d", index);
      }
      break;
    }
    default:
      if (Kind(&next) != VALUE_UNDEFINED && !JS_IsCallable(&next)) Error_Report("argument needs to be callable");
      break;
  }

  RValue* installed = &g_UnhandledExceptionHandler;
  if (Kind(installed) == VALUE_OBJECT && installed->pObj) GC_RemoveRoot(installed->pObj);
  if (Kind(&next) == VALUE_OBJECT && next.pObj) GC_AddRoot(next.pObj);
  RValue_Assign(result, installed);
  RValue_Assign(installed, &next);
  RValue_Destroy(&next);
}

BUILTIN(F_ExceptionUnhandledHandler) {
  RValue undefined;
  RValue_InitUndefined(&undefined);
  undefined.flags = 0;
  Exception_SetUnhandledHandler(result, argc > 0 ? &args[0] : &undefined);
}
