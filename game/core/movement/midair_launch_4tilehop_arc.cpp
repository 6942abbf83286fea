#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_4tilehop_arc)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(z);
QTX_SELF(leave_trail);

// A hop of four tiles: the three-tile arc a third faster across.
QTX_SCRIPT(midair_launch_4tilehop_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(false);
  if (midair_is_light_normal_hop()) {
    midair_arc_speeds(d, 1.6, 3.14);
  } else if (midair_is_light()) {
    midair_arc_speeds(d, 2.22, 3.79);
  } else if (object_index == obj_item) {
    midair_arc_speeds(d, 4.5, 3);
    z = 1;
    leave_trail = 2;
  } else {
    midair_arc_speeds(d, 2.28, 4.95);
  }
  xs = xs * 1.3333333333333333;
  ys = ys * 1.3333333333333333;
  midair_arc_start(true);
  return V();
}
