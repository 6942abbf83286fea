#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_render_blownup)
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(layer_soft);

// Frame f of a soft block's blow-up: tiles 2 to 7, or 10 to 15 for a double
// soft block. Only zones 0 to 7 can have a Soft layer.
QTX_SCRIPT(tilesy_soft_render_blownup) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V f = clamp(round(arg(2)), 0, 5);
  V zone = tile_map_zone[gx][gy];
  if (zone < 0 || zone >= 8) return V();
  if (!layer_exists(layer_soft[zone])) return V();
  V t = layer_tilemap_get_id(layer_soft[zone]);
  if (tile_map_kind1[gx][gy] == V(TILE_SOFT_DOUBLE))
    tilemap_set(t, 10 + f, gx, gy);
  else
    tilemap_set(t, 2 + f, gx, gy);
  return V();
}
