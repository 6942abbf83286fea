// Shared by the interpreter's source files: the handler signature, stack
// item helpers and the call frame record.
#pragma once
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

// The caller's state a call changes. The caller's name, source text and line
// table are its code's, so a return takes them from the code.
struct VMDecoded;
struct VMCallFrame {
  uint16_t m_marker;
  uint8_t m_callerLocalsBorrowed;
  uint8_t m_profiled;  // a profiler scope was opened for the call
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

// Fills the dispatch handler slots and the call and exception bridges.
void VM_InstallHandlers();
void VM_ExecuteCode(CCode* code, XevObjectBase* self, XevObjectBase* other, RValue* result, XevObjectBase* locals,
                    int argc, RValue* args, XevObjectBase* arguments);
