#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_tile_allowing_shadows)
QTX_GLOBAL(tprop_noshadow);

// No layer of the tile holds a kind on which no shadow falls.
QTX_SCRIPT(is_tile_allowing_shadows) {
  return V(!explodible_layers(tprop_noshadow, grid_gx(arg(0)), grid_gy(arg(1)), 3));
}

QTX_SCRIPT(is_tile_allowing_shadows_unsafe) { return V(!explodible_layers(tprop_noshadow, arg(0), arg(1), 3)); }
