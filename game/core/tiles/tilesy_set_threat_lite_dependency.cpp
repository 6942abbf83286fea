#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_threat_lite_dependency)
QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(tile_map_danger_dir);

// Tile (gx, gy) takes over the threat of the source tile when it is sooner.
QTX_SCRIPT(tilesy_set_threat_lite_dependency) {
  const V& gx = arg(0);
  const V& gy = arg(1);
  const V& sx = arg(2);
  const V& sy = arg(3);
  V s = tile_map_danger[sx][sy];
  V t = tile_map_danger[gx][gy];
  if (s > 0 && (t == 0 || s < t)) tilesy_set_threat_lite(gx, gy, s, tile_map_danger_dir[sx][sy]);
  return V();
}
