// The room and game control builtins (room_goto and its relatives,
// game_end, game_restart, game_save, game_load and their buffer forms,
// game_change, sleep, scheduler_resolution_*), their two direct fast
// paths, and the one registrar of the instance, motion and room family:
// the instance builtins, the collision queries, the motion builtins,
// motion planning and grids, the room and game control builtins and the
// geometry tests, in their fixed order.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"

class IBuffer;

// The ref type of rooms.
constexpr uint32_t REFTYPE_ROOM = 0x1000003;

// The buffer of a buffer number for game_save_buffer and game_load_buffer
// (null: none). The buffer table plugs its lookup in; until then the
// buffer forms find no buffer.
extern IBuffer* (*g_pGameBufferLookup)(int32_t index);

// game_end and room_goto_next for compiled code.
void game_end_direct(int argc, RValue** args);
void room_goto_next_direct();

void F_RoomGoto(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RoomGotoPrevious(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RoomGotoNext(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RoomPrevious(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RoomNext(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RoomRestart(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameEnd(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameRestart(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameLoad(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameSave(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameSaveBuffer(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameLoadBuffer(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_GameChange(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Sleep(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SchedulerResolutionSet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SchedulerResolutionGet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// The registrar of the family: 100 builtins in their fixed order.
void Run_AddBuiltins();
