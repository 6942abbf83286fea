#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_spawn_clear)

QTX_SCRIPT(tilesy_spawn_clear) {
  V gx = arg(0), gy = arg(1);
  if (is_soft_on_spot(gx, gy)) tilesy_set_layer1(gx, gy, TILE_NONE);
  return V();
}
