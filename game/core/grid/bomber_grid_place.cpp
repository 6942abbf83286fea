#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_place)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(bomber_grid_any);
QTX_GLOBAL(current_frame);

QTX_SCRIPT(bomber_grid_place) {
  V gx = arg(0), gy = arg(1), slot = arg(2);
  bomber_grid[gx][gy][slot] = current_frame;
  bomber_grid_any[gx][gy] = current_frame;
  return V();
}
