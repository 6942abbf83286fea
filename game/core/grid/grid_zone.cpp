#include "game/core/Grid.h"

QTX_GLOBAL(tile_map_zone);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);

V grid_cell_or(const V& grid, const V& gx, const V& gy, const V& fallback) {
  if (gx < 0 || !(gx < array_length(grid))) return fallback;
  V column = grid[gx];
  if (gy < 0 || !(gy < array_length(column))) return fallback;
  return column[gy];
}

void grid_zone_tile(const V& x, const V& y, V& gx, V& gy) {
  gx = round(clamp(x, 0, room_width - 16) / 16);
  gy = round(clamp(y, 0, room_height - 16) / 16);
}

// The zone map covers the active arena, the room may be larger: a tile
// beyond it is static ground.
V grid_zone(const V& gx, const V& gy) { return grid_cell_or(tile_map_zone, gx, gy, 0); }
