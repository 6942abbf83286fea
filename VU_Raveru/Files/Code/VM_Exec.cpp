// The interpreter: runs, the value stack, call frames, returns, branches,
// exception meeting points, calls and with blocks.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_Internal.h"
#include "VU_Raveru/Files/Debug/Debug_Link.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

namespace {
const char* const kExecTag = "VU_Raveru\\Files\\Code\\VM_Exec";
constexpr int32_t kStackBlockSize = 32768;
constexpr int32_t kStackSlack = 1024;
constexpr int32_t kStackGrowth = 16384;
const int8_t kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

VMContext* s_pCurrent = nullptr;
uint64_t s_runCount = 0;
uint64_t s_returnCount = 0;
uint32_t s_branchCount = 0;

// Pending window messages, through the host's pump when there is one.
inline void PumpMessages() {
  if (g_VMHost.ProcessMessages) g_VMHost.ProcessMessages();
}

inline void SetCurrent(VMContext* ctx) {
  s_pCurrent = ctx;
  g_pVMExec = ctx;
}

inline int32_t FromTop(const VMContext* ctx, const uint8_t* p) { return static_cast<int32_t>(ctx->Top() - p); }
inline uint8_t* AtDistance(const VMContext* ctx, int32_t distance) { return ctx->Top() - distance; }

// Every new locals object (or a change back to the caller's) gets a new
// serial: the local slot caches of the decoded instructions name it.
uint64_t s_localsSerial = 0;
inline void SetLocals(VMContext* ctx, XevObjectBase* locals) {
  ctx->m_pLocals = locals;
  ctx->m_localsSerial = ++s_localsSerial;
}

// Switches the context to run buffer's code from position.
void LoadCode(VMContext* ctx, CCode* code, VMBuffer* buffer) {
  ctx->m_pCode = code;
  ctx->m_pBuffer = buffer;
  if (!buffer->m_pDecoded) buffer->Prepare();
  ctx->m_pBytes = buffer->m_pCode;
  ctx->m_codeSize = buffer->m_size;
  ctx->m_pHandlers = buffer->m_pHandlers;
  ctx->m_pPositions = buffer->m_pPositions;
  ctx->m_pDecoded = static_cast<VMDecoded*>(buffer->m_pDecoded);
  ctx->m_pName = code->m_pName;
  ctx->m_pSourceText = code->m_pSourceText;
  ctx->m_pLineTable = code->m_pVMDebugInfo ? code->m_pVMDebugInfo->m_pCode : nullptr;
  ctx->m_lineTableSize = code->m_pVMDebugInfo ? code->m_pVMDebugInfo->m_size : 0;
}

// Handler cursor for a position; an offset where no instruction starts
// ends the run.
void SeekTo(VMContext* ctx, int32_t position) {
  ctx->m_position = position;
  if (position < 0 || position >= ctx->m_codeSize) {
    ctx->m_position = ctx->m_codeSize;
    ctx->m_handlerCursor = 0;
    return;
  }
  int32_t index = (position & 3) == 0 ? ctx->m_pPositions[position >> 2] : -1;
  if (index < 0) {
    ctx->m_position = ctx->m_codeSize;
    index = 0;
  }
  ctx->m_handlerCursor = index;
}

void DiscardLocals(XevObjectBase* locals, bool keepMap) {
  if (!locals) return;
  GC_ForgetObject(locals);
  locals->Discard(keepMap);
}

inline uint8_t* PushUndefined(uint8_t* sp) {
  sp -= 16;
  RValue* v = reinterpret_cast<RValue*>(sp);
  v->v64 = 0;
  v->flags = 0;
  v->kind = VALUE_UNDEFINED;
  return sp;
}
inline uint8_t* PushReal(uint8_t* sp, double d) {
  sp -= 16;
  RValue* v = reinterpret_cast<RValue*>(sp);
  v->flags = 0;
  RValue_InitReal(v, d);
  return sp;
}

// Releases the count values at sp and leaves one undefined value in their
// place (a new top value when there were none).
uint8_t* ReplaceArguments(uint8_t* sp, int32_t count) {
  RValue* args = reinterpret_cast<RValue*>(sp);
  for (int32_t i = 0; i < count; ++i) RValue_Clear(&args[i]);
  return PushUndefined(sp + 16 * count);
}

}  // namespace

// ---------------------------------------------------------------------------
// Stack and frames

uint8_t* VM_EnsureStack(uint8_t* sp, VMContext* ctx, int32_t growth) {
  if (sp - ctx->m_pStack >= kStackSlack) return sp;
  int32_t oldSize = ctx->m_stackSize;
  int32_t newSize = oldSize + growth;
  uint8_t* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(newSize), kExecTag, 4475, false));
  memcpy(block + growth, ctx->m_pStack, static_cast<size_t>(oldSize));
  ptrdiff_t move = (block + newSize) - ctx->Top();
  auto moved = [move](uint8_t* p) { return p ? p + move : p; };
  sp = moved(sp);
  ctx->m_pFrame = moved(ctx->m_pFrame);
  if (g_pCurrentArgs == reinterpret_cast<RValue*>(ctx->m_pArgs))
    g_pCurrentArgs = reinterpret_cast<RValue*>(moved(ctx->m_pArgs));
  ctx->m_pArgs = moved(ctx->m_pArgs);
  if (ctx->m_fStackFromPool)
    MemoryManager::FreeValueStack(ctx->m_pStack);
  else
    MemoryManager::Free(ctx->m_pStack);
  ctx->m_pStack = block;
  ctx->m_stackSize = newSize;
  ctx->m_fStackFromPool = false;
  return sp;
}

uint8_t* VM_EnsureRoom(uint8_t* sp, VMContext* ctx, int32_t bytes) {
  if (sp - ctx->m_pStack >= kStackSlack + static_cast<ptrdiff_t>(bytes)) return sp;
  int32_t fromTop = FromTop(ctx, sp);
  int32_t growth = bytes + kStackSlack > kStackGrowth ? (bytes + kStackSlack + 15) & ~15 : kStackGrowth;
  VM_EnsureStack(ctx->m_pStack, ctx, growth);  // the block's start is within the slack: it grows
  return AtDistance(ctx, fromTop);
}

uint8_t* VM_PopCallFrame(VMContext* ctx) {
  ++s_returnCount;
  VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(ctx->m_pFrame);
  if (frame->m_marker != VM_FRAME_MARKER) {
    fputs("VM_PopCallFrame: corrupted call frame\n", stderr);
    abort();
  }
  --ctx->m_callDepth;
  if (!frame->m_pCallerBuffer) return reinterpret_cast<uint8_t*>(frame + 1);
  if ((frame->m_profiled & VM_FRAME_PROFILED) && Profiler::IsRunning()) Profiler::EndScope();
  int32_t shift = (frame->m_profiled & VM_FRAME_SHIFTED) ? 4 : 0;

  uint8_t* calleeArgs = ctx->m_pArgs;
  int32_t calleeCount = ctx->m_argCount;
  ctx->m_pSelf = frame->m_pCallerSelf;
  ctx->m_pOther = frame->m_pCallerOther;
  if (!ctx->m_localsBorrowed) DiscardLocals(ctx->m_pLocals, false);
  SetLocals(ctx, frame->m_pCallerLocals);
  ctx->m_localsBorrowed = frame->m_callerLocalsBorrowed;
  LoadCode(ctx, frame->m_pCallerCode, frame->m_pCallerBuffer);
  SeekTo(ctx, frame->m_returnPosition);
  ctx->m_pFrame = frame->m_callerFrame < 0 ? nullptr : AtDistance(ctx, frame->m_callerFrame);
  TryRecord_FreeAll(&frame->m_pTry);
  RValue* args = reinterpret_cast<RValue*>(calleeArgs);
  for (int32_t i = 0; i < calleeCount; ++i) RValue_Clear(&args[i]);
  ctx->m_pArgs = AtDistance(ctx, frame->m_callerArgs);
  ctx->m_argCount = frame->m_callerArgCount;
  g_pCurrentArgs = reinterpret_cast<RValue*>(ctx->m_pArgs);
  g_CurrentArgCount = ctx->m_argCount;
  g_pCurrentSelf = ctx->m_pSelf;
  return calleeArgs + 16 * calleeCount + shift;
}

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMContext* ctx, XevObjectBase* locals) {
  if (!script) {
    Error_ReportFatal(ctx, "call to non-existent script\n");
    return sp;
  }
  CCode* code = script->GetCode();
  // Nothing to run: the arguments give way to an undefined result.
  if (!code || !code->m_pVM) return ReplaceArguments(sp, argc);
  if (!code->m_pVM->m_pDecoded) code->m_pVM->Prepare();
  char why[256];
  if (!VM_CheckEntry(code, code->m_pVM, why, sizeof why)) {
    Error_ReportFatal(ctx, "%s", why);
    return ReplaceArguments(sp, argc);
  }
  if (g_fVMTrace) g_pDebugConsole->Output("script call = %s\n", script->m_pName ? script->m_pName : "");
  if ((code->m_flags & static_cast<int32_t>(0x80000000u)) && g_PendingConstructions == 0)
    Error_Report("calling a constructor directly - constructors should only be called using new");
  int32_t declared = code->m_argumentCount;
  // Room for the missing arguments and the frame.
  int32_t missing = declared > argc ? declared - argc : 0;
  sp = VM_EnsureRoom(sp, ctx, 16 * missing + static_cast<int32_t>(sizeof(VMCallFrame)) + 4);
  // The frame and the arguments start at an 8-byte boundary.
  uint8_t shifted = 0;
  if (reinterpret_cast<uintptr_t>(sp) & 7) {
    memmove(sp - 4, sp, 16 * static_cast<size_t>(argc));
    sp -= 4;
    shifted = VM_FRAME_SHIFTED;
  }
  if (declared > argc) {
    int32_t extra = declared - argc;
    memmove(sp - 16 * extra, sp, 16 * static_cast<size_t>(argc));
    sp -= 16 * extra;
    for (int32_t i = argc; i < declared; ++i) {
      RValue* v = reinterpret_cast<RValue*>(sp + 16 * i);
      v->v64 = 0;
      v->flags = 0;
      v->kind = VALUE_UNDEFINED;
    }
    argc = declared;
  }
  VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(sp - sizeof(VMCallFrame));
  frame->m_marker = VM_FRAME_MARKER;
  frame->m_returnPosition = ctx->m_position;
  frame->m_callerArgCount = ctx->m_argCount;
  frame->m_callerFrame = ctx->m_pFrame ? FromTop(ctx, ctx->m_pFrame) : -1;
  frame->m_callerLocalsBorrowed = static_cast<uint8_t>(ctx->m_localsBorrowed);
  frame->m_callerArgs = FromTop(ctx, ctx->m_pArgs);
  frame->m_pCallerSelf = ctx->m_pSelf;
  frame->m_pCallerOther = ctx->m_pOther;
  frame->m_pCallerCode = ctx->m_pCode;
  frame->m_pCallerBuffer = ctx->m_pBuffer;
  frame->m_pCallerTable = ctx->m_pDecoded;
  frame->m_returnCursor = ctx->m_handlerCursor;
  frame->m_pTry = nullptr;
  frame->m_pCallerLocals = ctx->m_pLocals;
  frame->m_profiled = shifted;

  ctx->m_pArgs = sp;
  ctx->m_argCount = argc;
  g_pCurrentArgs = reinterpret_cast<RValue*>(sp);
  g_CurrentArgCount = argc;
  LoadCode(ctx, code, code->m_pVM);
  ctx->m_pFrame = reinterpret_cast<uint8_t*>(frame);
  SeekTo(ctx, code->m_offset);

  if (code->m_flags & 0x4) {
    SetLocals(ctx, nullptr);
    ctx->m_localsBorrowed = 1;
  } else if (locals) {
    SetLocals(ctx, locals);
    ctx->m_localsBorrowed = 1;
  } else {
    SetLocals(ctx, code->m_localCount > 0 ? Locals_Create(code->m_localCount) : nullptr);
    ctx->m_localsBorrowed = 0;
  }
  ++ctx->m_callDepth;
  if (Profiler::IsRunning()) {
    frame->m_profiled |= VM_FRAME_PROFILED;
    Profiler::BeginScope(1, code->m_CodeIndex);
  }
  return reinterpret_cast<uint8_t*>(frame);
}

