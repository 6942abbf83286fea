#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_read)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(stage_width);
QTX_GLOBAL(stage_height);

QTX_SCRIPT(bomber_grid_read) {
  V gx = clamp(arg(0), 0, stage_width), gy = clamp(arg(1), 0, stage_height);
  return V(bomber_stamp_live(bomber_grid[gx][gy][arg(2)]));
}
