#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_read_any_no_overlap)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(bomber_grid_any);

// Whether some slot is live on (gx, gy) and not on (gx2, gy2).
QTX_SCRIPT(bomber_grid_read_any_no_overlap) {
  V gx = arg(0), gy = arg(1), gx2 = arg(2), gy2 = arg(3);
  if (!bomber_stamp_live(bomber_grid_any[gx][gy])) return V(false);
  V here = bomber_grid[gx][gy], there = bomber_grid[gx2][gy2];
  for (V k = 0; k < 32; ++k) {
    if (bomber_stamp_live(here[k]) && !bomber_stamp_live(there[k])) return V(true);
  }
  return V(false);
}