bool VM_HasActiveTry() {
  for (VMContext* ctx = s_pCurrent; ctx; ctx = ctx->m_pOuter) {
    for (uint8_t* f = ctx->m_pFrame; f;) {
      VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(f);
      if (frame->m_pTry) {
        if (frame->m_pTry->m_catchPosition != -1 || frame->m_pTry->m_finallyPosition != -1) return true;
        break;  // the outer contexts may still handle it
      }
      if (!frame->m_pCallerBuffer) break;
      f = frame->m_callerFrame < 0 ? nullptr : AtDistance(ctx, frame->m_callerFrame);
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Exception bridge

namespace {
TryRecord** RunningFrame(TryRecord* record, RValue* hookArgs) {
  VMContext* ctx = s_pCurrent;
  if (!ctx || !ctx->m_pFrame) return nullptr;
  // The hook's arguments lie on the running call's stack, and the code at
  // each handler position takes the stack the hook leaves plus the thrown
  // value; otherwise no handler is set.
  const uint8_t* resumeStack = reinterpret_cast<const uint8_t*>(hookArgs + 2);
  if (resumeStack < ctx->m_pLiveTop || resumeStack > ctx->m_pFrame) return nullptr;
  char why[256];
  for (int32_t position : {record->m_catchPosition, record->m_finallyPosition}) {
    if (position != -1 && !VM_CheckResume(ctx, position, resumeStack, why, sizeof why)) {
      Error_ReportFatal(ctx, "%s", why);
      return nullptr;
    }
  }
  record->m_pSelf = ctx->m_pSelf;
  record->m_pOther = ctx->m_pOther;
  // Offsets count from the top of the block, which stays put when it grows.
  record->m_stackOffset = static_cast<int32_t>(reinterpret_cast<uint8_t*>(hookArgs + 2) - ctx->Top());
  record->m_argCount = ctx->m_argCount;
  record->m_argOffset = static_cast<int32_t>(ctx->m_pArgs - ctx->Top());
  return &reinterpret_cast<VMCallFrame*>(ctx->m_pFrame)->m_pTry;
}

TryRecord** RunningTryList(XevObjectBase*** self, XevObjectBase*** other) {
  VMContext* ctx = s_pCurrent;
  if (!ctx || !ctx->m_pFrame) return nullptr;
  *self = &ctx->m_pSelf;
  *other = &ctx->m_pOther;
  return &reinterpret_cast<VMCallFrame*>(ctx->m_pFrame)->m_pTry;
}

// The innermost frame of ctx with a try record, or null.
VMCallFrame* FrameWithTry(VMContext* ctx) {
  for (uint8_t* f = ctx->m_pFrame; f;) {
    VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(f);
    if (frame->m_pTry) return frame;
    if (!frame->m_pCallerBuffer) break;
    f = frame->m_callerFrame < 0 ? nullptr : AtDistance(ctx, frame->m_callerFrame);
  }
  return nullptr;
}

// Whether the handler of a context's innermost try record can resume: the
// call that set it still stands on the stack its handler was checked for.
bool HandlerFits(VMContext* ctx, VMCallFrame* frame) {
  VMCallFrame* above = nullptr;
  for (uint8_t* f = ctx->m_pFrame; f != reinterpret_cast<uint8_t*>(frame);) {
    above = reinterpret_cast<VMCallFrame*>(f);
    f = above->m_callerFrame < 0 ? nullptr : AtDistance(ctx, above->m_callerFrame);
  }
  VMDecoded* table = above ? above->m_pCallerTable : ctx->m_pDecoded;
  VMBuffer* buffer = above ? above->m_pCallerBuffer : ctx->m_pBuffer;
  int32_t suspended = above ? above->m_returnCursor - 1 : ctx->m_handlerCursor - 1;
  int32_t resume = TryRecord_ResumePosition(frame->m_pTry);
  if (VM_ResumeFits(table, buffer, suspended, reinterpret_cast<uint8_t*>(frame), resume,
                    ctx->Top() + frame->m_pTry->m_stackOffset))
    return true;
  Error_ReportFatal(ctx, "malformed bytecode: the stack under the try handler at %d has changed", resume);
  return false;
}

bool FindHandler() {
  // Nothing is unwound unless some context has a handler to resume at.
  VMContext* handling = nullptr;
  for (VMContext* ctx = s_pCurrent; ctx && !handling; ctx = ctx->m_pOuter) {
    VMCallFrame* frame = FrameWithTry(ctx);
    if (frame && TryRecord_ResumePosition(frame->m_pTry) != -1 && HandlerFits(ctx, frame)) handling = ctx;
  }
  if (!handling) return false;
  for (VMContext* ctx = s_pCurrent; ctx; ctx = ctx->m_pOuter) {
    while (ctx->m_callDepth > 0 && !reinterpret_cast<VMCallFrame*>(ctx->m_pFrame)->m_pTry) VM_PopCallFrame(ctx);
    g_Exception.m_fUnwinding = true;
    if (ctx != handling) continue;
    TryRecord* record = reinterpret_cast<VMCallFrame*>(ctx->m_pFrame)->m_pTry;
    int32_t resume = TryRecord_ResumePosition(record);
    SeekTo(ctx, resume);
    ctx->m_instructionPosition = resume;
    Exception_ChooseHandler(record, reinterpret_cast<::VMContext*>(ctx), ctx->Top());
    return true;
  }
  return false;
}

CCode* RunningCode() { return s_pCurrent ? s_pCurrent->m_pCode : nullptr; }
}  // namespace

// ---------------------------------------------------------------------------
// The run loop

namespace {
// Resumes at the chosen handler: the exception value becomes the top.
uint8_t* Resume(VMContext* ctx, bool restoreRoots) {
  uint8_t* sp = g_Exception.m_pResumeStack - 16;
  RValue* v = reinterpret_cast<RValue*>(sp);
  RValue_CopyConstruct(v, &g_Exception.m_value);
  g_Exception.m_fUnwinding = false;
  ctx->m_argCount = g_Exception.m_resumeArgCount;
  ctx->m_pArgs = g_Exception.m_pResumeArgs;
  g_CurrentArgCount = ctx->m_argCount;
  g_pCurrentArgs = reinterpret_cast<RValue*>(ctx->m_pArgs);
  if (restoreRoots) GC_RestoreRootStackDepth(g_Exception.m_resumeRootDepth + 1);
  SeekTo(ctx, ctx->m_position);
  return sp;
}

// A break word at the position: decides whether to stop, lifts every
// breakpoint and returns the word now there (the replaced instruction).
uint32_t BreakpointHit(VMContext* ctx, uint32_t* address) {
  VMBreakpoint* entry = VM_FindBreakpoint(address);
  bool stop = true;
  if (entry && entry->m_pCondition) {
    stop = g_pVMBreakpointCondition ? g_pVMBreakpointCondition(entry) : true;
    if (g_VMDebugger.m_fStopOnNext) stop = true;
    g_VMDebugger.m_fStopOnNext = false;
  }
  VM_RestoreBreakpoints();
  if (stop) {
    Profiler::SetPaused(true);
    if (g_pVMPauseLoop)
      g_pVMPauseLoop();
    else if (VM_DebuggerConnected())
      Debug_PauseLoop();
  }
  SetCurrent(ctx);
  return *address;
}

// Total call depth over every running context.
int32_t TotalDepth() {
  int32_t depth = 0;
  for (VMContext* c = s_pCurrent; c; c = c->m_pOuter) depth += 1 + c->m_callDepth;
  return depth;
}

// Step mode or a break-now request: whether the instruction at the
// instruction position stops; a stop is remembered as the last one.
bool StepStops(VMContext* ctx) {
  VMDebuggerState& d = g_VMDebugger;
  bool stop = d.m_fBreakNow;
  if (!stop && d.m_stepMode >= 0) {
    const char* source = ctx->m_pSourceText;
    if (!source || !*source) return false;
    const VMLineEntry* pair =
        DebugInfo_FindLineEntry(ctx->m_pLineTable, ctx->m_lineTableSize, ctx->m_instructionPosition);
    int32_t line = Debug_GetSourceLine(pair, source, nullptr);
    XevObjectBase* self = ctx->m_pSelf;
    if (source == d.m_pLastSource && line == d.m_lastLine && self == d.m_pLastSelf) return false;
    if (d.m_stepMode >= 1 && TotalDepth() > d.m_stepDepth) return false;
    if (d.m_stepMode == 2 && source == d.m_pLastSource && self == d.m_pLastSelf) return false;
    stop = true;
    d.m_pLastSource = source;
    d.m_lastLine = line;
    d.m_pLastSelf = self;
  }
  if (!stop) return false;
  d.m_fBreakNow = false;
  d.m_stepMode = -1;
  return true;
}

// The debugger's service during long runs.
inline void PollDebugger() {
  if (!g_VMDebugger.m_fPollDuringRuns || ++g_VMDebugPollCounter <= 20000) return;
  g_VMDebugPollCounter = 0;
  int64_t now = Timer_GetMicroseconds();
  if (now - g_VMDebugger.m_lastService > 500000 && g_pVMDebugPoll) {
    g_pVMDebugPoll();
    g_VMDebugger.m_lastService = now;
  }
}

// A native exception with no interpreter try: under the debugger a copy of
// the context stays current so that it can show where it happened.
VMContext s_crashSnapshot;
void KeepSnapshot(VMContext* ctx) {
  if (!VM_DebuggerConnected()) return;
  s_crashSnapshot = *ctx;
  s_crashSnapshot.m_pInner = nullptr;
  g_pVMExec = &s_crashSnapshot;
}

inline uint8_t* PushBool(uint8_t* sp, bool b) {
  sp -= 4;
  VM_Write<int32_t>(sp, b ? 1 : 0);
  return sp;
}

// Number comparison of set (kind in bits 8 to 11) under the epsilon.
inline bool CompareReals(double left, double right, uint32_t kind) {
  double diff = left - right;
  if (std::isnan(diff) && std::isinf(left) && std::isinf(right)) diff = 0;
  return VM_CompareDifference(diff, static_cast<int>(kind));
}

inline bool IsReal(const RValue* v) { return (v->kind & KIND_MASK) == VALUE_REAL; }

// The run loop (the debugger-hooked one when kDebug). Returns when the code
// of depth 0 ends or the run is left for a handler in an outer context.
template <bool kDebug>
uint8_t* RunLoop(VMContext* ctx, uint8_t* sp) {
  ++s_runCount;
  SetCurrent(ctx);
  for (;;) {
    while (ctx->m_position < ctx->m_codeSize) {
      if (sp - ctx->m_pStack < kStackSlack) [[unlikely]]
        sp = VM_EnsureStack(sp, ctx, kStackGrowth);
      int32_t position = ctx->m_position;
      ctx->m_instructionPosition = position;
      const uint8_t* at = ctx->m_pBytes + position;
      uint32_t word = VM_Read<uint32_t>(at);
      const int32_t cursor = ctx->m_handlerCursor++;
      if constexpr (kDebug) {
        if (VM_DebuggerConnected()) {
          PollDebugger();
          if ((g_VMDebugger.m_stepMode >= 0 || g_VMDebugger.m_fBreakNow) && StepStops(ctx))
            word = VM_STEP_STOP_WORD;
        }
      }
      const int32_t next = position + 4 + ((word & 0x40000000u) ? kOperandSize[(word >> 16) & 15] : 0);
      // The most frequent plain forms run here without a handler call.
      switch (word >> 16) {
        case 0xC000:  // push.d
          ctx->m_position = next;
          sp -= 8;
          memcpy(sp, at + 4, 8);
          continue;
        case 0xC00F: case 0x800F:  // push.e
          ctx->m_position = next;
          sp -= 4;
          VM_Write<int32_t>(sp, static_cast<int16_t>(word & 0xffff));
          continue;
        case 0x1550: {  // set.d.v with a real below
          RValue* below = reinterpret_cast<RValue*>(sp + 8);
          if (!IsReal(below)) break;
          ctx->m_position = next;
          bool b = CompareReals(below->val, VM_Read<double>(sp), (word >> 8) & 15);
          sp = PushBool(sp + 24, b);
          continue;
        }
        case 0x1555: {  // set.v.v with two reals
          RValue* top = reinterpret_cast<RValue*>(sp);
          if (!IsReal(top) || !IsReal(top + 1)) break;
          ctx->m_position = next;
          bool b = CompareReals(top[1].val, top[0].val, (word >> 8) & 15);
          sp = PushBool(sp + 32, b);
          continue;
        }
        case 0x0C50: case 0x0D50: {  // add.d.v, sub.d.v with a real below
          RValue* below = reinterpret_cast<RValue*>(sp + 8);
          if (!IsReal(below)) break;
          ctx->m_position = next;
          double right = VM_Read<double>(sp);
          below->val = (word >> 24) == 0x0C ? below->val + right : below->val - right;
          below->flags = 0;
          sp += 8;
          continue;
        }
        case 0x0C55: case 0x0D55: {  // add.v.v, sub.v.v with two reals
          RValue* top = reinterpret_cast<RValue*>(sp);
          if (!IsReal(top) || !IsReal(top + 1)) break;
          ctx->m_position = next;
          top[1].val = (word >> 24) == 0x0C ? top[1].val + top[0].val : top[1].val - top[0].val;
          top[1].flags = 0;
          sp += 16;
          continue;
        }
        default:
          break;
      }
      if ((word >> 24) == 0x84) {  // push.i
        ctx->m_position = next;
        sp -= 4;
        VM_Write<int32_t>(sp, static_cast<int16_t>(word & 0xffff));
        continue;
      }
      if ((word & 0xFE000000u) == 0xB6000000u || (word >> 24) == 0xB8) {  // b, bt, bf
        uint32_t op = word >> 24;
        bool taken = true;
        if (op != 0xB6) {
          int32_t flag = VM_Read<int32_t>(sp);
          sp += 4;
          taken = op == 0xB7 ? flag != 0 : flag == 0;
        }
        if (((++s_branchCount) & 0xfff) == 0) PumpMessages();
        if (taken) {
          int32_t target = position + 4 * (static_cast<int32_t>(word << 9) >> 9);
          if (target >= 0 && target < ctx->m_codeSize && ctx->m_pPositions[target >> 2] >= 0) {
            ctx->m_position = target;
            ctx->m_handlerCursor = ctx->m_pPositions[target >> 2];
          } else {
            SeekTo(ctx, target);
          }
        } else {
          ctx->m_position = next;
        }
        continue;
      }
      VMOp op = reinterpret_cast<VMOp>(ctx->m_pHandlers[cursor]);
      bool rearm = false;
      // Break sub-operation 0 (the planted word or a step stop).
      if ((word & 0xFF0FFFFFu) == VM_STEP_STOP_WORD) [[unlikely]] {
        // The replaced instruction runs once with breakpoints lifted, by
        // its opcode's handler (the prepared one may be the break's).
        word = BreakpointHit(ctx, reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(at)));
        rearm = true;
        if ((word & 0xFF0FFFFFu) == VM_STEP_STOP_WORD) {
          SeekTo(ctx, position + 4);  // no instruction to run here
          if (!g_fVMBreakpointsLifted) VM_ArmBreakpoints();
          continue;
        }
        op = reinterpret_cast<VMOp>(g_VMHandlers.m_opcode[(word >> 24) & 31]);
      }
      ctx->m_position = position + 4 + ((word & 0x40000000u) ? kOperandSize[(word >> 16) & 15] : 0);
      ctx->m_pLiveTop = sp;
      try {
        sp = op(word, sp, at + 4, ctx);
      } catch (XevQTXException& e) {
        if (rearm && !g_fVMBreakpointsLifted) VM_ArmBreakpoints();
        SetCurrent(ctx);
        if (!VM_HasActiveTry()) {
          if constexpr (kDebug) KeepSnapshot(ctx);
          throw;
        }
        Exception_Throw(XevQTXException::GetValue(&e));
        if (g_Exception.m_fUnwinding) {
          if (g_Exception.m_pHandlingContext == reinterpret_cast<::VMContext*>(ctx)) {
            sp = Resume(ctx, true);
            continue;
          }
          return sp;
        }
        continue;
      }
      if (rearm && !g_fVMBreakpointsLifted) VM_ArmBreakpoints();
      if (g_Exception.m_fUnwinding) [[unlikely]] {
        if (g_Exception.m_pHandlingContext == reinterpret_cast<::VMContext*>(ctx)) {
          sp = Resume(ctx, false);
          continue;
        }
        return sp;
      }
    }
    if (ctx->m_callDepth <= 0) return sp;
    // Running off the end of a called function returns real 0.
    sp = PushReal(VM_PopCallFrame(ctx), 0.0);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The plain run loop on decoded instructions: one entry per instruction with
// its operands read once, dispatched directly; the frequent forms run here
// and everything else goes to the prepared handler. The position and the
// handler cursor live in locals and reach the context before any handler
// runs. A word in the code that differs from the decoded one (a planted
// break) takes the handler path with the word read from the code.

enum VMFastKind : int32_t {
  kFastHandler, kFastEnd, kFastPushReal, kFastPushInt, kFastPushLocal, kFastPushArg, kFastPopLocal,
  kFastCompareRealVar, kFastCompareVars, kFastAddRealVar, kFastSubRealVar, kFastAddVars, kFastSubVars,
  kFastBranch, kFastBranchTrue, kFastBranchFalse, kFastRealToVar, kFastVarToInt, kFastIntToVar,
  // Runs of instructions read as one when their words are unchanged: a
  // local plus or minus a number stored back, and a local or argument
  // compared with a number.
  kFastLocalStep, kFastLocalTest, kFastArgTest,
  // A call of a script by index and the return of a value; an element of
  // a local array read or stored.
  kFastCallScript, kFastReturnValue, kFastPushLocalElement, kFastPopLocalElement,
  // A local or argument plus or minus a number, left on the stack.
  kFastLocalArith, kFastArgArith,
  kFastKindCount
};


namespace {

uint8_t* DoRet(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx);
uint8_t* DoCallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx);

VMFastKind Classify(const VMBuffer* buffer, const VMDecoded& d, int32_t size) {
  uint32_t word = d.m_word;
  uint32_t high = word >> 16;
  bool operand = (word & 0x40000000u) && d.m_next <= size;
  uint32_t ref = operand && kOperandSize[high & 15] == 4 ? VM_Read<uint32_t>(buffer->m_pCode + d.m_position + 4) : 0;
  switch (high) {
    case 0xC000: return operand ? kFastPushReal : kFastHandler;
    case 0xC00F: case 0x800F: return kFastPushInt;
    case 0x1550: return kFastCompareRealVar;
    case 0x1555: return kFastCompareVars;
    case 0x0C50: return kFastAddRealVar;
    case 0x0D50: return kFastSubRealVar;
    case 0x0C55: return kFastAddVars;
    case 0x0D55: return kFastSubVars;
    case 0x0750: return kFastRealToVar;
    case 0x0725: return kFastVarToInt;
    default: break;
  }
  switch (word >> 24) {
    case 0x84: return kFastPushInt;
    case 0xB6: return kFastBranch;
    case 0xB7: return kFastBranchTrue;
    case 0xB8: return kFastBranchFalse;
    default: break;
  }
  if (d.m_op == DoConvIntToVarFast) return kFastIntToVar;
  if (d.m_op == DoPush && (high & 15) == 5 && operand && (ref & 0xf0000000u) == 0xa0000000u) {
    if ((word & 0x4000ffffu) == 0x4000fff9u) return kFastPushLocal;
    if ((word & 0x4000ffffu) == 0x4000fff3u && (ref & 0xff00u) == 0) return kFastPushArg;
  }
  if (d.m_op == DoPush && (high & 15) == 5 && operand && (ref & 0xf0000000u) == 0x20000000u &&
      (word & 0x4000ffffu) == 0x4000fff9u)
    return kFastPushLocalElement;
  if (d.m_op == DoPopLocalFast && operand && (ref & 0xa0000000u) == 0xa0000000u) return kFastPopLocal;
  if (d.m_op == DoPopLocalFast && operand && (ref & 0xf0000000u) == 0x20000000u) return kFastPopLocalElement;
  if (d.m_op == DoCallScriptFast && operand && static_cast<int16_t>(word & 0xffff) >= 0) return kFastCallScript;
  if (d.m_op == DoRet && ((word >> 16) & 0xff) == 5) return kFastReturnValue;
  return kFastHandler;
}

void* BuildDecoded(const VMBuffer* buffer) {
  int32_t count = VMBuffer_CountInstructions(buffer);
  const uint8_t* code = buffer->m_pCode;
  int32_t size = code && buffer->m_size > 0 ? buffer->m_size : 0;
  // One entry before the first holds the checks' data.
  VMDecoded* table = new VMDecoded[static_cast<size_t>(count) + 2]() + 1;
  for (int32_t i = -1; i <= count; ++i) table[i].m_layout = -1;
  int32_t number = 0;
  for (int32_t position = 0; position + 4 <= size && number < count; ++number) {
    VMDecoded& d = table[number];
    uint32_t word = VM_Read<uint32_t>(code + position);
    d.m_word = word;
    d.m_position = position;
    d.m_next = position + 4 + ((word & 0x40000000u) ? kOperandSize[(word >> 16) & 15] : 0);
    d.m_op = reinterpret_cast<VMOp>(buffer->m_pHandlers[number]);
    d.m_b = -1;
    d.m_kind = Classify(buffer, d, size);
    switch (d.m_kind) {
      case kFastPushReal: d.m_real = VM_Read<double>(code + position + 4); break;
      case kFastPushInt: d.m_a = static_cast<int16_t>(word & 0xffff); break;
      case kFastCompareRealVar: case kFastCompareVars: d.m_a = static_cast<int32_t>((word >> 8) & 15); break;
      case kFastCallScript:
        d.m_a = static_cast<int32_t>(VM_Read<uint32_t>(code + position + 4)) - FUNCTION_INDEX_SCRIPT;
        break;
      case kFastPushLocal: case kFastPopLocal: case kFastPushLocalElement: case kFastPopLocalElement:
        d.m_a = static_cast<int32_t>(VM_Read<uint32_t>(code + position + 4) & 0x07ffffffu);
        break;
      case kFastPushArg: d.m_a = static_cast<int32_t>(VM_Read<uint32_t>(code + position + 4) & 0xffu); break;
      case kFastBranch: case kFastBranchTrue: case kFastBranchFalse: {
        int32_t target = position + 4 * (static_cast<int32_t>(word << 9) >> 9);
        d.m_a = target;
        if (target >= 0 && target < size && buffer->m_pPositions[target >> 2] >= 0)
          d.m_b = buffer->m_pPositions[target >> 2];
        break;
      }
      default: break;
    }
    position = d.m_next;
  }
  for (int32_t i = 0; i + 2 < number; ++i) {
    VMDecoded* d = table + i;
    if ((d[0].m_kind != kFastPushLocal && d[0].m_kind != kFastPushArg) || d[1].m_kind != kFastPushReal) continue;
    bool arith = d[2].m_kind == kFastAddRealVar || d[2].m_kind == kFastSubRealVar;
    if (d[0].m_kind == kFastPushArg) {
      if (d[2].m_kind == kFastCompareRealVar) d[0].m_kind = kFastArgTest;
      else if (arith) d[0].m_kind = kFastArgArith;
    } else if (d[2].m_kind == kFastCompareRealVar) {
      d[0].m_kind = kFastLocalTest;
    } else if (arith && i + 3 < number && d[3].m_kind == kFastPopLocal && d[3].m_a == d[0].m_a) {
      d[0].m_kind = kFastLocalStep;
    } else if (arith) {
      d[0].m_kind = kFastLocalArith;
    }
  }
  for (; number <= count; ++number) {  // the end: one past the last instruction
    table[number].m_kind = kFastEnd;
    table[number].m_position = size;
    table[number].m_next = size;
    table[number].m_b = -1;
  }
  return table;
}

void FreeDecoded(void* data) {
  VMDecoded* table = static_cast<VMDecoded*>(data);
  VM_FreeVerifyInfo(table);
  delete[] (table - 1);
}

uint8_t* RunFast(VMContext* ctx, uint8_t* sp) {
  static void* const kLabels[kFastKindCount] = {
      &&handler, &&end, &&push_real, &&push_int, &&push_local, &&push_arg, &&pop_local,
      &&compare_real_var, &&compare_vars, &&add_real_var, &&sub_real_var, &&add_vars, &&sub_vars,
      &&branch, &&branch_true, &&branch_false, &&real_to_var, &&var_to_int, &&int_to_var,
      &&local_step, &&local_test, &&arg_test,
      &&call_script, &&return_value, &&push_local_element, &&pop_local_element,
      &&local_arith, &&arg_arith};
  ++s_runCount;
  SetCurrent(ctx);
  VMDecoded* table;
  VMDecoded* ins;
  const uint8_t* bytes;
  uint8_t* stackLow;
  uint32_t word;
  VMOp op;
  bool rearm;
  bool taken;
  // Whether script calls take the handler (the profiler runs or calls are
  // traced): read again after anything that may have switched either (a
  // handler, the message pump).
  bool slowCalls = Profiler::IsRunning() || g_fVMTrace;

// Before each instruction: room on the stack and the word unchanged.
#define VM_BEGIN()                                                                                   \
  if (sp < stackLow || VM_Read<uint32_t>(bytes + ins->m_position) != ins->m_word) [[unlikely]] \
    goto careful
#define VM_NEXT() goto* kLabels[ins->m_kind]
// Counts the branch; every 4096th pumps the window messages.
#define VM_COUNT_BRANCH()                            \
  if (((++s_branchCount) & 0xfff) == 0) {            \
    ctx->m_instructionPosition = ins->m_position;    \
    PumpMessages();                                  \
    slowCalls = Profiler::IsRunning() || g_fVMTrace; \
  }
#define VM_JUMP(from)                 \
  if ((from)->m_b >= 0) {             \
    ins = table + (from)->m_b;        \
    VM_NEXT();                        \
  }                                   \
  SeekTo(ctx, (from)->m_a);           \
  goto reload

  if (!ctx->m_pDecoded) return RunLoop<false>(ctx, sp);

reload:
  slowCalls = Profiler::IsRunning() || g_fVMTrace;
  if (ctx->m_position >= ctx->m_codeSize) goto finished;
  table = ctx->m_pDecoded;
  if (!table) return RunLoop<false>(ctx, sp);
  ins = table + ctx->m_handlerCursor;
  bytes = ctx->m_pBytes;
  stackLow = ctx->m_pStack + kStackSlack;
  VM_NEXT();

careful:
  if (sp < stackLow) {
    sp = VM_EnsureStack(sp, ctx, kStackGrowth);
    stackLow = ctx->m_pStack + kStackSlack;
  }
  word = VM_Read<uint32_t>(bytes + ins->m_position);
  if (word == ins->m_word) VM_NEXT();
  op = ins->m_op;
  rearm = false;
  if ((word & 0xFF0FFFFFu) == VM_STEP_STOP_WORD) {
    // The replaced instruction runs once with breakpoints lifted, by its
    // opcode's handler.
    ctx->m_instructionPosition = ins->m_position;
    ctx->m_position = ins->m_position;
    ctx->m_handlerCursor = static_cast<int32_t>(ins - table);
    word = BreakpointHit(ctx, reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(bytes + ins->m_position)));
    rearm = true;
    if ((word & 0xFF0FFFFFu) == VM_STEP_STOP_WORD) {
      SeekTo(ctx, ins->m_position + 4);  // no instruction to run here
      if (!g_fVMBreakpointsLifted) VM_ArmBreakpoints();
      goto reload;
    }
    op = reinterpret_cast<VMOp>(g_VMHandlers.m_opcode[(word >> 24) & 31]);
  }
  goto call;

handler:
  VM_BEGIN();
slow:
  word = ins->m_word;
  op = ins->m_op;
  rearm = false;
call:
  ctx->m_instructionPosition = ins->m_position;
  ctx->m_position = ins->m_position + 4 + ((word & 0x40000000u) ? kOperandSize[(word >> 16) & 15] : 0);
  ctx->m_handlerCursor = static_cast<int32_t>(ins - table) + 1;
  ctx->m_pLiveTop = sp;
  try {
    sp = op(word, sp, bytes + ins->m_position + 4, ctx);
  } catch (XevQTXException& e) {
    if (rearm && !g_fVMBreakpointsLifted) VM_ArmBreakpoints();
    SetCurrent(ctx);
    if (!VM_HasActiveTry()) throw;
    Exception_Throw(XevQTXException::GetValue(&e));
    if (g_Exception.m_fUnwinding) {
      if (g_Exception.m_pHandlingContext != reinterpret_cast<::VMContext*>(ctx)) return sp;
      sp = Resume(ctx, true);
    }
    goto reload;
  }
  if (rearm && !g_fVMBreakpointsLifted) VM_ArmBreakpoints();
  if (g_Exception.m_fUnwinding) [[unlikely]] {
    if (g_Exception.m_pHandlingContext != reinterpret_cast<::VMContext*>(ctx)) return sp;
    sp = Resume(ctx, false);
  }
  goto reload;

end:
  ctx->m_position = ins->m_position;
  ctx->m_handlerCursor = static_cast<int32_t>(ins - table);
finished:
  if (ctx->m_callDepth <= 0) return sp;
  // Running off the end of a called function returns real 0.
  sp = PushReal(VM_PopCallFrame(ctx), 0.0);
  goto reload;

push_real:
  VM_BEGIN();
  sp -= 8;
  VM_Write<double>(sp, ins->m_real);
  ++ins;
  VM_NEXT();

push_int:
  VM_BEGIN();
  sp -= 4;
  VM_Write<int32_t>(sp, ins->m_a);
  ++ins;
  VM_NEXT();

push_local:
  VM_BEGIN();
push_local_run: {
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->FindOwnVariable(ins->m_a);
    if (!slot) goto slow;
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  uint32_t kind = slot->kind & KIND_MASK;
  if (kind != VALUE_REAL && (kind == VALUE_UNSET || RValue_IsPropertyObject(slot))) goto slow;
  sp -= 16;
  RValue_CopyConstruct(reinterpret_cast<RValue*>(sp), slot);
  ++ins;
  VM_NEXT();
}

push_arg:
  VM_BEGIN();
push_arg_run: {
  if (ins->m_a >= ctx->m_argCount) goto slow;
  const RValue* argument = reinterpret_cast<const RValue*>(ctx->m_pArgs) + ins->m_a;
  if ((argument->kind & KIND_MASK) == VALUE_UNSET) goto slow;
  sp -= 16;
  RValue_CopyConstruct(reinterpret_cast<RValue*>(sp), argument);
  ++ins;
  VM_NEXT();
}

pop_local: {
  VM_BEGIN();
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->GetVariableForWrite(ins->m_a);
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if (RValue_IsManaged(slot) || (slot->kind & KIND_MASK) == VALUE_PTR) goto slow;
  // The value moves into a slot holding nothing to release.
  memcpy(slot, sp, 16);
  slot->flags = 0;
  sp += 16;
  ++ins;
  VM_NEXT();
}

compare_real_var: {
  VM_BEGIN();
  RValue* below = reinterpret_cast<RValue*>(sp + 8);
  if (!IsReal(below)) goto slow;
  taken = CompareReals(below->val, VM_Read<double>(sp), static_cast<uint32_t>(ins->m_a));
  sp += 24;
  goto compared;
}
compare_vars: {
  VM_BEGIN();
  RValue* top = reinterpret_cast<RValue*>(sp);
  if (!IsReal(top) || !IsReal(top + 1)) goto slow;
  taken = CompareReals(top[1].val, top[0].val, static_cast<uint32_t>(ins->m_a));
  sp += 32;
  goto compared;
}
compared: {
  // A conditional branch right after takes the result without the stack.
  VMDecoded* branch = ins + 1;
  if ((branch->m_kind == kFastBranchFalse || branch->m_kind == kFastBranchTrue) &&
      VM_Read<uint32_t>(bytes + branch->m_position) == branch->m_word) {
    ins = branch;
    VM_COUNT_BRANCH();
    if (taken != (branch->m_kind == kFastBranchFalse)) {
      VM_JUMP(branch);
    }
    ins = branch + 1;
    VM_NEXT();
  }
  sp = PushBool(sp, taken);
  ++ins;
  VM_NEXT();
}

local_test: {
  VM_BEGIN();
  if (VM_Read<uint32_t>(bytes + ins[1].m_position) != ins[1].m_word ||
      VM_Read<uint32_t>(bytes + ins[2].m_position) != ins[2].m_word)
    goto push_local_run;
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->FindOwnVariable(ins->m_a);
    if (!slot) goto slow;
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if (!IsReal(slot)) goto push_local_run;
  taken = CompareReals(slot->val, ins[1].m_real, static_cast<uint32_t>(ins[2].m_a));
  ins += 2;
  goto compared;
}

local_step: {
  VM_BEGIN();
  if (VM_Read<uint32_t>(bytes + ins[1].m_position) != ins[1].m_word ||
      VM_Read<uint32_t>(bytes + ins[2].m_position) != ins[2].m_word ||
      VM_Read<uint32_t>(bytes + ins[3].m_position) != ins[3].m_word)
    goto push_local_run;
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->FindOwnVariable(ins->m_a);
    if (!slot) goto slow;
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if (!IsReal(slot)) goto push_local_run;
  slot->val = ins[2].m_kind == kFastAddRealVar ? slot->val + ins[1].m_real : slot->val - ins[1].m_real;
  slot->flags = 0;
  ins += 4;
  // A loop's step is mostly followed by its jump back to its test.
  if (ins->m_kind == kFastBranch && ins->m_b >= 0 && VM_Read<uint32_t>(bytes + ins->m_position) == ins->m_word) {
    VM_COUNT_BRANCH();
    ins = table + ins->m_b;
    if (ins->m_kind == kFastLocalTest) goto local_test;
  }
  VM_NEXT();
}

arg_test: {
  VM_BEGIN();
  if (VM_Read<uint32_t>(bytes + ins[1].m_position) != ins[1].m_word ||
      VM_Read<uint32_t>(bytes + ins[2].m_position) != ins[2].m_word || ins->m_a >= ctx->m_argCount)
    goto push_arg_run;
  const RValue* argument = reinterpret_cast<const RValue*>(ctx->m_pArgs) + ins->m_a;
  if (!IsReal(argument)) goto push_arg_run;
  taken = CompareReals(argument->val, ins[1].m_real, static_cast<uint32_t>(ins[2].m_a));
  ins += 2;
  goto compared;
}

local_arith: {
  VM_BEGIN();
  if (VM_Read<uint32_t>(bytes + ins[1].m_position) != ins[1].m_word ||
      VM_Read<uint32_t>(bytes + ins[2].m_position) != ins[2].m_word)
    goto push_local_run;
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->FindOwnVariable(ins->m_a);
    if (!slot) goto slow;
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if (!IsReal(slot)) goto push_local_run;
  sp = PushReal(sp, ins[2].m_kind == kFastAddRealVar ? slot->val + ins[1].m_real : slot->val - ins[1].m_real);
  ins += 3;
  VM_NEXT();
}

arg_arith: {
  VM_BEGIN();
  if (VM_Read<uint32_t>(bytes + ins[1].m_position) != ins[1].m_word ||
      VM_Read<uint32_t>(bytes + ins[2].m_position) != ins[2].m_word || ins->m_a >= ctx->m_argCount)
    goto push_arg_run;
  const RValue* argument = reinterpret_cast<const RValue*>(ctx->m_pArgs) + ins->m_a;
  if (!IsReal(argument)) goto push_arg_run;
  sp = PushReal(sp, ins[2].m_kind == kFastAddRealVar ? argument->val + ins[1].m_real
                                                     : argument->val - ins[1].m_real);
  ins += 3;
  VM_NEXT();
}

add_real_var:
sub_real_var: {
  VM_BEGIN();
  RValue* below = reinterpret_cast<RValue*>(sp + 8);
  if (!IsReal(below)) goto slow;
  double right = VM_Read<double>(sp);
  below->val = ins->m_kind == kFastAddRealVar ? below->val + right : below->val - right;
  below->flags = 0;
  sp += 8;
  ++ins;
  VM_NEXT();
}

add_vars:
sub_vars: {
  VM_BEGIN();
  RValue* top = reinterpret_cast<RValue*>(sp);
  if (!IsReal(top) || !IsReal(top + 1)) goto slow;
  top[1].val = ins->m_kind == kFastAddVars ? top[1].val + top[0].val : top[1].val - top[0].val;
  top[1].flags = 0;
  sp += 16;
  ++ins;
  VM_NEXT();
}

branch:
  VM_BEGIN();
  VM_COUNT_BRANCH();
  VM_JUMP(ins);

branch_true:
  VM_BEGIN();
  VM_COUNT_BRANCH();
  taken = VM_Read<int32_t>(sp) != 0;
  sp += 4;
  if (taken) {
    VM_JUMP(ins);
  }
  ++ins;
  VM_NEXT();

branch_false:
  VM_BEGIN();
  VM_COUNT_BRANCH();
  taken = VM_Read<int32_t>(sp) == 0;
  sp += 4;
  if (taken) {
    VM_JUMP(ins);
  }
  ++ins;
  VM_NEXT();

real_to_var: {
  VM_BEGIN();
  double d = VM_Read<double>(sp);
  sp -= 8;
  RValue* v = reinterpret_cast<RValue*>(sp);
  v->val = d;
  v->flags = 0;
  v->kind = VALUE_REAL;
  ++ins;
  VM_NEXT();
}

var_to_int: {
  VM_BEGIN();
  const RValue* v = reinterpret_cast<const RValue*>(sp);
  if (!IsReal(v)) goto slow;
  int32_t i = static_cast<int32_t>(static_cast<int64_t>(v->val));
  sp += 12;
  VM_Write<int32_t>(sp, i);
  ++ins;
  VM_NEXT();
}

call_script: {
  // A plain call: the frame is the one VM_CallScript builds, filled here
  // with the callee's code found once per call instruction. Calls that
  // need more (a trace, the profiler, a constructor, missing arguments)
  // take the handler.
  VM_BEGIN();
  int32_t number = ins->m_a;
  CScript* script = static_cast<uint32_t>(number) < static_cast<uint32_t>(g_ScriptCount) ? g_ppScripts[number] : nullptr;
  CCode* code = script ? script->m_pCode : nullptr;
  if (!code) goto slow;
  VMBuffer* buffer = code->m_pVM;
  if (!buffer) goto slow;
  // A filled cache names a non-null table.
  if (code != ins->m_pCallee || buffer->m_pDecoded != ins->m_pCalleeTable ||
      static_cast<uint64_t>(code->m_offset) != ins->m_serial) [[unlikely]] {
    if (!buffer->m_pDecoded) buffer->Prepare();
    int32_t entry = code->m_offset;
    if (!buffer->m_pDecoded || entry < 0 || entry >= buffer->m_size || (entry & 3) ||
        buffer->m_pPositions[entry >> 2] < 0 ||
        static_cast<VMDecoded*>(buffer->m_pDecoded)[buffer->m_pPositions[entry >> 2]].m_entryState != VM_ENTRY_GOOD)
      goto slow;
    ins->m_pCallee = code;
    ins->m_serial = static_cast<uint64_t>(code->m_offset);  // the entry it was found for
    ins->m_pCalleeTable = static_cast<VMDecoded*>(buffer->m_pDecoded);
    ins->m_b = buffer->m_pPositions[entry >> 2];
  }
  int32_t argc = static_cast<int16_t>(ins->m_word & 0xffff);
  if (code->m_argumentCount > argc || (code->m_flags & static_cast<int32_t>(0x80000000u)) || slowCalls ||
      (reinterpret_cast<uintptr_t>(sp) & 7)) [[unlikely]]
    goto slow;
  VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(sp - sizeof(VMCallFrame));
  uint8_t* top = ctx->Top();
  frame->m_marker = VM_FRAME_MARKER;
  frame->m_returnPosition = ins->m_next;
  frame->m_callerArgCount = ctx->m_argCount;
  frame->m_callerFrame = ctx->m_pFrame ? static_cast<int32_t>(top - ctx->m_pFrame) : -1;
  frame->m_callerArgs = static_cast<int32_t>(top - ctx->m_pArgs);
  frame->m_callerLocalsBorrowed = static_cast<uint8_t>(ctx->m_localsBorrowed);
  frame->m_profiled = 0;
  frame->m_pCallerSelf = ctx->m_pSelf;
  frame->m_pCallerOther = ctx->m_pOther;
  frame->m_pCallerCode = ctx->m_pCode;
  frame->m_pCallerBuffer = ctx->m_pBuffer;
  frame->m_pCallerTable = table;
  frame->m_returnCursor = static_cast<int32_t>(ins - table) + 1;
  frame->m_pTry = nullptr;
  frame->m_pCallerLocals = ctx->m_pLocals;
  ctx->m_pArgs = sp;
  ctx->m_argCount = argc;
  g_pCurrentArgs = reinterpret_cast<RValue*>(sp);
  g_CurrentArgCount = argc;
  // A call of the running code (recursion) keeps everything taken from it;
  // the running table is the running buffer's.
  if (ins->m_pCalleeTable != table || code != ctx->m_pCode) {
    ctx->m_pCode = code;
    ctx->m_pBuffer = buffer;
    ctx->m_pBytes = buffer->m_pCode;
    ctx->m_codeSize = buffer->m_size;
    ctx->m_pHandlers = buffer->m_pHandlers;
    ctx->m_pPositions = buffer->m_pPositions;
    ctx->m_pDecoded = ins->m_pCalleeTable;
    ctx->m_pName = code->m_pName;
    ctx->m_pSourceText = code->m_pSourceText;
    ctx->m_pLineTable = code->m_pVMDebugInfo ? code->m_pVMDebugInfo->m_pCode : nullptr;
    ctx->m_lineTableSize = code->m_pVMDebugInfo ? code->m_pVMDebugInfo->m_size : 0;
    bytes = buffer->m_pCode;
  }
  // The position and the handler cursor reach the context only when
  // something other than the direct forms runs (the handler path, a seek,
  // the end), as for every other direct form.
  ctx->m_pFrame = reinterpret_cast<uint8_t*>(frame);
  // No locals before and none now leaves the slot caches as they are.
  if (code->m_flags & 0x4) {
    if (ctx->m_pLocals) SetLocals(ctx, nullptr);
    ctx->m_localsBorrowed = 1;
  } else if (code->m_localCount > 0) {
    ctx->m_instructionPosition = ins->m_position;
    ctx->m_pLiveTop = sp;  // the arguments stay roots while locals are made
    SetLocals(ctx, Locals_Create(code->m_localCount));
    ctx->m_localsBorrowed = 0;
  } else {
    if (ctx->m_pLocals) SetLocals(ctx, nullptr);
    ctx->m_localsBorrowed = 0;
  }
  ++ctx->m_callDepth;
  sp = reinterpret_cast<uint8_t*>(frame);
  int32_t entry = ins->m_b;
  table = ins->m_pCalleeTable;
  ins = table + entry;
  VM_NEXT();
}

return_value: {
  // The return of a value to a frame made without a profiler scope or a
  // try record: VM_PopCallFrame's work, continuing in the caller's table.
  VM_BEGIN();
  if (ctx->m_callDepth <= 0) goto slow;
  VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(ctx->m_pFrame);
  VMBuffer* callerBuffer = frame->m_pCallerBuffer;
  // The caller's table as it was at the call (none for the base frame),
  // and the return position's entry in it.
  VMDecoded* callerTable = frame->m_pCallerTable;
  if (frame->m_marker != VM_FRAME_MARKER || frame->m_profiled || frame->m_pTry || !callerTable) goto slow;
  int32_t back = frame->m_returnPosition;
  int32_t cursor = frame->m_returnCursor;
  if (callerTable != callerBuffer->m_pDecoded || callerTable[cursor].m_position != back) goto slow;
  ++s_returnCount;
  --ctx->m_callDepth;
  RValue value;
  memcpy(&value, sp, 16);
  uint8_t* calleeArgs = ctx->m_pArgs;
  int32_t calleeCount = ctx->m_argCount;
  ctx->m_pSelf = frame->m_pCallerSelf;
  ctx->m_pOther = frame->m_pCallerOther;
  XevObjectBase* callerLocals = frame->m_pCallerLocals;
  if (!ctx->m_localsBorrowed) DiscardLocals(ctx->m_pLocals, false);
  if (callerLocals != ctx->m_pLocals) SetLocals(ctx, callerLocals);
  ctx->m_localsBorrowed = frame->m_callerLocalsBorrowed;
  CCode* callerCode = frame->m_pCallerCode;
  // The caller's buffer fields, name, source and lines come from its code
  // and buffer; a return to the same code keeps them.
  if (callerTable != table || callerCode != ctx->m_pCode) {
    ctx->m_pCode = callerCode;
    ctx->m_pBuffer = callerBuffer;
    ctx->m_pBytes = callerBuffer->m_pCode;
    ctx->m_codeSize = callerBuffer->m_size;
    ctx->m_pHandlers = callerBuffer->m_pHandlers;
    ctx->m_pPositions = callerBuffer->m_pPositions;
    ctx->m_pDecoded = callerTable;
    ctx->m_pName = callerCode->m_pName;
    ctx->m_pSourceText = callerCode->m_pSourceText;
    ctx->m_pLineTable = callerCode->m_pVMDebugInfo ? callerCode->m_pVMDebugInfo->m_pCode : nullptr;
    ctx->m_lineTableSize = callerCode->m_pVMDebugInfo ? callerCode->m_pVMDebugInfo->m_size : 0;
    table = ctx->m_pDecoded;
    bytes = ctx->m_pBytes;
  }
  uint8_t* top = ctx->Top();
  ctx->m_pFrame = frame->m_callerFrame < 0 ? nullptr : top - frame->m_callerFrame;
  RValue* argsEnd = reinterpret_cast<RValue*>(calleeArgs) + calleeCount;
  for (RValue* a = reinterpret_cast<RValue*>(calleeArgs); a < argsEnd; ++a)
    if (RValue_IsManaged(a)) [[unlikely]] RValue_Clear(a);
  ctx->m_pArgs = top - frame->m_callerArgs;
  ctx->m_argCount = frame->m_callerArgCount;
  g_pCurrentArgs = reinterpret_cast<RValue*>(ctx->m_pArgs);
  g_CurrentArgCount = ctx->m_argCount;
  g_pCurrentSelf = ctx->m_pSelf;
  sp = reinterpret_cast<uint8_t*>(argsEnd) - 16;
  memcpy(sp, &value, 16);
  ins = table + cursor;
  VM_NEXT();
}

push_local_element: {
  // A real element of an array in a local, read in place.
  VM_BEGIN();
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->FindOwnVariable(ins->m_a);
    if (!slot) goto slow;
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if ((slot->kind & KIND_MASK) != VALUE_ARRAY || !slot->pArr) goto slow;
  RefArray* array = slot->pArr;
  int32_t index = VM_Read<int32_t>(sp);
  if (index < 0 || index >= array->m_length || !IsReal(&array->m_pItems[index])) goto slow;
  if (!array->m_pOwner) array->m_pOwner = g_pCurrentSelf;
  g_fVariableNoInstance = false;
  g_ArrayIndexError.m_fOccurred = false;
  g_pLastElementContainer = nullptr;
  const RValue* element = &array->m_pItems[index];
  sp -= 12;
  RValue* out = reinterpret_cast<RValue*>(sp);
  out->kind = element->kind;
  out->flags = element->flags;
  out->v64 = element->v64;
  ++ins;
  VM_NEXT();
}

pop_local_element: {
  // A real stored over an unmanaged element of an array in a local that
  // this code may write in place.
  VM_BEGIN();
  RValue* slot;
  if (ins->m_serial == ctx->m_localsSerial) {
    slot = ins->m_pSlot;
  } else {
    XevObjectBase* locals = ctx->m_pLocals;
    if (!locals || locals->m_sizeHint == 0) goto slow;
    slot = locals->GetVariableForWrite(ins->m_a);
    ins->m_serial = ctx->m_localsSerial;
    ins->m_pSlot = slot;
  }
  if ((slot->kind & KIND_MASK) != VALUE_ARRAY || !slot->pArr) goto slow;
  RefArray* array = slot->pArr;
  if ((g_fCopyOnWrite && array->m_pOwner != g_pCurrentSelf && array->m_refCount != 1) ||
      (array->m_flags & ARRAY_IMMUTABLE))
    goto slow;
  int32_t index = VM_Read<int32_t>(sp);
  const RValue* value = reinterpret_cast<const RValue*>(sp + 4);
  if (index < 0 || index >= array->m_length || !IsReal(value) || RValue_IsManaged(&array->m_pItems[index]))
    goto slow;
  if (!array->m_pOwner) array->m_pOwner = g_pCurrentSelf;
  RValue* element = &array->m_pItems[index];
  element->kind = value->kind;
  element->flags = value->flags;
  element->v64 = value->v64;
  sp += 20;
  ++ins;
  VM_NEXT();
}

int_to_var: {
  VM_BEGIN();
  int32_t i = VM_Read<int32_t>(sp);
  sp -= 12;
  RValue* v = reinterpret_cast<RValue*>(sp);
  v->flags = 0;
  RValue_InitReal(v, static_cast<double>(i));
  ++ins;
  VM_NEXT();
}
#undef VM_BEGIN
#undef VM_NEXT
#undef VM_COUNT_BRANCH
#undef VM_JUMP
}

}  // namespace

uint8_t* VM_Run(VMContext* ctx, uint8_t* sp) { return RunFast(ctx, sp); }
uint8_t* VM_RunDebug(VMContext* ctx, uint8_t* sp) { return RunLoop<true>(ctx, sp); }

namespace {

// Pops every call frame left (an exception passing out of the run).
void UnwindAll(VMContext* ctx) {
  while (ctx->m_callDepth > 0) VM_PopCallFrame(ctx);
}
}  // namespace


// ---------------------------------------------------------------------------
// Native stack overflow: a fault in the guard zone below the main thread's
// stack while interpreted code runs ends the program with a report.

namespace {
struct sigaction s_previousSegv;
uintptr_t s_stackLow = 0;
bool s_guardInstalled = false;
alignas(16) char s_guardAltStack[64 * 1024];

void OnStackFault(int sig, siginfo_t* info, void* uc) {
  uintptr_t at = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
  bool overflow = s_pCurrent && s_stackLow && at + 256 * 1024 >= s_stackLow && at < s_stackLow + 64 * 1024;
  if (!overflow) {
    // Not ours: the handler that was there before takes it.
    if (s_previousSegv.sa_flags & SA_SIGINFO) {
      if (s_previousSegv.sa_sigaction) return s_previousSegv.sa_sigaction(sig, info, uc);
    } else if (s_previousSegv.sa_handler != SIG_DFL && s_previousSegv.sa_handler != SIG_IGN &&
               s_previousSegv.sa_handler) {
      return s_previousSegv.sa_handler(sig);
    }
    signal(SIGSEGV, SIG_DFL);
    return;
  }
  static const char kText[] = "Stack Overflow detected!!! exiting...\n";
  (void)!write(1, kText, sizeof kText - 1);
  (void)!write(2, kText, sizeof kText - 1);
  const char* name = s_pCurrent->m_pName ? s_pCurrent->m_pName : "";
  // A signal handler cannot unwind: the report is never thrown.
  if (g_fHeadless)
    Error_ReportNoThrow("Stack overflow detected - %s", name);
  else
    ShowMessageBox(name);  // caption "Stack overflow..." (the stand-in has none)
  _exit(1);
}

void InstallStackGuard() {
  if (s_guardInstalled || !IsMainThread()) return;
  s_guardInstalled = true;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* base = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0) s_stackLow = reinterpret_cast<uintptr_t>(base);
    pthread_attr_destroy(&attr);
  }
  stack_t current;
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE)) {
    stack_t ss;
    ss.ss_sp = s_guardAltStack;
    ss.ss_size = sizeof s_guardAltStack;
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);
  }
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = OnStackFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &s_previousSegv);
}
}  // namespace

