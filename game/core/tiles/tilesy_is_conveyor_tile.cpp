#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_is_conveyor_tile)
QTX_GLOBAL(tile_map_kind0);

QTX_SCRIPT(tilesy_is_conveyor_tile) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V k = tile_map_kind0[gx][gy];
  return V(k == V(TILE_CONVEYOR) || k == V(TILE_CONVEYOR_2));
}
