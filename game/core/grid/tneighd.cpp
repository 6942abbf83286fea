#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tneighd)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT(tneighd) {
  const V& pos = arg(0);
  V d = grid_direction(arg(1));
  V nx, ny;
  grid_step(pos[0], pos[1], dir_to_dx[d], dir_to_dy[d], false, nx, ny);
  return array(nx, ny);
}

QTX_SCRIPT(tneighd_samezone) {
  const V& pos = arg(0);
  V d = grid_direction(arg(1));
  V nx, ny;
  if (!grid_step(pos[0], pos[1], dir_to_dx[d], dir_to_dy[d], true, nx, ny)) return array(0, 0);
  return array(nx, ny);
}

QTX_SCRIPT(tneighd_modify) {
  const V& pos = arg(0);
  V d = grid_direction(arg(1));
  V nx, ny;
  grid_step(pos[0], pos[1], dir_to_dx[d], dir_to_dy[d], false, nx, ny);
  array_set(pos, 0, nx);
  array_set(pos, 1, ny);
  return V();
}