void VM_ExecuteCode(CCode* code, XevObjectBase* self, XevObjectBase* other, RValue* result, XevObjectBase* locals,
                    int argc, RValue* args, XevObjectBase* arguments) {
  if (!code || !code->m_pVM) return;
  if (g_fVMTrace) g_pDebugConsole->Output("script = %s\n", code->m_pName ? code->m_pName : "");
  if (!code->m_pVM->m_pDecoded) code->m_pVM->Prepare();
  char why[256];
  if (!VM_CheckEntry(code, code->m_pVM, why, sizeof why)) {
    Error_ReportFatal(nullptr, "%s", why);
    return;
  }
  InstallStackGuard();
  VMContext ctx{};
  ctx.m_pStack = static_cast<uint8_t*>(MemoryManager::AllocValueStack());
  ctx.m_stackSize = kStackBlockSize;
  ctx.m_fStackFromPool = true;
  int32_t count = code->m_argumentCount > argc ? code->m_argumentCount : argc;
  uint8_t* argsAt = ctx.Top() - 16 * (count + 1);
  if (argsAt - ctx.m_pStack < kStackSlack + static_cast<int32_t>(sizeof(VMCallFrame))) {
    uint8_t* dummy = ctx.m_pStack;
    VM_EnsureStack(dummy, &ctx, count * 16 - kStackBlockSize + kStackSlack + 2 * static_cast<int32_t>(sizeof(VMCallFrame)));
    argsAt = ctx.Top() - 16 * (count + 1);
  }
  if (argc > 0 && args) memcpy(argsAt, args, 16 * static_cast<size_t>(argc));
  for (int32_t i = argc > 0 && args ? argc : 0; i < count; ++i) {
    RValue* v = reinterpret_cast<RValue*>(argsAt + 16 * i);
    v->v64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
  }
  int32_t savedCount = g_CurrentArgCount;
  RValue* savedArgs = g_pCurrentArgs;
  g_pCurrentArgs = reinterpret_cast<RValue*>(argsAt);
  g_CurrentArgCount = count;
  g_pCurrentSelf = self;

  VMCallFrame* base = reinterpret_cast<VMCallFrame*>(argsAt - sizeof(VMCallFrame));
  memset(base, 0, sizeof *base);
  base->m_marker = VM_FRAME_MARKER;
  base->m_callerFrame = -1;
  base->m_callerArgCount = count;
  ctx.m_pFrame = reinterpret_cast<uint8_t*>(base);
  ctx.m_pArgs = argsAt;
  ctx.m_argCount = count;
  ctx.m_pSelf = self;
  ctx.m_pOther = other;

  ctx.m_pOuter = s_pCurrent;
  if (s_pCurrent) s_pCurrent->m_pInner = &ctx;
  LoadCode(&ctx, code, code->m_pVM);
  SeekTo(&ctx, code->m_offset);
  if (locals) {
    SetLocals(&ctx, locals);
    ctx.m_localsBorrowed = 1;
  } else {
    SetLocals(&ctx, code->m_localCount > 0 ? Locals_Create(code->m_localCount) : nullptr);
    ctx.m_localsBorrowed = 0;
  }
  if (arguments && ctx.m_pLocals) {
    RValue* slot = ctx.m_pLocals->GetVariableForWrite(0);
    if (slot) {
      RValue_Destroy(slot);
      slot->flags = 0;
      RValue_InitObject(slot, arguments);
      GC_WriteBarrier(ctx.m_pLocals, arguments);
    }
  }

  auto finish = [&]() {
    TryRecord_FreeAll(&reinterpret_cast<VMCallFrame*>(ctx.m_pFrame)->m_pTry);
    SetCurrent(ctx.m_pOuter);
    if (ctx.m_pOuter) ctx.m_pOuter->m_pInner = nullptr;
    g_CurrentArgCount = savedCount;
    g_pCurrentArgs = savedArgs;
    if (ctx.m_fStackFromPool)
      MemoryManager::FreeValueStack(ctx.m_pStack);
    else
      MemoryManager::Free(ctx.m_pStack);
    if (!ctx.m_localsBorrowed) DiscardLocals(ctx.m_pLocals, true);
    SetLocals(&ctx, nullptr);
    if (!ctx.m_pOuter) VM_ForgetArrayRegisters();
  };
  uint8_t* sp = ctx.m_pFrame;
  ctx.m_pLiveTop = sp;
  try {
    sp = VM_DebuggerConnected() ? VM_RunDebug(&ctx, sp) : VM_Run(&ctx, sp);
  } catch (...) {
    UnwindAll(&ctx);
    finish();
    throw;
  }
  UnwindAll(&ctx);
  bool value = ctx.m_runEnd == VM_RUN_END_VALUE;
  if (ctx.m_runEnd == VM_RUN_END_CODE) {
    int32_t end = VM_EndLayout(ctx.m_pDecoded);
    value = VM_LayoutTopIsValue(ctx.m_pDecoded, end) && ctx.m_pFrame - sp == VM_LayoutBytes(ctx.m_pDecoded, end);
  }
  if (result && value && sp + 16 <= ctx.m_pFrame && !g_Exception.m_fUnwinding) {
    RValue_Destroy(result);
    memcpy(result, sp, 16);
  }
  finish();
}

