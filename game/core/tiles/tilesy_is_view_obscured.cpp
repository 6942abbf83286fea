#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_is_view_obscured)
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(tilesy_is_view_obscured) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V k = tile_map_kind1[gx][gy];
  return V(k == V(TILE_PIPE) || k == V(TILE_GRASS));
}
