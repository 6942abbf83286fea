#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_seesaw_arc)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(z_scalar);
QTX_SELF(leave_trail);

// The seesaw's throw: a high arc over six tiles, drawn flatter.
QTX_SCRIPT(midair_launch_seesaw_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(false);
  z_scalar = 0.75;
  if (midair_is_light_normal_hop()) {
    midair_arc_speeds(d, 2.24, 4.55);
  } else if (midair_is_light()) {
    midair_arc_speeds(d, 2.78, 4.95);
  } else {
    midair_arc_speeds(d, 3.7, 6.2);
  }
  if (object_index == obj_item) leave_trail = 0;
  midair_arc_start(true);
  return V();
}
