#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_spring_arc)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(z);
QTX_SELF(z_scalar);
QTX_SELF(leave_trail);

// A spring tile's throw: four tiles from one pixel up, drawn flatter.
QTX_SCRIPT(midair_launch_spring_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(false);
  z_scalar = 0.75;
  z = 1;
  if (midair_is_light_normal_hop()) {
    midair_arc_speeds(d, 1.36, 5);
  } else if (midair_is_light()) {
    midair_arc_speeds(d, 2.05, 5);
  } else {
    midair_arc_speeds(d, 2, 7.5);
  }
  if (object_index == obj_item) leave_trail = 0;
  midair_arc_start(true);
  return V();
}
