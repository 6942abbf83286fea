#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_assure_no_solid)
QTX_GLOBAL(tile_map_kind1);

// No fixed hard block on the tile, neither in layer 1 nor as the hard-block
// marker of the "SolidSoft" layer.
QTX_SCRIPT(tilesy_assure_no_solid) {
  V gx = arg(0), gy = arg(1);
  if (tile_map_kind1[gx][gy] == V(TILE_HARD)) tilesy_set_layer1(gx, gy, TILE_NONE);
  V o = collision_point(gx * 16 + 5, gy * 16 + 5, obj_md_no_solid, false, true);
  if (instance_exists(o)) instance_destroy(o);
  return V();
}
