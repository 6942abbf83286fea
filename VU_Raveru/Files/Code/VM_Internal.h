// Shared by the interpreter's source files: the handler signature, stack
// item helpers and the call frame record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"

extern double g_MathEpsilon;

// The comparison kind (1 <, 2 <=, 3 ==, 4 !=, 5 >=, 6 >) of a difference of
// two numbers under the math epsilon; NaN is only unequal.
inline bool VM_CompareDifference(double diff, int kind) {
  if (std::isnan(diff)) return kind == 4;
  const double e = g_MathEpsilon;
  switch (kind) {
    case 1: return diff < -e;
    case 2: return diff <= e;
    case 3: return diff >= -e && diff <= e;
    case 4: return !(diff >= -e && diff <= e);
    case 5: return diff >= -e;
    case 6: return diff > e;
    default: return false;
  }
}

class CScript;

// (instruction word, stack pointer, extra operand, context) -> stack pointer
typedef uint8_t* (*VMOp)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* context);

class CCode;
struct VMVerifyInfo;

// One decoded instruction (the run loop's table entry, 64 bytes).
struct VMDecoded {
  uint32_t m_word;      // the word as decoded
  int32_t m_position;   // its offset
  int32_t m_next;       // offset of the following instruction
  int32_t m_kind;       // the run loop's direct form
  VMOp m_op;            // the prepared handler
  union {
    double m_real;      // push.d: the value
    CCode* m_pCallee;   // script call: the code it found last
  };
  int32_t m_a;          // immediate, compare kind, variable id, argument, branch target offset, script
  int32_t m_b;          // branch target's or callee entry's instruction number, -1 when it must seek
  uint64_t m_serial;    // local slot cache: the locals serial it was found under; script call: the entry offset
  union {
    RValue* m_pSlot;
    VMDecoded* m_pCalleeTable;  // script call: the callee's decoded instructions
    VMVerifyInfo* m_pVerify;    // the entry before the first: the checks' own data
  };
  int32_t m_layout;      // checked stack layout before the instruction; -1 not reached
  uint8_t m_entryState;  // as a code entry: VM_ENTRY_*
  uint8_t m_checks;      // run-time checks left by decoding: VM_CHECK_*
  uint16_t m_spare;
};
static_assert(sizeof(VMDecoded) == 64, "one entry per cache line");

enum : uint8_t { VM_ENTRY_UNCHECKED = 0, VM_ENTRY_GOOD = 1, VM_ENTRY_MALFORMED = 2 };
// A scope popped from the stack whose value decoding could not know: a
// stack target (-9, -10) is refused when it comes.
constexpr uint8_t VM_CHECK_STACK_SCOPE = 1;
// The same for the target of a with block (-9).
constexpr uint8_t VM_CHECK_WITH_TARGET = 2;
// A dup of bytes that holds values or strings: the copies take references.
constexpr uint8_t VM_CHECK_DUP_MANAGED = 4;

// The caller's state a call changes. The caller's name, source text and line
// table are its code's, so a return takes them from the code.
struct VMCallFrame {
  uint16_t m_marker;
  uint8_t m_callerLocalsBorrowed;
  uint8_t m_profiled;  // VM_FRAME_PROFILED, VM_FRAME_SHIFTED
  int32_t m_returnPosition;
  int32_t m_returnCursor;  // instruction number of the return position in m_pCallerTable
  int32_t m_callerArgCount;
  int32_t m_callerFrame;  // distance from the top of the block, -1 none
  int32_t m_callerArgs;   // distance from the top of the block
  XevObjectBase* m_pCallerSelf;
  XevObjectBase* m_pCallerOther;
  CCode* m_pCallerCode;
  VMBuffer* m_pCallerBuffer;  // null: the base frame
  VMDecoded* m_pCallerTable;  // the caller's decoded instructions when called
  struct TryRecord* m_pTry;
  XevObjectBase* m_pCallerLocals;
};
static_assert(sizeof(VMCallFrame) % 16 == 0, "frames keep values aligned");
constexpr uint16_t VM_FRAME_MARKER = 0xCCDDu;
// A profiler scope was opened for the call.
constexpr uint8_t VM_FRAME_PROFILED = 1;
// The arguments were moved 4 bytes down to keep the frame aligned: the
// result goes 4 bytes higher than where they end.
constexpr uint8_t VM_FRAME_SHIFTED = 2;

