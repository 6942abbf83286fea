// The room lifecycle driver: game start, end and restart, entering and
// leaving rooms, and the instances that persist from one room to the next.
#pragma once
#include <cstdint>

class CInstance;
class CRoom;

// Instance events the driver performs (type, number).
constexpr int32_t EVENT_PRE_CREATE = 14;
constexpr int32_t EVENT_CREATE = 0;
constexpr int32_t EVENT_OTHER = 7;
constexpr int32_t EVENT_OTHER_GAME_START = 2;
constexpr int32_t EVENT_OTHER_GAME_END = 3;
constexpr int32_t EVENT_OTHER_ROOM_START = 4;
constexpr int32_t EVENT_OTHER_ROOM_END = 5;

extern CRoom* g_pCurrentRoom;
extern int32_t g_CurrentRoom;  // index of the current room
extern bool g_fRoomStarted;

// Starts the game when it is not running, then prepares frame timing.
void Run_Start();
// The game's start sequence; false when an extension's initialisation failed.
bool Run_StartGame(bool restart);
// Ends the game (restart or final end).
void Run_EndGame();
// Run-state values at game preparation.
void Run_ResetGameState();

void StartRoom(int32_t index, bool gameStarting);
void EndRoom(bool gameEnding);
void SwitchRoom(int32_t index);

void Run_KeepPersistentInstance(CInstance* instance);
void Run_CollectPersistentInstances();
void Run_PlacePersistentInstances();
void Run_FreePersistentInstances();
// Kept instances, between EndRoom and the next StartRoom.
int32_t Run_PersistentCount();
CInstance* Run_PersistentInstance(int32_t i);

void Run_SetCurrentRoom(CRoom* room);
void Run_FreeRoomCopies();
// The run-time copy of a room index, or null.
CRoom* Run_GetRoomCopy(int32_t index);
// Puts a copy into the slot of a room index (the array grows to hold it);
// a copy that was there is the caller's.
void Run_SetRoomCopy(int32_t index, CRoom* room);

// Instances awaiting deferred processing: queued by the instance runtime,
// processed (the room's deferred destroys) after each event pass.
void Run_DeferInstance(CInstance* instance);
void Run_ProcessDeferredInstances();
// Drops an instance from the deferred set (instance free and unlink).
void Run_ForgetDeferred(CInstance* instance);
