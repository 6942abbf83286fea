// The interpreter context. The error path reads the first fields (name,
// line table, source text, positions); the rest is the interpreter's.
#pragma once
#include <cstdint>

class CCode;
class VMBuffer;
class XevObjectBase;
struct VMDecoded;
typedef void (*VMHandler)();

struct VMExec {
  const char* m_pName;        // running code entry's name
  const void* m_pLineTable;   // its debug line table, or null
  const char* m_pSourceText;  // its source text, or null
  int32_t m_position;         // byte offset of the next instruction
  int32_t m_codeSize;         // byte size of the running code
  int32_t m_instructionPosition;  // offset of the instruction being run
  int32_t m_lineTableSize = 0;    // bytes of the line table
};

// One per run of CCode::ExecuteVM.
struct VMContext : VMExec {
  VMContext* m_pInner = nullptr;
  VMContext* m_pOuter = nullptr;
  uint8_t* m_pStack = nullptr;  // the block; the stack grows down from its top
  int32_t m_localsBorrowed = 0;
  XevObjectBase* m_pLocals = nullptr;
  XevObjectBase* m_pSelf = nullptr;
  XevObjectBase* m_pOther = nullptr;
  CCode* m_pCode = nullptr;
  uint8_t* m_pArgs = nullptr;  // argument 0 of the running call
  int32_t m_argCount = 0;
  const uint8_t* m_pBytes = nullptr;
  uint8_t* m_pFrame = nullptr;
  VMBuffer* m_pBuffer = nullptr;
  int32_t m_stackSize = 0;
  int32_t m_handlerCursor = 0;
  int32_t m_callDepth = 0;
  VMHandler* m_pHandlers = nullptr;
  int32_t* m_pPositions = nullptr;
  bool m_fStackFromPool = false;
  uint8_t* m_pLiveTop = nullptr;  // stack pointer when the running instruction began
  VMDecoded* m_pDecoded = nullptr;  // decoded instructions of the running code
  uint64_t m_localsSerial = 0;  // changes with every change of m_pLocals
  // How the code of depth 0 ended: VM_RUN_END_*.
  uint8_t m_runEnd = 0;

  uint8_t* Top() const { return m_pStack + m_stackSize; }
};

// How a run ended: at the end of its code (or by an error: the checked
// layout at the end tells whether a result stands on top); by a return
// that left its result on top; by an exit that left none.
enum : uint8_t { VM_RUN_END_CODE = 0, VM_RUN_END_VALUE, VM_RUN_END_PLAIN };

// Bad variable references (an unresolvable target, an invalid call target)
// pass without an error while set; the options loader sets it.
extern bool g_fVMTolerateBadReferences;

// The innermost running context, or null when no interpreted code runs.
extern VMExec* g_pVMExec;

// Source position of the running instruction from the debug information.
struct VMSourceLocation {
  const char* m_pSourceName;  // source named by the debug information, or null
  int32_t m_line;
  const char* m_pLineText;
};
// False when the code has no debug information.
bool VM_GetSourceLocation(const VMExec* context, VMSourceLocation* out);

// What the interpreter asks of the program around it; the shell fills it at
// start-up. ProcessMessages pumps the pending window messages during long
// runs (every 4096 branches); none: no pumping.
struct VMHost {
  void (*ProcessMessages)() = nullptr;
};
extern VMHost g_VMHost;

// The interpreter's trace of calls and code runs on the debug console
// (-vmtrace, debug_event "VMTraceOn" and "VMTraceOff").
extern bool g_fVMTrace;
