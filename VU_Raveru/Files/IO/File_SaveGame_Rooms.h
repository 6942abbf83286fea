// The rooms of a saved game: the room count, the next instance and tile
// ids, and for every room whether it has a run-time copy, then the copy:
// its settings, views and instances (built-in state, path and timeline
// state, own variables in the buffer form of values).
#pragma once
#include <cstdint>

class IBuffer;

bool SaveGame_SaveRooms(IBuffer* buffer);
// Reads the section and changes nothing; false when a count, an index or
// an id in it is out of range or the data ends early. currentRoom is the
// saved current room index, whose copy must be there.
bool SaveGame_CheckRooms(IBuffer* buffer, int32_t currentRoom);
// Replaces every room copy by the saved ones and makes the copy of
// currentRoom the current room. Only after SaveGame_CheckRooms passed on
// the same data.
bool SaveGame_LoadRooms(IBuffer* buffer, int32_t currentRoom);
