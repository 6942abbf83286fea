#include "game/bombs/Bombs.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_launch_juggle_arc)
QTX_SELF(midair_juggle);
QTX_SELF(midair_mode);
QTX_SELF(pr_crumble);

// The juggle glove's arc; a blocked touchdown of a juggled object takes it
// again. A crumble bomb that starts to fly goes higher.
QTX_SCRIPT(midair_launch_juggle_arc) {
  V d = midair_arc_dir(arg(0));
  midair_arc_open(false);
  midair_juggle = true;
  if (midair_is_bomb() && pr_crumble && !midair_mode) {
    midair_arc_speeds(d, 2.04, 5);
  } else {
    midair_arc_speeds(d, 1.8, 3.8);
  }
  midair_arc_start(true);
  return V();
}
