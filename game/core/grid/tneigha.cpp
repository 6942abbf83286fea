#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneigha)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT(tneigha) {
  V pos = arg(0);
  V dir = grid_direction(arg(1));
  V gx, gy;
  grid_step(pos[0], pos[1], dir_to_dx[dir], dir_to_dy[dir], false, gx, gy);
  grid_block_rule(pos, dir, gx, gy);
  pos[0] = gx;
  pos[1] = gy;
  return pos;
}
