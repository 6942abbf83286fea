#include "game/core/Grid.h"

QTX_SCRIPT_FILE(explodible_bomber)
QTX_GLOBAL(tprop_explode2player);

QTX_SCRIPT(explodible_bomber) {
  return V(explodible_layers(tprop_explode2player, grid_gx(arg(0)), grid_gy(arg(1)), 3));
}
