// The event, alarm and game-speed builtins, and the direct fast paths
// through which compiled game code performs events.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

BUILTIN(F_EventInherited);
BUILTIN(F_EventPerform);
BUILTIN(F_EventPerformAsync);
BUILTIN(F_EventUser);
BUILTIN(F_EventPerformObject);
BUILTIN(F_AlarmSet);
BUILTIN(F_AlarmGet);
BUILTIN(F_GameSetSpeed);
BUILTIN(F_GameGetSpeed);

// Fast paths of compiled code: plain arguments, the dispatch result.
bool event_inherited_direct(CInstance* self, CInstance* other);
bool event_perform_object_direct(CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t number);
bool event_perform_direct(CInstance* self, CInstance* other, int32_t type, int32_t number);
bool event_user_direct(CInstance* self, CInstance* other, int32_t n);

// Registers the event builtins (event_inherited ... event_perform_object).
void Event_AddBuiltins();
// Registers alarm_set and alarm_get.
void Alarm_AddBuiltins();
// Registers game_set_speed and game_get_speed.
void GameSpeed_AddBuiltins();
