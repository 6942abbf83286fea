#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_tile_allowing_shadows)
QTX_GLOBAL(tprop_noshadow);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

namespace {
// No layer of the tile holds a kind on which no shadow falls.
V shadows(const V& tx, const V& ty) {
  if (tile_solid(tprop_noshadow, tile_map_kind0[tx][ty])) return V(false);
  if (tile_solid(tprop_noshadow, tile_map_kind1[tx][ty])) return V(false);
  if (tile_solid(tprop_noshadow, tile_map_kind2[tx][ty])) return V(false);
  return V(true);
}
}  // namespace

QTX_SCRIPT(is_tile_allowing_shadows) { return shadows(grid_gx(arg(0)), grid_gy(arg(1))); }

QTX_SCRIPT(is_tile_allowing_shadows_unsafe) { return shadows(arg(0), arg(1)); }
