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
#include "VU_Raveru/Files/Function/Function_Table.h"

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

BUILTIN(F_RoomGoto);
BUILTIN(F_RoomGotoPrevious);
BUILTIN(F_RoomGotoNext);
BUILTIN(F_RoomPrevious);
BUILTIN(F_RoomNext);
BUILTIN(F_RoomRestart);
BUILTIN(F_GameEnd);
BUILTIN(F_GameRestart);
BUILTIN(F_GameLoad);
BUILTIN(F_GameSave);
BUILTIN(F_GameSaveBuffer);
BUILTIN(F_GameLoadBuffer);
BUILTIN(F_GameChange);
BUILTIN(F_Sleep);
BUILTIN(F_SchedulerResolutionSet);
BUILTIN(F_SchedulerResolutionGet);

// The registrar of the family: 100 builtins in their fixed order.
void Run_AddBuiltins();
