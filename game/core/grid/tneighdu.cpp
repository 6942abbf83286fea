#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneighdu)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT(tneighdu) {
  const V& pos = arg(0);
  const V& dir = arg(1);
  V gx, gy;
  grid_step_room(pos[0], pos[1], dir_to_dx[dir], dir_to_dy[dir], true, gx, gy);
  return array(gx, gy);
}
