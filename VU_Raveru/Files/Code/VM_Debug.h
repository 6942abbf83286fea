// Debug line information of interpreted code and the breakpoint table.
#pragma once
#include <cstddef>
#include <cstdint>

#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

struct VMLineEntry {
  int32_t m_codeOffset;
  int32_t m_sourcePosition;  // code points from the start of the source text
};

// The last pair whose code offset is not above offset; null when none.
const VMLineEntry* DebugInfo_FindLineEntry(const void* lineTable, int32_t tableSize, int32_t offset);
// Line number of the pair's position (-1 when not found); file receives a
// copy of the "#line" file name when there is one (free with
// MemoryManager::Free).
int32_t Debug_GetSourceLine(const VMLineEntry* pair, const char* sourceText, char** file);
// The source line holding the pair's position (a static buffer).
const char* Debug_GetSourceLineText(const VMLineEntry* pair, const char* sourceText);

// Breakpoints: planted break words and the words they replaced.
struct VMBreakpoint {
  uint32_t m_savedWord;
  uint32_t* m_pAddress;  // null when the entry is free
  int32_t m_conditionLength;
  const uint8_t* m_pCondition;
};
constexpr int32_t VM_BREAKPOINT_COUNT = 256;
constexpr uint32_t VM_BREAK_WORD = 0xFFFF0000u;
constexpr uint32_t VM_STEP_STOP_WORD = 0xFF0F0000u;  // a stop without table entry
extern VMBreakpoint g_VMBreakpoints[VM_BREAKPOINT_COUNT];
// Set by the debugger while it has lifted the breakpoints out of the code.
extern bool g_fVMBreakpointsLifted;

void VM_Init();
void VM_AddBreakpoint(uint32_t* address, int32_t conditionLength, const uint8_t* condition);
void VM_ClearBreakpoint(uint32_t* address);
void VM_ResetBreakpoints();
void VM_RestoreBreakpoints();
void VM_ArmBreakpoints();
// A break word met at address: the entry planted there (null when none).
VMBreakpoint* VM_FindBreakpoint(const uint32_t* address);
// Hooks of a debugger (none is built in): asked whether a conditional
// breakpoint stops, and run while stopped.
extern bool (*g_pVMBreakpointCondition)(const VMBreakpoint* entry);
extern void (*g_pVMPauseLoop)();

class XevObjectBase;
// What the debugger link tells the hooked run loop; it fills this while it
// is connected (no link is built yet, so m_fConnected stays false).
struct VMDebuggerState {
  bool m_fConnected = false;
  bool m_fPollDuringRuns = false;  // service the link during long runs
  int64_t m_lastService = 0;       // Timer_GetMicroseconds of the last service
  int32_t m_stepMode = -1;         // -1 off, 0 step into, 1 step over, 2 step out
  int32_t m_stepDepth = 0;         // call depth at the step command
  const char* m_pLastSource = nullptr;  // where the last stop was
  int32_t m_lastLine = -1;
  XevObjectBase* m_pLastSelf = nullptr;
  bool m_fBreakNow = false;   // stop before the next instruction
  bool m_fStopOnNext = false;  // a conditional breakpoint stops once regardless
};
extern VMDebuggerState g_VMDebugger;
// Services the debugger link during a long run (none is built in).
extern void (*g_pVMDebugPoll)();
// Whether runs take the debugger-hooked loop.
bool VM_DebuggerConnected();

struct StackTraceRecord;
// A stack-trace record as debug_get_callstack lists it: "name", or
// "name:line" with the line one-based.
void VM_CallstackEntryText(const StackTraceRecord* record, char* out, size_t size);

// Builtin debug_get_callstack ([max]): the stack-trace records, innermost
// first, as "name" or "name:line", in an array that ends with a 0.
BUILTIN(F_DebugGetCallstack);
