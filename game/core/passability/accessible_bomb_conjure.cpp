#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb_conjure)
QTX_GLOBAL(tprop_solid2bombconjure);

// A tile a bomb may be conjured on: no layer refuses it and nothing there
// would set it off.
QTX_SCRIPT(accessible_bomb_conjure) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (explodible_layers(tprop_solid2bombconjure, tx, ty, 3)) return V(false);
  return V(!explodible_bomb(tx, ty));
}