template <typename T>
inline T VM_Read(const uint8_t* p) {
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
inline void VM_Write(uint8_t* p, T v) {
  memcpy(p, &v, sizeof v);
}

// Size of a stack item of a type code (0 for none).
inline int32_t VM_ItemSize(uint32_t type) {
  static const int8_t kSizes[16] = {8, 4, 4, 8, 4, 16, 8, 8, 0, 0, 8, 0, 0, 0, 0, 4};
  return kSizes[type & 15];
}

inline XevObjectBase* VM_Object(CInstance* i) { return reinterpret_cast<XevObjectBase*>(i); }
inline CInstance* VM_Instance(XevObjectBase* o) { return reinterpret_cast<CInstance*>(o); }

uint8_t* VM_PopCallFrame(VMContext* context);
uint8_t* VM_EnsureStack(uint8_t* sp, VMContext* context, int32_t growth);
// Grows the block so that bytes more can be pushed with the usual slack.
uint8_t* VM_EnsureRoom(uint8_t* sp, VMContext* context, int32_t bytes);
uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMContext* context, XevObjectBase* locals);
bool VM_HasActiveTry();
// The run loops: plain, and hooked for a connected debugger.
uint8_t* VM_Run(VMContext* context, uint8_t* sp);
uint8_t* VM_RunDebug(VMContext* context, uint8_t* sp);
// The debugger poll's instruction counter (reset by VM_Init).
extern int32_t g_VMDebugPollCounter;

// Arithmetic, comparison and conversion handlers.
uint8_t* DoMul(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoDiv(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoRem(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoMod(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoAdd(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoSub(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoAnd(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoOr(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoXor(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoShl(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoShr(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoNeg(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoNot(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoSet(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoConv(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoConvIntToVarFast(uint32_t, uint8_t*, const uint8_t*, VMContext*);

// Variable instructions.
uint8_t* DoPush(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPushLocal(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPushGlobal(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPushBuiltin(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPushImmediate(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPop(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPopLocalFast(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoPopNull(uint32_t, uint8_t*, const uint8_t*, VMContext*);
uint8_t* DoDup(uint32_t, uint8_t*, const uint8_t*, VMContext*);

// Decode-time checks of the code (VM_Verify). The first checks the code
// entry once and remembers the answer; the second checks a try handler's
// position for the stack the handler resumes with. Both write what is
// wrong into why.
bool VM_CheckEntry(CCode* code, VMBuffer* buffer, char* why, size_t size);
bool VM_CheckResume(VMContext* context, int32_t position, const uint8_t* resumeStack, char* why, size_t size);
// Whether a call's stack (its frame, stopped at instruction suspended of
// its table) still holds, below the resume stack, what the handler at
// position was checked for.
bool VM_ResumeFits(VMDecoded* table, const VMBuffer* buffer, int32_t suspended, const uint8_t* frame,
                   int32_t position, const uint8_t* resumeStack);
// The checked stack layouts: whether the top item is a value, the bytes
// they hold, and the layout at the end of the code (negative: none known).
bool VM_LayoutTopIsValue(VMDecoded* table, int32_t layout);
int32_t VM_LayoutBytes(VMDecoded* table, int32_t layout);
int32_t VM_EndLayout(VMDecoded* table);
void VM_FreeVerifyInfo(VMDecoded* table);
// The dup of the running instruction copied bytes holding values or
// strings to copy: each copied one takes a reference of its own.
void VM_AddRefCopiedItems(VMContext* context, uint8_t* copy, int32_t bytes);
// The decoded instruction whose handler runs.
inline VMDecoded* VM_Running(VMContext* context) { return context->m_pDecoded + context->m_handlerCursor - 1; }

// The array-reference registers and the element references the run made:
// collector roots while interpreted code runs, forgotten when the
// outermost run ends.
int32_t VM_ArrayRegisterObjects(XevObjectBase** out, int32_t capacity);
void VM_ForgetArrayRegisters();

// Fills the dispatch handler slots and the call and exception bridges.
void VM_InstallHandlers();
void VM_ExecuteCode(CCode* code, XevObjectBase* self, XevObjectBase* other, RValue* result, XevObjectBase* locals,
                    int argc, RValue* args, XevObjectBase* arguments);
