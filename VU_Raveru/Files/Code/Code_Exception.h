// Script exceptions: the native carrier of a thrown value, try/catch/
// finally of compiled code, the interpreter's exception state and try
// records, runtime errors as exception structs, the unhandled handler.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

struct StackTraceRecord;
struct VMContext;

// Carries a thrown script value through native unwinding. While a carrier
// lives, the object it holds (or the holder of its array) stays a GC root.
class XevQTXException {
 public:
  explicit XevQTXException(const RValue* value);
  XevQTXException(const XevQTXException& other);
  XevQTXException& operator=(const XevQTXException&) = delete;
  ~XevQTXException();

  // The thrown value (the carrier's first member).
  static RValue* GetValue(XevQTXException* e) { return &e->m_value; }

  // The thrown value, with its own reference.
  RValue m_value;
};

// Raises value natively (a compiled throw).
[[noreturn]] void Exception_Raise(const RValue* value);

// A catch block took the exception: clears the error-occurred switch that
// the report may have set, so that the code around goes on.
void Exception_Caught();

// What a compiled try block saves, and gives back when it catches.
class ExceptionTry {
 public:
  ExceptionTry();
  void Restore() const;

  StackTraceRecord* m_pStackTrace;
  XevObjectBase* m_pSelf;
  int32_t m_rootDepth;
};

// try { body } catch (e) { handler(e) }: the handler gets the held value
// after the stack, self and GC root depth of the try are restored; a
// caught error no longer counts as occurred.
template <typename Body, typename Handler>
void Exception_TryCatch(Body&& body, Handler&& handler) {
  ExceptionTry saved;
  try {
    body();
  } catch (XevQTXException& e) {
    saved.Restore();
    Exception_Caught();
    handler(XevQTXException::GetValue(&e));
  }
}

// try { body } finally { fin }: fin runs on both exits; an exception that
// passed through goes on afterwards.
template <typename Body, typename Finally>
void Exception_TryFinally(Body&& body, Finally&& fin) {
  ExceptionTry saved;
  try {
    body();
  } catch (...) {
    saved.Restore();
    fin();
    throw;
  }
  fin();
}

template <typename Body, typename Handler, typename Finally>
void Exception_TryCatchFinally(Body&& body, Handler&& handler, Finally&& fin) {
  Exception_TryFinally([&] { Exception_TryCatch(body, handler); }, fin);
}

// --- interpreted code ---

// One per active try statement of an interpreter call frame, newest first.
struct TryRecord {
  TryRecord* m_pPrev;
  XevObjectBase* m_pSelf;
  XevObjectBase* m_pOther;
  int32_t m_stackOffset;      // from the stack base
  int32_t m_catchPosition;    // -1: no catch block
  int32_t m_finallyPosition;  // -1: no finally block
  int32_t m_argCount;
  int32_t m_argOffset;  // from the stack base
  int32_t m_rootDepth;  // GC root-stack depth at the try, less one
};

// Process-wide exception state (main thread).
struct ExceptionState {
  RValue m_value;      // current exception value, unset at start
  bool m_fPending;     // thrown and not yet handled
  bool m_fUnwinding;   // the interpreter must resume at a chosen handler
  VMContext* m_pHandlingContext;
  // Resume registers, from the chosen try record.
  uint8_t* m_pResumeStack;
  int32_t m_resumeArgCount;
  uint8_t* m_pResumeArgs;
  int32_t m_resumeRootDepth;
};
extern ExceptionState g_Exception;

// What the interpreter lends this module; empty members mean that no
// interpreted code runs.
struct VMExceptionBridge {
  // Fills self, other, stack and argument fields of a new record for the
  // running call frame (the hook's argument array given) and returns that
  // frame's try-record list; null when no frame runs.
  TryRecord** (*m_pRunningFrame)(TryRecord* record, RValue* hookArgs);
  // The running frame's try-record list and the context's self and other
  // slots; null when no frame runs.
  TryRecord** (*m_pRunningTryList)(XevObjectBase*** self, XevObjectBase*** other);
  // Walks the contexts for a handler of the current exception (saving and
  // putting back the innermost context); true when one was chosen
  // (Exception_ChooseHandler made it the resume point).
  bool (*m_pFindHandler)();
};
extern VMExceptionBridge g_VMExceptionBridge;

// Resume position of a try record: its catch, else its finally; -1 when
// it has neither.
int32_t TryRecord_ResumePosition(const TryRecord* record);
// Makes a record the resume point: handling context, resume registers
// (offsets added to the stack base) and the unwinding flag. False (and
// nothing changed) for a record with neither position.
bool Exception_ChooseHandler(const TryRecord* record, VMContext* context, uint8_t* stackBase);
// Frees a frame's whole try-record list.
void TryRecord_FreeAll(TryRecord** list);

// Current value = value, pending set, array-index error cleared, dispatch.
void Exception_Throw(const RValue* value);
// Finds the handler of the current exception value; with none, raises an
// exception struct natively or reports the value.
void Exception_Dispatch();
// Throws a ReferenceError struct through the dispatch.
void Error_ThrowReferenceError(const char* message);
// Builds a ReferenceError struct into result.
void Exception_MakeReferenceError(RValue* result, const char* message);

// Builds the exception struct of a runtime error into result; frees each
// stack line (engine allocations).
void VM_MakeErrorException(RValue* result, const char* message, const char* longMessage, const char* script,
                           int32_t line, char** stackLines, int32_t lineCount);

// Internal builtins of interpreted try statements and the handler builtin.
BUILTIN(F_Throw);
BUILTIN(F_TryHook);
BUILTIN(F_TryUnhook);
BUILTIN(F_FinishCatch);
BUILTIN(F_FinishFinally);
BUILTIN(F_ExceptionUnhandledHandler);

// Installs handler (undefined removes it); result = the previous one.
void Exception_SetUnhandledHandler(RValue* result, const RValue* handler);
