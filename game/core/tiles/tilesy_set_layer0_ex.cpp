#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_layer0_ex)

QTX_SCRIPT(tilesy_set_layer0_ex) {
  tile_write_layer(0, arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
  return V();
}
