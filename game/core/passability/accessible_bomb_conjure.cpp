#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb_conjure)
QTX_GLOBAL(tprop_solid2bombconjure);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

// A tile a bomb may be conjured on: no layer refuses it and nothing there
// would set it off.
QTX_SCRIPT(accessible_bomb_conjure) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_solid(tprop_solid2bombconjure, tile_map_kind0[tx][ty])) return V(false);
  if (tile_solid(tprop_solid2bombconjure, tile_map_kind1[tx][ty])) return V(false);
  if (tile_solid(tprop_solid2bombconjure, tile_map_kind2[tx][ty])) return V(false);
  return V(!explodible_bomb(tx, ty));
}
