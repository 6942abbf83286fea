#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_read_any_but)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(stage_width);
QTX_GLOBAL(stage_height);

// Whether a slot 0..31 other than the given one is live on the tile.
QTX_SCRIPT(bomber_grid_read_any_but) {
  V gx = clamp(arg(0), 0, stage_width), gy = clamp(arg(1), 0, stage_height), slot = arg(2);
  V cell = bomber_grid[gx][gy];
  for (V k = 0; k < 32; ++k) {
    if (k == slot) continue;
    if (bomber_stamp_live(cell[k])) return V(true);
  }
  return V(false);
}
