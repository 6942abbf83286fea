#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_is_part_of_border)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);

// A hard block from which at most three hard blocks lead, in one of the
// four directions, to a wrap tile. The walk stays inside the arena.
QTX_SCRIPT(tilesy_is_part_of_border) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  if (tile_map_kind1[gx][gy] != V(TILE_HARD)) return V(false);
  for (int d = 0; d < 4; ++d) {
    V dx = dir_to_dx[d], dy = dir_to_dy[d];
    V tx = gx, ty = gy;
    for (int step = 0; step < 3; ++step) {
      tx += dx;
      ty += dy;
      if (tx < 0 || ty < 0 || tx > active_map_w_minus_1 || ty > active_map_h_minus_1) break;
      if (tile_map_kind1[tx][ty] == V(TILE_HARD)) continue;
      if (tile_map_kind0[tx][ty] == V(TILE_WRAP) || tile_map_kind1[tx][ty] == V(TILE_WRAP) ||
          tile_map_kind2[tx][ty] == V(TILE_WRAP))
        return V(true);
      break;
    }
  }
  return V(false);
}
