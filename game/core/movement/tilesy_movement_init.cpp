#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_init)
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(used_dir);
QTX_SELF(collided_tile);
QTX_SELF(accessible);
QTX_SELF(grid_x);
QTX_SELF(grid_y);

// The mover record of a grid mover, before its first movement step.
QTX_SCRIPT(tilesy_movement_init) {
  z = 0;
  z_scalar = 1.0;
  used_dir = array(0, 0, 0, 0);
  collided_tile = array(-1, -1);
  accessible = array(0, 0, 0, 0);
  grid_x = 0;
  grid_y = 0;
  return V();
}
