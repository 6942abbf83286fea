#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_render)
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_dir1);
QTX_GLOBAL(layer_soft_tilemap);
QTX_GLOBAL(layer_soft_tile);

// The Soft cell of a tile from its block kind. Only zones 0 to 7 can have
// a Soft layer, and a zone without one draws nothing; a soft block whose
// zone has no variants is drawn empty.
QTX_SCRIPT(tilesy_soft_render) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V zone = tile_map_zone[gx][gy];
  if (zone < 0 || zone >= 8) return V();
  V t = layer_soft_tilemap[zone];
  if (t == -1) return V();
  V k = tile_map_kind1[gx][gy];
  if (k == V(TILE_SOFT) || k == V(TILE_SOFT_38) || k == V(TILE_SOFT_44)) {
    V variants = layer_soft_tile[zone][0];
    V n = array_length(variants);
    if (n == 0) {
      tilemap_set(t, 0, gx, gy);
      return V();
    }
    if (tile_map_dir1[gx][gy] == -1) tile_map_dir1[gx][gy] = irandom_range(0, n - 1);
    V d = tile_map_dir1[gx][gy];
    tilemap_set(t, variants[d % n], gx, gy);
  } else if (k == V(TILE_SOFT_DOUBLE)) {
    tilemap_set(t, layer_soft_tile[zone][1], gx, gy);
  } else if (k == V(TILE_PRESSURE_BLOCK) || k == V(TILE_HARD_RANDOM)) {
    tilemap_set(t, layer_soft_tile[zone][2], gx, gy);
  } else {
    tilemap_set(t, 0, gx, gy);
  }
  return V();
}
