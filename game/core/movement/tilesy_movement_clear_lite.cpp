#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_clear_lite)
QTX_GLOBAL(debugging);
QTX_SELF(player);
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

// Opens a movement step with passability predicate argument0 without
// judging any neighbour: they are marked unjudged (-1) until a move needs
// them. A tile in row or column 0 is raised to 1.
QTX_SCRIPT(tilesy_movement_clear_lite) {
  if (gx < 1 || gy < 1) {
    if (debugging) show_message("?????????\n" + string(player) + "\n" + string(gx) + "\n" + string(gy));
    gx = max(1, gx);
    gy = max(1, gy);
  }
  accessible_script = arg(0);
  for (int d = 3; d >= 0; --d) used_dir[d] = 0;
  for (int d = 3; d >= 0; --d) accessible[d] = -1;
  og_gx = gx;
  og_gy = gy;
  last_gx = gx;
  last_gy = gy;
  grid_x = 16 * gx;
  grid_y = 16 * gy;
  collided_tile[1] = -1;
  collided_tile[0] = -1;
  return V();
}
