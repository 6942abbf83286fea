#include "VU_Raveru/Files/Function/Function_Timeline.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"

namespace {

// A timeline argument inside the table (reported otherwise; an empty slot
// passes); `any` reads without the range report.
int32_t TimelineIndexArg(RValue* args, int i, bool any = false) {
  return BuiltinArg_GetRefInRange(args, i, REF_TYPE_TIMELINE, TimeLine_GetCount(), nullptr, any);
}
CTimeLine* TimelineArg(RValue* args, int i) { return TimeLine_GetByIndex(TimelineIndexArg(args, i)); }

BUILTIN(F_TimelineAdd) {
  RValue_SetRef(result, REF_TYPE_TIMELINE, TimeLine_Add());
}

BUILTIN(F_TimelineDelete) {
  const int32_t index = TimelineIndexArg(args, 0);
  const bool deleted = TimeLine_Exists(index) && TimeLine_Delete(index);
  if (!deleted) Error_Report("Trying to delete non-existing timeline.");
  RValue_AssignReal(result, deleted ? 1.0 : 0.0);
}

BUILTIN(F_TimelineExists) {
  RValue_AssignReal(result, TimeLine_Exists(TimelineIndexArg(args, 0, true)) ? 1.0 : 0.0);
}

BUILTIN(F_TimelineGetName) {
  RValue_SetString(result, TimeLine_GetName(TimelineIndexArg(args, 0, true)));
}

BUILTIN(F_TimelineClear) {
  if (CTimeLine* timeline = TimelineArg(args, 0)) timeline->Clear();
}

BUILTIN(F_TimelineMomentClear) {
  CTimeLine* timeline = TimelineArg(args, 0);
  const int32_t step = BuiltinArg_GetInt32(args, 1);
  if (timeline) timeline->DeleteMoment(step);
}

// A callable value's function index (100000 + slot for a script), else the
// value as an integer function index.
int32_t FunctionIndexArg(RValue* args, int i) {
  const RValue* v = &args[i];
  if (RValue_Kind(v) == VALUE_OBJECT && v->pObj && XevObjectBase_IsFunction(v->pObj))
    return Method_GetFunctionIndex(v->pObj);
  return BuiltinArg_GetInt32(args, i);
}

BUILTIN(F_TimelineMomentAddScript) {
  CTimeLine* timeline = TimelineArg(args, 0);
  const int32_t step = BuiltinArg_GetInt32(args, 1);
  const int32_t script = FunctionIndexArg(args, 2);
  if (!timeline) return;
  if (timeline->FindMoment(step) == -1) timeline->AddMomentScript(step, script);
  else timeline->SetMomentScript(step, script);
}

BUILTIN(F_TimelineSize) {
  const CTimeLine* timeline = TimelineArg(args, 0);
  RValue_AssignReal(result, timeline ? timeline->GetMomentCount() : -1);
}

BUILTIN(F_TimelineMaxMoment) {
  const CTimeLine* timeline = TimelineArg(args, 0);
  RValue_AssignReal(result, timeline ? timeline->GetMomentTime(timeline->GetMomentCount() - 1) : -1);
}

}  // namespace

void Timeline_AddBuiltins() {
  Function_Add("timeline_add", F_TimelineAdd, 0);
  Function_Add("timeline_delete", F_TimelineDelete, 1);
  Function_Add("timeline_exists", F_TimelineExists, 1);
  Function_Add("timeline_get_name", F_TimelineGetName, 1);
  Function_Add("timeline_clear", F_TimelineClear, 1);
  Function_Add("timeline_moment_clear", F_TimelineMomentClear, 2);
  Function_Add("timeline_moment_add_script", F_TimelineMomentAddScript, 3);
  Function_Add("timeline_size", F_TimelineSize, 1);
  Function_Add("timeline_max_moment", F_TimelineMaxMoment, 1);
}
