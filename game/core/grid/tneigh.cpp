#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneigh)

QTX_SCRIPT(tneigh) {
  const V& pos = arg(0);
  V nx, ny;
  grid_step(pos[0], pos[1], arg(1), arg(2), false, nx, ny);
  return array(nx, ny);
}
