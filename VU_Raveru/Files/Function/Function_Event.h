// The event, alarm and game-speed builtins, and the direct fast paths
// through which compiled game code performs events.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

void F_EventInherited(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_EventPerform(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_EventPerformAsync(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_EventUser(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_EventPerformObject(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_AlarmSet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_AlarmGet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameSetSpeed(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameGetSpeed(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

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
