#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

QTX_SCRIPT(tilesy_set) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  tilesy_reset(gx, gy);
  tile_map_kind0[gx][gy] = arg(2);
  tile_map_kind1[gx][gy] = arg(3);
  tile_map_kind2[gx][gy] = arg(4);
  tile_refresh_pathfinding(gx, gy);
  return V();
}
