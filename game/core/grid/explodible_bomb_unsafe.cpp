#include "game/core/Grid.h"

QTX_SCRIPT_FILE(explodible_bomb_unsafe)
QTX_GLOBAL(tprop_explode2bomb);

QTX_SCRIPT(explodible_bomb_unsafe) {
  return V(explodible_layers(tprop_explode2bomb, arg(0), arg(1), 3));
}
