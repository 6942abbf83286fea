#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_step_lite)
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(accessible);

// After the mover was moved within the step: through a passage and
// re-tiled; on a new tile its neighbours are unjudged again.
QTX_SCRIPT(tilesy_movement_step_lite) {
  move_object_wrap_n_zones();
  movement_retile();
  if (gx != last_gx || gy != last_gy) {
    last_gx = gx;
    last_gy = gy;
    for (int d = 3; d >= 0; --d) accessible[d] = -1;
  }
  return V();
}
