#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_line_bomb)
QTX_GLOBAL(tprop_solid2linebomb);

// The layers alone decide; whoever stands on the tile does not.
QTX_SCRIPT(accessible_line_bomb) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  return V(!explodible_layers(tprop_solid2linebomb, tx, ty, 3));
}
