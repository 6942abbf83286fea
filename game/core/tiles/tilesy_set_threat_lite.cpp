#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_threat_lite)

// No bomb is told; the caller's own earlier mark is replaced.
QTX_SCRIPT(tilesy_set_threat_lite) {
  tile_mark_threat(grid_gx(arg(0)), grid_gy(arg(1)), arg(2), arg(3), true);
  return V();
}