// ---------------------------------------------------------------------------
// Returns and branches

namespace {
uint8_t* DoRet(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  int32_t size;
  switch ((word >> 16) & 0xff) {
    case 0: case 3: case 6: size = 8; break;
    case 1: case 2: case 4: size = 4; break;
    case 5: size = 16; break;
    case 15: sp = PushUndefined(sp); size = 16; break;
    default: size = 0; break;
  }
  uint8_t saved[16] = {};
  memcpy(saved, sp, static_cast<size_t>(size));
  if (ctx->m_callDepth <= 0) {
    // The run's result: the returned item as a whole value on top.
    ctx->m_position = ctx->m_codeSize;
    ctx->m_runEnd = VM_RUN_END_VALUE;
    sp += size - 16;
    memcpy(sp, saved, 16);
    return sp;
  }
  uint8_t* above = VM_PopCallFrame(ctx);
  memcpy(above - 16, saved, 16);
  return above - 16;
}

uint8_t* DoExit(uint32_t, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  if (ctx->m_callDepth <= 0) {
    ctx->m_position = ctx->m_codeSize;
    // A value left on top is the result.
    int32_t layout = VM_Running(ctx)->m_layout;
    bool value = VM_LayoutTopIsValue(ctx->m_pDecoded, layout) &&
                 ctx->m_pFrame - sp == VM_LayoutBytes(ctx->m_pDecoded, layout);
    ctx->m_runEnd = value ? VM_RUN_END_VALUE : VM_RUN_END_PLAIN;
    return sp;
  }
  return PushUndefined(VM_PopCallFrame(ctx));
}

// Every 4096th branch pumps the window messages.
inline void CountBranch() {
  if (((++s_branchCount) & 0xfff) == 0) PumpMessages();
}
inline void Branch(uint32_t word, VMContext* ctx) {
  int32_t offset = static_cast<int32_t>(word << 9) >> 9;
  SeekTo(ctx, ctx->m_instructionPosition + 4 * offset);
}

uint8_t* DoBranch(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  CountBranch();
  Branch(word, ctx);
  return sp;
}
uint8_t* DoBranchTrue(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  CountBranch();
  if (VM_Read<int32_t>(sp) != 0) Branch(word, ctx);
  return sp + 4;
}
uint8_t* DoBranchFalse(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  CountBranch();
  if (VM_Read<int32_t>(sp) == 0) Branch(word, ctx);
  return sp + 4;
}
}  // namespace

