#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_bomb)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);

// The tile is used as given; one outside the grid holds no bomb.
QTX_SCRIPT(tilesy_get_bomb) {
  V gx = arg(0), gy = arg(1);
  if (gx < 0 || gy < 0 || gx >= array_length(tile_map_kind2) || gy >= array_length(tile_map_kind2[gx]))
    return V(-4);
  if (tile_map_kind2[gx][gy] == V(TILE_BOMB)) return tile_map_object2[gx][gy];
  return V(-4);
}
