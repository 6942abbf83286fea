#include "game/core/Easing.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_snap_to_other_axis)
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(grid_x);
QTX_SELF(grid_y);

// Pulls the mover by up to argument1 (at most 8) pixels towards the centre
// line across its direction of travel argument0.
QTX_SCRIPT(tilesy_movement_snap_to_other_axis) {
  V d = clamp(round(arg(0)), 0, 3);
  V s = clamp(arg(1), 0, 8);
  if (d % 2 > 0.5)
    y = approach(y, grid_y, s);
  else
    x = approach(x, grid_x, s);
  return V();
}
