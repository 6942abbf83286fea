#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_layer2_ex)

QTX_SCRIPT(tilesy_set_layer2_ex) {
  tile_write_layer(2, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
  return V();
}