// ---------------------------------------------------------------------------
// Calls

namespace {
// Puts result in place of the count items of 16 bytes at sp.
inline uint8_t* ReplaceWithResult(uint8_t* sp, int32_t count, const RValue* result) {
  uint8_t* top = sp + 16 * count - 16;
  memcpy(top, result, 16);
  return top;
}

uint8_t* CallBuiltin(int32_t index, int32_t n, uint8_t* sp, VMContext* ctx) {
  if (index < 0 || index >= g_BuiltinFunctionCount) {
    Error_Report("attempting to call invalid function with script index %d", index);
    return sp;
  }
  const BuiltinFunctionEntry* row = &g_pBuiltinFunctions[index];
  RValue result;
  result.v64 = 0;
  result.flags = 0;
  result.kind = VALUE_UNDEFINED;
  RValue* args = reinterpret_cast<RValue*>(sp);
  StackTraceRecord record;
  StackTrace_Push(&record, row->m_pName, -1);
  {
    ProfilerScope profile(0, index);
    CurrentBuiltinScope current(row);
    try {
      row->m_pFunction(&result, VM_Instance(ctx->m_pSelf), VM_Instance(ctx->m_pOther), n, args);
    } catch (...) {
      StackTrace_Pop(&record);
      RValue_Destroy(&result);
      throw;
    }
  }
  SetCurrent(ctx);
  StackTrace_Pop(&record);
  if (g_Exception.m_fUnwinding) {
    RValue_Destroy(&result);
    return sp;
  }
  for (int32_t i = 0; i < n; ++i) RValue_Clear(&args[i]);
  if (n == 0) sp -= 16;
  return ReplaceWithResult(sp, n > 0 ? n : 1, &result);
}

uint8_t* CallExtension(int32_t index, int32_t n, uint8_t* sp, VMContext* ctx) {
  RValue result;
  result.v64 = 0;
  result.flags = 0;
  result.kind = VALUE_UNDEFINED;
  RValue* args = reinterpret_cast<RValue*>(sp);
  Extension_CallFunction(VM_Instance(ctx->m_pSelf), VM_Instance(ctx->m_pOther), index - FUNCTION_INDEX_EXTENSION, n,
                         args, &result);
  SetCurrent(ctx);
  for (int32_t i = 0; i < n; ++i) RValue_Clear(&args[i]);
  if (n == 0) sp -= 16;
  return ReplaceWithResult(sp, n > 0 ? n : 1, &result);
}

uint8_t* CallScriptIndex(int32_t f, int32_t n, uint8_t* sp, VMContext* ctx) {
  if (f == 499999) {
    RValue* top = reinterpret_cast<RValue*>(sp);
    f = BuiltinArg_GetInt32(top, 0);
    RValue_Clear(top);
    sp += 16;
    --n;
  }
  return VM_CallScript(Script_Get(f - FUNCTION_INDEX_SCRIPT), n, sp, ctx, nullptr);
}

// The instance a ref value names, or null.
XevObjectBase* RefInstance(const RValue* v) { return RValue_GetInstance(v); }

// A native function reads as many arguments as it takes: fewer given are
// made up with undefined values (its "length" tells how many it takes).
void CallNative(CScriptRef* callee, RValue* result, XevObjectBase* self, XevObjectBase* other, int32_t n,
                RValue* args) {
  const RValue* length = callee->FindOwnVariable(Object_LengthId());
  int32_t wanted = length ? RValue_ToInt32(length) : 0;
  if (wanted <= n || wanted > 0xffff) {
    callee->m_pNative(result, VM_Instance(self), VM_Instance(other), n, args);
    return;
  }
  std::vector<RValue> padded(static_cast<size_t>(wanted));
  for (int32_t i = 0; i < wanted; ++i) {
    if (i < n) {
      padded[i] = args[i];
    } else {
      padded[i].v64 = 0;
      padded[i].flags = 0;
      padded[i].kind = VALUE_UNDEFINED;
    }
  }
  callee->m_pNative(result, VM_Instance(self), VM_Instance(other), n, padded.data());
  for (int32_t i = 0; i < n; ++i) args[i] = padded[i];
  for (int32_t i = n; i < wanted; ++i) RValue_Destroy(&padded[i]);
}

uint8_t* CallValue(int32_t n, uint8_t* sp, VMContext* ctx) {
  RValue* function = reinterpret_cast<RValue*>(sp);
  RValue* below = function + 1;
  RValue made;
  made.v64 = 0;
  made.flags = 0;
  made.kind = VALUE_UNDEFINED;
  CScriptRef* callee = nullptr;
  bool fromNumber = false;
  uint32_t kind = function->kind & KIND_MASK;
  bool numberLike = kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL ||
                    (kind == VALUE_REF && static_cast<uint32_t>(static_cast<uint64_t>(function->v64) >> 32) ==
                                              REFTYPE_SCRIPT);
  if (numberLike) {
    int32_t index = RValue_ToInt32(function);
    if (Function_IndexIsValid(index)) {
      Method_FromFunctionIndex(&made, index);
      if ((made.kind & KIND_MASK) == VALUE_OBJECT && made.pObj && made.pObj->m_kind == OBJECT_KIND_METHOD)
        callee = static_cast<CScriptRef*>(made.pObj);
      fromNumber = true;
    } else {
      Error_Report("attempting to call invalid function with script index %d", index);
    }
  } else if (kind == VALUE_OBJECT && function->pObj && function->pObj->m_kind == OBJECT_KIND_METHOD) {
    callee = static_cast<CScriptRef*>(function->pObj);
  }
  if (!callee) {
    // Nothing is called; the call's values give way to an undefined result.
    RValue_Destroy(&made);
    if (kind == VALUE_UNSET) {
      sp = ReplaceArguments(sp, n + 2);
      Error_ThrowReferenceError("Invalid callv target");
      return sp;
    }
    if (!g_fVMTolerateBadReferences) Error_Report("Invalid callv target #2");
    return ReplaceArguments(sp, n + 2);
  }
  bool boundSelf = (callee->m_boundSelf.kind & KIND_MASK) == VALUE_OBJECT && callee->m_boundSelf.pObj;
  bool methodOther = !fromNumber && g_fMethodCallOtherIsSelf;
  uint32_t belowKind = below->kind & KIND_MASK;
  XevObjectBase* self;
  XevObjectBase* other;
  CCode* code = callee->m_pScript ? callee->m_pScript->GetCode() : nullptr;
  if (code && code->m_pVM) {
    if (boundSelf) {
      self = callee->m_boundSelf.pObj;
      other = ctx->m_pOther;
      if (methodOther) {
        switch (belowKind) {
          case VALUE_REAL: case VALUE_INT32: case VALUE_INT64: other = ctx->m_pSelf; break;
          case VALUE_PTR: case VALUE_OBJECT: other = below->pObj; break;
          case VALUE_REF: other = RefInstance(below); if (!other) other = ctx->m_pSelf; break;
          default: break;
        }
      }
    } else {
      switch (belowKind) {
        case VALUE_PTR: case VALUE_OBJECT: self = below->pObj; break;
        case VALUE_REF: self = RefInstance(below); if (!self) self = ctx->m_pSelf; break;
        case VALUE_REAL: case VALUE_INT32: case VALUE_INT64: self = ctx->m_pSelf; break;
        default: self = nullptr; break;
      }
      other = methodOther ? ctx->m_pSelf : ctx->m_pOther;
    }
    XevObjectBase* locals = nullptr;
    if (!(code->m_flags & 0x4)) {
      locals = Locals_Create(code->m_localCount);
      if (locals && (callee->m_scope.kind & KIND_MASK) == VALUE_OBJECT && callee->m_scope.pObj)
        locals->m_pPoolPrev = callee->m_scope.pObj;
      // Code that reads its arguments by position from outer calls keeps
      // an Arguments object in slot 0 of its locals.
      if (locals && (code->m_flags & 1)) {
        RValue arguments;
        arguments.flags = 0;
        RValue_InitUndefined(&arguments);
        GC_PushRoot(locals);
        Arguments_Create(&arguments, callee, n, below + 1);
        RValue* slot = locals->GetVariableForWrite(0);
        RValue_Destroy(slot);
        memcpy(slot, &arguments, 16);
        slot->flags = 0;
        if ((arguments.kind & KIND_MASK) == VALUE_OBJECT) GC_WriteBarrier(locals, arguments.pObj);
        GC_PopRoots(1);
      }
    }
    // The function value and the value below give way to the frame.
    RValue_Clear(function);
    RValue_Clear(below);
    RValue_Destroy(&made);
    sp += 32;
    sp = VM_CallScript(callee->m_pScript, n, sp, ctx, locals);
    ctx->m_pSelf = self;
    ctx->m_pOther = other;
    g_pCurrentSelf = self;
    if (locals && !(code->m_flags & 0x2)) ctx->m_localsBorrowed = 0;
    return sp;
  }
  if (!callee->m_pNative && callee->m_extensionFunction < 0 && !callee->m_pCompiled) {
    Error_Report("Invalid callv target #1");
    RValue_Destroy(&made);
    return ReplaceArguments(sp, n + 2);
  }
  if (boundSelf) {
    self = callee->m_boundSelf.pObj;
    other = ctx->m_pSelf;
  } else {
    switch (belowKind) {
      case VALUE_REAL: case VALUE_INT32: case VALUE_INT64: self = other = ctx->m_pSelf; break;
      case VALUE_PTR: case VALUE_OBJECT: self = below->pObj; other = ctx->m_pSelf; break;
      case VALUE_REF:
        self = RefInstance(below);
        if (!self) Error_Report("Unable to get object for index %d\n", static_cast<int32_t>(below->v64));
        other = ctx->m_pSelf;
        break;
      default: self = ctx->m_pSelf; other = ctx->m_pOther; break;
    }
  }
  RValue result;
  result.v64 = 0;
  result.flags = 0;
  result.kind = VALUE_UNDEFINED;
  RValue* args = below + 1;
  GC_PushRoot(nullptr);
  if (callee->m_pNative) {
    CallNative(callee, &result, self, other, n, args);
  } else if (callee->m_pCompiled) {
    RValue* pointers[16];
    RValue** p = n <= 16 ? pointers : new RValue*[n];
    for (int32_t i = 0; i < n; ++i) p[i] = &args[i];
    callee->m_pCompiled(VM_Instance(self), VM_Instance(other), result, n, p);
    if (p != pointers) delete[] p;
  } else {
    Extension_CallFunction(VM_Instance(self), VM_Instance(other), callee->m_extensionFunction, n, args, &result);
  }
  GC_PopRoots(1);
  SetCurrent(ctx);
  RValue_Destroy(&made);
  if (g_Exception.m_fUnwinding) {
    RValue_Destroy(&result);
    return sp;
  }
  for (int32_t i = 0; i < n; ++i) RValue_Clear(&args[i]);
  RValue_Clear(function);
  RValue_Clear(below);
  return ReplaceWithResult(sp, n + 2, &result);
}

uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  int32_t n = static_cast<int16_t>(word & 0xffff);
  switch ((word >> 16) & 15) {
    case 2: {
      int32_t f = VM_Read<int32_t>(operand);
      if (f < FUNCTION_INDEX_SCRIPT) return CallBuiltin(f, n, sp, ctx);
      if (f <= FUNCTION_INDEX_EXTENSION) return CallScriptIndex(f, n, sp, ctx);
      return CallExtension(f, n, sp, ctx);
    }
    case 5:
      return CallValue(n, sp, ctx);
    default:
      Error_ReportFatal(ctx, "DoCall :: Execution Engine type error");
      return sp;
  }
}

