#include "game/core/Grid.h"

QTX_SCRIPT_FILE(bomber_grid_move_region)
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(bomber_grid_any);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);

// Moves the stamps of the tiles [x1, x2) x [y1, y2) of the arena by
// (dx, dy): the whole source is saved and cleared first, so overlapping
// rectangles move correctly; destination stamps are overwritten.
QTX_SCRIPT(bomber_grid_move_region) {
  V x1 = arg(0), y1 = arg(1), x2 = arg(2), y2 = arg(3), dx = arg(4), dy = arg(5);
  V w = active_map_w, h = active_map_h;
  V ax = clamp(x1, 0, w), ay = clamp(y1, 0, h), bx = clamp(x2, 0, w), by = clamp(y2, 0, h);
  V saved = array(), saved_any = array();
  for (V i = ax; i < bx; ++i) {
    for (V j = ay; j < by; ++j) {
      for (V k = 0; k < 32; ++k) {
        saved[i - ax][j - ay][k] = bomber_grid[i][j][k];
        bomber_grid[i][j][k] = -9;
      }
      saved_any[i - ax][j - ay] = bomber_grid_any[i][j];
      bomber_grid_any[i][j] = -9;
    }
  }
  V cx = clamp(ax + dx, 0, w), cy = clamp(ay + dy, 0, h), ex = clamp(bx + dx, 0, w), ey = clamp(by + dy, 0, h);
  for (V i = cx; i < ex; ++i) {
    for (V j = cy; j < ey; ++j) {
      for (V k = 0; k < 32; ++k) bomber_grid[i][j][k] = saved[i - cx][j - cy][k];
      bomber_grid_any[i][j] = saved_any[i - cx][j - cy];
    }
  }
  return V();
}
