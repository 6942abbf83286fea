#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_1tilehop_arc)
QTX_GLOBAL(low_gravity_mode);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(leave_trail);

// A hop of one tile: bounces, knocks and throws that move an object on by
// one tile. A flying bomb records the new course as its action 3.
QTX_SCRIPT(midair_launch_1tilehop_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(true);
  const bool item = object_index == obj_item;
  if (midair_is_light_normal_hop()) {
    midair_arc_speeds(d, 0.8, 2);
    if (item) leave_trail = 0;
  } else if (midair_is_light()) {
    midair_arc_speeds(d, 1.6, 2);
  } else if (low_gravity_mode) {
    midair_arc_speeds(d, 0.8, 2);
    if (item) leave_trail = 0;
  } else if (item) {
    midair_arc_speeds(d, 2.75, 0.25);
    z = 1;
    leave_trail = 2;
  } else {
    midair_arc_speeds(d, 2.2, 1.5);
  }
  if (!midair_arc_start(true) && midair_is_bomb()) bomb_register_action(array(3, xs, ys, zs));
  return V();
}
