#include "game/core/Grid.h"

QTX_SCRIPT_FILE(explodible_item)
QTX_GLOBAL(tprop_explode2item);

QTX_SCRIPT(explodible_item) {
  return V(explodible_layers(tprop_explode2item, grid_gx(arg(0)), grid_gy(arg(1)), 3));
}
