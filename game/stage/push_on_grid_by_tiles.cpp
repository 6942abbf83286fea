#include "game/stage/Stage.h"

// The region mover's call on an update-queue member: carried by whole
// tiles while it stands on the grid.
QTX_SCRIPT_FILE(push_on_grid_by_tiles)
QTX_SELF(on_grid);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_SCRIPT(push_on_grid_by_tiles) {
  V dx = arg(0), dy = arg(1);
  if (on_grid) {
    x += dx * 16;
    y += dy * 16;
    gx += dx;
    gy += dy;
  }
  return V();
}
