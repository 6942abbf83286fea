// Room contents at run time: the CRoom members that create instances in the
// current room, move them between its active and deactivated lists at the
// end of the frame, remove destroyed ones and tear the room down (declared
// with CRoom in Room_Table.h, defined in Room_Contents.cpp).
#pragma once
#include <cstdint>

class CInstance;

// Removed at once above this many destroyed instances: the collision trees
// are dropped and rebuilt once.
constexpr int32_t ROOM_DESTROYED_REBUILD_LIMIT = 250;

// Takes an instance out of its object's lists (the previous object's too
// while an object change waits), its collision tree and every room list.
void Room_RemoveFromRoom(CInstance* instance);
