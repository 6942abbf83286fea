#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_threat_unsafe)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(bomb_chain_fuse);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(object_index);

// A whole tile inside the grid, as the caller guarantees; only a live bomb
// object is told, and its expectation holds for 5 passes.
QTX_SCRIPT(tilesy_set_threat_unsafe) {
  const V& gx = arg(0);
  const V& gy = arg(1);
  const V& time = arg(2);
  if (tile_map_kind2[gx][gy] == V(TILE_BOMB)) {
    V b = tile_map_object2[gx][gy];
    V bomb = false;
    if (b != id && instance_exists(b)) {
      QTX_WITH(b) bomb = V(object_index == obj_bomb);
    }
    if (bomb) tile_notify_bomb(b, time + bomb_chain_fuse, 5);
  }
  tile_mark_threat(gx, gy, time, arg(3), false);
  return V();
}
