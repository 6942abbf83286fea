#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_layer0)

QTX_SCRIPT(tilesy_set_layer0) {
  tile_write_layer_kind(0, arg(0), arg(1), arg(2));
  return V();
}