uint8_t* DoCallBuiltinFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  return CallBuiltin(VM_Read<int32_t>(operand), static_cast<int16_t>(word & 0xffff), sp, ctx);
}
uint8_t* DoCallScriptFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx) {
  return VM_CallScript(Script_Get(VM_Read<int32_t>(operand) - FUNCTION_INDEX_SCRIPT),
                       static_cast<int16_t>(word & 0xffff), sp, ctx, nullptr);
}

// ---------------------------------------------------------------------------
// With blocks. The state on the stack: a WithIterator below a marker word.

struct WithState {
  int64_t m_marker;
  WithIterator m_iterator;
};
static_assert(sizeof(WithState) == 40, "with state is five words");

uint8_t* DoPushEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  RValue target;
  target.flags = 0;
  RValue_InitUndefined(&target);
  bool skip = false;
  if (word & 0x800000u) {
    RValue* v = reinterpret_cast<RValue*>(sp);
    if ((v->kind & KIND_MASK) != VALUE_OBJECT) {
      Error_ReportFatal(ctx, "FOo");
      return sp;
    }
    target = *v;
    sp += 16;
  } else {
    int32_t id = VM_Read<int32_t>(sp);
    sp += 4;
    if (id == -9 && (VM_Running(ctx)->m_checks & VM_CHECK_WITH_TARGET)) {
      Error_ReportFatal(ctx, "with target -9 without its value on the stack");
      skip = true;
    } else if (id == -9) {
      RValue* v = reinterpret_cast<RValue*>(sp);
      target = *v;
      sp += 16;
      switch (target.kind & KIND_MASK) {
        case VALUE_REAL: case VALUE_STRING: case VALUE_INT32: case VALUE_INT64: case VALUE_BOOL: case VALUE_REF: {
          int32_t converted = RValue_ToInt32(&target);
          RValue_Destroy(&target);
          RValue_InitReal(&target, converted);
          break;
        }
        case VALUE_UNDEFINED: case VALUE_OBJECT: break;
        default:
          Error_Report("invalid with reference");
          RValue_Destroy(&target);
          RValue_InitUndefined(&target);
          skip = true;  // never run the body with an invalid self
          break;
      }
    } else {
      if (id == -5) { Error_ReportFatal(ctx, "Cannot use global in with statement"); skip = true; }
      if (id == -7) { Error_ReportFatal(ctx, "Cannot use local in with statement"); skip = true; }
      RValue_InitReal(&target, id);
    }
  }
  // The state sits at a 4-byte boundary: it is worked on in a copy.
  sp -= sizeof(WithState);
  WithState held;
  WithState* state = &held;
  state->m_marker = -1;
  CInstance* self = VM_Instance(ctx->m_pSelf);
  CInstance* other = VM_Instance(ctx->m_pOther);
  int32_t count = 0;
  if (!skip) {
    count = WithIterator_Begin(&state->m_iterator, &self, &other, &target);
    if (count == 2) {
      // Over exactly two targets the first one runs first.
      CInstance** pending = &state->m_iterator.m_pList[1];
      std::swap(*pending, self);
      g_pCurrentSelf = VM_Object(self);
    }
  } else {
    state->m_iterator = {self, other, nullptr, nullptr};
  }
  RValue_Destroy(&target);
  memcpy(sp, &held, sizeof held);
  ctx->m_pSelf = VM_Object(self);
  ctx->m_pOther = VM_Object(other);
  if (count <= 0) {
    int32_t offset = static_cast<int32_t>(word << 9) >> 9;
    SeekTo(ctx, ctx->m_instructionPosition + 4 * offset);
  }
  return sp;
}

