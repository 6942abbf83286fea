#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_line_bomb)
QTX_GLOBAL(tprop_solid2linebomb);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

// The layers alone decide; whoever stands on the tile does not.
QTX_SCRIPT(accessible_line_bomb) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_solid(tprop_solid2linebomb, tile_map_kind0[tx][ty])) return V(false);
  if (tile_solid(tprop_solid2linebomb, tile_map_kind1[tx][ty])) return V(false);
  if (tile_solid(tprop_solid2linebomb, tile_map_kind2[tx][ty])) return V(false);
  return V(true);
}
