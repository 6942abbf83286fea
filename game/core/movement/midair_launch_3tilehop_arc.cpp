#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_3tilehop_arc)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(z);
QTX_SELF(leave_trail);

// A hop of three tiles: kicked bombs meeting an obstacle, lobs, trapdoors.
QTX_SCRIPT(midair_launch_3tilehop_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(false);
  if (midair_is_light_normal_hop()) {
    midair_arc_speeds(d, 1.6, 3.14);
  } else if (midair_is_light()) {
    midair_arc_speeds(d, 2.22, 3.79);
  } else if (object_index == obj_item) {
    midair_arc_speeds(d, 4, 2.5);
    z = 2;
    leave_trail = 2;
  } else {
    midair_arc_speeds(d, 2.28, 4.95);
  }
  midair_arc_start(true);
  return V();
}
