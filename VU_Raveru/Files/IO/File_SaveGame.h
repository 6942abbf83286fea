// Game state save and load: the run state, then the sections of other
// subsystems (global variables, cameras, rooms with their instances,
// virtual keys) in a fixed order. Saving is immediate; a load is queued and
// carried out at the start of the next frame body. A load reads the whole
// state through once and checks every index, count and length in it
// before anything is applied: a damaged or foreign state is refused and
// the game goes on as it was.
#pragma once
#include <cstdint>

class IBuffer;

constexpr int32_t SAVEGAME_FORMAT = 854;

// Writes the whole state at the buffer's position.
void SaveGame_Write(IBuffer* buffer);
// Reads a state from the buffer's start; false (game as before) when it is
// refused.
bool SaveGame_Read(IBuffer* buffer);

// game_save: the state into a file of the save area.
bool SaveGame_SaveFile(const char* name);
// game_load: queues a load from a file (save area first).
bool SaveGame_LoadFile(const char* name);
// game_load_buffer: queues a load from the caller's buffer.
bool SaveGame_QueueBuffer(IBuffer* buffer);
// Per frame: performs the queued load. The result of the last load.
void SaveGame_Process();
bool SaveGame_LastLoadOk();
bool SaveGame_LoadQueued();
// Plugs SaveGame_Process into the frame body's queued-load step.
void SaveGame_InstallHooks();
