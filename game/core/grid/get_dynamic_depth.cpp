#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_dynamic_depth)
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(zone_base_dynamic_depth);
QTX_BUILTIN_VAR(depth);
static const qtx::SelfVar whole_depth("__depth");

// The caller's drawing depth from its y and the base of its tile's zone;
// its whole-number form is kept in __depth and returned.
QTX_SCRIPT(get_dynamic_depth) {
  V x = arg(0), y = arg(1);
  V gx = grid_gx(x / 16.0), gy = grid_gy(y / 16.0);
  V zone = tile_map_zone[gx][gy];
  V base = zone_base_dynamic_depth[zone];
  depth = base + -8 - y;
  whole_depth = round(depth);
  return whole_depth;
}
