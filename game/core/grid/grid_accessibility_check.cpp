#include "game/core/Grid.h"

QTX_SCRIPT_FILE(grid_accessibility_check)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

// The directions whose nearest target in line is reachable in a straight
// line: distances in increasing order, each open direction walked tile by
// tile through the passability script up to the target; a blocked
// direction stays closed for farther distances.
QTX_SCRIPT(grid_accessibility_check) {
  V gx = arg(0), gy = arg(1), table = arg(2), open = arg(3), distances = arg(4), passable = arg(5);
  V result = array();
  V last = 0;
  array_sort(distances, true);
  for (V i = 0; i < array_length(distances); ++i) {
    V v = distances[i];
    if (v <= last) continue;
    V pending = false;
    for (V d = 0; d < 4; ++d) {
      if (!open[d]) continue;
      if (!table[d][v]) {
        pending = true;
        continue;
      }
      V px = gx, py = gy;
      V dx = dir_to_dx[d], dy = dir_to_dy[d];
      V steps = (v - 1).Int();
      for (V s = 0; s < steps; ++s) {
        V x = px, y = py;
        grid_step_room(x, y, dx, dy, true, px, py);
        if (!script_execute(passable, px, py)) {
          open[d] = 0;
          break;
        }
      }
      if (open[d]) array_push(result, d);
    }
    if (array_length(result) > 0) return result;
    if (!pending) return result;
    last = v;
  }
  return result;
}
