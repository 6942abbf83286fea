#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_layer1)

QTX_SCRIPT(tilesy_set_layer1) {
  tile_write_layer_kind(1, arg(0), arg(1), arg(2));
  return V();
}
