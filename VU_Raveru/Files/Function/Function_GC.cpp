#include "VU_Raveru/Files/Function/Function_GC.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

BUILTIN(F_GCEnable) { GC_Enable(BuiltinArg_GetBool(args, 0)); }

BUILTIN(F_GCIsEnabled) { RValue_AssignReal(result, GC_IsEnabled() ? 1.0 : 0.0); }

BUILTIN(F_GCCollect) { GC_RequestCollect(); }

BUILTIN(F_GCTargetFrameTime) { GC_SetTargetFrameTime(BuiltinArg_GetInt64(args, 0)); }

BUILTIN(F_GCGetTargetFrameTime) { RValue_AssignInt64(result, GC_GetTargetFrameTime()); }

BUILTIN(F_GCGetStats) { GC_StatsToStruct(result); }

}  // namespace

void GC_AddBuiltins() {
  Function_Add("gc_enable", F_GCEnable, 1);
  Function_Add("gc_is_enabled", F_GCIsEnabled, 0);
  Function_Add("gc_collect", F_GCCollect, 0);
  Function_Add("gc_target_frame_time", F_GCTargetFrameTime, 1);
  // Registered with one argument although the body reads none.
  Function_Add("gc_get_target_frame_time", F_GCGetTargetFrameTime, 1);
  Function_Add("gc_get_stats", F_GCGetStats, 0);
}
