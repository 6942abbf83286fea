#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_item)
QTX_GLOBAL(tprop_solid2item);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_BUILTIN_VAR(id);

// An item may always stay on or come back to the tile it marks.
QTX_SCRIPT(accessible_item) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (explodible_layers(tprop_solid2item, tx, ty, 2)) return V(false);
  V k2 = tile_map_kind2[tx][ty];
  if (k2 == 514 && tile_map_object2[tx][ty] == id) return V(true);
  return V(!explodible_kind(tprop_solid2item, k2));
}
