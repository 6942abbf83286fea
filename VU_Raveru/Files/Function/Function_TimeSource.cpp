#include "VU_Raveru/Files/Function/Function_TimeSource.h"

#include <limits>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"

namespace {

void SetSourceRef(RValue* result, int32_t index) {
  result->kind = VALUE_REF;
  result->flags = 0;
  result->v64 = static_cast<int64_t>((static_cast<uint64_t>(REFTYPE_TIME_SOURCE) << 32) | static_cast<uint32_t>(index));
}

int32_t SourceArg(RValue* args, int i) { return BuiltinArg_GetRefIndex(args, i, REFTYPE_TIME_SOURCE); }

// The optional tail shared by create and reconfigure: arguments array,
// repetitions and expiry type, starting at argument first.
struct OptionalTail {
  const RValue* arguments = nullptr;
  int64_t repetitions = 1;
  int32_t expiryType = 1;
};
OptionalTail ReadTail(int argc, RValue* args, int first) {
  OptionalTail tail;
  if (argc > first) tail.arguments = &args[first];
  if (argc > first + 1) tail.repetitions = BuiltinArg_GetInt64(args, first + 1);
  if (argc > first + 2) tail.expiryType = BuiltinArg_GetInt32(args, first + 2);
  return tail;
}

BUILTIN(F_TimeSourceCreate) {
  if (argc < 4 || argc > 7) {
    Error_Report("time_source_create: 4-7 arguments are required");
    RValue_InitReal(result, -1);
    return;
  }
  int32_t parent = SourceArg(args, 0);
  double period = BuiltinArg_GetReal(args, 1);
  int32_t units = BuiltinArg_GetInt32(args, 2);
  OptionalTail tail = ReadTail(argc, args, 4);
  SetSourceRef(result, TimeSource_Create(parent, period, units, &args[3], tail.arguments, tail.repetitions,
                                         tail.expiryType));
}

BUILTIN(F_TimeSourceDestroy) {
  int32_t index = SourceArg(args, 0);
  if (argc > 1 && BuiltinArg_GetBool(args, 1))
    TimeSource_DestroyTree(index);
  else
    TimeSource_Destroy(index);
}

#define TS_SIMPLE(name, core)                 \
  BUILTIN(name) { core(SourceArg(args, 0)); }
TS_SIMPLE(F_TimeSourceStart, TimeSource_Start)
TS_SIMPLE(F_TimeSourceStop, TimeSource_Stop)
TS_SIMPLE(F_TimeSourcePause, TimeSource_Pause)
TS_SIMPLE(F_TimeSourceResume, TimeSource_Resume)
TS_SIMPLE(F_TimeSourceReset, TimeSource_Reset)
#undef TS_SIMPLE

BUILTIN(F_TimeSourceReconfigure) {
  if (argc < 4 || argc > 7) {
    Error_Report("time_source_reconfigure: 4-7 arguments are required");
    return;
  }
  int32_t index = SourceArg(args, 0);
  double period = BuiltinArg_GetReal(args, 1);
  int32_t units = BuiltinArg_GetInt32(args, 2);
  OptionalTail tail = ReadTail(argc, args, 4);
  TimeSource_Reconfigure(index, period, units, &args[3], tail.arguments, tail.repetitions, tail.expiryType);
}

// Getters: a real, or undefined when the core gives -1.
void SetGetterResult(RValue* result, double value) {
  if (value != -1) RValue_InitReal(result, value);
}
#define TS_GETTER(name, core)                                               \
  BUILTIN(name) {                                                           \
    SetGetterResult(result, static_cast<double>(core(SourceArg(args, 0)))); \
  }
TS_GETTER(F_TimeSourceGetPeriod, TimeSource_GetPeriod)
TS_GETTER(F_TimeSourceGetRepsCompleted, TimeSource_GetRepsCompleted)
TS_GETTER(F_TimeSourceGetRepsRemaining, TimeSource_GetRepsRemaining)
TS_GETTER(F_TimeSourceGetTimeRemaining, TimeSource_GetTimeRemaining)
TS_GETTER(F_TimeSourceGetUnits, TimeSource_GetUnits)
TS_GETTER(F_TimeSourceGetState, TimeSource_GetState)
TS_GETTER(F_TimeSourceGetParent, TimeSource_GetParent)
#undef TS_GETTER

BUILTIN(F_TimeSourceGetChildren) {
  const std::vector<CTimeSource*>* children = TimeSource_GetChildren(SourceArg(args, 0));
  if (!children) return;
  int32_t n = static_cast<int32_t>(children->size());
  RValue_MakeArray(result, n);
  for (int32_t i = 0; i < n; ++i) RValue_InitReal(&result->pArr->m_pItems[i], (*children)[i]->m_index);
}

BUILTIN(F_TimeSourceExists) {
  int32_t index = BuiltinArg_GetRefIndex(args, 0, REFTYPE_TIME_SOURCE, true);
  RValue_InitBool(result, TimeSource_Exists(index));
}

double Reciprocal60(double x) { return x > 0 ? 60.0 / x : std::numeric_limits<double>::infinity(); }
BUILTIN(F_TimeBpmToSeconds) {
  RValue_InitReal(result, Reciprocal60(BuiltinArg_GetReal(args, 0)));
}
BUILTIN(F_TimeSecondsToBpm) {
  RValue_InitReal(result, Reciprocal60(BuiltinArg_GetReal(args, 0)));
}

BUILTIN(F_CallLater) {
  double period = BuiltinArg_GetReal(args, 0);
  int32_t units = BuiltinArg_GetInt32(args, 1);
  bool loop = argc > 3 && BuiltinArg_GetBool(args, 3);
  SetSourceRef(result, TimeSource_CallLater(period, units, &args[2], loop));
}

BUILTIN(F_CallCancel) { TimeSource_CancelCall(SourceArg(args, 0)); }

}  // namespace

void TimeSource_AddBuiltins() {
  Function_Add("time_source_create", F_TimeSourceCreate, -1);
  Function_Add("time_source_destroy", F_TimeSourceDestroy, -1);
  Function_Add("time_source_start", F_TimeSourceStart, 1);
  Function_Add("time_source_stop", F_TimeSourceStop, 1);
  Function_Add("time_source_pause", F_TimeSourcePause, 1);
  Function_Add("time_source_resume", F_TimeSourceResume, 1);
  Function_Add("time_source_reset", F_TimeSourceReset, 1);
  Function_Add("time_source_reconfigure", F_TimeSourceReconfigure, -1);
  Function_Add("time_source_get_period", F_TimeSourceGetPeriod, 1);
  Function_Add("time_source_get_reps_completed", F_TimeSourceGetRepsCompleted, 1);
  Function_Add("time_source_get_reps_remaining", F_TimeSourceGetRepsRemaining, 1);
  Function_Add("time_source_get_time_remaining", F_TimeSourceGetTimeRemaining, 1);
  Function_Add("time_source_get_units", F_TimeSourceGetUnits, 1);
  Function_Add("time_source_get_state", F_TimeSourceGetState, 1);
  Function_Add("time_source_get_parent", F_TimeSourceGetParent, 1);
  Function_Add("time_source_get_children", F_TimeSourceGetChildren, 1);
  Function_Add("time_source_exists", F_TimeSourceExists, 1);
  Function_Add("time_bpm_to_seconds", F_TimeBpmToSeconds, 1);
  Function_Add("time_seconds_to_bpm", F_TimeSecondsToBpm, 1);
  Function_Add("call_later", F_CallLater, -1);
  Function_Add("call_cancel", F_CallCancel, 1);
}
