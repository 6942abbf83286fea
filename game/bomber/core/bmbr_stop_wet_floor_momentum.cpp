#include "game/bomber/Bomber.h"

// Ends the bomber's slide on a wet floor.
QTX_SCRIPT_FILE(bmbr_stop_wet_floor_momentum)

QTX_SELF(wet_floor_xs);
QTX_SELF(wet_floor_ys);
QTX_SELF(wet_floor_stopped);

QTX_SCRIPT(bmbr_stop_wet_floor_momentum) {
  wet_floor_xs = 0.0;
  wet_floor_ys = 0.0;
  wet_floor_stopped = true;
  return V();
}
