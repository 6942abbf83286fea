#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(move_revenge_boundary)
QTX_GLOBAL(revenge_border_d);
QTX_GLOBAL(revenge_border_r);
QTX_GLOBAL(revenge_border_u);
QTX_GLOBAL(revenge_border_l);
QTX_SELF(v1);
QTX_SELF(v2);
QTX_SELF(boundary);
QTX_SELF(time);

// Starts moving side argument0 of the revenge border to argument1 pixels
// over argument2 steps: one mover object per call.
QTX_SCRIPT(move_revenge_boundary) {
  const V sides[4] = {revenge_border_d, revenge_border_r, revenge_border_u, revenge_border_l};
  QTX_WITH(instance_create_depth(0, 0, 0, obj_revenge_mover)) {
    for (int side = 0; side < 4; ++side)
      if (arg(0) == side) v1 = sides[side];
    boundary = arg(0);
    v2 = arg(1);
    time = arg(2);
  }
  return V();
}
