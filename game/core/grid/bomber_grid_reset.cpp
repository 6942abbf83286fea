#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_reset)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(bomber_grid_any);

// Clears the slot; the tile's any-stamp goes too when no other slot is live.
QTX_SCRIPT(bomber_grid_reset) {
  V gx = arg(0), gy = arg(1), slot = arg(2);
  bomber_grid[gx][gy][slot] = -9;
  for (V k = 0; k < 32; ++k) {
    if (k == slot) continue;
    if (bomber_grid_read(gx, gy, k)) return V();
  }
  bomber_grid_any[gx][gy] = -9;
  return V();
}
