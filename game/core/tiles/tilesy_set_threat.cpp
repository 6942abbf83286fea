#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_threat)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(bomb_chain_fuse);

QTX_SCRIPT(tilesy_set_threat) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  const V& time = arg(2);
  if (tile_map_kind2[gx][gy] == V(TILE_BOMB)) tile_notify_bomb(tilesy_get_bomb(gx, gy), time + bomb_chain_fuse, 4);
  tile_mark_threat(gx, gy, time, arg(3), false);
  return V();
}
