#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_is_near_wrap_passage)
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);

// Within four tiles of the room's edge; the tile is taken as given.
QTX_SCRIPT(tilesy_is_near_wrap_passage) {
  const V& x = arg(0);
  const V& y = arg(1);
  V w = round(room_width / 16), h = round(room_height / 16);
  return V(x < 4 || y < 4 || x >= w - 4 || y >= h - 4);
}
