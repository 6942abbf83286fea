#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneighu)

QTX_SCRIPT(tneighu) {
  const V& pos = arg(0);
  V gx, gy;
  grid_step_room(pos[0], pos[1], arg(1), arg(2), true, gx, gy);
  return array(gx, gy);
}
