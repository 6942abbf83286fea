#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_prevent_soft)

// No designer soft block on the tile: neither a marker nor a "SolidSoft"
// cell that would become one.
QTX_SCRIPT(tilesy_prevent_soft) {
  V gx = arg(0), gy = arg(1);
  V inst = collision_point(gx * 16 + 8, gy * 16 + 8, obj_md_soft_block, false, true);
  if (instance_exists(inst)) {
    QTX_WITH(inst) instance_destroy();
  }
  if (layer_exists("SolidSoft")) {
    if (tilemap_get(layer_tilemap_get_id("SolidSoft"), gx, gy) == 2)
      tilemap_set(layer_tilemap_get_id("SolidSoft"), 0, gx, gy);
  }
  return V();
}
