#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_lighting_orb)

// The orb goes everywhere; the tile is fixed as for every mover.
QTX_SCRIPT(accessible_lighting_orb) {
  grid_gx(arg(0));
  grid_gy(arg(1));
  return V(true);
}
