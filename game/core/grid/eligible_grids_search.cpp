#include "game/core/Grid.h"

QTX_SCRIPT_FILE(eligible_grids_search)
QTX_SELF(gx);
QTX_SELF(gy);

// The instances of target in the row or column of (rgx, rgy), not on it:
// per direction the distances at which they stand, which directions hold
// any, and every distance in visiting order.
QTX_SCRIPT(eligible_grids_search) {
  V rgx = arg(0), rgy = arg(1), target = arg(2);
  V table = array(array(), array(), array(), array());
  V open = array(0.0, 0.0, 0.0, 0.0);
  V distances = array();
  QTX_WITH(target) {
    if (is_undefined(gx)) continue;
    if (is_undefined(gy)) continue;
    V dx = rgx - gx, dy = rgy - gy;
    if ((dx == 0) == (dy == 0)) continue;
    V d = sign(abs(dx)) * (sign(dx) + 2) + sign(abs(dy)) * (sign(dy) + 1);
    open[d] = 1.0;
    V dist = max(abs(dx), abs(dy));
    array_push(distances, dist);
    table[d][dist] = 1.0;
  }
  return array(table, open, distances);
}
