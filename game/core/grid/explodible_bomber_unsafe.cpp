#include "game/core/Grid.h"

QTX_SCRIPT_FILE(explodible_bomber_unsafe)
QTX_GLOBAL(tprop_explode2player);

QTX_SCRIPT(explodible_bomber_unsafe) {
  return V(explodible_layers(tprop_explode2player, arg(0), arg(1), 3));
}
