#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_margin)
QTX_GLOBAL(tile_map_kind0);

QTX_SCRIPT(tilesy_get_margin) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  return tile_map_kind0[gx][gy] == V(TILE_CONVEYOR) ? V(0.75) : V(0.1);
}
