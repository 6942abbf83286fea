#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneighau)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT(tneighau) {
  V pos = arg(0);
  const V& dir = arg(1);
  V gx, gy;
  grid_step_room(pos[0], pos[1], dir_to_dx[dir], dir_to_dy[dir], false, gx, gy);
  grid_block_rule(pos, dir, gx, gy);
  pos[0] = gx;
  pos[1] = gy;
  return pos;
}
