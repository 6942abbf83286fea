#include "VU_Raveru/Files/Function/Function_Event.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"

namespace {
// User event n is Other event n + 10.
constexpr int32_t kEventTypeOther = 7;
constexpr int32_t kUserEventBase = 10;
constexpr int32_t kAlarmCount = 12;

bool IsInstance(const CInstance* self) { return self && self->m_kind == OBJECT_KIND_INSTANCE; }
}  // namespace

// --- fast paths ---------------------------------------------------------------

bool event_inherited_direct(CInstance* self, CInstance* other) {
  if (!Object_Exists(g_CurrentEventObject)) {
    Error_Report("Attempt to dispatch event on non-instance object");
    return false;
  }
  CObject* object = Object_Find(g_CurrentEventObject);
  return PerformEvent(self, other, object->m_parentIndex, g_CurrentEventType, g_CurrentEventNumber, false);
}

bool event_perform_object_direct(CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t number) {
  return PerformEvent(self, other, object, type, number, false);
}

bool event_perform_direct(CInstance* self, CInstance* other, int32_t type, int32_t number) {
  return PerformInstanceEvent(self, other, type, number);
}

bool event_user_direct(CInstance* self, CInstance* other, int32_t n) {
  return PerformInstanceEvent(self, other, kEventTypeOther, n + kUserEventBase);
}

// --- builtins -----------------------------------------------------------------

BUILTIN(F_EventInherited) {
  event_inherited_direct(self, other);
}

BUILTIN(F_EventPerform) {
  if (argc < 2) return;
  int32_t type = BuiltinArg_GetInt32(args, 0);
  int32_t number = BuiltinArg_GetInt32(args, 1);
  RValue_AssignBool(result, PerformInstanceEvent(self, other, type, number));
}

BUILTIN(F_EventPerformAsync) {
  if (argc < 2) return;
  int32_t number = BuiltinArg_GetInt32(args, 0);
  int32_t map = BuiltinArg_GetInt32(args, 1);
  QueueAsyncEventMap(map, number);
}

BUILTIN(F_EventUser) {
  if (argc < 1) return;
  event_user_direct(self, other, BuiltinArg_GetInt32(args, 0));
}

BUILTIN(F_EventPerformObject) {
  if (argc < 3) return;
  int32_t object = BuiltinArg_GetInt32(args, 0);
  int32_t type = BuiltinArg_GetInt32(args, 1);
  int32_t number = BuiltinArg_GetInt32(args, 2);
  RValue_AssignBool(result, PerformEvent(self, other, object, type, number, false));
}

BUILTIN(F_AlarmSet) {
  if (!IsInstance(self)) {
    Error_Report("alarm_set() can only be called from an instance\n");
    return;
  }
  if (argc < 2) return;
  int32_t index = BuiltinArg_GetInt32(args, 0);
  int32_t value = BuiltinArg_GetInt32(args, 1);
  if (index >= 0 && index < kAlarmCount) self->SetAlarm(index, value);
}

BUILTIN(F_AlarmGet) {
  if (!IsInstance(self)) {
    Error_Report("alarm_get() can only be called from an instance\n");
    return;
  }
  int32_t index = argc > 0 ? BuiltinArg_GetInt32(args, 0) : -1;
  RValue_AssignReal(result, index >= 0 && index < kAlarmCount ? self->GetAlarm(index) : -1.0);
}

BUILTIN(F_GameSetSpeed) {
  if (argc < 2) return;
  double value = BuiltinArg_GetReal(args, 0);
  int32_t unit = BuiltinArg_GetInt32(args, 1);
  if (value < 0.0) {
    Error_Report("game_set_speed() - game time can't run backwards");
    return;
  }
  if (value == 0.0)
    g_GameClock.SetFPS(0.0);
  else if (unit == 0)
    g_GameClock.SetFPS(value);
  else if (unit == 1)
    g_GameClock.SetFPS(1000000.0 / value);
}

BUILTIN(F_GameGetSpeed) {
  int32_t unit = argc > 0 ? BuiltinArg_GetInt32(args, 0) : 0;
  double fps = g_GameClock.GetFPS();
  RValue_AssignReal(result, unit == 0 ? fps : 1000000.0 / fps);
}

void Event_AddBuiltins() {
  Function_Add("event_inherited", F_EventInherited, 0);
  Function_Add("event_perform", F_EventPerform, 2);
  Function_Add("event_perform_async", F_EventPerformAsync, 2);
  Function_Add("event_user", F_EventUser, 1);
  Function_Add("event_perform_object", F_EventPerformObject, 3);
}

void Alarm_AddBuiltins() {
  Function_Add("alarm_set", F_AlarmSet, 2);
  Function_Add("alarm_get", F_AlarmGet, 1);
}

void GameSpeed_AddBuiltins() {
  Function_Add("game_set_speed", F_GameSetSpeed, 2);
  Function_Add("game_get_speed", F_GameGetSpeed, 2);
}
