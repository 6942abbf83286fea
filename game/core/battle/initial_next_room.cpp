#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Rooms.h"

// Out of the loading screens: to the first front-end room, or for the
// local multi-instance online test to the online lobby.
QTX_SCRIPT_FILE(initial_next_room)
QTX_GLOBAL(online_multi_debug);

QTX_SCRIPT(initial_next_room) {
  if (online_multi_debug) {
    QTX_WITH(obj_global) event_user(0);
    room_goto(rm_online_lobby);
    return V();
  }
  room_goto(rm_pretitle);
  return V();
}