uint8_t* DoPopEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx) {
  WithState held;
  memcpy(&held, sp, sizeof held);
  WithState* state = &held;
  CInstance* self = VM_Instance(ctx->m_pSelf);
  CInstance* other = VM_Instance(ctx->m_pOther);
  if (((word >> 16) & 0xff) != 0xF0 && WithIterator_Next(&state->m_iterator, &self)) {
    memcpy(sp, &held, sizeof held);
    ctx->m_pSelf = VM_Object(self);
    int32_t offset = static_cast<int32_t>(word << 9) >> 9;
    SeekTo(ctx, ctx->m_instructionPosition + 4 * offset);
    return sp;
  }
  WithIterator_End(&state->m_iterator, &self, &other);
  ctx->m_pSelf = VM_Object(self);
  ctx->m_pOther = VM_Object(other);
  return sp + sizeof(WithState);
}
}  // namespace

// ---------------------------------------------------------------------------
// Collector roots. The stack holds items of mixed sizes, so every 4-byte
// position of the live range that reads as an object or array value names a
// candidate; only candidates found in the GC object table become roots, and
// nothing is read through a candidate pointer before that.

namespace {
void PushStackRoots(GCGeneration* gen) {
  if (!s_pCurrent) return;
  std::vector<uintptr_t> candidates;
  auto add = [&candidates](const void* p) {
    if (p) candidates.push_back(reinterpret_cast<uintptr_t>(p));
  };
  XevObjectBase* registers[80];
  int32_t held = VM_ArrayRegisterObjects(registers, 80);
  for (int32_t i = 0; i < held; ++i) add(registers[i]);
  for (VMContext* ctx = s_pCurrent; ctx; ctx = ctx->m_pOuter) {
    add(ctx->m_pLocals);
    add(ctx->m_pSelf);
    add(ctx->m_pOther);
    for (uint8_t* f = ctx->m_pFrame; f;) {
      VMCallFrame* frame = reinterpret_cast<VMCallFrame*>(f);
      if (frame->m_marker != VM_FRAME_MARKER || !frame->m_pCallerBuffer) break;
      add(frame->m_pCallerLocals);
      add(frame->m_pCallerSelf);
      add(frame->m_pCallerOther);
      f = frame->m_callerFrame < 0 ? nullptr : AtDistance(ctx, frame->m_callerFrame);
    }
    uint8_t* low = ctx->m_pLiveTop;
    if (!low || low < ctx->m_pStack || low > ctx->Top()) low = ctx->m_pStack;
    for (uint8_t* p = low; p + 16 <= ctx->Top(); p += 4) {
      uint32_t kind = VM_Read<uint32_t>(p + 12) & KIND_MASK;
      if (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR || kind == VALUE_ARRAY) add(VM_Read<void*>(p));
    }
  }
  if (candidates.empty()) return;
  std::sort(candidates.begin(), candidates.end());
  auto named = [&candidates](const void* p) {
    return std::binary_search(candidates.begin(), candidates.end(), reinterpret_cast<uintptr_t>(p));
  };
  const GCObjectTable& table = g_GCObjectTable;
  for (int32_t slot = 0; slot < table.m_capacity; ++slot) {
    if (!table.m_pBitmap || !table.IsOccupied(slot)) continue;
    XevObjectBase* obj = table.m_pObjects[slot];
    if (!obj) continue;
    if (named(obj) ||
        (obj->m_kind == OBJECT_KIND_ARRAY && named(static_cast<GCArrayThing*>(obj)->m_pArray)))
      gen->PushRoot(obj, true);
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Handler table and bridges

void VM_InstallHandlers() {
  static const VMOp kOps[32] = {DoPush, DoPushLocal, DoPushGlobal, DoPushBuiltin, DoPushImmediate, DoPop,
                                DoDup, DoConv, DoMul, DoDiv, DoRem, DoMod, DoAdd, DoSub, DoAnd, DoOr,
                                DoXor, DoNeg, DoNot, DoShl, DoShr, DoSet, DoBranch, DoBranchTrue,
                                DoBranchFalse, DoCall, DoPushEnv, DoPopEnv, DoRet, DoExit, DoPopNull, DoPopNull};
  for (int i = 0; i < 32; ++i) g_VMHandlers.m_opcode[i] = reinterpret_cast<VMHandler>(kOps[i]);
  g_VMHandlers.m_localStore = reinterpret_cast<VMHandler>(&DoPopLocalFast);
  g_VMHandlers.m_intToVariable = reinterpret_cast<VMHandler>(&DoConvIntToVarFast);
  g_VMHandlers.m_builtinCall = reinterpret_cast<VMHandler>(&DoCallBuiltinFast);
  g_VMHandlers.m_scriptCall = reinterpret_cast<VMHandler>(&DoCallScriptFast);
  g_VMHandlers.m_pBuildDecoded = BuildDecoded;
  g_VMHandlers.m_pFreeDecoded = FreeDecoded;
  g_VMCallBridge.m_pExecute = VM_ExecuteCode;
  g_VMCallBridge.m_pRunningCode = RunningCode;
  g_VMExceptionBridge.m_pRunningFrame = RunningFrame;
  g_VMExceptionBridge.m_pRunningTryList = RunningTryList;
  g_VMExceptionBridge.m_pFindHandler = FindHandler;
  g_pGCStackRootsHook = PushStackRoots;
}
