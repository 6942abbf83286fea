// The start-up's lists of what plugs into the lower layers: the builtin
// families in registration order under the labels they announce, the chunk
// owners of the data-file reader, and the game's preparation after the
// link-up. The lower layers keep the mechanisms (Function_Table,
// Code_Load).
#pragma once
#include <cstddef>

struct BuiltinFamily;

// Hands the builtin table the families; the first walk of the data file
// registers them (InitQTXFunctions).
void Runner_SetBuiltinFamilies();
// The families in registration order.
const BuiltinFamily* Runner_BuiltinFamilies(size_t* count);
// Runs the registrars of the family announced as label ("DS.."), for tests
// and tools that want one family alone; false when no family has it.
bool Runner_AddBuiltinFamily(const char* label);

// Registers the chunk loader of every subsystem that has one.
void Runner_RegisterChunkOwners();

// The game's preparation after the link-up: audio, the gamepad library,
// the game state, scripts and timelines. False (after a message box) when
// the scripts or the timelines cannot be prepared.
bool PrepareGame();
