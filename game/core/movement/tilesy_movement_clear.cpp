#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_clear)
QTX_GLOBAL(stage_width);
QTX_GLOBAL(stage_height);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(og_gx);
QTX_SELF(og_gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(grid_x);
QTX_SELF(grid_y);
QTX_SELF(accessible_script);
QTX_SELF(accessible);
QTX_SELF(used_dir);
QTX_SELF(collided_tile);

// Opens a movement step with passability predicate argument0: the tile off
// the outer ring, the four neighbours judged (left, up, right, down), the
// spent speeds and the collision forgotten.
QTX_SCRIPT(tilesy_movement_clear) {
  gx = clamp(gx, 1, stage_width - 1);
  gy = clamp(gy, 1, stage_height - 1);
  accessible_script = arg(0);
  for (int d = 3; d >= 0; --d) used_dir[d] = 0;
  const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  for (int d = 3; d >= 0; --d) {
    V n = tneighu(array(gx, gy), steps[d][0], steps[d][1]);
    accessible[d] = script_execute(accessible_script, n[0], n[1]);
  }
  og_gx = gx;
  og_gy = gy;
  last_gx = gx;
  last_gy = gy;
  grid_x = gx * 16;
  grid_y = gy * 16;
  collided_tile[0] = -1;
  collided_tile[1] = -1;
  return V();
}
