#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_step)
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(accessible_script);
QTX_SELF(accessible);

// After a move within the movement step: through a passage, re-tiled, and
// on a new tile its four neighbours judged (up, right, down, left).
QTX_SCRIPT(tilesy_movement_step) {
  move_object_wrap_n_zones();
  movement_retile();
  if (gx == last_gx && gy == last_gy) return V();
  last_gx = gx;
  last_gy = gy;
  V predicate = accessible_script;
  const int order[4] = {2, 1, 0, 3};
  const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (int d : order) {
    V n = tneighu(array(gx, gy), steps[d][0], steps[d][1]);
    accessible[d] = script_execute(predicate, n[0], n[1]);
  }
  return V();
}
