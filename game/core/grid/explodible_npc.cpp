#include "game/core/Grid.h"

QTX_SCRIPT_FILE(explodible_npc)
QTX_GLOBAL(tprop_explode2npc);

QTX_SCRIPT(explodible_npc) {
  return V(explodible_layers(tprop_explode2npc, grid_gx(arg(0)), grid_gy(arg(1)), 3));
}
