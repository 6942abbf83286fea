#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_custom_arc)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(midair_force_end);
QTX_SELF(midair_1tile_hop);
QTX_SELF(midair_ignore_low_gravity);
QTX_SELF(midair_peak_z);
QTX_SELF(midair_pr_light);
QTX_SELF(leave_trail);

// A flight from height argument0 with given speeds: argument1..3 for an
// object that is not light, argument4..6 for a light one. The speeds are
// set again after the launch hook, so the flight keeps them.
QTX_SCRIPT(midair_launch_custom_arc) {
  V xsv = array(arg(1), arg(4)), ysv = array(arg(2), arg(5)), zsv = array(arg(3), arg(6));
  V z0 = arg(0);
  midair_force_end = -1;
  midair_1tile_hop = false;
  midair_ignore_low_gravity = false;
  midair_peak_z = 1;
  V i = midair_pr_light ? 1 : 0;
  xs = xsv[i];
  ys = ysv[i];
  zs = zsv[i];
  z = z0;
  if (object_index == obj_item) leave_trail = 0;
  midair_arc_start(false);
  i = midair_pr_light ? 1 : 0;
  xs = xsv[i];
  ys = ysv[i];
  zs = zsv[i];
  return V();
}
